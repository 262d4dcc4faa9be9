/*
 * Turns TMX XML into a TMXMapInfo using tinyxml2. It reads map attributes, tilesets (inline or
 * from an external TSX file), layers with their GID arrays decoded, and object groups whose
 * objects become ValueMaps. Both entry points go through parseDocument and then parseMap, which
 * reads the map's own sizes before walking its children in document order. As a result, tilesets
 * and layers keep file order, and tilesets can default to the map's tile size. File names inside
 * the document resolve against the file that named them; XML given as a string acts as if it were
 * a map.tmx in the resource folder.
 */
#include "2d/TMXXMLParser.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <cstring>

#include "TMXTileData.h"
#include "base/DocumentDepth.h"
#include "base/ResourceLog.h"
#include "base/ccMacros.h"
#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

// A corrupt size must not make us allocate gigabytes: no real map comes near this.
constexpr double kMaxLayerTiles = 16.0 * 1024 * 1024;

// An absent attribute reads as an empty string, so callers can build a std::string or call strtoul
// on the result without a null check.
const char* attributeText(const tinyxml2::XMLElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

// Tiled writes numbers as text; the original reader converts them like atoi/atof.
int attributeInt(const tinyxml2::XMLElement* element, const char* name, int fallback = 0) {
    // Only a missing attribute gives the fallback. An empty or non-numeric value gives 0, and
    // "12.7" gives 12.
    const char* value = element->Attribute(name);
    return value ? std::atoi(value) : fallback;
}

float attributeFloat(const tinyxml2::XMLElement* element, const char* name, float fallback = 0.0f) {
    const char* value = element->Attribute(name);
    return value ? static_cast<float>(std::atof(value)) : fallback;
}

// <properties><property name=".." value=".."/>...</properties>: values kept as text. A property
// without a value attribute carries its (multi-line) value as the element's text.
void readProperties(const tinyxml2::XMLElement* owner, ValueMap* into) {
    // Every <properties> block is read, so a name repeated later overwrites the earlier value; a
    // property without a name is skipped.
    const tinyxml2::XMLElement* properties = owner->FirstChildElement("properties");
    for (; properties; properties = properties->NextSiblingElement("properties")) {
        for (const tinyxml2::XMLElement* property = properties->FirstChildElement("property"); property;
             property = property->NextSiblingElement("property")) {
            const char* name = property->Attribute("name");
            if (!name)
                continue;
            const char* value = property->Attribute("value");
            if (!value)
                value = property->GetText() ? property->GetText() : "";
            (*into)[name] = Value(std::string(value));
        }
    }
}

std::string resolveAgainst(const std::string& name, const std::string& namingFile) {
    // Empty and absolute names are returned as given; anything else is taken relative to the
    // folder of namingFile.
    if (name.empty() || name[0] == '/')
        return name;
    return FileUtils::getInstance()->fullPathFromRelativeFile(name, namingFile);
}

// Points of a polygon or polyline ("x,y x,y ..."), relative to the object's origin, y flipped.
ValueVector parsePoints(const char* text) {
    ValueVector points;
    const char* p = text;
    // Reading stops at the first pair that is not number, comma, number, keeping the points read
    // so far. For example, "0,0 10.7,-5" gives {0,0} and {10,5}, because the cast truncates and y
    // is negated.
    while (*p) {
        char* end = nullptr;
        double x = std::strtod(p, &end);
        if (end == p || *end != ',')
            break;
        p = end + 1;
        double y = std::strtod(p, &end);
        if (end == p)
            break;
        ValueMap point;
        point["x"] = Value(static_cast<int>(x));
        point["y"] = Value(-static_cast<int>(y));
        points.push_back(Value(std::move(point)));
        p = end;
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
    }
    return points;
}

} // namespace

// TMXLayerInfo -------------------------------------------------------------------------------

TMXLayerInfo::TMXLayerInfo() : _visible(true), _opacity(255), _ownTiles(true) {}

TMXLayerInfo::~TMXLayerInfo() {}

// TMXTilesetInfo -----------------------------------------------------------------------------

TMXTilesetInfo::TMXTilesetInfo() : _firstGid(0), _spacing(0), _margin(0) {}

TMXTilesetInfo::~TMXTilesetInfo() {}

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) {
    Rect rect;
    rect.size = _tileSize;
    gid &= kTMXFlippedMask;
    // GIDs below firstgid map to the first tile.
    gid = gid >= _firstGid ? gid - _firstGid : 0;
    const float step = _tileSize.width + _spacing;
    // A non-positive step, or a result under one, still gives a single column, so the modulo below
    // never divides by zero. For example, a 100-pixel-wide image with 32-pixel tiles, spacing 2
    // and margin 1 has (100 - 2 + 2) / 34 = 2 columns. GID 4 of a tileset with firstgid 1 is index
    // 3, which is column 1 and row 1, at (35, 35).
    int columns = step > 0 ? static_cast<int>((_imageSize.width - _margin * 2 + _spacing) / step) : 1;
    if (columns < 1)
        columns = 1;
    rect.origin.x = (gid % columns) * (_tileSize.width + _spacing) + _margin;
    rect.origin.y = (gid / columns) * (_tileSize.height + _spacing) + _margin;
    return rect;
}

// TMXObjectGroup -----------------------------------------------------------------------------

TMXObjectGroup::TMXObjectGroup() {}

TMXObjectGroup::~TMXObjectGroup() {}

Value TMXObjectGroup::getProperty(const std::string& propertyName) const {
    auto found = _properties.find(propertyName);
    return found != _properties.end() ? found->second : Value();
}

// Returns a copy of the first object whose name matches, or an empty map if there is none.
ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& object : _objects) {
        const ValueMap& map = object.asValueMap();
        auto name = map.find("name");
        if (name != map.end() && name->second.asString() == objectName)
            return map;
    }
    return ValueMap();
}

// TMXMapInfo ---------------------------------------------------------------------------------

TMXMapInfo* TMXMapInfo::create(const std::string& tmxFile) {
    auto* info = new (std::nothrow) TMXMapInfo();
    if (info && info->initWithTMXFile(tmxFile)) {
        info->autorelease();
        return info;
    }
    delete info;
    return nullptr;
}

TMXMapInfo* TMXMapInfo::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    auto* info = new (std::nothrow) TMXMapInfo();
    if (info && info->initWithXML(tmxString, resourcePath)) {
        info->autorelease();
        return info;
    }
    delete info;
    return nullptr;
}

TMXMapInfo::TMXMapInfo() : _orientation(TMXOrientationOrtho) {}

TMXMapInfo::~TMXMapInfo() {}

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    FileUtils* files = FileUtils::getInstance();
    // An empty full path means FileUtils found no such file; a file that reads back empty is
    // rejected as well.
    std::string fullPath = files->fullPathForFilename(tmxFile);
    if (fullPath.empty()) {
        logMissingResource("TMX map", tmxFile);
        return false;
    }
    std::string text;
    if (files->getContents(fullPath, &text) != FileUtils::Status::OK || text.empty()) {
        log("TMX: map \"%s\" cannot be read", tmxFile.c_str());
        return false;
    }
    // The full path, not the given name, becomes the naming file, so relative tileset and image
    // names resolve against the map's own folder.
    _TMXFileName = fullPath;
    return parseDocument(text, fullPath);
}

bool TMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    _resources = resourcePath;
    std::string folder = resourcePath;
    // A trailing slash is added, so "maps" gives the naming file "maps/map.tmx"; an empty resource
    // path gives plain "map.tmx".
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // Names in the text resolve against the resource folder as if a file there had named them.
    return parseDocument(tmxString, folder + "map.tmx");
}

bool TMXMapInfo::parseDocument(const std::string& text, const std::string& namingFile) {
    // Text that checkXmlDepth rejects is never handed to tinyxml2.
    if (!checkXmlDepth(text.c_str(), text.size(), namingFile))
        return false;
    tinyxml2::XMLDocument document;
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        CCLOG("TMX: \"%s\" is not well-formed XML: %s", namingFile.c_str(), document.ErrorStr());
        return false;
    }
    // The first top-level element named map is used; without one, the document fails.
    tinyxml2::XMLElement* map = document.FirstChildElement("map");
    if (!map) {
        CCLOG("TMX: \"%s\" has no <map> element", namingFile.c_str());
        return false;
    }
    return parseMap(map, namingFile);
}

bool TMXMapInfo::parseMap(tinyxml2::XMLElement* map, const std::string& namingFile) {
    std::string orientation = attributeText(map, "orientation");
    // A missing orientation counts as orthogonal. An unknown one is logged and keeps the
    // orthogonal value set by the constructor.
    if (orientation == "orthogonal" || orientation.empty())
        _orientation = TMXOrientationOrtho;
    else if (orientation == "isometric")
        _orientation = TMXOrientationIso;
    else if (orientation == "hexagonal")
        _orientation = TMXOrientationHex;
    else if (orientation == "staggered")
        _orientation = TMXOrientationStaggered;
    else
        CCLOG("TMX: \"%s\": unsupported orientation \"%s\", read as orthogonal", namingFile.c_str(),
              orientation.c_str());
    if (_orientation == TMXOrientationHex || _orientation == TMXOrientationStaggered)
        CCLOG("TMX: \"%s\": %s maps are placed as orthogonal ones", namingFile.c_str(), orientation.c_str());

    _mapSize = Size(static_cast<float>(attributeInt(map, "width")), static_cast<float>(attributeInt(map, "height")));
    _tileSize =
        Size(static_cast<float>(attributeInt(map, "tilewidth")), static_cast<float>(attributeInt(map, "tileheight")));
    // Negative sizes fail the whole map, while zero sizes pass and give an empty map.
    if (_mapSize.width < 0 || _mapSize.height < 0 || _tileSize.width < 0 || _tileSize.height < 0) {
        CCLOG("TMX: \"%s\": negative map or tile size", namingFile.c_str());
        return false;
    }
    // Infinite maps keep their layer data in <chunk> elements, which parseLayer treats as
    // undecodable.
    if (attributeInt(map, "infinite") != 0)
        CCLOG("TMX: \"%s\": infinite maps (chunked layers) are not supported; their layers stay empty",
              namingFile.c_str());
    readProperties(map, &_properties);

    // Children are dispatched by element name in document order; any other kind of element is
    // ignored.
    for (tinyxml2::XMLElement* child = map->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const char* name = child->Name();
        if (std::strcmp(name, "tileset") == 0)
            parseTileset(child, namingFile);
        else if (std::strcmp(name, "layer") == 0)
            parseLayer(child);
        else if (std::strcmp(name, "objectgroup") == 0)
            parseObjectGroup(child);
    }
    return true;
}

void TMXMapInfo::parseTileset(tinyxml2::XMLElement* element, const std::string& namingFile) {
    // The tileset is autoreleased at once, so an early return below leaves it out of _tilesets and
    // the pool releases it.
    auto* tileset = new TMXTilesetInfo();
    tileset->autorelease();
    // firstgid always comes from the map's own element, even for external tilesets; a missing one
    // reads as 0.
    tileset->_firstGid = static_cast<uint32_t>(std::strtoul(attributeText(element, "firstgid"), nullptr, 10));

    const char* source = element->Attribute("source");
    if (source && *source) {
        // External tileset: its own file, whose names resolve against its own folder.
        std::string tsxPath = resolveAgainst(source, namingFile);
        std::string fullPath = FileUtils::getInstance()->fullPathForFilename(tsxPath);
        std::string text;
        if (fullPath.empty() || FileUtils::getInstance()->getContents(fullPath, &text) != FileUtils::Status::OK) {
            logMissingResource("TMX tileset", tsxPath, "its tiles are not drawn");
            return;
        }
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* root = nullptr;
        // A failed depth check, malformed XML or a root other than <tileset> all leave root null
        // and drop the tileset.
        if (checkXmlDepth(text.c_str(), text.size(), tsxPath) &&
            document.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS)
            root = document.FirstChildElement("tileset");
        if (!root) {
            CCLOG("TMX: tileset \"%s\" is not a TSX file; its tiles are not drawn", tsxPath.c_str());
            return;
        }
        parseTilesetBody(root, tileset, fullPath);
    } else {
        parseTilesetBody(element, tileset, namingFile);
    }
    _tilesets.pushBack(tileset);
}

void TMXMapInfo::parseTilesetBody(tinyxml2::XMLElement* element, TMXTilesetInfo* tileset,
                                  const std::string& namingFile) {
    // Tile width and height default to the map's tile size when the tileset omits them.
    tileset->_name = attributeText(element, "name");
    tileset->_spacing = attributeInt(element, "spacing");
    tileset->_margin = attributeInt(element, "margin");
    tileset->_tileSize =
        Size(static_cast<float>(attributeInt(element, "tilewidth", static_cast<int>(_tileSize.width))),
             static_cast<float>(attributeInt(element, "tileheight", static_cast<int>(_tileSize.height))));
    // The offset's y is negated, as it is for layer offsets.
    if (tinyxml2::XMLElement* offset = element->FirstChildElement("tileoffset"))
        tileset->_tileOffset = Vec2(attributeFloat(offset, "x"), -attributeFloat(offset, "y"));
    if (tinyxml2::XMLElement* image = element->FirstChildElement("image")) {
        tileset->_originSourceImage = attributeText(image, "source");
        // _originSourceImage keeps the name as written; _sourceImage holds the resolved path.
        tileset->_sourceImage = resolveAgainst(tileset->_originSourceImage, namingFile);
        tileset->_imageSize =
            Size(static_cast<float>(attributeInt(image, "width")), static_cast<float>(attributeInt(image, "height")));
    }
    for (tinyxml2::XMLElement* tile = element->FirstChildElement("tile"); tile;
         tile = tile->NextSiblingElement("tile")) {
        ValueMap properties;
        readProperties(tile, &properties);
        if (properties.empty())
            continue;
        // Properties are keyed by global GID, which is firstgid plus the local id: local tile 3 of
        // a tileset with firstgid 101 is GID 104. Tiles without properties are skipped, and a GID
        // written twice keeps the later tileset's values.
        int gid = static_cast<int>(tileset->_firstGid) + attributeInt(tile, "id");
        _tileProperties[gid] = Value(std::move(properties));
    }
}

void TMXMapInfo::parseLayer(tinyxml2::XMLElement* element) {
    auto* layer = new TMXLayerInfo();
    layer->autorelease();
    layer->_name = attributeText(element, "name");
    layer->_layerSize =
        Size(static_cast<float>(attributeInt(element, "width")), static_cast<float>(attributeInt(element, "height")));
    // Tiled omits visible="1": only an explicit 0 hides the layer.
    layer->_visible = attributeInt(element, "visible", 1) != 0;
    float opacity = attributeFloat(element, "opacity", 1.0f);
    opacity = opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity);
    // Opacity is clamped to 0..1 and rounded to a byte. For example, 0.5 gives 255 * 0.5 + 0.5 =
    // 128 after truncation, and 1.4 gives 255.
    layer->_opacity = static_cast<unsigned char>(255 * opacity + 0.5f);
    layer->_offset = Vec2(attributeFloat(element, "offsetx"), -attributeFloat(element, "offsety"));
    readProperties(element, &layer->_properties);

    // Computed in double so that width times height cannot overflow before the comparison with
    // kMaxLayerTiles.
    const double count = static_cast<double>(layer->_layerSize.width) * layer->_layerSize.height;
    // At four bytes per GID, the cap keeps one layer's array at no more than 64 MiB.
    if (layer->_layerSize.width < 0 || layer->_layerSize.height < 0 || count > kMaxLayerTiles) {
        CCLOG("TMX: layer \"%s\" has an impossible size; it stays empty", layer->_name.c_str());
        layer->_layerSize = Size::ZERO;
        // The empty layer is still appended, so the order of _layers matches the file.
        _layers.pushBack(layer);
        return;
    }
    const size_t tileCount = static_cast<size_t>(count);

    std::vector<uint32_t> gids;
    bool ok = true;
    tinyxml2::XMLElement* data = element->FirstChildElement("data");
    if (data) {
        std::string encoding = attributeText(data, "encoding");
        std::string compression = attributeText(data, "compression");
        const char* text = data->GetText() ? data->GetText() : "";
        // Chunked data, as written for infinite maps, is not decoded at all.
        if (data->FirstChildElement("chunk")) {
            ok = false;
        } else if (encoding == "base64") {
            std::vector<unsigned char> bytes;
            ok = tmx::decodeBase64(text, &bytes);
            // Without a compression attribute, the decoded bytes are used as they are; any name
            // other than zlib or gzip fails the layer.
            if (ok && (compression == "zlib" || compression == "gzip")) {
                std::vector<unsigned char> inflated;
                // Each GID takes four bytes, so a 30 by 20 layer expects 2400 inflated bytes.
                ok = tmx::inflateBytes(bytes, tileCount * 4, &inflated);
                bytes.swap(inflated);
            } else if (ok && !compression.empty()) {
                CCLOG("TMX: layer \"%s\": compression \"%s\" is not supported", layer->_name.c_str(),
                      compression.c_str());
                ok = false;
            }
            if (ok)
                gids = tmx::gidsFromBytes(bytes);
        } else if (encoding == "csv") {
            ok = tmx::gidsFromCSV(text, &gids);
        } else if (encoding.empty()) {
            // With no encoding, GIDs come from <tile gid=".."> children; a tile without a gid
            // reads as 0.
            for (tinyxml2::XMLElement* tile = data->FirstChildElement("tile"); tile;
                 tile = tile->NextSiblingElement("tile"))
                gids.push_back(static_cast<uint32_t>(std::strtoul(attributeText(tile, "gid"), nullptr, 10)));
        } else {
            CCLOG("TMX: layer \"%s\": encoding \"%s\" is not supported", layer->_name.c_str(), encoding.c_str());
            ok = false;
        }
    }
    // A missing <data> element leaves gids empty with ok still true. When the layer has any cells,
    // this is reported as a count mismatch and produces an all-empty layer.
    if (!ok)
        CCLOG("TMX: layer \"%s\": tile data cannot be decoded; the layer stays empty", layer->_name.c_str());
    else if (gids.size() != tileCount)
        CCLOG("TMX: layer \"%s\": %zu tiles for a %zu-tile layer; the rest stays empty", layer->_name.c_str(),
              gids.size(), tileCount);
    if (!ok)
        gids.clear();
    // Resizing makes the array match width times height exactly: 590 GIDs for a 600-tile layer
    // gain 10 zeros at the end, and 610 lose their last 10.
    gids.resize(tileCount, 0);
    layer->_tiles.swap(gids);
    _layers.pushBack(layer);
}

void TMXMapInfo::parseObjectGroup(tinyxml2::XMLElement* element) {
    auto* group = new TMXObjectGroup();
    group->autorelease();
    group->setGroupName(attributeText(element, "name"));
    group->setPositionOffset(Vec2(attributeFloat(element, "offsetx"), attributeFloat(element, "offsety")));
    readProperties(element, &group->getProperties());
    for (tinyxml2::XMLElement* object = element->FirstChildElement("object"); object;
         object = object->NextSiblingElement("object"))
        group->getObjects().push_back(Value(parseObject(object, group)));
    _objectGroups.pushBack(group);
}

ValueMap TMXMapInfo::parseObject(tinyxml2::XMLElement* element, const TMXObjectGroup* group) const {
    ValueMap object;
    // These keys are always there (null when the file omits them), so lookups with at() hold.
    for (const char* key : {"name", "type", "id", "gid"})
        object[key] = Value();
    // Every attribute first, as text; the geometry is then replaced by converted numbers.
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
        object[a->Name()] = Value(std::string(a->Value()));

    // Pixel values are truncated to whole numbers, then y is flipped so that it measures from the
    // map's bottom edge up to the object's lower edge.
    const int x = attributeInt(element, "x");
    const int y = attributeInt(element, "y");
    const int width = attributeInt(element, "width");
    const int height = attributeInt(element, "height");
    const Vec2& offset = group->getPositionOffset();
    // For example, a map 20 tiles of 32 pixels high is 640 tall. An object at y 100 that is 50
    // high, in a group with no offset, gets y = 640 - 100 - 50 = 490.
    const float mapHeight = _mapSize.height * _tileSize.height;
    // Only x, y, width and height become floats; other attributes, such as a rotation, stay as
    // text. The group offset is added to x but subtracted from y, because y is already flipped.
    object["x"] = Value(static_cast<float>(x) + offset.x);
    object["y"] = Value(mapHeight - static_cast<float>(y) - offset.y - static_cast<float>(height));
    object["width"] = Value(static_cast<float>(width));
    object["height"] = Value(static_cast<float>(height));

    // Polygon and polyline points are stored under separate keys, each as a list of {x, y} maps.
    if (tinyxml2::XMLElement* polygon = element->FirstChildElement("polygon"))
        object["points"] = Value(parsePoints(attributeText(polygon, "points")));
    if (tinyxml2::XMLElement* polyline = element->FirstChildElement("polyline"))
        object["polylinePoints"] = Value(parsePoints(attributeText(polyline, "points")));
    if (element->FirstChildElement("ellipse"))
        object["ellipse"] = Value(true);
    // Properties are read last, so a custom property with the same name as an attribute, such as
    // x, replaces that value with text.
    readProperties(element, &object);
    return object;
}

} // namespace cocos2d
