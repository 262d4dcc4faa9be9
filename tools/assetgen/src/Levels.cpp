/*
 * Reads level source text from a folder of .txt files, in name order, into one LevelSources. A
 * fresh LevelParser handles each file: "layout" blocks store raw rows, and "level … end" blocks
 * collect directives into a LevelDef. Layouts are shared across files. Only after every file is
 * parsed does analyseLayout check each layout's grid. It then picks a road-piece GID for every
 * road cell from which of its neighbours are road, and traces a route from each start to the end.
 * Every road cell must lie on some route. barrierCells and mapRefusesTap give the cell rules the
 * level compiler checks against.
 */
#include "Levels.h"

#include "FileTree.h"
#include "Text.h"

#include <algorithm>
#include <dirent.h>
#include <functional>
#include <set>
#include <stdexcept>
#include <tuple>

namespace assetgen {

namespace {

// Bit flags, so a cell's road neighbours combine into one mask for nubGid and roadGid.
enum Dir { kRight = 1, kLeft = 2, kDown = 4, kUp = 8 };

struct Step {
    Dir dir;
    int dx;
    int dy;
};

// The order in which the game tries the exits of a road cell.
const Step kSteps[] = {{kRight, 1, 0}, {kLeft, -1, 0}, {kDown, 0, 1}, {kUp, 0, -1}};

// Used for start and end cells that have exactly one road neighbour; any other mask gives 0, which
// analyseLayout rejects.
int nubGid(int dirs) {
    switch (dirs) {
    case kRight: return 1;
    case kDown: return 2;
    case kUp: return 6;
    case kLeft: return 7;
    default: return 0;
    }
}

// Covers the two-way and three-way joins. A plain '#' with one or four road neighbours maps to 0
// and is rejected; only a '+' may join four ways.
int roadGid(int dirs) {
    switch (dirs) {
    case kRight | kLeft: return 14;
    case kDown | kUp: return 18;
    case kRight | kDown: return 3;
    case kLeft | kDown: return 4;
    case kRight | kUp: return 8;
    case kLeft | kUp: return 9;
    case kRight | kDown | kUp: return 11;
    case kRight | kLeft | kDown: return 12;
    case kRight | kLeft | kUp: return 16;
    case kLeft | kDown | kUp: return 17;
    default: return 0;
    }
}

bool inGrid(int x, int y) { return x >= 0 && x < kMapColumns && y >= 0 && y < kMapRows; }

std::vector<Cell> findRoute(const RoadLayout& layout, Cell start) {
    // Depth-first over (cell, entry direction), never passing through a start, going straight on at
    // crossings: the route the drawing means.
    std::set<std::tuple<int, int, int>> seen;
    std::vector<Cell> path{start};
    // Backtracks: each branch pushes its cell onto path and pops it on failure, so on success path
    // runs from the start to the end, both included. Exits are tried in kSteps order, so the first
    // route found prefers right, then left, down, up.
    std::function<bool(Cell, int, int)> visit = [&](Cell at, int fromDx, int fromDy) -> bool {
        // Reaching the end succeeds before the seen check, so the end can be reached from several
        // directions.
        if (at == layout.end)
            return true;
        // fromDx·3 + fromDy gives a distinct key per entry direction (−3, −1, 0, 1, 3). A cell may
        // therefore be visited once per entry direction, as when a route crosses itself at a '+'.
        if (!seen.insert({at.x, at.y, fromDx * 3 + fromDy}).second)
            return false;
        char c = layout.at(at.x, at.y);
        for (const Step& s : kSteps) {
            // The start is entered with (0,0), so every exit is open there.
            if (s.dx == -fromDx && s.dy == -fromDy && !(fromDx == 0 && fromDy == 0))
                continue; // no turning back
            if (c == '+' && !(s.dx == fromDx && s.dy == fromDy))
                continue; // straight across a crossing
            Cell next{at.x + s.dx, at.y + s.dy};
            if (!inGrid(next.x, next.y) || !layout.isRoad(next.x, next.y))
                continue;
            char n = layout.at(next.x, next.y);
            // Routes never enter a start cell, so a route cannot pass through the other start.
            if (n == 'S' || n == 'T')
                continue;
            path.push_back(next);
            if (visit(next, s.dx, s.dy))
                return true;
            path.pop_back();
        }
        return false;
    };
    if (!visit(start, 0, 0))
        throw std::runtime_error("layout " + layout.name + ": no road from the start at " + std::to_string(start.x) +
                                 "," + std::to_string(start.y) + " to the end");
    return path;
}

std::vector<std::string> listTextFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        throw std::runtime_error("cannot list " + folder);
    // Keeps names longer than ".txt" that end with it.
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir order is unspecified; sorting fixes the parse order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string stripComment(const std::string& line) {
    // Cuts at the first "//" anywhere on the line.
    size_t at = line.find("//");
    return trim(at == std::string::npos ? line : line.substr(0, at));
}

class LevelParser {
public:
    LevelParser(const std::string& fileName, LevelSources& into) : _file(fileName), _into(into) {}

    void parse(const std::string& text) {
        std::vector<std::string> lines = split(text, '\n');
        for (size_t i = 0; i < lines.size(); ++i) {
            _line = static_cast<int>(i) + 1;
            std::string line = stripComment(lines[i]);
            if (line.empty())
                continue;
            std::vector<std::string> words = splitWords(line);
            // Inside a level block, "layout" is the level directive that names its layout rather
            // than a new layout block.
            if (words[0] == "layout" && !_level) {
                // Returns the index of the layout's "end" line, so the loop's ++i resumes after
                // it.
                i = readLayout(words, lines, i);
            } else if (words[0] == "level") {
                need(words, 2);
                if (_level)
                    fail("level inside a level block");
                _level = LevelDef{};
                _level->id = toInt(words[1], where());
                _level->line = _line;
            } else if (words[0] == "end") {
                if (!_level)
                    fail("'end' without a level");
                _into.levels.push_back(*_level);
                _level.reset();
            } else if (_level) {
                levelDirective(words);
            } else {
                fail("unknown line: " + line);
            }
        }
        if (_level)
            fail("level " + std::to_string(_level->id) + " has no 'end'");
    }

private:
    std::string where() const { return _file + ":" + std::to_string(_line); }
    [[noreturn]] void fail(const std::string& message) const { throw std::runtime_error(where() + ": " + message); }
    // count includes the keyword, so need(w, 2) means one value.
    void need(const std::vector<std::string>& words, size_t count) const {
        if (words.size() < count)
            fail("'" + words[0] + "' needs " + std::to_string(count - 1) + " values");
    }
    int i(const std::string& s) const { return toInt(s, where()); }
    double d(const std::string& s) const { return toDouble(s, where()); }

    size_t readLayout(const std::vector<std::string>& words, const std::vector<std::string>& lines, size_t at) {
        need(words, 2);
        RoadLayout layout;
        layout.name = words[1];
        size_t i = at + 1;
        for (; i < lines.size(); ++i) {
            // Layout rows are trimmed but kept whole; comments are not stripped inside a layout
            // block.
            std::string row = trim(lines[i]);
            if (row == "end")
                break;
            layout.rows.push_back(row);
        }
        if (i == lines.size())
            fail("layout " + layout.name + " has no 'end'");
        if (_into.layouts.count(layout.name))
            fail("layout " + layout.name + " defined twice");
        _into.layouts[layout.name] = layout;
        return i;
    }

    void levelDirective(const std::vector<std::string>& w) {
        LevelDef& l = *_level;
        const std::string& key = w[0];
        // Reads name/value pairs from index `from`. A repeated name keeps its last value, and the
        // pairs come back in name order.
        auto keyValues = [&](size_t from) {
            std::map<std::string, std::string> values;
            for (size_t k = from; k + 1 < w.size(); k += 2)
                values[w[k]] = w[k + 1];
            if ((w.size() - from) % 2)
                fail("'" + key + "' expects name value pairs");
            return values;
        };
        if (key == "layout") {
            need(w, 2);
            l.layout = w[1];
        } else if (key == "mode") {
            need(w, 2);
            l.mode = i(w[1]);
        } else if (key == "gold") {
            need(w, 2);
            l.gold = i(w[1]);
        } else if (key == "towers") {
            need(w, 2);
            l.towers = w[1];
        } else if (key == "new") {
            need(w, 2);
            l.newTower = i(w[1]);
        } else if (key == "reward") {
            need(w, 2);
            l.reward = w[1];
        } else if (key == "currency") {
            need(w, 2);
            l.currency = i(w[1]);
        } else if (key == "barrierscale") {
            need(w, 2);
            l.barrierScale = d(w[1]);
        } else if (key == "walk") {
            need(w, 3);
            l.walkSpeed = d(w[1]);
            l.walkTimes = w[2];
        } else if (key == "gift") {
            need(w, 4);
            l.entryPrice = i(w[1]);
            l.giftThresholds = w[2];
            l.giftFactors = w[3];
        } else if (key == "waves") {
            need(w, 2);
            l.recipe.waves = i(w[1]);
            for (const auto& [name, value] : keyValues(2)) {
                if (name == "pool") {
                    for (const std::string& id : split(value, ','))
                        l.recipe.pool.push_back(i(id));
                } else if (name == "big") {
                    l.recipe.big = i(value);
                } else if (name == "count") {
                    l.recipe.count = i(value);
                } else if (name == "hp") {
                    l.recipe.hp = d(value);
                } else if (name == "step") {
                    l.recipe.step = d(value);
                } else if (name == "interval") {
                    l.recipe.interval = d(value);
                } else if (name == "first") {
                    l.recipe.first = d(value);
                } else {
                    fail("unknown wave recipe field " + name);
                }
            }
            if (l.recipe.pool.empty())
                fail("wave recipe without a pool");
        } else if (key == "giftwaves") {
            need(w, 2);
            l.gift.waves = i(w[1]);
            for (const auto& [name, value] : keyValues(2)) {
                if (name == "id")
                    l.gift.id = i(value);
                else if (name == "count")
                    l.gift.count = i(value);
                else if (name == "delay")
                    l.gift.delay = d(value);
                else if (name == "weights")
                    l.gift.weights = value;
                else if (name == "hp")
                    l.gift.hp = d(value);
                else
                    fail("unknown gift recipe field " + name);
            }
        } else if (key == "wave") {
            // Keyword, wave, ids, scales, intervals, delay and route; an eighth word gives
            // weights.
            need(w, 7);
            WaveRow row;
            row.wave = i(w[1]);
            row.ids = w[2];
            row.scales = w[3];
            row.intervals = w[4];
            row.delay = d(w[5]);
            row.route = i(w[6]);
            if (w.size() > 7)
                row.weights = w[7];
            l.waves.push_back(row);
        } else if (key == "barrier") {
            need(w, 4);
            l.barriers.push_back({i(w[1]), {i(w[2]), i(w[3])}});
        } else if (key == "hidden") {
            need(w, 4);
            // The "tower_id" name comes from the third value.
            l.objects.push_back({"barrierTower", {i(w[1]), i(w[2])}, {{"tower_id", w[3]}}});
        } else if (key == "tower") {
            need(w, 4);
            MapObject object{"tower", {i(w[1]), i(w[2])}, {{"tower_id", w[3]}}};
            if (w.size() > 4)
                object.properties.push_back({"tower_exp", w[4]});
            l.objects.push_back(object);
        } else if (key == "drop") {
            need(w, 7);
            MapObject object{"dropMonster",
                             {i(w[1]), i(w[2])},
                             {{"dropMonsterId", w[3]},
                              {"dropMonsterCounts", w[4]},
                              {"dropMonsterWaves", w[5]},
                              {"dropMonsterTime", w[6]}}};
            // Defaults to "1" when no eighth word is given. The first three properties keep the
            // order check() indexes.
            object.properties.push_back({"dropMonsterBloodScale", w.size() > 7 ? w[7] : "1"});
            l.objects.push_back(object);
        } else if (key == "pathbox") {
            need(w, 6);
            // barrierId must stay first: checkRoutes reads properties[0] to decide which boxes
            // block the grid.
            l.objects.push_back({"barrierOnPath",
                                 {i(w[1]), i(w[2])},
                                 {{"barrierId", w[3]}, {"barrierEffectId", w[4]}, {"barrierBlood", w[5]}}});
        } else if (key == "boss") {
            need(w, 5);
            Cell cell{i(w[1]), i(w[2])};
            l.boss = cell;
            // Both blood scales take the same value. TargetWaves is checked later against the
            // level's wave count.
            l.objects.push_back(
                {"boss", cell, {{"BloodScale1", w[3]}, {"BloodScale2", w[3]}, {"TargetWaves", w[4]}}});
        } else {
            fail("unknown level directive " + key);
        }
    }

    std::string _file;
    LevelSources& _into;
    std::optional<LevelDef> _level;
    int _line = 0;
};

} // namespace

bool RoadLayout::isRoad(int x, int y) const {
    char c = at(x, y);
    return c == '#' || c == '+' || c == 'S' || c == 'T' || c == 'E';
}

void analyseLayout(RoadLayout& layout) {
    auto fail = [&](const std::string& message) { throw std::runtime_error("layout " + layout.name + ": " + message); };
    // Rows are the outer index of layout.at, so this count must come before any cell is read.
    if (layout.rows.size() != kMapRows)
        fail("needs 7 rows");
    int starts1 = 0, starts2 = 0, ends = 0;
    for (int y = 0; y < kMapRows; ++y) {
        if (layout.rows[y].size() != kMapColumns)
            fail("row " + std::to_string(y) + " is not 13 cells wide");
        for (int x = 0; x < kMapColumns; ++x) {
            char c = layout.at(x, y);
            if (std::string(".#+STE").find(c) == std::string::npos)
                fail(std::string("unknown cell '") + c + "'");
            if (c == 'S') {
                layout.start1 = {x, y};
                ++starts1;
            } else if (c == 'T') {
                layout.start2 = Cell{x, y};
                ++starts2;
            } else if (c == 'E') {
                layout.end = {x, y};
                ++ends;
            }
        }
    }
    if (starts1 != 1 || ends != 1 || starts2 > 1)
        fail("needs one S, one E and at most one T");
    // The bottom corners refuse taps, so only plain road may stand there.
    for (Cell corner : {Cell{0, kMapRows - 1}, Cell{kMapColumns - 1, kMapRows - 1}})
        if (layout.isRoad(corner.x, corner.y) && layout.at(corner.x, corner.y) != '#')
            fail("a start or the end sits on a bottom corner, which refuses taps");

    layout.pathGids.assign(kMapColumns * kMapRows, 0);
    for (int y = 0; y < kMapRows; ++y) {
        for (int x = 0; x < kMapColumns; ++x) {
            if (!layout.isRoad(x, y))
                continue;
            int dirs = 0, count = 0;
            for (const Step& s : kSteps) {
                int nx = x + s.dx, ny = y + s.dy;
                // Neighbours count as road whether they are '#', '+', a start or the end. For
                // example, an 'S' whose only road neighbour is to its right gets nubGid(kRight),
                // 1; a '#' with road to its left and below gets roadGid 4.
                if (inGrid(nx, ny) && layout.isRoad(nx, ny)) {
                    dirs |= s.dir;
                    ++count;
                }
            }
            char c = layout.at(x, y);
            int gid = 0;
            if (c == 'S' || c == 'T' || c == 'E')
                gid = count == 1 ? nubGid(dirs) : 0;
            else if (c == '+')
                gid = count == 4 ? 13 : 0;
            else
                gid = roadGid(dirs);
            if (gid == 0)
                fail("cell " + std::to_string(x) + "," + std::to_string(y) +
                     " has road neighbours that no road piece joins");
            layout.pathGids[y * kMapColumns + x] = gid;
        }
    }

    layout.routes.clear();
    layout.routes.push_back(findRoute(layout, layout.start1));
    if (layout.start2)
        layout.routes.push_back(findRoute(layout, *layout.start2));
    // Together, the routes must cover every road cell, so no branch of road is left unused.
    std::set<std::pair<int, int>> used;
    for (const auto& route : layout.routes)
        for (Cell c : route)
            used.insert({c.x, c.y});
    for (int y = 0; y < kMapRows; ++y)
        for (int x = 0; x < kMapColumns; ++x)
            if (layout.isRoad(x, y) && !used.count({x, y}))
                fail("road cell " + std::to_string(x) + "," + std::to_string(y) + " lies on no route");
}

// Rows above have smaller y, so two-by-two kinds grow up and right from bl.
std::vector<Cell> barrierCells(int kind, Cell bl) {
    switch (kind) {
    case 0:
    case 3:
    case 5: return {bl};
    case 1: return {bl, {bl.x + 1, bl.y}};
    case 2:
    case 4:
    case 6: return {bl, {bl.x + 1, bl.y}, {bl.x, bl.y - 1}, {bl.x + 1, bl.y - 1}};
    default: throw std::runtime_error("unknown barrier kind " + std::to_string(kind));
    }
}

// Only the bottom-left and bottom-right cells refuse taps.
bool mapRefusesTap(Cell c) { return c.y == kMapRows - 1 && (c.x == 0 || c.x == kMapColumns - 1); }

void parseLevelSource(const std::string& text, const std::string& fileName, LevelSources& into) {
    // A new parser per file means a level block cannot continue into another file.
    LevelParser(fileName, into).parse(text);
}

LevelSources readLevelSources(const std::string& folder) {
    LevelSources sources;
    for (const std::string& name : listTextFiles(folder))
        parseLevelSource(readTextFile(folder + "/" + name), name, sources);
    // Runs after every file is read, so a level may name a layout defined in any file, in any
    // order.
    for (auto& [name, layout] : sources.layouts)
        analyseLayout(layout);
    return sources;
}

} // namespace assetgen
