#pragma once
// A TMX map read through FileUtils: its tile layers are its children (local z and tag = the
// layer's position among the file's layers), its object groups and properties are kept. Tileset
// images resolve against the map's folder, so names inside a package stay relative.
// create() gives null when the file cannot be read or is not a TMX map.

#include <string>

#include "2d/Node.h"
#include "2d/TMXObjectGroup.h"
#include "2d/TMXXMLParser.h"
#include "base/Vector.h"

namespace cocos2d {

class TMXLayer;

class TMXTiledMap : public Node {
public:
    static TMXTiledMap* create(const std::string& tmxFile);
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    /** The tile layer of that name, or null. */
    TMXLayer* getLayer(const std::string& layerName) const;
    CC_DEPRECATED_ATTRIBUTE TMXLayer* layerNamed(const std::string& layerName) const { return getLayer(layerName); }
    /** The object group of that name, or null. */
    TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    CC_DEPRECATED_ATTRIBUTE TMXObjectGroup* objectGroupNamed(const std::string& groupName) const {
        return getObjectGroup(groupName);
    }
    Value getProperty(const std::string& propertyName) const;
    CC_DEPRECATED_ATTRIBUTE Value propertyNamed(const char* propertyName) const { return getProperty(propertyName); }
    /** The tile properties of a GID as a ValueMap, or a null Value. */
    Value getPropertiesForGID(int GID) const;
    bool getPropertiesForGID(int GID, Value** value);

    const Size& getMapSize() const { return _mapSize; }
    void setMapSize(const Size& mapSize) { _mapSize = mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    void setTileSize(const Size& tileSize) { _tileSize = tileSize; }
    int getMapOrientation() const { return _mapOrientation; }
    void setMapOrientation(int mapOrientation) { _mapOrientation = mapOrientation; }
    /** Object groups in file order. */
    const Vector<TMXObjectGroup*>& getObjectGroups() const { return _objectGroups; }
    Vector<TMXObjectGroup*>& getObjectGroups() { return _objectGroups; }
    void setObjectGroups(const Vector<TMXObjectGroup*>& groups) { _objectGroups = groups; }
    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    int getLayerNum() const { return _layerCount; }
    const std::string& getResourceFile() const { return _tmxFile; }
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : TMXTiledMap();
    virtual ~TMXTiledMap();
    bool initWithTMXFile(const std::string& tmxFile);
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);

protected:
    void buildWithMapInfo(TMXMapInfo* mapInfo);
    TMXLayer* parseLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);
    TMXTilesetInfo* tilesetForLayer(TMXLayerInfo* layerInfo, TMXMapInfo* mapInfo);

    Size _mapSize;
    Size _tileSize;
    Vector<TMXObjectGroup*> _objectGroups;
    ValueMap _properties;
    ValueMapIntKey _tileProperties;
    int _mapOrientation;
    int _layerCount;
    std::string _tmxFile;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(TMXTiledMap);
};

} // namespace cocos2d
