// The 13 x 7 cells of a battle map with its start and end cells, and the route search that links
// each road cell to the cells it leads to. MapLayer owns one; keeping it apart from the tile map
// lets the routes be built and checked without a TMX file.
#pragma once

#include "TiledDate.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class TileGrid {
public:
    static constexpr int COLUMNS = 13;
    static constexpr int ROWS = 7;
    static constexpr float CELL_SIZE = 70.0f;

    TileGrid() = default;
    ~TileGrid();
    TileGrid(const TileGrid&) = delete;
    TileGrid& operator=(const TileGrid&) = delete;

    // Creates every missing cell (column by column).
    void createAllCells();
    // Creates cell (x, y) when it does not exist yet; null outside the grid.
    TiledDate* createCell(int x, int y);
    // The cell, or null outside 0..12 x 0..6 or when it was never made.
    TiledDate* getTile(int x, int y) const;
    TiledDate* getTileAt(const cocos2d::Vec2& position) const;
    // Every cell of kind road, column by column and top to bottom in each column.
    std::vector<TiledDate*> getRoadTiles() const;

    // What a map lays on the grid before its routes are built, as the battle map lays it (and the
    // start's check of a package reads a map's road, without drawing it).
    // The "Path" layer of columns x rows tiles: cell (x, y) for each tile inside the grid, a road cell
    // where the tile's GID (flip flags off) is not 0, its road state by the GID. The other cells are
    // made by createAllCells.
    void layPath(int columns, int rows, const std::function<int(int x, int y)>& gidAt);
    // A map object by its name: "start" or "start1" makes its cell the first start and "start2" the
    // second (a start cell); "end" makes it the end, an end cell where the escorted character stands
    // (a walking one's goal stays a road cell); "barrierOnPath" with barrier id 1 is a box the walking
    // character raises, a cell the routes pass. False for any other object: it marks nothing.
    bool markObject(const std::string& name, int barrierId, TiledDate* cell, bool walkingEscort);

    TiledDate* getFirstStart() const { return _firstStart; }
    TiledDate* getSecondStart() const { return _secondStart; }
    TiledDate* getEndTile() const { return _endTile; }
    void setFirstStart(TiledDate* cell) { _firstStart = cell; }
    void setSecondStart(TiledDate* cell) { _secondStart = cell; }
    void setEndTile(TiledDate* cell) { _endTile = cell; }

    // Links the routes from the first start and then from the second (or makes the second start the
    // first when there is none). Run once per map.
    void buildAllRoutes();
    // The depth-first search from one cell: 1 when it reached the end or a linked cell, -1 for a
    // pruned dead end.
    int buildRoutes(TiledDate* cell);
    // Cuts a dead branch back to its last junction.
    void pruneDeadEnd(TiledDate* cell);

    bool isEndReached() const { return _endReached; }

    // Number of steps from the first (then the second) start along first successors to the cell;
    // 0 when the cell is a start or is not met.
    int roadStepsTo(TiledDate* cell) const;

    // The cell a monster walks to from its target cell, having come from the previous one: the first
    // successor, except at a crossing, where it goes straight across (the successor two cells from
    // the previous one; a monster set down on the crossing itself takes the first). Null when there is
    // none: the monster stands where it is.
    static TiledDate* nextOnWalk(TiledDate* target, TiledDate* previous);
    // Where a monster set down on the cell stops walking by nextOnWalk: the end cell, or the cell
    // where its way ends short of it (it stands there for good). Null when its way goes round a loop.
    TiledDate* walkEnd(TiledDate* from) const;

private:
    static int indexOf(int x, int y) { return x * ROWS + y; }
    static bool contains(int x, int y) { return x >= 0 && x < COLUMNS && y >= 0 && y < ROWS; }
    bool isStart(TiledDate* cell) const { return cell != nullptr && (cell == _firstStart || cell == _secondStart); }

    std::array<TiledDate*, COLUMNS * ROWS> _cells{};
    TiledDate* _firstStart = nullptr;
    TiledDate* _secondStart = nullptr;
    TiledDate* _endTile = nullptr;
    bool _endReached = false;
};
