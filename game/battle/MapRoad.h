// The road of a level's map as a battle lays it, read without drawing anything or making any battle
// object: the engine's TMX reader takes the map's text, the grid lays the "Path" layer, the cells
// that the "Tile" layer's barriers cover and the starts, the end and the raised boxes of the object
// groups by the battle map's own rules (TileGrid, MapLayer), and then builds the routes as the
// battle map does. The start's check of a package reads every level's map with it.
#pragma once

#include "TileGrid.h"

#include <set>
#include <string>

class MapRoad {
public:
    // Reads the map's text (names inside it resolved against folder). False when the engine's reader
    // does not take it as a map (the battle then has no map at all).
    // walkingEscort: the level's escorted character walks (mode 2), and the end stays a road cell.
    bool read(const std::string& text, const std::string& folder, bool walkingEscort);

    const TileGrid& grid() const { return _grid; }
    // Whether an object of this name stands on a cell of the grid (the battle map places no other).
    bool hasObject(const std::string& name) const { return _objectNames.count(name) > 0; }

private:
    TileGrid _grid;
    std::set<std::string> _objectNames;
};
