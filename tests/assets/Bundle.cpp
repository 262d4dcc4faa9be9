#include "Bundle.h"

#include "kelno/core/zpack/zpack.h"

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
        if (_package->getFileInfo(i, buffer.data(), static_cast<zp::u32>(buffer.size()), nullptr, nullptr, &flags) &&
            !(flags & zp::FILE_DELETE))
            names.emplace_back(buffer.data());
    }
    return names;
}

std::string Bundle::readBeside(const std::string& file) const {
    std::ifstream in(std::string(TDGAME_BUNDLE_DIR) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
        if (line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields = splitText(line, ',');
        if (!line.empty() && line.back() == ',')
            fields.pop_back(); // a trailing separator adds no field
        rows.push_back(fields);
    }
    return rows;
}

} // namespace assettest
