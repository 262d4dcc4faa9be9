#pragma once
// One tile layer of a TMX map. Every non-empty tile is a sprite child of the layer, anchored at
// its lower-left corner at getPositionAt(tile) (tile coordinates count from the top-left). Taking
// a tile sprite out of the layer (removeFromParent, removeChild) empties the tile: its GID becomes
// 0 and it is no longer drawn. Tiles of several tilesets in one layer each use their own tileset.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "2d/SpriteBatchNode.h"
#include "2d/TMXXMLParser.h"

namespace cocos2d {

class Sprite;
class Texture2D;

class TMXLayer : public SpriteBatchNode {
public:
    /** Null when the layer cannot be made (no tileset can draw it). */
    static TMXLayer* create(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    TMXLayer();
    virtual ~TMXLayer();
    bool initWithTilesetInfo(TMXTilesetInfo* tilesetInfo, TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    /** Nothing to release: the tiles live in the layer (kept for the API). */
    void releaseMap() {}

    /** The sprite of the tile, or null for an empty tile or a position outside the layer. */
    Sprite* getTileAt(const Vec2& tileCoordinate);
    CC_DEPRECATED_ATTRIBUTE Sprite* tileAt(const Vec2& tileCoordinate) { return getTileAt(tileCoordinate); }
    /** The tile's GID with its tileset's firstgid and without flip flags (flags, if asked, get them). */
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr);
    CC_DEPRECATED_ATTRIBUTE uint32_t tileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr) {
        return getTileGIDAt(tileCoordinate, flags);
    }
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
    void setTileGID(uint32_t gid, const Vec2& tileCoordinate, TMXTileFlags flags);
    void removeTileAt(const Vec2& tileCoordinate);
    /** The lower-left corner of the tile in the layer's space (points). */
    Vec2 getPositionAt(const Vec2& tileCoordinate);
    CC_DEPRECATED_ATTRIBUTE Vec2 positionAt(const Vec2& tileCoordinate) { return getPositionAt(tileCoordinate); }

    Value getProperty(const std::string& propertyName) const;
    CC_DEPRECATED_ATTRIBUTE Value propertyNamed(const std::string& propertyName) const {
        return getProperty(propertyName);
    }
    /** Makes the tile sprites (done by init). */
    void setupTiles();

    const std::string& getLayerName() const { return _layerName; }
    void setLayerName(const std::string& layerName) { _layerName = layerName; }
    const Size& getLayerSize() const { return _layerSize; }
    void setLayerSize(const Size& size) { _layerSize = size; }
    const Size& getMapTileSize() const { return _mapTileSize; }
    void setMapTileSize(const Size& size) { _mapTileSize = size; }
    /** The GIDs as stored, row by row from the top-left (flip flags included). */
    uint32_t* getTiles() { return _tiles.empty() ? nullptr : _tiles.data(); }
    TMXTilesetInfo* getTileSet() const { return _tileSet; }
    void setTileSet(TMXTilesetInfo* info);
    int getLayerOrientation() const { return _layerOrientation; }
    void setLayerOrientation(int orientation) { _layerOrientation = orientation; }
    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    using SpriteBatchNode::addChild;
    virtual void addChild(Node* child, int zOrder, int tag) override;
    /** Removing a tile sprite empties its tile. */
    virtual void removeChild(Node* child, bool cleanup = true) override;
    /** Empties every tile that has a sprite. */
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;
    virtual std::string getDescription() const override;

protected:
    bool inside(const Vec2& tileCoordinate) const;
    ssize_t indexOf(const Vec2& tileCoordinate) const;
    TMXTilesetInfo* tilesetForGID(uint32_t gid) const;
    Texture2D* textureFor(TMXTilesetInfo* tileset);
    Sprite* makeTileSprite(ssize_t index, uint32_t gidWithFlags);
    void placeTileSprite(Sprite* sprite, ssize_t index, uint32_t gidWithFlags, TMXTilesetInfo* tileset);

    std::string _layerName;
    Size _layerSize;
    Size _mapTileSize;
    std::vector<uint32_t> _tiles;
    std::vector<Sprite*> _tileSprites; // children, by tile index (null for empty tiles)
    std::unordered_map<Node*, ssize_t> _spriteIndex;
    TMXTilesetInfo* _tileSet;
    Vector<TMXTilesetInfo*> _tilesets;
    std::unordered_map<TMXTilesetInfo*, Texture2D*> _textures;
    int _layerOrientation;
    ValueMap _properties;
};

} // namespace cocos2d
