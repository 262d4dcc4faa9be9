#pragma once
// Reads a TMX map (the Tiled editor's XML format) into plain data: map size and tile size,
// tilesets (embedded or external .tsx), tile layers (XML, CSV or base64 data, uncompressed, zlib
// or gzip), object groups and properties. Files are read through FileUtils; names inside a map
// (tileset images, external tilesets) resolve against the folder of the file that names them.
//
// GIDs are kept as stored: global ids including each tileset's firstgid, with the flip flags in
// the top three bits (TMXLayer strips them when asked for a GID).

#include <cstdint>
#include <string>
#include <vector>

#include "2d/TMXObjectGroup.h"
#include "base/Ref.h"
#include "base/Value.h"
#include "base/Vector.h"
#include "math/Geometry.h"

namespace tinyxml2 {
class XMLElement;
}

namespace cocos2d {

enum {
    TMXLayerAttribNone = 1 << 0,
    TMXLayerAttribBase64 = 1 << 1,
    TMXLayerAttribGzip = 1 << 2,
    TMXLayerAttribZlib = 1 << 3,
    TMXLayerAttribCSV = 1 << 4,
};

enum { TMXPropertyNone, TMXPropertyMap, TMXPropertyLayer, TMXPropertyObjectGroup, TMXPropertyObject, TMXPropertyTile };

typedef enum TMXTileFlags_ {
    kTMXTileHorizontalFlag = 0x80000000,
    kTMXTileVerticalFlag = 0x40000000,
    kTMXTileDiagonalFlag = 0x20000000,
    kTMXFlipedAll = (kTMXTileHorizontalFlag | kTMXTileVerticalFlag | kTMXTileDiagonalFlag),
    kTMXFlippedMask = ~(kTMXFlipedAll)
} TMXTileFlags;

/** Map orientations (only orthogonal and isometric placement is implemented). */
enum {
    TMXOrientationOrtho,
    TMXOrientationHex,
    TMXOrientationIso,
    TMXOrientationStaggered,
};

/** One tile layer as read: size in tiles, GIDs row by row from the top-left, visibility, opacity. */
class TMXLayerInfo : public Ref {
public:
    TMXLayerInfo();
    virtual ~TMXLayerInfo();

    void setProperties(ValueMap properties) { _properties = std::move(properties); }
    ValueMap& getProperties() { return _properties; }

    ValueMap _properties;
    std::string _name;
    Size _layerSize;
    /** width x height GIDs (flip flags included), row by row from the top-left tile. */
    std::vector<uint32_t> _tiles;
    bool _visible;
    unsigned char _opacity;
    bool _ownTiles;
    /** Layer offset in points (offsetx, -offsety). */
    Vec2 _offset;
};

/** One tileset: where its tiles lie in its image. */
class TMXTilesetInfo : public Ref {
public:
    TMXTilesetInfo();
    virtual ~TMXTilesetInfo();

    /** The rectangle (pixels, origin top-left of the image) of a GID (flip flags ignored). */
    Rect getRectForGID(uint32_t gid);

    std::string _name;
    uint32_t _firstGid;
    Size _tileSize;
    int _spacing;
    int _margin;
    Vec2 _tileOffset;
    /** The image's file name resolved against the file that names it (TMX or TSX). */
    std::string _sourceImage;
    /** Image size from the TMX; (0, 0) when the file does not say (the texture then decides). */
    Size _imageSize;
    std::string _originSourceImage;
};

class TMXMapInfo : public Ref {
public:
    static TMXMapInfo* create(const std::string& tmxFile);
    static TMXMapInfo* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    TMXMapInfo();
    virtual ~TMXMapInfo();

    /** Reads the file; false (with a log line) when it cannot be read or is not a TMX map. */
    bool initWithTMXFile(const std::string& tmxFile);
    /** Reads TMX text; names inside resolve against resourcePath (a folder). */
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);

    int getOrientation() const { return _orientation; }
    void setOrientation(int orientation) { _orientation = orientation; }
    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& size) { _mapSize = size; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& size) { _tileSize = size; }

    /** Tile layers in file order. */
    const Vector<TMXLayerInfo*>& getLayers() const { return _layers; }
    Vector<TMXLayerInfo*>& getLayers() { return _layers; }
    /** Tilesets in file order (firstgid ascending in valid maps). */
    const Vector<TMXTilesetInfo*>& getTilesets() const { return _tilesets; }
    Vector<TMXTilesetInfo*>& getTilesets() { return _tilesets; }
    /** Object groups in file order. */
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }

    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    /** Tile properties by GID (tileset firstgid + tile id), each a ValueMap of text values. */
    ValueMapIntKey& getTileProperties() { return _tileProperties; }
    void setTileProperties(const ValueMapIntKey& properties) { _tileProperties = properties; }

    const std::string& getTMXFileName() const { return _TMXFileName; }
    const std::string& getResources() const { return _resources; }

protected:
    bool parseDocument(const std::string& text, const std::string& namingFile);
    bool parseMap(tinyxml2::XMLElement* map, const std::string& namingFile);
    void parseTileset(tinyxml2::XMLElement* element, const std::string& namingFile);
    void parseTilesetBody(tinyxml2::XMLElement* element, TMXTilesetInfo* tileset, const std::string& namingFile);
    void parseLayer(tinyxml2::XMLElement* element);
    void parseObjectGroup(tinyxml2::XMLElement* element);
    ValueMap parseObject(tinyxml2::XMLElement* element, const TMXObjectGroup* group) const;

    int _orientation;
    Size _mapSize;
    Size _tileSize;
    Vector<TMXLayerInfo*> _layers;
    Vector<TMXTilesetInfo*> _tilesets;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
    std::string _TMXFileName;
    std::string _resources;
};

} // namespace cocos2d
