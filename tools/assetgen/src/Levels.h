#pragma once
// The level sources (assets/levels/*.txt): road layouts drawn as text and one block per level with its
// table row, wave recipe and map objects. LevelCompiler turns them into GameLevel.csv, the wave files
// and the TMX maps.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

constexpr int kMapColumns = 13;
constexpr int kMapRows = 7;
constexpr int kTileSize = 70;
// The tileset's soft pad under every cell off the road (the "Ground" layer of each map): the map draws
// it, unscaled and on the grid, at every screen width (the theme background is stretched to the width).
constexpr int kGroundPadGid = 24;
// A "Path" GID the tileset leaves empty and the map reads as road that no route enters: ground the
// boss stands over, where no tower may be built.
constexpr int kDeadRoadGid = 20;

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Cell& other) const { return !(*this == other); }
};

// A road drawn on the 13 x 7 grid: '.' free spot, '#' road, '+' crossing, 'S' first start,
// 'T' second start, 'E' end.
struct RoadLayout {
    std::string name;
    std::vector<std::string> rows;
    Cell start1;
    std::optional<Cell> start2;
    Cell end;
    std::vector<int> pathGids;           // "Path" layer, index y * 13 + x, 0 = no road
    std::vector<std::vector<Cell>> routes; // one per start, start to end inclusive

    char at(int x, int y) const { return rows[y][x]; }
    bool isRoad(int x, int y) const;
};

struct WaveRecipe {
    int waves = 0;
    std::vector<int> pool;
    int big = 0;
    int count = 5;
    double hp = 1.0;
    double step = 0.1;
    double interval = 1.2;
    double first = 3.0; // seconds from the level start to the first spawn
};

struct GiftRecipe {
    int waves = 0;
    int id = 0;
    int count = 4;
    double delay = 12;
    std::string weights;
    double hp = 1.0;
};

struct WaveRow {
    int wave = 0;
    std::string ids;
    std::string scales;
    std::string intervals;
    double delay = 3.0;
    int route = 1;
    std::string weights;
};

struct MapObject {
    std::string name;
    Cell cell;
    std::vector<std::pair<std::string, std::string>> properties;
};

struct BarrierPlacement {
    int kind = 0;
    Cell bottomLeft;
};

struct LevelDef {
    int id = 0;
    int line = 0;
    std::string layout;
    int mode = 0;
    int gold = 0;
    std::string towers;
    int newTower = -1;
    std::string reward = "30|10|10";
    int currency = 0;
    double barrierScale = 1.0;
    double walkSpeed = 0;
    std::string walkTimes;
    int entryPrice = 0;
    std::string giftThresholds;
    std::string giftFactors;
    WaveRecipe recipe;
    GiftRecipe gift;
    std::vector<WaveRow> waves; // explicit rows; when empty the recipe is used
    std::vector<BarrierPlacement> barriers;
    std::vector<MapObject> objects;
    std::optional<Cell> boss;
};

struct LevelSources {
    std::map<std::string, RoadLayout> layouts;
    std::vector<LevelDef> levels;
};

// Reads every *.txt file of the folder in name order.
LevelSources readLevelSources(const std::string& folder);
void parseLevelSource(const std::string& text, const std::string& fileName, LevelSources& into);

// Fills the derived fields of a layout (GIDs, routes); throws with the layout's name on a bad drawing.
void analyseLayout(RoadLayout& layout);

// The cells a barrier of the kind covers, bottom-left first.
std::vector<Cell> barrierCells(int kind, Cell bottomLeft);

// The battle map answers a tap on either bottom corner cell with the forbidden mark and selects
// nothing there: what stands only on those cells can never be chosen as the towers' target.
bool mapRefusesTap(Cell c);

} // namespace assetgen
