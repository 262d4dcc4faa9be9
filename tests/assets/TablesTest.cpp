// The CSV tables of the built package obey the rules of the game's CSV reader and of the readers of
// each table: column counts, ids that other tables name, and the value ranges the code relies on; the
// store's products of currency are named by what the tables make them give.
#include "Bundle.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using assettest::Bundle;
using assettest::parseCsv;
using assettest::splitText;

namespace {

using Table = std::vector<std::vector<std::string>>;

Table table(const std::string& member) { return parseCsv(Bundle::instance().read(member)); }

std::vector<double> numberList(const std::string& cell) {
    std::vector<double> values;
    if (cell.empty())
        return values;
    std::vector<std::string> pieces = splitText(cell, '|');
    if (pieces.back().empty())
        pieces.pop_back();
    for (const std::string& piece : pieces)
        values.push_back(std::atof(piece.c_str()));
    return values;
}

// Ids of a count list, one per group of equal neighbours (the spawner's groups).
std::vector<int> groupIds(const std::string& cell) {
    std::vector<int> ids;
    for (const std::string& piece : splitText(cell, '|')) {
        std::vector<std::string> parts = splitText(piece, '_');
        int id = std::atoi(parts[0].c_str());
        int count = parts.size() > 1 ? std::atoi(parts[1].c_str()) : id;
        if (count > 0 && (ids.empty() || ids.back() != id))
            ids.push_back(id);
    }
    return ids;
}

const std::set<std::string> kMonsterArmatures = {
    "bianfu", "mao", "mianyang", "monster", "niutou", "she", "pangxie", "qipaoguai", "woniu", "emo",
    "feie", "yuguai", "tunyunguai", "languai", "lvguai", "hongguai", "hema", "shuangtoulong", "stone_boss"};

std::map<int, std::vector<std::string>> byId(const Table& rows) {
    std::map<int, std::vector<std::string>> out;
    for (size_t i = 1; i < rows.size(); ++i)
        out.emplace(std::atoi(rows[i][0].c_str()), rows[i]);
    return out;
}

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Bundle::instance().isOpen())
            GTEST_FAIL() << "cannot open " << Bundle::instance().packagePath() << " (build the bundle target)";
    }
};

} // namespace

TEST_F(TablesTest, EveryTableHasItsColumnsAndNoQuotes) {
    const std::map<std::string, size_t> columns = {
        {"Config/Monster.csv", 10},      {"Config/Tower.csv", 19},         {"Config/Barrier.csv", 6},
        {"Config/TowerUpgrade.csv", 9},  {"Config/GameConfig_ios.csv", 18}, {"Config/LoginAward.csv", 3},
        {"Config/LotteryConfig.csv", 4}, {"Config/LevelReward.csv", 6},     {"Config/GameLevel.csv", 15}};
    for (const auto& [member, count] : columns) {
        std::string text = Bundle::instance().read(member);
        ASSERT_FALSE(text.empty()) << member;
        EXPECT_EQ(text.find('"'), std::string::npos) << member << " must not quote cells";
        EXPECT_NE(text.compare(0, 3, "\xEF\xBB\xBF"), 0) << member << " starts with a byte order mark";
        Table rows = parseCsv(text);
        ASSERT_GE(rows.size(), 2u) << member << " has no data rows";
        std::set<int> ids;
        for (size_t r = 1; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].size(), count) << member << " row " << r;
            // Lookups answer the first row of an id: a second one would never be read.
            if (member != "Config/LevelReward.csv") {
                EXPECT_TRUE(ids.insert(std::atoi(rows[r][0].c_str())).second) << member << " repeats id " << rows[r][0];
            }
        }
    }
}

// Each cell holds what its reader converts: atoi and atof read "12abc" as 12 and "" as 0 without a
// word, so a typo in a number would go unnoticed. Letters: i int, f float, I int list, F float list,
// c count list, t text, and a lower-case "o" before a letter lets the cell be empty.
TEST_F(TablesTest, CellsHoldTheTypesTheirReadersConvert) {
    const std::regex integer("-?[0-9]+"), real("-?[0-9]+(\\.[0-9]+)?"), integers("-?[0-9]+(\\|-?[0-9]+)*"),
        reals("-?[0-9]+(\\.[0-9]+)?(\\|-?[0-9]+(\\.[0-9]+)?)*"), counts("[0-9]+(_[0-9]+)?(\\|[0-9]+(_[0-9]+)?)*");
    auto fits = [&](const std::string& cell, char type) {
        switch (type) {
        case 'i': return std::regex_match(cell, integer);
        case 'f': return std::regex_match(cell, real);
        case 'I': return std::regex_match(cell, integers);
        case 'F': return std::regex_match(cell, reals);
        case 'c': return std::regex_match(cell, counts);
        default: return true;
        }
    };
    auto check = [&](const std::string& member, const std::string& types) {
        Table rows = table(member);
        for (size_t r = 1; r < rows.size(); ++r) {
            size_t column = 0;
            for (size_t t = 0; t < types.size() && column < rows[r].size(); ++t, ++column) {
                const bool optional = types[t] == 'o';
                if (optional)
                    ++t;
                const std::string& cell = rows[r][column];
                if (optional && cell.empty())
                    continue;
                EXPECT_TRUE(fits(cell, types[t])) << member << " row " << r << " column " << column << ": \"" << cell
                                                  << "\" is not of type " << types[t];
            }
        }
    };
    check("Config/Monster.csv", "ittitffiii");
    check("Config/GameLevel.csv", "iiiIIittfiofoFoioFoF");
    check("Config/Tower.csv", "itttIFIFIFFFiiiiiff");
    check("Config/Barrier.csv", "itiiii");
    check("Config/TowerUpgrade.csv", "ittFFIffI");
    check("Config/GameConfig_ios.csv", "FiIIIiiIIIIIFIIiII");
    check("Config/LoginAward.csv", "iii");
    check("Config/LotteryConfig.csv", "ifti");
    check("Config/LevelReward.csv", "tiiiii");
    Table levels = table("Config/GameLevel.csv");
    for (size_t l = 1; l < levels.size(); ++l)
        check("Config/" + levels[l][7], "iciFoFofoioF");
}

TEST_F(TablesTest, MonstersUseKnownArmaturesAndTheIdsTheCodeCreates) {
    auto monsters = byId(table("Config/Monster.csv"));
    for (const auto& [id, row] : monsters) {
        EXPECT_TRUE(kMonsterArmatures.count(row[2])) << id << " uses armature " << row[2];
        int kind = std::atoi(row[3].c_str());
        EXPECT_TRUE(kind >= 1 && kind <= 5) << id;
        EXPECT_EQ(kind == 5, id == 5001) << "only the boss 5001 is of kind 5, id " << id;
        EXPECT_GT(std::atof(row[5].c_str()), 0) << id << " needs life";
    }
    for (int id = 2001; id <= 2006; ++id)
        EXPECT_TRUE(monsters.count(id)) << "extra-wave monster " << id << " is missing";
    ASSERT_TRUE(monsters.count(5001));
    EXPECT_EQ(monsters[5001][2], "stone_boss");
}

TEST_F(TablesTest, LevelsAreTheSixChaptersInOrderAndNameTheirFiles) {
    Table levels = table("Config/GameLevel.csv");
    ASSERT_EQ(levels.size(), 85u);
    auto towers = byId(table("Config/Tower.csv"));
    bool sawNewTower = false;
    std::set<int> offered;
    std::set<int> introducedTowers;
    int introduced = 0;
    for (int c = 1; c <= 6; ++c) {
        for (int n = 1; n <= 14; ++n) {
            const auto& row = levels[(c - 1) * 14 + n];
            const int id = c * 100 + n;
            ASSERT_EQ(std::atoi(row[0].c_str()), id);
            std::string map = "images/themes/theme" + std::to_string(c) + "/" + row[6];
            EXPECT_TRUE(Bundle::instance().has(map)) << id << ": " << map;
            EXPECT_TRUE(Bundle::instance().has("Config/" + row[7])) << id << ": " << row[7];
            int mode = std::atoi(row[1].c_str());
            EXPECT_TRUE(mode >= 0 && mode <= 3) << id;
            EXPECT_GT(std::atoi(row[2].c_str()), 0) << id << " start gold";
            for (double type : numberList(row[3])) {
                EXPECT_TRUE(type >= 1 && type <= 9) << id << " offers type " << type;
                EXPECT_TRUE(towers.count(static_cast<int>(type))) << id;
                offered.insert(static_cast<int>(type));
            }
            // Every barrier's life is multiplied by it: an empty cell would make them fall at once.
            EXPECT_GT(std::atof(row[8].c_str()), 0) << id << " barrier scale";
            EXPECT_EQ(numberList(row[4]).size(), 3u) << id << " rewards";
            int newTower = std::atoi(row[9].c_str());
            EXPECT_TRUE(newTower == -1 || (newTower >= 1 && newTower <= 9)) << id;
            introduced += newTower != -1;
            if (newTower != -1 && !sawNewTower) {
                EXPECT_EQ(newTower, 1) << "the first new tower must be type 1";
                sawNewTower = true;
            }
            // A tower's "NEW!" card comes in the first level that lets the player build it.
            const std::vector<double> offers = numberList(row[3]);
            if (newTower != -1) {
                EXPECT_NE(std::find(offers.begin(), offers.end(), newTower), offers.end())
                    << id << " introduces tower " << newTower << " without offering it";
                EXPECT_FALSE(introducedTowers.count(newTower)) << id << " introduces tower " << newTower << " again";
                introducedTowers.insert(newTower);
            }
            for (double type : offers) {
                EXPECT_TRUE(introducedTowers.count(static_cast<int>(type)))
                    << id << " lets the player build tower " << type << " before its card has shown";
            }
            if (mode == 2) {
                EXPECT_GT(std::atof(row[10].c_str()), 0) << id;
                // A fall waits a random time between the first two values, then the rest up to the last.
                std::vector<double> times = numberList(row[11]);
                ASSERT_EQ(times.size(), 3u) << id;
                EXPECT_TRUE(0 <= times[0] && times[0] <= times[1] && times[1] <= times[2]) << id << " " << row[11];
            }
            if (mode == 3) {
                EXPECT_GT(std::atoi(row[12].c_str()), 0) << id << " entry price";
                EXPECT_FALSE(numberList(row[13]).empty()) << id;
                EXPECT_EQ(numberList(row[13]).size(), numberList(row[14]).size()) << id;
            }
        }
    }
    EXPECT_EQ(offered, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "every tower kind is offered by some level";
    EXPECT_LE(introduced, 9) << "the research screen has nine slots for the levels that bring a new tower";
}

// A gift-box level's title bar counts the gems its boxes drop; those gems join the win's reward and
// the whole is paid in the row's currency (column 5: 1 pig coins, any other value gems). The level
// pays what its counter counted: gems, never pig coins.
TEST_F(TablesTest, AGiftBoxLevelPaysTheGemsItsCounterCounts) {
    constexpr int PIG_COINS = 1;
    int giftBoxLevels = 0;
    const Table levels = table("Config/GameLevel.csv");
    for (std::size_t i = 1; i < levels.size(); ++i) { // row 0 names the columns
        const auto& row = levels[i];
        if (row.size() <= 5 || std::atoi(row[1].c_str()) != 3) {
            continue;
        }
        ++giftBoxLevels;
        EXPECT_NE(std::atoi(row[5].c_str()), PIG_COINS) << "level " << row[0] << " pays its counted gems as pig coins";
    }
    EXPECT_GT(giftBoxLevels, 0);
}

TEST_F(TablesTest, WaveFilesNameKnownMonstersWithAScaleAndIntervalPerGroup) {
    auto monsters = byId(table("Config/Monster.csv"));
    Table levels = table("Config/GameLevel.csv");
    std::set<int> kindsInWaves;
    bool giftKeys = false, giftDiamonds = false;
    for (size_t l = 1; l < levels.size(); ++l) {
        const std::string member = "Config/" + levels[l][7];
        const int mode = std::atoi(levels[l][1].c_str());
        Table waves = table(member);
        ASSERT_GE(waves.size(), 2u) << member;
        std::set<int> route1, route2;
        for (size_t r = 1; r < waves.size(); ++r) {
            const auto& row = waves[r];
            ASSERT_GE(row.size(), 7u) << member << " row " << r;
            int wave = std::atoi(row[0].c_str());
            // The first row of a wave on a route wins: a second one never spawns.
            const bool firstRoute = row[6].empty() || std::atoi(row[6].c_str()) == 1; // empty reads as 1
            EXPECT_TRUE((firstRoute ? route1 : route2).insert(wave).second)
                << member << " repeats wave " << wave << " on route " << row[6];
            std::vector<int> groups = groupIds(row[1]);
            ASSERT_FALSE(groups.empty()) << member << " row " << r;
            for (int id : groups) {
                ASSERT_TRUE(monsters.count(id)) << member << " names monster " << id;
                kindsInWaves.insert(std::atoi(monsters[id][3].c_str()));
                if (mode != 3) {
                    EXPECT_GT(std::atof(monsters[id][6].c_str()), 0) << member << ": monster " << id << " never walks";
                }
            }
            EXPECT_EQ(numberList(row[3]).size(), groups.size()) << member << " row " << r << " blood scales";
            EXPECT_EQ(numberList(row[4]).size(), groups.size()) << member << " row " << r << " intervals";
            for (double scale : numberList(row[3]))
                EXPECT_GT(scale, 0) << member << " row " << r << ": a monster born with no life";
            for (double interval : numberList(row[4]))
                EXPECT_GT(interval, 0) << member << " row " << r;
            EXPECT_GE(std::atof(row[5].c_str()), 0) << member << " row " << r << " delay";
            EXPECT_EQ(row[2], "0") << member;
            if (mode == 3) {
                ASSERT_EQ(row.size(), 8u) << member << " gift waves carry reward weights";
                EXPECT_NE(wave, 2) << member << ": gift-box levels never reach wave 2";
                // A key with the first weight, a diamond with the second, gold with the rest.
                std::vector<double> weights = numberList(row[7]);
                EXPECT_TRUE(!weights.empty() && weights.size() <= 3) << member << " row " << r;
                weights.resize(2, 0.0);
                EXPECT_TRUE(weights[0] >= 0 && weights[1] >= 0 && weights[0] + weights[1] <= 1)
                    << member << " row " << r << " weights " << row[7];
                giftKeys = giftKeys || weights[0] > 0;
                giftDiamonds = giftDiamonds || weights[1] > 0;
            }
        }
        EXPECT_TRUE(route1.count(1)) << member << " has no wave 1 on route 1";
        if (!route2.empty()) {
            EXPECT_TRUE(route2.count(1)) << member << " has no wave 1 on route 2";
        }
        // Waves follow one another: a number that no route holds is a wave that never comes, and the
        // level waits on it (gift-box levels go from wave 1 straight to wave 3).
        std::set<int> numbers(route1.begin(), route1.end());
        numbers.insert(route2.begin(), route2.end());
        for (int wave = 1; wave <= *numbers.rbegin(); ++wave) {
            if (mode == 3 && wave == 2)
                continue;
            EXPECT_TRUE(numbers.count(wave)) << member << " has no wave " << wave;
        }
    }
    EXPECT_TRUE(kindsInWaves.count(3)) << "no level sends a large monster";
    EXPECT_TRUE(kindsInWaves.count(4)) << "no level sends a three-stage monster";
    EXPECT_TRUE(giftKeys && giftDiamonds) << "gift boxes never give a key or a diamond";
}

TEST_F(TablesTest, TowerRowsFitTheRingsAndTheHeroBar) {
    Table rows = table("Config/Tower.csv");
    auto towers = byId(rows);
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15})
        ASSERT_TRUE(towers.count(type)) << "tower row " << type;
    EXPECT_FALSE(towers.count(10)) << "type 10 has no armature, icon or hero slot";
    std::vector<int> heroOrder;
    for (size_t r = 1; r < rows.size(); ++r)
        if (rows[r][12] == "1")
            heroOrder.push_back(std::atoi(rows[r][0].c_str()));
    EXPECT_EQ(heroOrder, (std::vector<int>{11, 12, 13, 14, 15}));
    for (const auto& [type, row] : towers) {
        for (int column : {4, 5, 6, 7, 8, 9, 10})
            EXPECT_EQ(numberList(row[column]).size(), 3u) << "type " << type << " column " << column;
        std::vector<double> cost = numberList(row[4]);
        EXPECT_GT(cost[0], 0) << type;
        for (size_t i = 1; i < cost.size(); ++i)
            EXPECT_TRUE(cost[i] >= 1 && cost[i] <= 1000) << "upgrade prices are ring tags, type " << type;
        for (double refund : numberList(row[8]))
            EXPECT_GE(refund, 1) << "refunds are ring tags above 1000, type " << type;
        for (double interval : numberList(row[6]))
            EXPECT_GT(interval, 0) << type;
        for (double range : numberList(row[7]))
            EXPECT_GT(range, 0) << type;
        const int time = std::atoi(row[14].c_str());
        if (type <= 9) {
            EXPECT_EQ(time, 0) << "ordinary tower " << type << " has no ultimate time";
        } else {
            // Seconds; heroes 12, 13 and 15 run their effect timer for this time less one second.
            EXPECT_GE(time, type == 11 || type == 14 ? 1 : 2) << "hero " << type;
        }
    }
    // The hero and new-tower screens draw these ratios as bar widths.
    for (const auto& [type, row] : towers) {
        const std::vector<double> damage = numberList(row[5]), interval = numberList(row[6]);
        if (type >= 11) {
            EXPECT_LE(damage.back() / 300, 1) << "hero " << type << " attack bar";
            EXPECT_LE(1000 / interval.front() * 20 / 50, 1) << "hero " << type << " speed bar";
        } else {
            EXPECT_LE(damage.back() / 200 / interval.back() * 1000, 1) << "type " << type << " attack bar";
            EXPECT_LE(1 / (interval.front() / 1000) / 5, 1) << "type " << type << " speed bar";
        }
    }
    // Fractions: the water and frost slow factors and the glove's stun chance.
    for (const auto& [type, column] : std::vector<std::pair<int, int>>{{2, 9}, {6, 9}, {13, 9}})
        for (double fraction : numberList(towers[type][column]))
            EXPECT_TRUE(fraction > 0 && fraction <= 1) << "type " << type << " column " << column;
}

TEST_F(TablesTest, ResearchAndMetaTablesHoldTheRowsTheScreensLookUp) {
    auto barriers = byId(table("Config/Barrier.csv"));
    for (int kind = 0; kind <= 6; ++kind)
        EXPECT_TRUE(barriers.count(kind)) << "barrier " << kind;
    EXPECT_EQ(table("Config/Barrier.csv")[1][0], "0") << "the fallback row must be barrier 0";
    for (const auto& [kind, row] : barriers) {
        EXPECT_GT(std::atoi(row[2].c_str()), 0) << "barrier " << kind << " life";
        EXPECT_GE(std::atoi(row[3].c_str()), 0) << "barrier " << kind << " gold";
        EXPECT_GE(std::atoi(row[4].c_str()), 0) << "barrier " << kind << " diamonds";
        // The battle never says what a barrier's energy would be: keep the column at 0.
        EXPECT_EQ(row[5], "0") << "barrier " << kind;
    }

    Table config = table("Config/GameConfig_ios.csv");
    ASSERT_EQ(config.size(), 2u);
    const size_t levelsOfResearch = numberList(config[1][2]).size();
    ASSERT_GT(levelsOfResearch, 0u);
    // Entries the screens read by position.
    const std::vector<std::pair<int, size_t>> atLeast = {{0, 1},  {7, 4},  {9, 6},  {10, 6}, {11, 6},
                                                         {12, 6}, {14, 6}, {16, 3}, {17, 6}};
    for (const auto& [column, entries] : atLeast)
        EXPECT_GE(numberList(config[1][column]).size(), entries) << "GameConfig_ios column " << column;
    EXPECT_GT(std::atoi(config[1][5].c_str()), 0) << "escort continue price";
    EXPECT_GT(std::atoi(config[1][6].c_str()), 0) << "power price";
    auto research = byId(table("Config/TowerUpgrade.csv"));
    for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        ASSERT_TRUE(research.count(id)) << id;
        EXPECT_EQ(numberList(research[id][3]).size(), levelsOfResearch) << id;
        EXPECT_EQ(numberList(research[id][4]).size(), levelsOfResearch) << id;
        EXPECT_EQ(numberList(research[id][5]).size(), levelsOfResearch) << id << " research prices";
        EXPECT_EQ(numberList(research[id][8]).size(), 2u) << id;
    }
    for (int id : {11, 12, 13, 14, 15, 111, 112, 113, 114, 115}) {
        ASSERT_TRUE(research.count(id)) << id;
        const std::vector<double> attack = numberList(research[id][3]);
        EXPECT_FALSE(attack.empty()) << id;
        EXPECT_EQ(attack.size(), numberList(research[id][5]).size()) << id;
        EXPECT_EQ(attack.size(), numberList(research[id][4]).size()) << id;
        for (double bonus : attack)
            EXPECT_TRUE(bonus >= 0 && bonus <= 1) << id << ": drawn as a bar width";
    }

    auto login = byId(table("Config/LoginAward.csv"));
    for (int day : {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16, 17}) {
        ASSERT_TRUE(login.count(day)) << "login day " << day;
        if (login[day][1] == "4") {
            EXPECT_TRUE(std::atoi(login[day][2].c_str()) >= 12 && std::atoi(login[day][2].c_str()) <= 15);
        }
    }

    Table lottery = table("Config/LotteryConfig.csv");
    ASSERT_EQ(lottery.size(), 7u);
    int threshold = 0;
    for (size_t r = 1; r < lottery.size(); ++r) {
        // Cumulative whole percents truncated at every step, as the lottery table is prepared.
        threshold = static_cast<int>(static_cast<float>(threshold) +
                                     static_cast<float>(std::atof(lottery[r][1].c_str())) * 100.0f);
        if (r == 5) {
            EXPECT_GT(std::atoi(lottery[r][3].c_str()), 0) << "the puzzle sector needs an amount";
        }
    }
    EXPECT_EQ(threshold, 100) << "the wheel's sectors must cover every draw";

    Table rewards = table("Config/LevelReward.csv");
    EXPECT_EQ(rewards.size(), 31u);
    for (size_t r = 1; r < rewards.size(); ++r) {
        EXPECT_FALSE(rewards[r][0].empty()) << "reward " << r << " title";
        const int chapter = std::atoi(rewards[r][1].c_str());
        EXPECT_TRUE(chapter >= 1 && chapter <= 6) << "reward " << r;
        if (rewards[r][5] == "1") {
            EXPECT_TRUE(std::atoi(rewards[r][4].c_str()) > 0 && std::atoi(rewards[r][4].c_str()) <= 14 * 3)
                << "reward " << r << " asks for stars the chapter cannot give";
        }
        // The dialog shows rows in groups of six under the title of the group's first row and counts
        // the stars of that row's chapter for all six: a row names its group's title and chapter.
        const size_t first = 1 + (r - 1) / 6 * 6;
        EXPECT_EQ(rewards[r][0], rewards[first][0]) << "reward " << r << " is shown under another title";
        EXPECT_EQ(rewards[r][1], rewards[first][1]) << "reward " << r << " is counted in another chapter";
    }
}

// The store shows each product by the name the fee file gives it: a product of gems, pig coins, king
// items or power is named by the amount its purchase gives (as the shops grant it: the shop's packs
// from the game configuration, the quick shops by their price), so that none is named in another way.
TEST_F(TablesTest, TheStoresCurrencyProductsAreNamedByWhatTheyGive) {
    tinyxml2::XMLDocument fees;
    const std::string text = Bundle::instance().readBeside("feedata_apple.xml");
    ASSERT_EQ(fees.Parse(text.c_str(), text.size()), tinyxml2::XML_SUCCESS);
    std::map<int, std::pair<int, std::string>> products; // pay id: price (fen), name
    for (auto* fee = fees.FirstChildElement("data")->FirstChildElement("feeinfo"); fee;
         fee = fee->NextSiblingElement("feeinfo")) {
        auto field = [fee](const char* name) {
            const tinyxml2::XMLElement* element = fee->FirstChildElement(name);
            return std::string(element != nullptr && element->GetText() != nullptr ? element->GetText() : "");
        };
        products[std::atoi(field("ID").c_str())] = {std::atoi(field("price").c_str()), field("desc")};
    }
    const Table config = table("Config/GameConfig_ios.csv");
    ASSERT_EQ(config.size(), 2u);
    const std::vector<double> gemPacks = numberList(config[1][7]);
    const std::vector<double> pigPacks = numberList(config[1][16]);
    ASSERT_GE(gemPacks.size(), 4u);
    ASSERT_GE(pigPacks.size(), 3u);
    const bool quickAt15 = products[11].first == 1500;
    const bool quickPigAt15 = products[32].first == 1500;
    const std::vector<std::tuple<int, int, std::string>> expected = {
        {1, 5, "power"},
        {2, 10, "king items"},
        {33, 5, "king items"},
        {34, 3, "king items"},
        {4, static_cast<int>(gemPacks[2]), "gems"},
        {5, static_cast<int>(gemPacks[3]), "gems"},
        {6, 300, "gems"},
        {11, quickAt15 ? 180 : 400, "gems"},
        {29, 30000, "pig coins"},
        {30, static_cast<int>(pigPacks[1]), "pig coins"},
        {31, static_cast<int>(pigPacks[2]), "pig coins"},
        {32, quickPigAt15 ? 18000 : 40000, "pig coins"},
    };
    for (const auto& [payId, amount, unit] : expected) {
        ASSERT_TRUE(products.count(payId)) << "pay id " << payId;
        EXPECT_EQ(products[payId].second, std::to_string(amount) + " " + unit) << "pay id " << payId;
    }
}
