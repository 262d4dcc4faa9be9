#pragma once
// A sprite sheet: named frames packed into one texture, written as a PNG and an XML property list in
// the engine's sprite-sheet format 2 (frames with frame/offset/rotated/sourceColorRect/sourceSize,
// metadata with format, textureFileName and size). Frames are neither trimmed nor rotated.
#include "Canvas.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

class FileTree;

class SpriteSheet {
public:
    // plistMember e.g. "images/gamelayer/gamelayer.plist"; the texture gets the same base name.
    explicit SpriteSheet(std::string plistMember);

    Canvas& add(const std::string& frameName, int width, int height);
    bool has(const std::string& frameName) const { return _index.count(frameName) != 0; }
    const std::string& plistMember() const { return _plist; }
    std::string textureMember() const;
    std::vector<std::string> frameNames() const;

    void write(FileTree& out) const;

private:
    struct Frame {
        std::string name;
        std::unique_ptr<Canvas> canvas;
        int x = 0;
        int y = 0;
    };
    std::string _plist;
    std::vector<Frame> _frames;
    std::map<std::string, size_t> _index;
};

std::string plistHeader();
std::string plistFooter();

} // namespace assetgen
