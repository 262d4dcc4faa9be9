/*
 * Builds a text label from one texture cut into fixed-size character cells. Every creation path
 * ends in the texture overload of initWithString. The file-name path loads the texture through the
 * texture cache. The description-file path first reads the texture name, cell size and first
 * character from a key-value file. The texture overload stores the first character of the map and
 * calls setString. setString rebuilds the quads through updateAtlasValues and sizes the node to
 * string length times item width by item height.
 */
#include "2d/LabelAtlas.h"

#include "base/Director.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// Only the Node part is initialised and no texture is set, so updateAtlasValues builds no quads
// while _texture is null.
LabelAtlas* LabelAtlas::create() {
    auto* label = new (std::nothrow) LabelAtlas();
    if (label && label->Node::init()) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap) {
    auto* label = new (std::nothrow) LabelAtlas();
    if (label && label->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& fntFile) {
    auto* label = new (std::nothrow) LabelAtlas();
    if (label && label->initWithString(string, fntFile)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    // A texture that cannot be loaded makes init fail, and create then deletes the label and
    // returns nullptr.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(charMapFile);
    if (!texture) {
        log("LabelAtlas: character map %s cannot be loaded", charMapFile.c_str());
        return false;
    }
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool LabelAtlas::initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
    // The atlas capacity is the length of the initial string in bytes.
    if (!AtlasNode::initWithTexture(texture, itemWidth, itemHeight, static_cast<int>(string.size())))
        return false;
    _mapStartChar = startCharMap;
    // Clearing the stored text makes setString rebuild the quads even if this object held the same
    // text before.
    _string.clear();
    setString(string);
    return true;
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& fntFile) {
    FileUtils* fileUtils = FileUtils::getInstance();
    std::string fullPath = fileUtils->fullPathForFilename(fntFile);
    // A path that cannot be resolved yields an empty map, which is rejected the same way as a file
    // missing any of the four keys.
    ValueMap dict = fullPath.empty() ? ValueMap() : fileUtils->getValueMapFromFile(fullPath);
    if (dict.empty() || !dict.count("textureFilename") || !dict.count("itemWidth") || !dict.count("itemHeight") ||
        !dict.count("firstChar")) {
        log("LabelAtlas: %s is not a character map description", fntFile.c_str());
        return false;
    }
    // The texture name is resolved relative to the description file's own location.
    std::string texturePath = fileUtils->fullPathFromRelativeFile(dict["textureFilename"].asString(), fntFile);
    return initWithString(string, texturePath, dict["itemWidth"].asInt(), dict["itemHeight"].asInt(),
                          dict["firstChar"].asInt());
}

void LabelAtlas::updateAtlasValues() {
    _quads.clear();
    if (!_texture)
        return;
    // Each byte of the text is one character: character maps hold single-byte characters.
    float x = 0;
    for (unsigned char c : _string) {
        // The cell index is the byte value minus the first character of the map. For example, with
        // firstChar 48, the byte of '7' (55) picks cell 7, and the third character sits at x = 2 *
        // itemWidth.
        addTileQuad(static_cast<long>(c) - _mapStartChar, x);
        x += static_cast<float>(_itemWidth);
    }
    // Only as many quads as were actually built get drawn.
    _quadsToDraw = static_cast<ssize_t>(_quads.size());
    updateColor();
}

void LabelAtlas::setString(const std::string& label) {
    // The update is skipped only when the text is unchanged and quads already exist, so an empty
    // or textureless label always retries.
    if (label == _string && !_quads.empty())
        return;
    _string = label;
    updateAtlasValues();
    // For example, 5 characters of width 16 and height 24 give a content size of 80 by 24.
    setContentSize(Size(static_cast<float>(_string.size()) * _itemWidth, static_cast<float>(_itemHeight)));
}

std::string LabelAtlas::getDescription() const {
    return "<LabelAtlas | Tag = " + std::to_string(_tag) + ", Label = '" + _string + "'>";
}

} // namespace cocos2d
