// Every level's TMX map, read from the built package: the geometry the battle map expects, the
// layers and objects it reads by name, routes that lead every start to the end, and the level
// content the game's modes need, plus that the level set as a whole shows every kind of content.
#include "Bundle.h"
#include "RouteBuilder.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

using assetgen::RouteGrid;
using assettest::Bundle;
using assettest::parseCsv;

namespace {

// Decodes base64 four characters at a time into three bytes, skipping any character outside the
// alphabet, so '=' padding and line breaks are dropped. `bits` counts the decoded bits not yet
// written out. The first character leaves 6, and the second makes 12, so one byte is emitted from
// the top 8 and 4 remain. The third emits from 10 and leaves 2, and the fourth emits the last byte
// from 8 and leaves 0.
std::string decodeBase64(const std::string& text) {
    std::string out;
    unsigned int value = 0; // only its low bits count: the shift may carry the rest out
    int bits = 0;
    for (char c : text) {
        unsigned int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else
            continue;
        // Older bits move out of the top of `value`. That is harmless, because at most 13 pending
        // bits are ever read back through `value >> bits`.
        value = value << 6 | v;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xff);
        }
    }
    return out;
}

// Returns a layer's GIDs as little-endian 32-bit words, one per cell. A missing `data` element or
// empty text gives an empty vector. Only "zlib" is inflated; data with any other compression value
// is read as if it were uncompressed.
std::vector<int> layerGids(const tinyxml2::XMLElement* layer) {
    const tinyxml2::XMLElement* data = layer->FirstChildElement("data");
    std::string raw = decodeBase64(data && data->GetText() ? data->GetText() : "");
    const char* compression = data ? data->Attribute("compression") : nullptr;
    if (compression && std::string(compression) == "zlib") {
        // The buffer holds exactly 13 * 7 cells of 4 bytes, which is 364 bytes. If the inflated
        // data would be larger, uncompress fails and the layer comes back empty, so the size check
        // in the test reports it.
        std::string inflated(13 * 7 * 4, '\0');
        uLongf size = inflated.size();
        if (uncompress(reinterpret_cast<Bytef*>(&inflated[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
                       raw.size()) != Z_OK)
            return {};
        // The buffer is trimmed to the bytes actually produced, so a short layer yields fewer than
        // 91 GIDs rather than trailing zeros.
        inflated.resize(size);
        raw = inflated;
    }
    std::vector<int> gids;
    // A tail of fewer than 4 bytes is ignored rather than read past the end.
    for (size_t i = 0; i + 3 < raw.size(); i += 4)
        gids.push_back((unsigned char)raw[i] | (unsigned char)raw[i + 1] << 8 | (unsigned char)raw[i + 2] << 16 |
                       (unsigned char)raw[i + 3] << 24);
    return gids;
}

// A map object reduced to its name, its grid cell (pixel position divided by 70) and its string
// properties. A repeated property name keeps its last value.
struct MapObject {
    std::string name;
    int column = 0;
    int row = 0;
    std::map<std::string, std::string> properties;
};

// One row of GameLevel.csv, with the map's package path already resolved.
struct Level {
    int id = 0;
    int mode = 0;
    std::string member;
    int waves = 0; // the highest wave number of its wave file
};

// Maps a Tile-layer GID to a barrier kind from 0 to 6. Only GIDs listed here count as barriers;
// every other Tile GID is ignored by the barrier scan.
const std::map<int, int> kBarrierKind = {{33, 0}, {34, 0}, {35, 0}, {36, 0}, {29, 1}, {31, 1}, {25, 2},
                                         {27, 2}, {49, 3}, {44, 4}, {53, 5}, {42, 6}};

// Lists the cells a barrier of the given kind covers from its bottom-left trigger cell. Kind 1
// covers two cells to the right. Kinds 2, 4 and 6 cover a 2x2 block to the right and one row up.
// Every other kind covers only its own cell.
std::vector<std::pair<int, int>> coveredCells(int kind, int x, int y) {
    if (kind == 1)
        return {{x, y}, {x + 1, y}};
    if (kind == 2 || kind == 4 || kind == 6)
        return {{x, y}, {x + 1, y}, {x, y - 1}, {x + 1, y - 1}};
    return {{x, y}};
}

class MapsTest : public ::testing::Test {
protected:
    // Loads every level row once per test, skipping the CSV header row. A fatal failure here keeps
    // the test body from running.
    void SetUp() override {
        if (!Bundle::instance().isOpen())
            GTEST_FAIL() << "cannot open " << Bundle::instance().packagePath();
        auto rows = parseCsv(Bundle::instance().read("Config/GameLevel.csv"));
        for (size_t r = 1; r < rows.size(); ++r) {
            Level level;
            level.id = std::atoi(rows[r][0].c_str());
            level.mode = std::atoi(rows[r][1].c_str());
            // The theme folder comes from the level id divided by 100. For example, id 305 reads
            // from images/themes/theme3/ plus the file name in column 6.
            level.member = "images/themes/theme" + std::to_string(level.id / 100) + "/" + rows[r][6];
            // Column 7 names the level's wave file. Its highest first-column value becomes
            // `waves`, and it stays 0 if the file has no data rows.
            auto waveRows = parseCsv(Bundle::instance().read("Config/" + rows[r][7]));
            for (size_t w = 1; w < waveRows.size(); ++w)
                level.waves = std::max(level.waves, std::atoi(waveRows[w][0].c_str()));
            levels.push_back(level);
        }
        // The test expects exactly 84 level rows, so adding or removing a level means changing
        // this count.
        ASSERT_EQ(levels.size(), 84u);
    }
    std::vector<Level> levels;
};

} // namespace

// Checks each level in turn and counts features across all of them; the coverage checks after the
// loop read those counts. Any ASSERT failure inside the loop returns from the whole test, skipping
// the remaining levels and the coverage checks.
TEST_F(MapsTest, EveryMapIsAValidLevelOfItsMode) {
    // Valid monster and tower ids come from the first column of each config file, so that object
    // properties can be matched against them.
    std::set<int> monsters, towerTypes;
    for (const auto& row : parseCsv(Bundle::instance().read("Config/Monster.csv")))
        monsters.insert(std::atoi(row[0].c_str()));
    for (const auto& row : parseCsv(Bundle::instance().read("Config/Tower.csv")))
        towerTypes.insert(std::atoi(row[0].c_str()));

    std::set<int> modes, barrierKinds, boxKinds;
    // Running totals over all levels, read only by the coverage checks at the end.
    int drops = 0, secondStarts = 0, hiddenTowers = 0, heroPresets = 0, crossings = 0, facingLeft = 0,
        facingRight = 0, bossesBesideADownwardStart = 0, bossesBesideOtherStarts = 0;
    for (const Level& level : levels) {
        SCOPED_TRACE("level " + std::to_string(level.id) + " " + level.member);
        tinyxml2::XMLDocument doc;
        std::string xml = Bundle::instance().read(level.member);
        // The length is passed explicitly because the package text need not be NUL-terminated
        // where the XML ends.
        ASSERT_EQ(doc.Parse(xml.c_str(), xml.size()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
        ASSERT_TRUE(map);
        EXPECT_STREQ(map->Attribute("orientation"), "orthogonal");
        // Every cell index below is computed as y * 13 + x, which relies on this 13x7 grid of
        // 70-point tiles.
        EXPECT_EQ(map->IntAttribute("width"), 13);
        EXPECT_EQ(map->IntAttribute("height"), 7);
        EXPECT_EQ(map->IntAttribute("tilewidth"), 70);
        EXPECT_EQ(map->IntAttribute("tileheight"), 70);

        // One embedded tileset whose picture lies in the map's own folder.
        const tinyxml2::XMLElement* tileset = map->FirstChildElement("tileset");
        ASSERT_TRUE(tileset);
        EXPECT_EQ(tileset->NextSiblingElement("tileset"), nullptr);
        EXPECT_EQ(tileset->IntAttribute("firstgid"), 1);
        EXPECT_EQ(tileset->Attribute("source"), nullptr) << "the tileset is embedded";
        EXPECT_EQ(tileset->IntAttribute("tilewidth"), 70);
        EXPECT_EQ(tileset->IntAttribute("tileheight"), 70);
        EXPECT_EQ(tileset->IntAttribute("margin"), 0);
        EXPECT_EQ(tileset->IntAttribute("spacing"), 0);
        const tinyxml2::XMLElement* image = tileset->FirstChildElement("image");
        ASSERT_TRUE(image);
        std::string source = image->Attribute("source");
        EXPECT_EQ(source.find('/'), std::string::npos) << "tileset pictures are named relative to the map";
        // Keeps the trailing slash. If there is no slash, rfind gives npos, npos + 1 wraps to 0,
        // and the folder is empty.
        std::string folder = level.member.substr(0, level.member.rfind('/') + 1);
        EXPECT_TRUE(Bundle::instance().has(folder + source)) << folder + source;
        // Counts only whole 70-point tiles, since integer division drops partial ones. For
        // example, a 700x420 picture holds 10 * 6 = 60 tiles and passes.
        EXPECT_GE((image->IntAttribute("width") / 70) * (image->IntAttribute("height") / 70), 54);

        std::map<std::string, std::vector<int>> layers;
        for (auto* layer = map->FirstChildElement("layer"); layer; layer = layer->NextSiblingElement("layer")) {
            EXPECT_STREQ(layer->Attribute("visible"), "1") << layer->Attribute("name");
            // Older readers take base64, plain or zlib/gzip compressed, and nothing else.
            const tinyxml2::XMLElement* data = layer->FirstChildElement("data");
            ASSERT_TRUE(data);
            EXPECT_STREQ(data->Attribute("encoding"), "base64") << layer->Attribute("name");
            const char* compression = data->Attribute("compression");
            EXPECT_TRUE(!compression || std::string(compression) == "zlib") << layer->Attribute("name");
            // Layers are keyed by name, so a later layer with the same name replaces an earlier
            // one.
            layers[layer->Attribute("name")] = layerGids(layer);
            EXPECT_EQ(layers[layer->Attribute("name")].size(), 91u) << layer->Attribute("name");
        }
        ASSERT_TRUE(layers.count("Path"));
        const std::vector<int>& path = layers["Path"];
        ASSERT_EQ(path.size(), 91u);
        // Counts Path cells holding GID 13, which are crossings, for the coverage check at the
        // end.
        for (int gid : path)
            crossings += gid == 13;

        std::vector<MapObject> objects;
        for (auto* group = map->FirstChildElement("objectgroup"); group;
             group = group->NextSiblingElement("objectgroup")) {
            for (auto* o = group->FirstChildElement("object"); o; o = o->NextSiblingElement("object")) {
                MapObject object;
                object.name = o->Attribute("name") ? o->Attribute("name") : "";
                EXPECT_EQ(o->IntAttribute("x") % 70, 0);
                EXPECT_EQ(o->IntAttribute("y") % 70, 0);
                EXPECT_EQ(o->IntAttribute("width"), 70);
                EXPECT_EQ(o->IntAttribute("height"), 70);
                object.column = o->IntAttribute("x") / 70;
                object.row = o->IntAttribute("y") / 70;
                if (auto* props = o->FirstChildElement("properties"))
                    for (auto* p = props->FirstChildElement("property"); p; p = p->NextSiblingElement("property"))
                        object.properties[p->Attribute("name")] = p->Attribute("value");
                objects.push_back(object);
            }
        }
        // Any nonzero Path GID counts as road. There is no bounds check, so callers must pass
        // cells inside the grid.
        auto isRoad = [&](int x, int y) { return path[y * 13 + x] != 0; };
        // A value of -1 marks a start or end the map lacks. An absent second start is passed to
        // the route grid as -1.
        int start1x = -1, start1y = -1, start2x = -1, start2y = -1, endx = -1, endy = -1;
        bool boss = false;
        int bossx = -1, bossy = -1;
        std::set<int> presetHeroes;
        for (const MapObject& o : objects) {
            // "start" and "start1" name the same point. If several appear, the last one read wins.
            if (o.name == "start" || o.name == "start1") {
                start1x = o.column;
                start1y = o.row;
            } else if (o.name == "start2") {
                start2x = o.column;
                start2y = o.row;
                ++secondStarts;
            } else if (o.name == "end") {
                endx = o.column;
                endy = o.row;
            } else if (o.name == "boss") {
                boss = true;
                bossx = o.column;
                bossy = o.row;
                EXPECT_FALSE(isRoad(o.column, o.row));
                ASSERT_TRUE(o.properties.count("BloodScale1") && o.properties.count("TargetWaves"));
                EXPECT_GT(std::atof(o.properties.at("BloodScale1").c_str()), 0);
                // The spawner advances the boss by wave / TargetWaves while later waves remain; a
                // TargetWaves that no such wave reaches leaves only the player's hits to wake it.
                const double target = std::atof(o.properties.at("TargetWaves").c_str());
                // TargetWaves must fall from 1 to waves - 1. For example, a 20-wave level allows
                // values from 1 to 19.
                EXPECT_TRUE(target >= 1 && target <= level.waves - 1) << "TargetWaves " << target;
            } else if (o.name == "dropMonster") {
                ++drops;
                EXPECT_TRUE(isRoad(o.column, o.row)) << "a drop group lands on the road";
                EXPECT_TRUE(monsters.count(std::atoi(o.properties.at("dropMonsterId").c_str())));
                ASSERT_TRUE(o.properties.count("dropMonsterCounts") && o.properties.count("dropMonsterWaves") &&
                            o.properties.count("dropMonsterTime"));
                EXPECT_GT(std::atoi(o.properties.at("dropMonsterCounts").c_str()), 0);
                const int wave = std::atoi(o.properties.at("dropMonsterWaves").c_str());
                // The drop wave may equal the last wave, unlike a boss's TargetWaves.
                EXPECT_TRUE(wave >= 1 && wave <= level.waves) << "a drop group in wave " << wave << " never falls";
                EXPECT_GE(std::atoi(o.properties.at("dropMonsterTime").c_str()), 0);
                if (o.properties.count("dropMonsterBloodScale")) {
                    EXPECT_GT(std::atof(o.properties.at("dropMonsterBloodScale").c_str()), 0);
                }
            } else if (o.name == "barrierOnPath") {
                EXPECT_EQ(level.mode, 2) << "boxes on the road stop only the walking character";
                EXPECT_TRUE(isRoad(o.column, o.row));
                int id = std::atoi(o.properties.at("barrierId").c_str());
                // Monkeys (barrierId 1) are recorded as 10 plus their effect id, and any other box
                // is recorded by its own id. So barrierId 1 with effect 2 records 12, which is one
                // of the values the final check expects.
                boxKinds.insert(id == 1 ? 10 + std::atoi(o.properties.at("barrierEffectId").c_str()) : id);
                // Only boxes that are not monkeys need positive barrierBlood.
                if (id != 1) {
                    ASSERT_TRUE(o.properties.count("barrierBlood"));
                    EXPECT_GT(std::atoi(o.properties.at("barrierBlood").c_str()), 0) << "a box that cannot be broken";
                }
            } else if (o.name == "tower") {
                int type = std::atoi(o.properties.at("tower_id").c_str());
                EXPECT_TRUE(type >= 1 && towerTypes.count(type)) << "preset tower of unknown type " << type;
                // Tower ids of 11 or more are treated as heroes here.
                heroPresets += type >= 11;
                EXPECT_FALSE(isRoad(o.column, o.row));
                if (type >= 11) {
                    // One button per hero: a second preset of the same hero would share it.
                    EXPECT_TRUE(presetHeroes.insert(type).second) << "hero " << type << " preset twice";
                    const int energy =
                        o.properties.count("tower_exp") ? std::atoi(o.properties.at("tower_exp").c_str()) : 0;
                    EXPECT_TRUE(energy >= 0 && energy <= 100) << "hero start energy " << energy;
                }
            } else if (o.name == "barrierTower") {
                ++hiddenTowers;
                int type = std::atoi(o.properties.at("tower_id").c_str());
                EXPECT_TRUE(type >= 1 && type <= 9 && towerTypes.count(type)) << "hidden tower of type " << type;
                // operator[] inserts an empty "Tile" layer if none exists. The ASSERT below then
                // returns before the barrier scan could index that empty vector.
                const std::vector<int>& tiles = layers["Tile"];
                ASSERT_FALSE(tiles.empty()) << "a hidden tower needs a barrier";
                EXPECT_NE(tiles[o.row * 13 + o.column], 0) << "a hidden tower lies under a barrier";
            } else {
                ADD_FAILURE() << "object the battle map does not know: " << o.name;
            }
        }
        // These are ASSERTs because the route and facing checks below index the Path layer with
        // these coordinates.
        ASSERT_GE(start1x, 0) << "no start";
        ASSERT_GE(endx, 0) << "no end";
        // Cells (0,6) and (12,6) are the bottom corners checked here and by refusesTap below.
        for (auto [x, y] : {std::pair<int, int>{start1x, start1y}, {endx, endy}}) {
            EXPECT_FALSE(y == 6 && (x == 0 || x == 12)) << "the bottom corners refuse taps";
            // Starts lead out along their road piece; the end's piece turns the standing character.
            EXPECT_TRUE(isRoad(x, y)) << "start or end off the road at " << x << "," << y;
        }
        if (start2x >= 0) {
            EXPECT_TRUE(isRoad(start2x, start2y)) << "second start off the road";
        }
        // A road state of 4 at the end counts toward facingLeft, and any other state toward
        // facingRight. Levels of mode 2 are not counted at all.
        const int endState = RouteGrid::roadStateOfGid(path[endy * 13 + endx]);
        (endState == 4 ? facingLeft : facingRight) += level.mode != 2;

        // A boss object must be present exactly when the level's mode is 1.
        EXPECT_EQ(level.mode == 1, boss) << "boss levels and boss objects go together";
        if (boss) {
            ASSERT_TRUE(layers.count("Boss"));
            int fifty = 0;
            // Requires exactly one GID 50 in the Boss layer, and it must sit in the boss object's
            // cell.
            for (int i = 0; i < 91; ++i)
                if (layers["Boss"][i] == 50) {
                    ++fifty;
                    EXPECT_EQ(std::make_pair(i % 13, i / 13), std::make_pair(bossx, bossy))
                        << "the boss stands on the Boss tile but is layered by its object's cell";
                }
            EXPECT_EQ(fifty, 1);
            // The boss moves half a cell aside unless the first start leads down.
            (RouteGrid::roadStateOfGid(path[start1y * 13 + start1x]) == 2 ? bossesBesideADownwardStart
                                                                           : bossesBesideOtherStarts)++;
            // The sleeping boss's arms span 126 points through the row above its cell, its head 48 points
            // through the row above that: no tower may be built there, out of sight behind it.
            const int centre = bossx * 70 + (RouteGrid::roadStateOfGid(path[start1y * 13 + start1x]) == 2 ? 105 : 140);
            // Columns whose span overlaps the centre plus or minus the half width must be road.
            // With centre 420, the row above spans 357 to 483 and catches columns 5 and 6. A cell
            // that only touches an edge of that span is skipped.
            for (auto [row, halfWidth] : {std::pair{bossy - 1, 63}, {bossy - 2, 24}})
                for (int x = 0; x < 13; ++x) {
                    if (x * 70 >= centre + halfWidth || (x + 1) * 70 <= centre - halfWidth)
                        continue;
                    // This is checked only for rows that some column actually overlaps. The arms
                    // and head always overlap at least one column.
                    ASSERT_TRUE(row >= 0 && row < 7) << "the boss reaches off the map";
                    EXPECT_NE(path[row * 13 + x], 0) << "a free tower spot behind the boss at " << x << "," << row;
                }
        } else {
            // The Boss layer is looked up only when it exists, so this branch never inserts an
            // empty entry.
            EXPECT_TRUE(!layers.count("Boss") ||
                        std::count(layers["Boss"].begin(), layers["Boss"].end(), 50) == 0)
                << "a Boss tile without a boss";
        }

        // Barriers: trigger GIDs at the bottom-left cell, covering free ground only.
        if (layers.count("Tile")) {
            // Holds every barrier cell of the level, both to detect overlaps and to exclude them
            // as tower spots below.
            std::set<std::pair<int, int>> covered;
            std::vector<std::vector<std::pair<int, int>>> barriers;
            for (int y = 0; y < 7; ++y)
                for (int x = 0; x < 13; ++x) {
                    auto kind = kBarrierKind.find(layers["Tile"][y * 13 + x]);
                    if (kind == kBarrierKind.end())
                        continue;
                    barrierKinds.insert(kind->second);
                    // Each barrier's cell list starts with its trigger cell, which the messages
                    // below use as its location.
                    barriers.push_back(coveredCells(kind->second, x, y));
                    for (auto cell : barriers.back()) {
                        // Cells only grow right and up from the trigger cell, so only x + 1 and y
                        // - 1 can leave the grid. The bounds are asserted before isRoad reads
                        // them.
                        ASSERT_TRUE(cell.first < 13 && cell.second >= 0) << "barrier leaves the grid";
                        EXPECT_FALSE(isRoad(cell.first, cell.second)) << "barrier on the road";
                        EXPECT_TRUE(covered.insert(cell).second) << "barriers overlap";
                    }
                }
            // The player sets the towers on a barrier by tapping it: one of its cells must take a tap, and
            // a tower must be able to stand right beside it, on a spot a tap builds on or a preset tower.
            auto refusesTap = [](std::pair<int, int> c) { return c.second == 6 && (c.first == 0 || c.first == 12); };
            // Excludes the 3x2 block of cells from the boss's cell two columns to the right and
            // one row up.
            auto underBoss = [&](int x, int y) {
                return boss && x >= bossx && x <= bossx + 2 && y >= bossy - 1 && y <= bossy;
            };
            // A tower can stand on a cell inside the grid that is not road, not under a barrier
            // and not under the boss. A bottom corner also qualifies, but only if a preset tower
            // object sits there.
            auto towerCanStand = [&](int x, int y) {
                if (x < 0 || x >= 13 || y < 0 || y >= 7 || isRoad(x, y) || covered.count({x, y}) || underBoss(x, y))
                    return false;
                return !refusesTap({x, y}) || std::any_of(objects.begin(), objects.end(), [&](const MapObject& o) {
                    return o.name == "tower" && o.column == x && o.row == y;
                });
            };
            for (const auto& cells : barriers) {
                const std::string where =
                    std::to_string(cells.front().first) + "," + std::to_string(cells.front().second);
                EXPECT_FALSE(std::all_of(cells.begin(), cells.end(), refusesTap))
                    << "the barrier at " << where << " stands only where the map refuses every tap";
                bool reached = false;
                // Scans the 3x3 neighbourhood of every barrier cell. The barrier's own cells are
                // covered, so they never qualify.
                for (auto [cx, cy] : cells)
                    for (int dx = -1; dx <= 1; ++dx)
                        for (int dy = -1; dy <= 1; ++dy)
                            reached = reached || towerCanStand(cx + dx, cy + dy);
                EXPECT_TRUE(reached) << "no tower can stand beside the barrier at " << where;
            }
        }

        // Routes as the battle map builds them; monsters must reach the end from every start.
        RouteGrid grid(path);
        grid.setStarts(start1x, start1y, start2x, start2y);
        grid.setEnd(endx, endy);
        // Only levels other than mode 2 mark the end cell with the end kind.
        if (level.mode != 2)
            grid.setKind(endx, endy, RouteGrid::kEndKind);
        // Only monkeys (barrierId "1") are marked on the route grid. Other boxes on the road are
        // not passed to it.
        for (const MapObject& o : objects)
            if (o.name == "barrierOnPath" && o.properties.at("barrierId") == "1")
                grid.setKind(o.column, o.row, RouteGrid::kBoxKind);
        grid.build();
        std::vector<int> starts{grid.firstStart()};
        if (start2x >= 0)
            starts.push_back(grid.secondStart());
        std::vector<std::vector<int>> walks;
        for (int start : starts) {
            std::vector<int> walked = grid.walk(start);
            // Each walk must finish on the end cell. A start that loops or dead-ends fails here.
            EXPECT_EQ(walked.back(), grid.endCell()) << "monsters from start cell " << RouteGrid::columnOf(start) << ","
                                                     << RouteGrid::rowOf(start) << " never reach the end";
            // A route must cover at least 12 cells, counting both ends.
            EXPECT_GE(walked.size(), 12u) << "a road this short leaves no room to defend";
            walks.push_back(walked);
        }
        // A drop group sets its monsters down one cell after another along the road from its cell; it
        // must lie on a route, and none of them may land on a crossing, where a monster without a
        // cell behind it cannot tell which way is straight on.
        for (const MapObject& o : objects) {
            if (o.name != "dropMonster")
                continue;
            // RouteGrid's own cell index is used because walks are lists of those indices. rowOf
            // and columnOf convert back to the Path layer's y * 13 + x.
            const int cell = RouteGrid::index(o.column, o.row);
            bool onRoute = false;
            for (const std::vector<int>& walked : walks) {
                auto at = std::find(walked.begin(), walked.end(), cell);
                if (at == walked.end())
                    continue;
                onRoute = true;
                const int count = std::atoi(o.properties.at("dropMonsterCounts").c_str());
                // Checks the drop cell and the cells after it on the route, up to the drop count,
                // stopping at the route's end. For example, a count of 3 found at position k
                // checks positions k, k+1 and k+2. This is repeated on every route that passes the
                // drop cell.
                for (int n = 0; n < count && at + n != walked.end(); ++n) {
                    const int landing = *(at + n);
                    EXPECT_NE(path[RouteGrid::rowOf(landing) * 13 + RouteGrid::columnOf(landing)], 13)
                        << "drop group at " << o.column << "," << o.row << " lands a monster on a crossing";
                }
            }
            EXPECT_TRUE(onRoute) << "drop group at " << o.column << "," << o.row << " is on no route";
        }
        // Modes are recorded only after a level passes every ASSERT above.
        modes.insert(level.mode);
    }

    // The level set as a whole must include all four modes and all seven barrier kinds.
    EXPECT_EQ(modes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(barrierKinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // Compares against the codes built at the barrierOnPath branch: box id 2, and monkeys with
    // effects 1 and 2.
    EXPECT_EQ(boxKinds, (std::set<int>{2, 11, 12})) << "wooden box, monkey that trips, monkey that slows";
    // Each count below must be reached by at least one level.
    EXPECT_GT(drops, 0);
    EXPECT_GT(secondStarts, 0);
    EXPECT_GT(hiddenTowers, 0);
    EXPECT_GT(heroPresets, 0);
    EXPECT_GT(crossings, 0);
    EXPECT_GT(facingLeft, 0) << "some standing character should face a road that comes from the left";
    EXPECT_GT(facingRight, 0);
    // Both positions of the boss centre must appear in at least one level, so the arm-and-head
    // checks above are exercised for each.
    EXPECT_GT(bossesBesideADownwardStart, 0) << "no boss level whose first start leads down";
    EXPECT_GT(bossesBesideOtherStarts, 0);
}
