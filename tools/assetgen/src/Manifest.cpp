/*
 * Turns manifest text into a Manifest and checks the names in it. A Parser reads the text line by
 * line, cuts "//" comments, splits each line into words and dispatches on the first word. The
 * sheet, armature and layout lines open a block by pointing at the element they just appended;
 * frame, bone, move and widget lines fill that element until "end" clears the pointer. An include
 * line parses another file with a fresh Parser and appends its items, and parseManifest runs
 * checkManifestNames once over the combined result; the arg helpers read the name=value options,
 * falling back to a default.
 */
#include "Manifest.h"

#include "FileTree.h"
#include "Text.h"

#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

namespace assetgen {

namespace {

// One Parser reads one file; it keeps the file name and current line for error messages, the
// manifest being built and the pointers to the open block.
class Parser {
public:
    explicit Parser(std::string file) : _file(std::move(file)) {}

    // Each line is cut at its first "//" wherever it stands, so no value can hold "//"; blank and
    // comment-only lines are skipped, and a block still open after the last line is an error.
    Manifest parse(const std::string& text) {
        std::vector<std::string> lines = split(text, '\n');
        for (size_t i = 0; i < lines.size(); ++i) {
            _line = static_cast<int>(i) + 1;
            std::string line = lines[i];
            size_t comment = line.find("//");
            if (comment != std::string::npos)
                line = line.substr(0, comment);
            std::vector<std::string> w = splitWords(line);
            if (w.empty())
                continue;
            handle(w);
        }
        if (_sheet || _armature || _layout)
            fail("block not closed with 'end'");
        return _manifest;
    }

private:
    // Every error carries its place, e.g. "manifest.txt:12: frame outside a sheet".
    [[noreturn]] void fail(const std::string& message) const {
        throw std::runtime_error(_file + ":" + std::to_string(_line) + ": " + message);
    }
    // n counts the keyword as well, so need(w, 5) asks for four values after it and says so in the
    // message.
    void need(const std::vector<std::string>& w, size_t n) const {
        if (w.size() < n)
            fail("'" + w[0] + "' needs at least " + std::to_string(n - 1) + " values");
    }
    int number(const std::string& s) const { return toInt(s, _file + ":" + std::to_string(_line)); }
    // Every word from index from on must be name=value, split at the first '=', so the value may
    // itself hold '=' or commas; a name given twice keeps its last value.
    Args args(const std::vector<std::string>& w, size_t from) const {
        Args out;
        for (size_t i = from; i < w.size(); ++i) {
            size_t eq = w[i].find('=');
            if (eq == std::string::npos)
                fail("expected name=value, got " + w[i]);
            out[w[i].substr(0, eq)] = w[i].substr(eq + 1);
        }
        return out;
    }

    void handle(const std::vector<std::string>& words) {
        // Member names write a blank as "%20" (words are split at blanks).
        std::vector<std::string> w = words;
        // The "%20" decoding touches only the second word, and only for keywords whose second word
        // is a member or file name: "image my%20pic.png ..." gives member "my pic.png", while
        // frame, bone, move and widget names stay as written.
        if (w.size() > 1 && w[0] != "frame" && w[0] != "bone" && w[0] != "move" && w[0] != "widget") {
            for (size_t at; (at = w[1].find("%20")) != std::string::npos;)
                w[1].replace(at, 3, " ");
        }
        const std::string& key = w[0];
        if (key == "end") {
            // One "end" closes whichever block is open by clearing all three pointers.
            if (!_sheet && !_armature && !_layout)
                fail("'end' outside a block");
            _sheet = nullptr;
            _armature = nullptr;
            _layout = nullptr;
        } else if (key == "sheet") {
            need(w, 2);
            _manifest.sheets.push_back({w[1], {}});
            // The frame lines that follow push into this sheet's frames until "end".
            _sheet = &_manifest.sheets.back();
        } else if (key == "frame") {
            if (!_sheet)
                fail("frame outside a sheet");
            need(w, 5);
            // The positional words are name, width, height and painter; options start at the fifth
            // word.
            _sheet->frames.push_back({w[1], number(w[2]), number(w[3]), w[4], args(w, 5)});
        } else if (key == "image") {
            need(w, 5);
            _manifest.images.push_back({w[1], number(w[2]), number(w[3]), w[4], args(w, 5)});
        } else if (key == "beside") {
            need(w, 5);
            // Beside files are kept apart from the package members and are checked for repeats
            // only among themselves.
            _manifest.besideImages.push_back({w[1], number(w[2]), number(w[3]), w[4], args(w, 5)});
        } else if (key == "font") {
            need(w, 6);
            _manifest.fonts.push_back({w[1], number(w[2]), number(w[3]), w[4], w[5], args(w, 6)});
        } else if (key == "armature") {
            need(w, 3);
            ArmatureSpec spec;
            spec.name = w[1];
            spec.member = w[2];
            spec.line = _line;
            _manifest.armatures.push_back(spec);
            _armature = &_manifest.armatures.back();
        } else if (key == "bone") {
            if (!_armature)
                fail("bone outside an armature");
            need(w, 5);
            BoneSpec bone;
            bone.name = w[1];
            bone.painter = w[2];
            bone.width = number(w[3]);
            bone.height = number(w[4]);
            bone.args = args(w, 5);
            // x and y default to 0, and setup holds only for the exact text "1".
            bone.x = argNumber(bone.args, "x", 0);
            bone.y = argNumber(bone.args, "y", 0);
            bone.setup = arg(bone.args, "setup") == "1";
            _armature->bones.push_back(bone);
        } else if (key == "move") {
            if (!_armature)
                fail("move outside an armature");
            need(w, 5);
            MoveSpec move;
            // The second word must be exactly "loop" or "once"; anything else fails.
            move.loop = w[2] == "loop";
            if (!move.loop && w[2] != "once")
                fail("movement must be 'loop' or 'once'");
            move.frames = number(w[3]);
            move.motion = w[4];
            move.args = args(w, 5);
            if (move.args.count("show"))
                move.show = split(move.args["show"], ',');
            if (move.args.count("to"))
                move.tweenIn = number(move.args["to"]);
            move.endsEmpty = arg(move.args, "end") == "empty";
            if (move.args.count("events")) {
                for (const std::string& e : split(move.args["events"], ',')) {
                    size_t at = e.find('@');
                    if (at == std::string::npos)
                        fail("event needs name@frame: " + e);
                    std::string when = e.substr(at + 1);
                    // "end" names the last frame: with 12 frames "hit@end" becomes frame 11, while
                    // "hit@12" fails as outside the movement.
                    int frame = when == "end" ? move.frames - 1 : number(when);
                    if (frame < 0 || frame >= move.frames)
                        fail("event " + e + " outside the movement");
                    move.events.push_back({e.substr(0, at), frame});
                }
            }
            // "walk|run" appends two moves with identical settings, one per name, in the order
            // written.
            for (const std::string& name : split(w[1], '|')) {
                move.name = name;
                _armature->moves.push_back(move);
            }
        } else if (key == "layout") {
            need(w, 2);
            LayoutSpec layout;
            layout.member = w[1];
            Args options = args(w, 2);
            if (options.count("sheets"))
                layout.sheets = split(options["sheets"], ',');
            _manifest.layouts.push_back(layout);
            _layout = &_manifest.layouts.back();
        } else if (key == "widget") {
            if (!_layout)
                fail("widget outside a layout");
            need(w, 3);
            WidgetSpec widget;
            widget.path = w[1];
            size_t slash = widget.path.rfind('/');
            // Path "root/top_bg/btn_get" gives name "btn_get" and parent "root/top_bg"; a path
            // with no '/' has an empty parent.
            widget.name = slash == std::string::npos ? widget.path : widget.path.substr(slash + 1);
            widget.parent = slash == std::string::npos ? "" : widget.path.substr(0, slash);
            widget.classname = w[2];
            widget.args = args(w, 3);
            // The first widget of a layout must be a root; each later one must name an earlier
            // path as its parent, so a second root, a child listed before its parent or a repeated
            // path fails.
            bool parentKnown = widget.parent.empty() && _layout->widgets.empty();
            for (const WidgetSpec& other : _layout->widgets) {
                if (other.path == widget.path)
                    fail("widget listed twice: " + widget.path);
                parentKnown = parentKnown || other.path == widget.parent;
            }
            if (!parentKnown)
                fail("widget " + widget.path + " comes before its parent (or is a second root)");
            _layout->widgets.push_back(widget);
        } else if (key == "include") {
            need(w, 2);
            if (_sheet || _armature || _layout)
                fail("include inside a block");
            // The folder runs up to and including the last '/'; with no '/', rfind gives npos,
            // npos + 1 wraps to 0 and the folder is empty.
            const std::string folder = _file.substr(0, _file.rfind('/') + 1);
            const std::string path = folder + w[1];
            // The included file is parsed in full, its blocks must close within it and it may
            // include further files; its names are only checked later, together with everything
            // else, by parseManifest.
            Manifest part = Parser(path).parse(readTextFile(path));
            // Items are appended after those read so far, keeping their order.
            auto append = [](auto& to, auto& from) { to.insert(to.end(), from.begin(), from.end()); };
            append(_manifest.sheets, part.sheets);
            append(_manifest.layouts, part.layouts);
            append(_manifest.images, part.images);
            append(_manifest.besideImages, part.besideImages);
            append(_manifest.fonts, part.fonts);
            append(_manifest.armatures, part.armatures);
            append(_manifest.sounds, part.sounds);
        } else if (key == "sound") {
            need(w, 3);
            _manifest.sounds.push_back({w[1], w[2], args(w, 3)});
        } else {
            // An unknown keyword stops the parse with an error.
            fail("unknown manifest line '" + key + "'");
        }
    }

    std::string _file;
    // The current 1-based line, used in every error message.
    int _line = 0;
    Manifest _manifest;
    // Each pointer is non-null only while its block is open.
    SheetSpec* _sheet = nullptr;
    ArmatureSpec* _armature = nullptr;
    LayoutSpec* _layout = nullptr;
};

// The names already match here, so two listings count as one picture when size, painter and every
// option agree.
bool sameFrame(const FrameSpec& a, const FrameSpec& b) {
    return a.width == b.width && a.height == b.height && a.painter == b.painter && a.args == b.args;
}

} // namespace

Manifest parseManifest(const std::string& text, const std::string& fileName) {
    Manifest manifest = Parser(fileName).parse(text);
    checkManifestNames(manifest, fileName);
    return manifest;
}

// One set holds the members of sheets, images, fonts, armatures, sounds and layouts together, so a
// sheet and an image with the same member name clash just as two sheets would.
void checkManifestNames(const Manifest& manifest, const std::string& fileName) {
    // Names must be unique where the engine keeps them in one global cache; a frame listed in two
    // sheets must be the same picture in both.
    std::map<std::string, const FrameSpec*> frames;
    std::set<std::string> members;
    auto member = [&](const std::string& name) {
        if (!members.insert(name).second)
            throw std::runtime_error(fileName + ": member listed twice: " + name);
    };
    for (const SheetSpec& sheet : manifest.sheets) {
        member(sheet.member);
        std::set<std::string> own;
        for (const FrameSpec& f : sheet.frames) {
            if (!own.insert(f.name).second)
                throw std::runtime_error(fileName + ": frame listed twice in " + sheet.member + ": " + f.name);
            // emplace keeps the first listing of a name; each later listing in another sheet is
            // compared against that first one.
            auto known = frames.emplace(f.name, &f);
            if (!known.second && !sameFrame(*known.first->second, f))
                throw std::runtime_error(fileName + ": frame " + f.name + " is drawn differently in two sheets");
        }
    }
    for (const ImageSpec& image : manifest.images)
        member(image.member);
    for (const FontSpec& font : manifest.fonts)
        member(font.member);
    for (const ArmatureSpec& armature : manifest.armatures)
        member(armature.member);
    for (const SoundSpec& sound : manifest.sounds)
        member(sound.member);
    for (const LayoutSpec& layout : manifest.layouts)
        member(layout.member);
    std::set<std::string> besideFiles;
    for (const ImageSpec& image : manifest.besideImages)
        if (!besideFiles.insert(image.member).second)
            throw std::runtime_error(fileName + ": file beside the package listed twice: " + image.member);
}

// Returns the first frame of that name in sheet order, or null when none matches; the pointer
// points into the manifest passed in.
const FrameSpec* findFrame(const Manifest& manifest, const std::string& name) {
    for (const SheetSpec& sheet : manifest.sheets)
        for (const FrameSpec& frame : sheet.frames)
            if (frame.name == name)
                return &frame;
    return nullptr;
}

Manifest readManifest(const std::string& path) { return parseManifest(readTextFile(path), path); }

std::string arg(const Args& args, const std::string& key, const std::string& fallback) {
    auto found = args.find(key);
    // A key that is present but empty yields "", not the fallback.
    return found == args.end() ? fallback : found->second;
}

double argNumber(const Args& args, const std::string& key, double fallback) {
    auto found = args.find(key);
    // A value atof cannot read gives 0, not the fallback.
    return found == args.end() ? fallback : std::atof(found->second.c_str());
}

unsigned argColor(const Args& args, const std::string& key, unsigned fallback) {
    auto found = args.find(key);
    if (found == args.end())
        return fallback;
    std::string text = found->second;
    if (!text.empty() && text[0] == '#')
        text = text.substr(1);
    // "#ff8800" and "ff8800" both give 0xff8800; text strtoul cannot read gives 0.
    return static_cast<unsigned>(std::strtoul(text.c_str(), nullptr, 16));
}

} // namespace assetgen
