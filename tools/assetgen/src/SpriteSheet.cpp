/*
 * Packs named frames into one texture and writes it with its property list. Callers get a Canvas
 * from add for each frame and draw into it. write then sorts the frames, places them on shelves in
 * a texture whose width is a power of two, blits every canvas into it and emits both members into
 * the FileTree. The index map ties each name to its position in the frame vector and rejects a
 * second add of the same name. plistHeader and plistFooter wrap the XML.
 */
#include "SpriteSheet.h"

#include "FileTree.h"
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {
// Gap in pixels left before the first frame of each shelf, after every frame and between shelves.
constexpr int kPadding = 2;

// Point-and-size text in the plist's {{x,y},{w,h}} form, e.g. rect(2,2,100,50) gives
// "{{2,2},{100,50}}".
std::string rect(int x, int y, int w, int h) {
    return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) +
           "}}";
}
std::string size(int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; }
} // namespace

std::string plistHeader() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n";
}

std::string plistFooter() { return "</plist>\n"; }

SpriteSheet::SpriteSheet(std::string plistMember) : _plist(std::move(plistMember)) {}

// Replaces everything after the last dot with ".png": "images/a/a.plist" becomes "images/a/a.png".
// A name without a dot keeps all its text and gains ".png".
std::string SpriteSheet::textureMember() const { return _plist.substr(0, _plist.rfind('.')) + ".png"; }

// Frames live in unique_ptrs, so the returned reference stays valid when later adds grow the
// vector.
Canvas& SpriteSheet::add(const std::string& name, int width, int height) {
    if (_index.count(name))
        throw std::runtime_error("frame " + name + " added twice to " + _plist);
    _index[name] = _frames.size();
    _frames.push_back({name, std::make_unique<Canvas>(width, height)});
    return *_frames.back().canvas;
}

std::vector<std::string> SpriteSheet::frameNames() const {
    std::vector<std::string> names;
    for (const Frame& f : _frames)
        names.push_back(f.name);
    return names;
}

void SpriteSheet::write(FileTree& out) const {
    if (_frames.empty())
        throw std::runtime_error("sheet without frames: " + _plist);
    // Shelf packing, tallest first; the order is fixed by height and name, so the sheet never
    // depends on the order in which frames were drawn.
    std::vector<const Frame*> order;
    double area = 0;
    int widest = 0;
    for (const Frame& f : _frames) {
        order.push_back(&f);
        // Area counts one padding per side, so the estimate includes the gaps. widest adds padding
        // on both sides, so the widest frame fits a shelf by itself.
        area += double(f.canvas->width() + kPadding) * (f.canvas->height() + kPadding);
        widest = std::max(widest, f.canvas->width() + 2 * kPadding);
    }
    std::sort(order.begin(), order.end(), [](const Frame* a, const Frame* b) {
        if (a->canvas->height() != b->canvas->height())
            return a->canvas->height() > b->canvas->height();
        return a->name < b->name;
    });
    // Width is the smallest power of two from 64 up that fits the widest frame and whose square
    // exceeds the padded area by 15%. For one 100x50 frame the area is 102*52 = 5304 and widest is
    // 104, so 64 becomes 128 (128 ≥ 104 and 16384 ≥ 6100).
    int width = 64;
    while (width < widest || width * width < area * 1.15)
        width *= 2;
    std::vector<std::pair<int, int>> places(order.size());
    int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const Canvas& c = *order[i]->canvas;
        // A frame that would overrun the right edge opens a new shelf below the tallest frame of
        // the current one. Frames come tallest first, so each shelf's height is set by its first
        // frame.
        if (x + c.width() + kPadding > width) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        places[i] = {x, y};
        x += c.width() + kPadding;
        shelf = std::max(shelf, c.height());
    }
    int height = y + shelf + kPadding;
    // Rounded up to a multiple of four, e.g. 55 becomes 56.
    height = (height + 3) / 4 * 4;

    Canvas texture(width, height);
    // The std::map orders the plist entries by frame name, whatever their place in the texture.
    std::map<std::string, std::pair<int, int>> placed;
    for (size_t i = 0; i < order.size(); ++i) {
        texture.blit(*order[i]->canvas, places[i].first, places[i].second);
        placed[order[i]->name] = places[i];
    }
    // The plist names its texture by file name only: the text after the last slash, or the whole
    // member when there is none.
    const std::string textureName = textureMember().substr(textureMember().rfind('/') + 1);

    std::ostringstream plist;
    plist << plistHeader() << "<dict>\n  <key>frames</key>\n  <dict>\n";
    for (const auto& [name, at] : placed) {
        // Sizes come from the frame itself, looked up through the index, because placed keeps only
        // positions.
        const Canvas& c = *_frames[_index.at(name)].canvas;
        plist << "    <key>" << xmlEscape(name) << "</key>\n    <dict>\n"
              << "      <key>frame</key>\n      <string>" << rect(at.first, at.second, c.width(), c.height())
              << "</string>\n"
              << "      <key>offset</key>\n      <string>{0,0}</string>\n"
              << "      <key>rotated</key>\n      <false/>\n"
              << "      <key>sourceColorRect</key>\n      <string>" << rect(0, 0, c.width(), c.height())
              << "</string>\n"
              << "      <key>sourceSize</key>\n      <string>" << size(c.width(), c.height()) << "</string>\n"
              << "    </dict>\n";
    }
    plist << "  </dict>\n  <key>metadata</key>\n  <dict>\n"
          << "    <key>format</key>\n    <integer>2</integer>\n"
          << "    <key>realTextureFileName</key>\n    <string>" << textureName << "</string>\n"
          << "    <key>size</key>\n    <string>" << size(width, height) << "</string>\n"
          << "    <key>textureFileName</key>\n    <string>" << textureName << "</string>\n"
          << "  </dict>\n</dict>\n"
          << plistFooter();
    out.write(textureMember(), texture.png());
    out.write(_plist, plist.str());
}

} // namespace assetgen
