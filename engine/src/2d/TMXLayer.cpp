/*
 * Turns one Tiled map layer into a sprite batch node with one Sprite for each nonempty cell.
 * _tiles holds each cell's gid together with its flip bits in row-major order, _tileSprites holds
 * each cell's sprite at the same index, and _spriteIndex maps a sprite back to its cell so that
 * removing a tile sprite clears both arrays. A cell's tileset is found from its gid, and each
 * tileset's texture is loaded once and retained until the layer is destroyed. Sprites are placed
 * by the map orientation and turned or flipped by the gid's flag bits.
 */
#include "2d/TMXLayer.h"

#include <new>

#include "2d/Sprite.h"
#include "base/Director.h"
#include "base/ccMacros.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

TMXLayer* TMXLayer::create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    auto* layer = new (std::nothrow) TMXLayer();
    if (layer && layer->initWithTilesetInfo(tilesetInfo, layerInfo, mapInfo)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

TMXLayer::TMXLayer() : _tileSet(nullptr), _layerOrientation(TMXOrientationOrtho) {}

TMXLayer::~TMXLayer() {
    CC_SAFE_RELEASE(_tileSet);
    // Releases the textures retained by textureFor. Null entries, left by images that failed to
    // load, are passed over by CC_SAFE_RELEASE.
    for (auto& entry : _textures)
        CC_SAFE_RELEASE(entry.second);
}

bool TMXLayer::initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    if (!layerInfo || !mapInfo || !SpriteBatchNode::init())
        return false;
    _layerName = layerInfo->_name;
    _layerSize = layerInfo->_layerSize;
    _tiles = layerInfo->_tiles;
    // Cells missing from the layer data are filled with 0 (empty) and extra cells are dropped, so
    // every in-bounds index has an entry; a 10x5 layer always has 50 cells.
    _tiles.resize(static_cast<size_t>(_layerSize.width * _layerSize.height), 0);
    _properties = layerInfo->_properties;
    _mapTileSize = mapInfo->getTileSize();
    _layerOrientation = mapInfo->getOrientation();
    _tilesets = mapInfo->getTilesets();
    // The batch node's own texture is that of the given tileset. Tiles from other tilesets get
    // their textures through textureFor.
    setTileSet(tilesetInfo);
    if (tilesetInfo)
        if (Texture2D* texture = textureFor(tilesetInfo))
            setTexture(texture);
    setContentSize(Size(_layerSize.width * _mapTileSize.width, _layerSize.height * _mapTileSize.height));
    setPosition(layerInfo->_offset);
    setVisible(layerInfo->_visible);
    setCascadeOpacityEnabled(true);
    setOpacity(layerInfo->_opacity);
    // Runs last, because tile positions depend on the layer size, tile size and orientation set
    // above.
    setupTiles();
    return true;
}

void TMXLayer::setTileSet(TMXTilesetInfo* info) {
    if (info == _tileSet)
        return;
    CC_SAFE_RETAIN(info);
    CC_SAFE_RELEASE(_tileSet);
    _tileSet = info;
}

std::string TMXLayer::getDescription() const {
    return "<TMXLayer | name = " + _layerName + ", size = " + std::to_string(static_cast<int>(_layerSize.width)) + "x" +
           std::to_string(static_cast<int>(_layerSize.height)) + ">";
}

// Tiles -------------------------------------------------------------------------------------------

bool TMXLayer::inside(const Vec2& t) const {
    return t.x >= 0 && t.y >= 0 && t.x < _layerSize.width && t.y < _layerSize.height;
}

ssize_t TMXLayer::indexOf(const Vec2& t) const {
    // Row-major, with rows counted from the top: on a 10-wide layer, (3, 2) is index 23. Callers
    // check inside first.
    return static_cast<ssize_t>(static_cast<int>(t.x) + static_cast<int>(t.y) * static_cast<int>(_layerSize.width));
}

TMXTilesetInfo* TMXLayer::tilesetForGID(uint32_t gid) const {
    // Walks back from the last tileset and takes the first one whose firstGid is at or below gid,
    // which assumes the tilesets are sorted by ascending firstGid. With firstGids 1 and 65, gid 70
    // goes to the second and gid 64 to the first.
    for (ssize_t i = _tilesets.size() - 1; i >= 0; --i)
        if (gid >= _tilesets.at(i)->_firstGid)
            return _tilesets.at(i);
    return nullptr;
}

Texture2D* TMXLayer::textureFor(TMXTilesetInfo* tileset) {
    auto found = _textures.find(tileset);
    if (found != _textures.end())
        return found->second;
    Texture2D* texture = nullptr;
    if (!tileset->_sourceImage.empty())
        texture = Director::getInstance()->getTextureCache()->addImage(tileset->_sourceImage);
    if (!texture)
        log("TMX layer \"%s\": tileset image \"%s\" cannot be loaded; its tiles draw nothing", _layerName.c_str(),
            tileset->_sourceImage.c_str());
    else if (tileset->_imageSize.width <= 0 || tileset->_imageSize.height <= 0)
        tileset->_imageSize = texture->getContentSizeInPixels();
    CC_SAFE_RETAIN(texture);
    // The result is cached even when it is null, so a missing image is looked up and logged only
    // once per tileset.
    _textures[tileset] = texture;
    return texture;
}

void TMXLayer::setupTiles() {
    // A cell whose gid is 0 once the flags are masked off stays empty and gets no sprite.
    _tileSprites.assign(_tiles.size(), nullptr);
    for (size_t i = 0; i < _tiles.size(); ++i)
        if ((_tiles[i] & kTMXFlippedMask) != 0)
            makeTileSprite(static_cast<ssize_t>(i), _tiles[i]);
}

Sprite* TMXLayer::makeTileSprite(ssize_t index, uint32_t gidWithFlags) {
    TMXTilesetInfo* tileset = tilesetForGID(gidWithFlags & kTMXFlippedMask);
    Texture2D* texture = tileset ? textureFor(tileset) : nullptr;
    Sprite* sprite = nullptr;
    if (texture) {
        sprite = Sprite::createWithTexture(texture, tileset->getRectForGID(gidWithFlags));
    } else {
        // Nothing to draw, but the tile keeps its place and size for those who ask for it.
        sprite = Sprite::create();
        // Uses the tile size of its tileset, or the map tile size when no tileset covers the gid.
        sprite->setContentSize(tileset ? tileset->_tileSize : _mapTileSize);
    }
    placeTileSprite(sprite, index, gidWithFlags, tileset);
    // Calls Node::addChild rather than the batch node's addChild. The z order and tag are the cell
    // index, so later cells draw over earlier ones.
    Node::addChild(sprite, static_cast<int>(index), static_cast<int>(index));
    sprite->setBatchNode(this);
    _tileSprites[index] = sprite;
    _spriteIndex[sprite] = index;
    return sprite;
}

void TMXLayer::placeTileSprite(Sprite* sprite, ssize_t index, uint32_t gidWithFlags, TMXTilesetInfo* tileset) {
    const int width = static_cast<int>(_layerSize.width);
    // Turns the index back into a cell: on a 10-wide layer, 23 gives column 3, row 2.
    Vec2 tile(static_cast<float>(index % width), static_cast<float>(index / width));
    Vec2 position = getPositionAt(tile);
    if (tileset)
        position += tileset->_tileOffset;
    const bool horizontal = (gidWithFlags & kTMXTileHorizontalFlag) != 0;
    const bool vertical = (gidWithFlags & kTMXTileVerticalFlag) != 0;
    // Rotation, anchor and flips are all reset on every call, because setTileGID reuses sprites
    // whose earlier flags may differ.
    sprite->setRotation(0);
    if (gidWithFlags & kTMXTileDiagonalFlag) {
        // Tiled's diagonal flip swaps the axes: a quarter turn of the picture mirrored top to
        // bottom; the horizontal and vertical flips then apply to the turned picture.
        const Size& size = sprite->getContentSize();
        // Moving the anchor to the centre and the position by half the content size keeps the
        // turned sprite over the same cell.
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        sprite->setPosition(position + Vec2(size.width / 2, size.height / 2));
        sprite->setRotation(90);
        sprite->setFlippedX(vertical);
        sprite->setFlippedY(!horizontal);
    } else {
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(position);
        sprite->setFlippedX(horizontal);
        sprite->setFlippedY(vertical);
    }
}

Sprite* TMXLayer::getTileAt(const Vec2& tileCoordinate) {
    if (!inside(tileCoordinate)) {
        CCLOG("TMX layer \"%s\": tile (%g, %g) is outside the layer", _layerName.c_str(), tileCoordinate.x,
              tileCoordinate.y);
        return nullptr;
    }
    return _tileSprites[indexOf(tileCoordinate)];
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) {
    // Flags are zeroed first, so a cell outside the layer reports no flags along with gid 0.
    if (flags)
        *flags = static_cast<TMXTileFlags>(0);
    if (!inside(tileCoordinate))
        return 0;
    uint32_t value = _tiles[indexOf(tileCoordinate)];
    if (flags)
        *flags = static_cast<TMXTileFlags>(value & kTMXFlipedAll);
    return value & kTMXFlippedMask;
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate) {
    setTileGID(gid, tileCoordinate, static_cast<TMXTileFlags>(0));
}

void TMXLayer::setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags) {
    if (!inside(tileCoordinate)) {
        CCLOG("TMX layer \"%s\": tile (%g, %g) is outside the layer", _layerName.c_str(), tileCoordinate.x,
              tileCoordinate.y);
        return;
    }
    // Merges the gid bits and flag bits into one cell value, dropping stray bits from either.
    const uint32_t value = (gid & kTMXFlippedMask) | (static_cast<uint32_t>(flags) & kTMXFlipedAll);
    // A gid of 0 empties the cell rather than storing a blank with flags.
    if ((value & kTMXFlippedMask) == 0) {
        removeTileAt(tileCoordinate);
        return;
    }
    const ssize_t index = indexOf(tileCoordinate);
    _tiles[index] = value;
    Sprite* sprite = _tileSprites[index];
    if (!sprite) {
        makeTileSprite(index, value);
        return;
    }
    TMXTilesetInfo* tileset = tilesetForGID(value & kTMXFlippedMask);
    // If no texture is found, the sprite keeps its old picture but still moves to the new flags
    // and tileset offset.
    if (Texture2D* texture = tileset ? textureFor(tileset) : nullptr) {
        sprite->setTexture(texture);
        sprite->setTextureRect(tileset->getRectForGID(value));
    }
    placeTileSprite(sprite, index, value, tileset);
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) {
    if (!inside(tileCoordinate))
        return;
    const ssize_t index = indexOf(tileCoordinate);
    if (Sprite* sprite = _tileSprites[index])
        removeChild(sprite, true);
    _tiles[index] = 0;
}

Vec2 TMXLayer::getPositionAt(const Vec2& t) {
    // Gives the bottom-left corner of the cell in layer space. Isometric example: in a 4x4 layer
    // of 32x16 tiles, cell (0, 0) is at (16*3, 8*6) = (48, 48), the highest cell.
    if (_layerOrientation == TMXOrientationIso)
        return Vec2(_mapTileSize.width / 2 * (_layerSize.width + t.x - t.y - 1),
                    _mapTileSize.height / 2 * ((_layerSize.height * 2 - t.x - t.y) - 2));
    // Orthogonal rows count down from the top while y grows upwards: in a 5-row layer of 16-pixel
    // tiles, row 0 sits at y = 64 and row 4 at y = 0.
    return Vec2(t.x * _mapTileSize.width, (_layerSize.height - t.y - 1) * _mapTileSize.height);
}

Value TMXLayer::getProperty(const std::string& propertyName) const {
    auto found = _properties.find(propertyName);
    // A missing property gives a null Value.
    return found != _properties.end() ? found->second : Value();
}

// Children ----------------------------------------------------------------------------------------

void TMXLayer::addChild(Node* child, int zOrder, int tag) {
    // Tile sprites are made by the layer; other nodes are ordinary children.
    Node::addChild(child, zOrder, tag);
}

// Unhooking a tile sprite first empties its cell, so getTileAt and getTileGIDAt see no tile there
// afterwards.
void TMXLayer::removeChild(Node* child, bool cleanup) {
    auto found = _spriteIndex.find(child);
    if (found != _spriteIndex.end()) {
        _tiles[found->second] = 0;
        _tileSprites[found->second] = nullptr;
        _spriteIndex.erase(found);
    }
    Node::removeChild(child, cleanup);
}

void TMXLayer::removeAllChildrenWithCleanup(bool cleanup) {
    // Empties every tile cell, then removes all children, tiles or not.
    for (auto& entry : _spriteIndex) {
        _tiles[entry.second] = 0;
        _tileSprites[entry.second] = nullptr;
    }
    _spriteIndex.clear();
    Node::removeAllChildrenWithCleanup(cleanup);
}

} // namespace cocos2d
