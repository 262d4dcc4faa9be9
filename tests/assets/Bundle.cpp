/*
 * Gives tests read access to one asset package plus helpers that parse what they read. A singleton
 * built on first use opens the package read-only. has, read and members return empty results if
 * that open failed. sheetFrameSizes reads a plist member through that singleton. pngSize,
 * splitText and parseCsv work on plain strings, and readBeside reads a loose file from the
 * package's directory.
 */
#include "Bundle.h"

#include "kelno/core/zpack/zpack.h"

#include <tinyxml2.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assettest {

Bundle& Bundle::instance() {
    static Bundle bundle;
    return bundle;
}

Bundle::Bundle() : _path(std::string(TDGAME_BUNDLE_DIR) + "/001.zpk") {
    _package = zp::openPackage(_path.c_str(), zp::OPEN_READONLY);
}

bool Bundle::has(const std::string& member) const { return _package && _package->hasFile(member.c_str()); }

std::string Bundle::read(const std::string& member) const {
    if (!_package)
        return {};
    zp::ReadFilePtr file = zp::openReadFile(*_package, member.c_str());
    if (!file)
        return {};
    // The buffer is sized to the reported length, then cut to the bytes actually read, so a short
    // read leaves no trailing zeros.
    std::string bytes(file->size(), '\0');
    zp::u32 got = file->read(reinterpret_cast<zp::u8*>(&bytes[0]), file->size());
    bytes.resize(got);
    return bytes;
}

std::vector<std::string> Bundle::members() const {
    std::vector<std::string> names;
    if (!_package)
        return names;
    std::vector<char> buffer(1024);
    for (zp::u32 i = 0; i < _package->getFileCount(); ++i) {
        zp::u32 flags = 0;
        // Entries whose info can't be read, or that are flagged FILE_DELETE, are left out.
        if (_package->getFileInfo(i, buffer.data(), static_cast<zp::u32>(buffer.size()), nullptr, nullptr, &flags) &&
            !(flags & zp::FILE_DELETE))
            names.emplace_back(buffer.data());
    }
    return names;
}

std::string Bundle::readBeside(const std::string& file) const {
    // A missing file gives an empty string.
    std::ifstream in(std::string(TDGAME_BUNDLE_DIR) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::pair<int, int> pngSize(const std::string& bytes) {
    // Width and height are the big-endian values at offsets 16 and 20. For example, bytes 00 00 01
    // 00 at offset 16 give a width of 256. Input under 24 bytes, or without "PNG" at offset 1,
    // gives {0,0}.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be = [&](size_t at) {
        return int((unsigned char)bytes[at] << 24 | (unsigned char)bytes[at + 1] << 16 |
                   (unsigned char)bytes[at + 2] << 8 | (unsigned char)bytes[at + 3]);
    };
    return {be(16), be(20)};
}

std::map<std::string, std::pair<int, int>> sheetFrameSizes(const std::string& member) {
    std::map<std::string, std::pair<int, int>> frames;
    tinyxml2::XMLDocument doc;
    const std::string text = Bundle::instance().read(member);
    if (text.empty() || doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !doc.FirstChildElement("plist"))
        return frames;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist")->FirstChildElement("dict");
    // Plist dicts alternate key and value siblings, so the value after the key "frames" holds one
    // key/dict pair per frame.
    for (auto* key = root ? root->FirstChildElement("key") : nullptr; key; key = key->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!key->GetText() || std::string(key->GetText()) != "frames" || !value)
            continue;
        for (auto* f = value->FirstChildElement("key"); f; f = f->NextSiblingElement("key")) {
            std::pair<int, int> size{0, 0};
            const tinyxml2::XMLElement* fields = f->NextSiblingElement("dict");
            // A sourceSize like "{64,32}" becomes (64,32). A frame without one stays {0,0}.
            for (auto* k = fields ? fields->FirstChildElement("key") : nullptr; k; k = k->NextSiblingElement("key"))
                if (k->GetText() && std::string(k->GetText()) == "sourceSize" && k->NextSiblingElement() &&
                    k->NextSiblingElement()->GetText())
                    std::sscanf(k->NextSiblingElement()->GetText(), "{%d,%d}", &size.first, &size.second);
            // A nameless frame maps to "", and a repeated name keeps the last size.
            frames[f->GetText() ? f->GetText() : ""] = size;
        }
    }
    return frames;
}

// Always returns at least one part, so "" gives [""] and "a,,b" gives ["a","","b"].
std::vector<std::string> splitText(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (std::string line : splitText(text, '\n')) {
        if (line.empty())
            continue;
        // Strips CRLF endings.
        if (line.back() == '\r')
            line.pop_back();
        // For example, "x,y," splits to ["x","y",""], and the last field is then dropped.
        std::vector<std::string> fields = splitText(line, ',');
        if (!line.empty() && line.back() == ',')
            fields.pop_back(); // a trailing separator adds no field
        rows.push_back(fields);
    }
    return rows;
}

} // namespace assettest
