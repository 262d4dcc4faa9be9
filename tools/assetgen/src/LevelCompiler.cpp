/*
 * Turns parsed level definitions into the files the battle loads: one level table, plus a wave CSV
 * and a TMX map for each level. compile() resolves each definition's layout by name and takes its
 * explicit wave lines, or else expands its gift recipe (mode 3) or its wave recipe. It then runs
 * check(), which throws on the first fault. check() covers mode fields, ground taken by the boss
 * and barriers, placed objects, whether barriers can be targeted, the boss's TargetWaves, the
 * routes monsters walk, and monster ids. write() then renders every file from the compiled levels.
 * Each CompiledLevel points into the LevelSources held by reference, so those sources must outlive
 * the results.
 */
#include "LevelCompiler.h"

#include "FileTree.h"
#include "RouteBuilder.h"
#include "Text.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

// One spawn group of a wave row: a monster id, how many of it, and the interval written for the
// group.
struct Group {
    int id;
    int count;
    double interval;
};

// Tile GIDs of the "Tile" layer: the trigger GID sits on the bottom-left cell, the other covered cells
// carry picture GIDs that trigger nothing.
std::vector<int> barrierGids(int kind, Cell bl) {
    // For in-grid cells this is 0 to 3. For example, bottom-left (3,5) gives 0, so kind 0 gets 33
    // and kind 1 the even set {29, 30}. Each list is ordered like barrierCells (bottom-left,
    // right, above, above-right), because tmx() pairs the two lists by index.
    int variant = (bl.x + bl.y) % 4;
    switch (kind) {
    case 0: return {33 + variant};
    case 1: return variant % 2 ? std::vector<int>{31, 32} : std::vector<int>{29, 30};
    case 2: return variant % 2 ? std::vector<int>{27, 28, 39, 40} : std::vector<int>{25, 26, 37, 38};
    case 3: return {49};
    case 4: return {44, 45, 46, 47};
    case 5: return {53};
    case 6: return {42, 43, 41, 48};
    default: throw std::runtime_error("unknown barrier kind");
    }
}

// Placed on the boss's own cell in the separate "Boss" layer.
constexpr int kBossGid = 50;

// The sleeping boss stands 105 points right of its cell's left edge (140 beside any first start but one
// leading down) on its cell's row. Its arms reach 63 points either side through the row above, its
// head 24 points either side into the row above that; the feet barely touch its own row.
constexpr int kBossBodyHalfWidth = 63;
constexpr int kBossHeadHalfWidth = 24;

} // namespace

std::vector<Cell> bossCoveredCells(Cell boss, bool besideDownwardStart) {
    // The boss's horizontal centre in points: 105 when the flag is set, 140 otherwise.
    const int centre = boss.x * kTileSize + (besideDownwardStart ? 105 : 140);
    std::vector<Cell> cells;
    // The body row (y-1) is listed first, then the head row (y-2). A column is listed when any
    // part of centre ± halfWidth falls in it, so the body row can span more columns than the head.
    // Cells may fall outside the grid; check() refuses those.
    for (auto [row, halfWidth] : {std::pair{boss.y - 1, kBossBodyHalfWidth}, {boss.y - 2, kBossHeadHalfWidth}})
        for (int x = (centre - halfWidth) / kTileSize; x <= (centre + halfWidth) / kTileSize; ++x)
            cells.push_back({x, row});
    return cells;
}

namespace {

// Reads the road GID on the first start and asks RouteGrid for its road state. Both
// levelPathGids() and check() call it, so validation and the written map agree on where the boss
// reaches.
bool besideDownwardStart(const RoadLayout& layout) {
    return RouteGrid::roadStateOfGid(layout.pathGids[layout.start1.y * kMapColumns + layout.start1.x]) == 2;
}

// The layout's road with the ground the boss covers turned into dead road: no tower spot, and no
// route either, since no road piece leads into it.
std::vector<int> levelPathGids(const CompiledLevel& level) {
    // A copy, so the layout shared by several levels keeps its own GIDs. Only empty ground (GID 0)
    // becomes dead road; covered road cells keep their piece.
    std::vector<int> gids = level.layout->pathGids;
    if (level.def->boss)
        for (Cell c : bossCoveredCells(*level.def->boss, besideDownwardStart(*level.layout)))
            if (gids[c.y * kMapColumns + c.x] == 0)
                gids[c.y * kMapColumns + c.x] = kDeadRoadGid;
    return gids;
}

// Builds the routes the way the battle map does and insists that monsters walk the drawn roads.
void checkRoutes(const CompiledLevel& level) {
    const LevelDef& def = *level.def;
    const RoadLayout& layout = *level.layout;
    // Built from the boss-adjusted GIDs, so dead road under the boss is seen exactly as the
    // written map will show it.
    RouteGrid grid(levelPathGids(level));
    // -1,-1 stands for no second start.
    grid.setStarts(layout.start1.x, layout.start1.y, layout.start2 ? layout.start2->x : -1,
                   layout.start2 ? layout.start2->y : -1);
    grid.setEnd(layout.end.x, layout.end.y);
    // In mode 2 the end cell is not given the end kind.
    if (def.mode != 2)
        grid.setKind(layout.end.x, layout.end.y, RouteGrid::kEndKind);
    // Only boxes whose first property (barrierId, as the parser stores it) is "1" become box cells
    // on the grid.
    for (const MapObject& object : def.objects)
        if (object.name == "barrierOnPath" && object.properties[0].second == "1")
            grid.setKind(object.cell.x, object.cell.y, RouteGrid::kBoxKind);
    grid.build();
    // Same order as layout.routes, where analyseLayout puts the first start's route first, so
    // starts[r] is compared with routes[r].
    std::vector<int> starts{grid.firstStart()};
    if (layout.start2)
        starts.push_back(grid.secondStart());
    for (size_t r = 0; r < starts.size(); ++r) {
        std::vector<int> walked = grid.walk(starts[r]);
        std::vector<int> drawn;
        for (Cell c : layout.routes[r])
            drawn.push_back(RouteGrid::index(c.x, c.y));
        // The whole index sequence must match, start and end included. Any extra, missing or
        // reordered cell throws.
        if (walked != drawn)
            throw std::runtime_error("level " + std::to_string(def.id) + ": monsters from start " +
                                     std::to_string(r + 1) + " would not walk the road of layout " + layout.name);
    }
}

// A barrier falls only to towers the player sets on it by tapping it, so a tap must select one of its
// cells, and a tower must be able to stand right beside it (a free spot a tap builds on, or a preset
// tower): from a neighbouring cell every tower's reach covers it.
void checkBarrierCanBeTargeted(const LevelDef& def, const RoadLayout& layout,
                               const std::map<std::pair<int, int>, char>& used, const BarrierPlacement& barrier) {
    // These are the barrier's cells in barrierCells order.
    const std::vector<Cell> cells = barrierCells(barrier.kind, barrier.bottomLeft);
    const std::string where =
        "barrier at " + std::to_string(barrier.bottomLeft.x) + "," + std::to_string(barrier.bottomLeft.y);
    // Only the two bottom corners refuse taps. A one-cell barrier (kinds 0, 3, 5) placed on either
    // corner therefore fails here.
    if (std::all_of(cells.begin(), cells.end(), mapRefusesTap))
        throw std::runtime_error("level " + std::to_string(def.id) + ": " + where +
                                 " stands only on cells where the map refuses every tap, so it can never be "
                                 "targeted");
    auto presetTowerOn = [&](Cell c) {
        return std::any_of(def.objects.begin(), def.objects.end(),
                           [&](const MapObject& o) { return o.name == "tower" && o.cell == c; });
    };
    // Scans the 3×3 block around every barrier cell. The centre cell is in `used` as 'b', so it is
    // skipped along with the barrier's own other cells.
    for (Cell c : cells)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const Cell n{c.x + dx, c.y + dy};
                // Road, boss ground and barrier cells cannot hold a tower. Preset towers are not
                // recorded in `used`, so their cells stay candidates.
                if (n.x < 0 || n.x >= kMapColumns || n.y < 0 || n.y >= kMapRows || layout.isRoad(n.x, n.y) ||
                    used.count({n.x, n.y}))
                    continue;
                // The first neighbour that accepts a tap, or that holds a preset tower (even on a
                // refusing corner), is enough.
                if (!mapRefusesTap(n) || presetTowerOn(n))
                    return;
            }
    throw std::runtime_error("level " + std::to_string(def.id) + ": " + where +
                             " has no spot beside it where a tower can stand, so no tower reaches it");
}

// Every multi-entry column of the wave CSV uses '|' between entries.
std::string listOf(const std::vector<std::string>& parts) { return join(parts, "|"); }

// Gives every group the same scale, so the ids, scales and intervals lists always have equal
// length.
WaveRow rowOf(int wave, int route, const std::vector<Group>& groups, double scale, double delay) {
    // Equal neighbouring ids would merge into one group for the spawner and shift the scale lists.
    std::vector<Group> merged;
    for (const Group& g : groups) {
        // Only adjacent groups merge; the merged group keeps the first one's interval. For
        // example, {7,3},{7,2},{9,1} gives ids "7_5|9_1" and two scale entries.
        if (!merged.empty() && merged.back().id == g.id)
            merged.back().count += g.count;
        else
            merged.push_back(g);
    }
    WaveRow row;
    row.wave = wave;
    row.route = route;
    row.delay = delay;
    std::vector<std::string> ids, scales, intervals;
    for (const Group& g : merged) {
        ids.push_back(std::to_string(g.id) + "_" + std::to_string(g.count));
        scales.push_back(formatNumber(scale));
        intervals.push_back(formatNumber(g.interval));
    }
    row.ids = listOf(ids);
    row.scales = listOf(scales);
    row.intervals = listOf(intervals);
    return row;
}

// Names and values pass through xmlEscape. With no properties nothing is written.
void writeProperties(std::ostringstream& xml, const MapObject& object) {
    if (object.properties.empty())
        return;
    xml << "   <properties>\n";
    for (const auto& [name, value] : object.properties)
        xml << "    <property name=\"" << xmlEscape(name) << "\" value=\"" << xmlEscape(value) << "\"/>\n";
    xml << "   </properties>\n";
}

std::string layerXml(const std::string& name, const std::vector<int>& gids, bool visible) {
    // Each GID becomes four bytes, lowest byte first. The bytes are then zlib-compressed and
    // base64-encoded as the data element declares. Callers pass exactly kMapColumns × kMapRows
    // GIDs.
    std::string raw;
    for (int gid : gids)
        for (int b = 0; b < 4; ++b)
            raw += static_cast<char>((static_cast<unsigned>(gid) >> (8 * b)) & 0xff);
    std::ostringstream xml;
    xml << " <layer name=\"" << name << "\" width=\"" << kMapColumns << "\" height=\"" << kMapRows
        << "\" visible=\"" << (visible ? 1 : 0) << "\">\n";
    xml << "  <data encoding=\"base64\" compression=\"zlib\">" << base64(zlibCompress(raw)) << "</data>\n";
    xml << " </layer>\n";
    return xml.str();
}

} // namespace

// Skips the first line as a header and takes the integer before the first comma of every non-blank
// line. Repeated ids collapse in the set, and parse errors name the file.
std::set<int> readMonsterIds(const std::string& path) {
    std::set<int> ids;
    std::vector<std::string> lines = split(readTextFile(path), '\n');
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string line = trim(lines[i]);
        if (!line.empty())
            ids.insert(toInt(split(line, ',')[0], path));
    }
    return ids;
}

LevelCompiler::LevelCompiler(const LevelSources& sources, std::set<int> monsterIds)
    : _sources(sources), _monsterIds(std::move(monsterIds)) {}

// Wave w scales hp by 1 + step·(w−1) and grows the count by one every second wave. Take pool
// {4,6,8}, count 4, five waves and two starts. Wave 2 has count 4, main 6 and alt 8, giving route
// 1 6_2 and route 2 8_2. Wave 3 has count 5 and also adds the big monster. The pool must be
// non-empty, since it is indexed modulo its size.
std::vector<WaveRow> LevelCompiler::expandRecipe(const WaveRecipe& r, bool twoStarts) {
    std::vector<WaveRow> rows;
    const int poolSize = static_cast<int>(r.pool.size());
    for (int w = 1; w <= r.waves; ++w) {
        double scale = r.hp * (1.0 + r.step * (w - 1));
        int count = r.count + (w - 1) / 2;
        // main takes the pool in order from index 0; alt is the next entry round the pool.
        int main = r.pool[(w - 1) % poolSize];
        int alt = r.pool[w % poolSize];
        double bigInterval = r.interval * 2.5;
        std::vector<Group> route1, route2;
        // Needs at least three waves; with one or two waves the last wave is built like the
        // others.
        if (w == r.waves && r.waves >= 3) {
            // The last wave brings the whole pool and the big ones together.
            for (int k = 0; k < poolSize; ++k) {
                // Each pool member gets count / poolSize + 1 monsters, but at least 2. In the
                // example's wave 5 (count 6) each gets 3. With two starts, odd pool indices go to
                // route 2, so 4 and 8 go to route 1 and 6 to route 2.
                Group g{r.pool[k], std::max(2, count / poolSize + 1), r.interval};
                (twoStarts && k % 2 ? route2 : route1).push_back(g);
            }
            if (r.big)
                route1.push_back({r.big, 1 + r.waves / 6, bigInterval});
        } else if (twoStarts) {
            route1.push_back({main, (count + 1) / 2, r.interval});
            route2.push_back({alt, std::max(1, count / 2), r.interval});
            // Every third wave adds the big monster to route 2, 1 + (w−1)/6 of them.
            if (r.big && w % 3 == 0)
                route2.push_back({r.big, 1 + (w - 1) / 6, bigInterval});
        } else {
            route1.push_back({main, count, r.interval});
            if (r.big && w % 3 == 0)
                route1.push_back({r.big, 1 + (w - 1) / 6, bigInterval});
        }
        // Only the first wave uses the recipe's opening delay; every later row waits 3.0.
        const double delay = w == 1 ? r.first : 3.0;
        rows.push_back(rowOf(w, 1, route1, scale, delay));
        // A single-start level never fills route 2, so it gets one row per wave.
        if (!route2.empty())
            rows.push_back(rowOf(w, 2, route2, scale, delay));
    }
    return rows;
}

std::vector<WaveRow> LevelCompiler::expandGiftRecipe(const GiftRecipe& r) {
    // The spawner of a gift-box level goes from wave 1 straight to wave 3, so no row is numbered 2.
    std::vector<WaveRow> rows;
    for (int k = 0; k < r.waves; ++k) {
        WaveRow row;
        // k = 0, 1, 2 give waves 1, 3, 4.
        row.wave = k == 0 ? 1 : k + 2;
        row.ids = std::to_string(r.id) + "_" + std::to_string(r.count);
        // Adds 5% per row: hp 2 gives 2, 2.1, 2.2 for the first three rows.
        row.scales = formatNumber(r.hp * (1.0 + 0.05 * k));
        row.intervals = "0.5";
        row.delay = r.delay;
        row.route = 1;
        row.weights = r.weights;
        rows.push_back(row);
    }
    return rows;
}

std::vector<CompiledLevel> LevelCompiler::compile() const {
    std::vector<CompiledLevel> out;
    for (const LevelDef& def : _sources.levels) {
        CompiledLevel level;
        // Points into _sources.levels, which compile() never changes.
        level.def = &def;
        auto layout = _sources.layouts.find(def.layout);
        if (layout == _sources.layouts.end())
            throw std::runtime_error("level " + std::to_string(def.id) + ": unknown layout '" + def.layout + "'");
        level.layout = &layout->second;
        // Explicit wave lines win over any recipe in the definition.
        if (!def.waves.empty())
            level.waves = def.waves;
        else if (def.mode == 3)
            level.waves = expandGiftRecipe(def.gift);
        else
            level.waves = expandRecipe(def.recipe, level.layout->start2.has_value());
        // The theme folder is id / 100; level 305 maps to theme3/map305.tmx.
        level.mapMember = "images/themes/theme" + std::to_string(def.id / 100) + "/map" + std::to_string(def.id) + ".tmx";
        level.waveMember = "Config/wave" + std::to_string(def.id) + ".csv";
        // Throws on the first fault, so nothing is returned unless every level passes.
        check(level);
        out.push_back(level);
    }
    return out;
}

void LevelCompiler::check(const CompiledLevel& level) const {
    const LevelDef& def = *level.def;
    const RoadLayout& layout = *level.layout;
    auto fail = [&](const std::string& message) {
        throw std::runtime_error("level " + std::to_string(def.id) + ": " + message);
    };
    if (def.mode < 0 || def.mode > 3)
        fail("mode must be 0 to 3");
    // A boss is required exactly when the mode is 1.
    if ((def.mode == 1) != def.boss.has_value())
        fail("a boss object belongs to mode 1 and mode 1 needs one");
    if (def.mode == 2 && (def.walkSpeed <= 0 || split(def.walkTimes, '|').size() != 3))
        fail("mode 2 needs 'walk SPEED FIRST|SECOND|LAST'");
    if (def.mode == 3 && (def.entryPrice <= 0 || def.giftThresholds.empty() || def.giftFactors.empty()))
        fail("mode 3 needs 'gift PRICE THRESHOLDS FACTORS'");
    if (split(def.reward, '|').size() != 3)
        fail("reward needs three entries");
    if (def.gold <= 0)
        fail("start gold missing");
    for (const std::string& t : split(def.towers, '|')) {
        int type = toInt(t, "towers");
        if (type < 1 || type > 9)
            fail("offered tower types are 1 to 9");
    }
    if (def.newTower != -1 && (def.newTower < 1 || def.newTower > 9))
        fail("the new tower is an ordinary type 1 to 9 or -1");
    if (level.waves.empty())
        fail("no waves");

    // Records 'B' for boss ground and 'b' for barrier cells. The later checks of barriers, objects
    // and barrier reach all read it.
    std::map<std::pair<int, int>, char> used; // cell -> what stands there
    auto inGrid = [](Cell c) { return c.x >= 0 && c.x < kMapColumns && c.y >= 0 && c.y < kMapRows; };
    auto cellName = [](Cell c) { return std::to_string(c.x) + "," + std::to_string(c.y); };
    if (def.boss) {
        Cell b = *def.boss;
        // The boss's own footprint is three columns from its cell rightwards, in its row and the
        // row above. All six cells must be inside the grid and off the road.
        for (int dx = 0; dx < 3; ++dx)
            for (int dy = 0; dy < 2; ++dy) {
                Cell c{b.x + dx, b.y - dy};
                if (!inGrid(c) || layout.isRoad(c.x, c.y))
                    fail("the boss needs free ground at " + cellName(c));
                used[{c.x, c.y}] = 'B';
            }
        // Covered cells need only lie inside the map. Marking them 'B' makes barriers fail on them
        // and keeps towers from standing there.
        for (Cell c : bossCoveredCells(b, besideDownwardStart(layout))) {
            if (!inGrid(c))
                fail("the sleeping boss reaches out of the map at " + cellName(c));
            used[{c.x, c.y}] = 'B';
        }
    }
    for (const BarrierPlacement& barrier : def.barriers) {
        // Boss cells are marked first, so a barrier overlapping the boss or an earlier barrier
        // fails.
        for (Cell c : barrierCells(barrier.kind, barrier.bottomLeft)) {
            if (!inGrid(c))
                fail("barrier outside the map at " + cellName(c));
            if (layout.isRoad(c.x, c.y))
                fail("barrier on the road at " + cellName(c));
            if (used.count({c.x, c.y}))
                fail("barrier overlaps something at " + cellName(c));
            used[{c.x, c.y}] = 'b';
        }
    }
    bool walking = def.mode == 2;
    for (const MapObject& object : def.objects) {
        Cell c = object.cell;
        if (!inGrid(c))
            fail(object.name + " outside the map");
        // layout.at is read only after the in-grid check above has passed.
        char cell = layout.at(c.x, c.y);
        bool road = layout.isRoad(c.x, c.y);
        bool underBarrier = used.count({c.x, c.y}) && used[{c.x, c.y}] == 'b';
        // A preset tower may stand under a barrier; only boss ground and road refuse it.
        if (object.name == "tower") {
            if (used.count({c.x, c.y}) && used[{c.x, c.y}] == 'B')
                fail("preset tower under the boss at " + cellName(c));
            if (road)
                fail("preset tower on the road at " + cellName(c));
        } else if (object.name == "barrierTower") {
            if (!underBarrier)
                fail("hidden tower without a barrier at " + cellName(c));
        } else if (object.name == "dropMonster") {
            if (!road || cell != '#')
                fail("drop group needs a plain road cell at " + cellName(c));
            // The indices 0, 1 and 2 rely on the parser storing id, counts and waves in that
            // order.
            int id = toInt(object.properties[0].second, "dropMonsterId");
            if (!_monsterIds.count(id))
                fail("drop group names unknown monster " + std::to_string(id));
            int wave = toInt(object.properties[2].second, "dropMonsterWaves");
            bool found = false;
            for (const WaveRow& row : level.waves)
                found = found || row.wave == wave;
            if (!found)
                fail("drop group in a wave the level does not have");
            // The group's monsters land one per cell along the road from its cell on. A monster set down
            // on a crossing has no cell it came from, so it could never choose the way straight on.
            int count = toInt(object.properties[1].second, "dropMonsterCounts");
            bool onRoute = false;
            // Only the first route that contains the drop cell is checked. For count 3, that is
            // the drop cell and the next two cells of that route, stopping early at the route's
            // end.
            for (const std::vector<Cell>& route : layout.routes) {
                auto at = std::find(route.begin(), route.end(), c);
                if (at == route.end())
                    continue;
                onRoute = true;
                for (int k = 0; k < count && at != route.end(); ++k, ++at)
                    if (layout.at(at->x, at->y) == '+')
                        fail("drop group at " + cellName(c) + " would set a monster down on the crossing at " +
                             cellName(*at));
                break;
            }
            if (!onRoute)
                fail("drop group off the routes at " + cellName(c));
        } else if (object.name == "barrierOnPath") {
            if (!walking)
                fail("boxes on the road belong to walking levels");
            if (!road || cell != '#')
                fail("box on the road needs a plain road cell at " + cellName(c));
        }
    }
    for (const BarrierPlacement& barrier : def.barriers)
        checkBarrierCanBeTargeted(def, layout, used, barrier);
    // Considered only when a boss is defined; the rule checks the boss object's TargetWaves
    // property.
    if (def.boss) {
        // The spawner advances the boss at every new wave but the last, by wave / TargetWaves, and it
        // wakes at 1: TargetWaves must be below the wave count, or only the player's hits wake it.
        int lastWave = 0;
        // Uses the highest wave number, not the row count: gift levels skip wave 2, and two-route
        // waves have two rows.
        for (const WaveRow& row : level.waves)
            lastWave = std::max(lastWave, row.wave);
        for (const MapObject& object : def.objects)
            for (const auto& [name, value] : object.properties)
                if (object.name == "boss" && name == "TargetWaves" &&
                    (toDouble(value, "TargetWaves") < 1 || toDouble(value, "TargetWaves") > lastWave - 1))
                    fail("the boss's TargetWaves must be 1 to " + std::to_string(lastWave - 1) +
                         " so that the waves wake it");
    }
    // Runs after the object checks, since the routes depend on which boxes are placed.
    checkRoutes(level);
    for (const WaveRow& row : level.waves) {
        // Explicit wave lines are checked here as well as expanded recipes; every id before '_'
        // must be in the monster table.
        for (const std::string& piece : split(row.ids, '|')) {
            int id = toInt(split(piece, '_')[0], "wave ids");
            if (!_monsterIds.count(id))
                fail("wave " + std::to_string(row.wave) + " names unknown monster " + std::to_string(id));
        }
    }
}

std::string LevelCompiler::waveCsv(const std::vector<WaveRow>& rows) {
    std::ostringstream csv;
    // The icon column is always 0. The weights field is added only when non-empty, so rows without
    // weights have seven fields.
    csv << "wave,monsters,icon,bloodScales,intervals,delay,route,weights\n";
    for (const WaveRow& r : rows)
        csv << r.wave << "," << r.ids << ",0," << r.scales << "," << r.intervals << "," << formatNumber(r.delay) << ","
            << r.route << (r.weights.empty() ? "" : "," + r.weights) << "\n";
    return csv.str();
}

std::string LevelCompiler::gameLevelCsv(const std::vector<CompiledLevel>& levels) {
    std::ostringstream csv;
    csv << "id,mode,startGold,towers,rewards,rewardCurrency,mapFile,waveFile,barrierScale,newTower,walkSpeed,"
           "walkTimes,entryPrice,giftThresholds,giftFactors\n";
    for (const CompiledLevel& level : levels) {
        const LevelDef& d = *level.def;
        // The map and wave columns hold only the file name after the last '/' of each output path.
        csv << d.id << "," << d.mode << "," << d.gold << "," << d.towers << "," << d.reward << "," << d.currency << ","
            << level.mapMember.substr(level.mapMember.rfind('/') + 1) << ","
            << level.waveMember.substr(level.waveMember.rfind('/') + 1) << "," << formatNumber(d.barrierScale) << ","
            << d.newTower << ",";
        // Mode columns of other modes hold 0: an empty last cell cannot be written, because the
        // reader drops a field after a trailing separator, and every row keeps all 15 columns.
        if (d.mode == 2)
            csv << formatNumber(d.walkSpeed) << "," << d.walkTimes << ",";
        else
            csv << "0,0,";
        if (d.mode == 3)
            csv << d.entryPrice << "," << d.giftThresholds << "," << d.giftFactors;
        else
            csv << "0,0,0";
        csv << "\n";
    }
    return csv.str();
}

std::string LevelCompiler::tmx(const CompiledLevel& level) {
    const LevelDef& def = *level.def;
    const RoadLayout& layout = *level.layout;
    // Cells not covered by a barrier stay 0.
    std::vector<int> tiles(kMapColumns * kMapRows, 0);
    for (const BarrierPlacement& barrier : def.barriers) {
        std::vector<Cell> cells = barrierCells(barrier.kind, barrier.bottomLeft);
        std::vector<int> gids = barrierGids(barrier.kind, barrier.bottomLeft);
        for (size_t i = 0; i < cells.size(); ++i)
            tiles[cells[i].y * kMapColumns + cells[i].x] = gids[i];
    }
    std::ostringstream xml;
    const int theme = def.id / 100;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    xml << "<map version=\"1.0\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << kMapColumns
        << "\" height=\"" << kMapRows << "\" tilewidth=\"" << kTileSize << "\" tileheight=\"" << kTileSize << "\">\n";
    xml << " <tileset firstgid=\"1\" name=\"theme" << theme << "\" tilewidth=\"" << kTileSize << "\" tileheight=\""
        << kTileSize << "\">\n";
    xml << "  <image source=\"tiles.png\" width=\"560\" height=\"560\"/>\n";
    xml << " </tileset>\n";
    // The same boss-adjusted road the route check used.
    const std::vector<int> path = levelPathGids(level);
    std::vector<int> ground(kMapColumns * kMapRows, 0);
    // Ground padding goes only where there is no road piece; dead road under the boss gets none.
    for (size_t i = 0; i < ground.size(); ++i)
        ground[i] = path[i] == 0 ? kGroundPadGid : 0;
    xml << layerXml("Ground", ground, true);
    xml << layerXml("Path", path, true);
    // The Tile layer is written only when the level has barriers, and the Boss layer only when it
    // has a boss.
    if (!def.barriers.empty())
        xml << layerXml("Tile", tiles, true);
    if (def.boss) {
        std::vector<int> boss(kMapColumns * kMapRows, 0);
        boss[def.boss->y * kMapColumns + def.boss->x] = kBossGid;
        xml << layerXml("Boss", boss, true);
    }
    xml << " <objectgroup name=\"objects\">\n";
    // Object ids run from 1 in writing order: start, the second start if present, end, then the
    // level's objects in source order.
    int nextId = 1;
    auto object = [&](const std::string& name, Cell c, const MapObject* withProperties) {
        // Positions are cell × kTileSize in points.
        xml << "  <object id=\"" << nextId++ << "\" name=\"" << name << "\" x=\"" << c.x * kTileSize << "\" y=\""
            << c.y * kTileSize << "\" width=\"" << kTileSize << "\" height=\"" << kTileSize << "\"";
        // An object without properties is written as a self-closing element.
        if (!withProperties || withProperties->properties.empty()) {
            xml << "/>\n";
            return;
        }
        xml << ">\n";
        writeProperties(xml, *withProperties);
        xml << "  </object>\n";
    };
    object("start", layout.start1, nullptr);
    if (layout.start2)
        object("start2", *layout.start2, nullptr);
    object("end", layout.end, nullptr);
    for (const MapObject& o : def.objects)
        object(o.name, o.cell, &o);
    xml << " </objectgroup>\n";
    xml << "</map>\n";
    return xml.str();
}

void LevelCompiler::write(const std::vector<CompiledLevel>& levels, FileTree& out) const {
    // The level table covers all levels at once; each level then adds its own wave file and map at
    // the paths set by compile().
    out.write("Config/GameLevel.csv", gameLevelCsv(levels));
    for (const CompiledLevel& level : levels) {
        out.write(level.waveMember, waveCsv(level.waves));
        out.write(level.mapMember, tmx(level));
    }
}

} // namespace assetgen
