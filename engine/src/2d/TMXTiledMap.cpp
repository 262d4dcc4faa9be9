/*
 * Builds a scene node from a parsed TMX description. A TMXMapInfo, read from a file or from XML
 * text, supplies the map size, tile size, orientation, object groups and properties. Each layer
 * that can be given a tileset becomes a TMXLayer child whose z-order and tag are its position
 * among all layers in the document, so a layer that is left out leaves a gap in the tags. Lookups
 * by name scan the children or the object groups and return the first match.
 */
#include "2d/TMXTiledMap.h"

#include <new>

#include "2d/TMXLayer.h"
#include "base/ccMacros.h"

namespace cocos2d {

// Returns an autoreleased map. If allocation, an empty name or parsing fails, it deletes the
// half-built object and returns nullptr.
TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    auto* map = new (std::nothrow) TMXTiledMap();
    if (map && map->initWithTMXFile(tmxFile)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    auto* map = new (std::nothrow) TMXTiledMap();
    if (map && map->initWithXML(tmxString, resourcePath)) {
        map->autorelease();
        return map;
    }
    delete map;
    return nullptr;
}

TMXTiledMap::TMXTiledMap() : _mapOrientation(TMXOrientationOrtho), _layerCount(0) {}

TMXTiledMap::~TMXTiledMap() {}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    if (tmxFile.empty() || !Node::init())
        return false;
    TMXMapInfo* mapInfo = TMXMapInfo::create(tmxFile);
    if (!mapInfo)
        return false;
    // Used only in log messages; maps built from XML text leave it empty.
    _tmxFile = tmxFile;
    buildWithMapInfo(mapInfo);
    return true;
}

bool TMXTiledMap::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    if (!Node::init())
        return false;
    TMXMapInfo* mapInfo = TMXMapInfo::createWithXML(tmxString, resourcePath);
    if (!mapInfo)
        return false;
    buildWithMapInfo(mapInfo);
    return true;
}

void TMXTiledMap::buildWithMapInfo(TMXMapInfo* mapInfo) {
    _mapSize = mapInfo->getMapSize();
    _tileSize = mapInfo->getTileSize();
    _mapOrientation = mapInfo->getOrientation();
    _objectGroups = mapInfo->getObjectGroups();
    _properties = mapInfo->getProperties();
    _tileProperties = mapInfo->getTileProperties();

    int index = 0;
    for (TMXLayerInfo* layerInfo : mapInfo->getLayers()) {
        if (TMXLayer* layer = parseLayer(layerInfo, mapInfo)) {
            addChild(layer, index, index);
            ++_layerCount;
        }
        ++index;
    }
    // Content size is the tile count times the tile size: a 30 by 20 map of 32 by 32 tiles is 960
    // by 640.
    setContentSize(Size(_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height));
}

TMXTilesetInfo* TMXTiledMap::tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    const auto& tilesets = mapInfo->getTilesets();
    // The tileset with the highest firstgid that a tile of the layer reaches.
    for (ssize_t i = tilesets.size() - 1; i >= 0; --i) {
        // Tilesets are tried from the last one back. With firstgids 1 and 101, a layer holding
        // GIDs 5 and 120 gets the second tileset, because 120 reaches 101. Flip bits are masked
        // off first, and GID 0, an empty cell, never counts.
        TMXTilesetInfo* tileset = tilesets.at(i);
        for (uint32_t value : layerInfo->_tiles) {
            uint32_t gid = value & kTMXFlippedMask;
            if (gid != 0 && gid >= tileset->_firstGid)
                return tileset;
        }
    }
    // An empty layer gets the first tileset, so that it has a texture like the others.
    return tilesets.empty() ? nullptr : tilesets.at(0);
}

TMXLayer* TMXTiledMap::parseLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo) {
    TMXTilesetInfo* tileset = tilesetForLayer(layerInfo, mapInfo);
    if (!tileset) {
        CCLOG("TMX map \"%s\": layer \"%s\" has no tileset; it is left out", _tmxFile.c_str(),
              layerInfo->_name.c_str());
        return nullptr;
    }
    return TMXLayer::create(tileset, layerInfo, mapInfo);
}

// Children that are not TMXLayer nodes are skipped; when names repeat, the first child wins.
TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (Node* child : _children)
        if (auto* layer = dynamic_cast<TMXLayer*>(child))
            if (layer->getLayerName() == layerName)
                return layer;
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    for (TMXObjectGroup* group : _objectGroups)
        if (group->getGroupName() == groupName)
            return group;
    return nullptr;
}

// An unknown name yields an empty Value rather than failing.
Value TMXTiledMap::getProperty(const std::string& propertyName) const {
    auto found = _properties.find(propertyName);
    return found != _properties.end() ? found->second : Value();
}

Value TMXTiledMap::getPropertiesForGID(int GID) const {
    auto found = _tileProperties.find(GID);
    return found != _tileProperties.end() ? found->second : Value();
}

// Hands back a pointer into the map's own table rather than a copy. The result is false, and
// *value is left untouched, when the GID has no properties.
bool TMXTiledMap::getPropertiesForGID(int GID, Value** value) {
    auto found = _tileProperties.find(GID);
    if (found == _tileProperties.end())
        return false;
    *value = &found->second;
    return true;
}

std::string TMXTiledMap::getDescription() const {
    return "<TMXTiledMap | Tag = " + std::to_string(_tag) + ", Layers = " + std::to_string(_layerCount) + ">";
}

} // namespace cocos2d
