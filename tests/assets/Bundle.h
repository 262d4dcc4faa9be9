#pragma once
// Read access to the built resource package (bundle/001.zpk) and the files beside it, shared by the
// asset tests. The package is opened once through the project's zpack reader.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zp {
class IPackage;
}

namespace assettest {

class Bundle {
public:
    static Bundle& instance();

    bool isOpen() const { return _package != nullptr; }
    const std::string& packagePath() const { return _path; }
    bool has(const std::string& member) const;
    std::string read(const std::string& member) const; // empty when missing
    std::vector<std::string> members() const;
    std::string readBeside(const std::string& file) const;

private:
    Bundle();
    std::string _path;
    std::shared_ptr<zp::IPackage> _package;
};

// Width and height from a PNG's header; (0, 0) when the bytes are no PNG.
std::pair<int, int> pngSize(const std::string& bytes);
// The frames of a sprite-sheet property list of the package with their source sizes; empty when the
// member is missing or not a sheet.
std::map<std::string, std::pair<int, int>> sheetFrameSizes(const std::string& member);

// A CSV table as the game's reader sees it: lines split at "\n", one trailing "\r" dropped, empty
// lines gone, fields split at ",". The header row is kept as row 0.
std::vector<std::vector<std::string>> parseCsv(const std::string& text);
std::vector<std::string> splitText(const std::string& text, char separator);

} // namespace assettest
