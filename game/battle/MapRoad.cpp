#include "MapRoad.h"

#include "MapLayer.h"
#include "TiledObject.h"

#include "2d/TMXXMLParser.h"
#include "base/AutoreleasePool.h"

#include <algorithm>

namespace {

// The GID of tile (x, y) of the layer as the battle map's tile layer answers it: flip flags off, 0
// outside the layer (tiles the file lacks count as 0).
int gidAt(const cocos2d::TMXLayerInfo& layer, int x, int y) {
    const int width = static_cast<int>(layer._layerSize.width);
    const std::size_t index = static_cast<std::size_t>(x + y * width);
    return index < layer._tiles.size() ? static_cast<int>(layer._tiles[index] & cocos2d::kTMXFlippedMask) : 0;
}

// The first tile layer of the name, in file order, as the battle map finds it. A map without a
// tileset makes no tile layer at all.
cocos2d::TMXLayerInfo* layerNamed(const cocos2d::TMXMapInfo& info, const std::string& name) {
    if (info.getTilesets().empty()) {
        return nullptr;
    }
    for (cocos2d::TMXLayerInfo* layer : info.getLayers()) {
        if (layer != nullptr && layer->_name == name) {
            return layer;
        }
    }
    return nullptr;
}

} // namespace

bool MapRoad::read(const std::string& text, const std::string& folder, bool walkingEscort) {
    // The reader's layers and groups are autoreleased: they leave with this pool, not at some frame.
    cocos2d::AutoreleasePool pool;
    cocos2d::TMXMapInfo* info = cocos2d::TMXMapInfo::createWithXML(text, folder);
    if (info == nullptr) {
        return false;
    }
    if (const cocos2d::TMXLayerInfo* path = layerNamed(*info, "Path")) {
        _grid.layPath(static_cast<int>(path->_layerSize.width), static_cast<int>(path->_layerSize.height),
                      [path](int x, int y) { return gidAt(*path, x, y); });
    }
    _grid.createAllCells();
    if (const cocos2d::TMXLayerInfo* tiles = layerNamed(*info, "Tile")) {
        const int columns = std::min(static_cast<int>(tiles->_layerSize.width), TileGrid::COLUMNS);
        const int rows = std::min(static_cast<int>(tiles->_layerSize.height), TileGrid::ROWS);
        for (int x = 0; x < columns; ++x) {
            for (int y = 0; y < rows; ++y) {
                for (TiledDate* cell : MapLayer::barrierCells(_grid, x, y, gidAt(*tiles, x, y))) {
                    cell->setKind(TILE_KIND_BARRIER);
                }
            }
        }
    }
    for (cocos2d::TMXObjectGroup* group : info->getObjectGroups()) {
        if (group == nullptr) {
            continue;
        }
        for (const cocos2d::Value& value : group->getObjects()) {
            TiledObject* object = TiledObject::create(value);
            if (TiledDate* cell = _grid.getTile(object->getColumn(), object->getRow())) {
                _grid.markObject(object->getName(), object->getBarrierId(), cell, walkingEscort);
                _objectNames.insert(object->getName());
            }
            object->release();
        }
    }
    _grid.buildAllRoutes();
    return true;
}
