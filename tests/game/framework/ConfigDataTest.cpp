// The balance tables: column rules, defaults of short rows, unknown ids, first-row-wins, and the
// built resource set read through the package.
#include "FrameworkFixture.h"

#include "ConfigData.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Each test writes a table with bundleFile and reads it back through ConfigData, so every
// expectation checks how the reader turns that text into records.
class ConfigDataTest : public fwtest::FrameworkTest {
protected:
    // Goes through getInstance on every call rather than keeping a pointer, so after a case calls
    // destroyInstance the next lookup uses the newly built instance.
    ConfigData* config() { return ConfigData::getInstance(); }
};

// The third row repeats id 1001 and the record keeps the first row's name. The Cat row stops after
// damage at eight cells, so its gold and energy stay 0.
TEST_F(ConfigDataTest, MonsterRows) {
    bundleFile("Config/Monster.csv", "id,name,armature,kind,text4,blood,speed,damage,gold,energy\n"
                                     "1001,Bat,bianfu,2,t,60,50,1,8,3\n"
                                     "1002,Cat,mao,1,t,80.5,1.1,2\n"
                                     "1001,Second,x,9,t,1,1,1,1,1\n");
    const MonsterInfo bat = config()->getMonsterInfo(1001);
    EXPECT_EQ(bat.name, "Bat");
    EXPECT_EQ(bat.armature, "bianfu");
    EXPECT_EQ(bat.kind, 2);
    EXPECT_FLOAT_EQ(bat.blood, 60);
    EXPECT_FLOAT_EQ(bat.speed, 70); // 50 per cell of 70 points
    EXPECT_EQ(bat.gold, 8);
    EXPECT_EQ(bat.energy, 3);
    const MonsterInfo cat = config()->getMonsterInfo(1002);
    // The expected value widens 1.1f to double, multiplies by 70 over 50 and narrows to float,
    // about 1.54. This is the same scaling that takes the Bat's 50 to 70.
    EXPECT_FLOAT_EQ(cat.speed, static_cast<float>(static_cast<double>(1.1f) * 70.0 / 50.0));
    EXPECT_EQ(cat.damage, 2);
    EXPECT_EQ(cat.gold, 0); // columns 8 and 9 are read only when the row has them
    EXPECT_EQ(cat.energy, 0);
    // An id absent from the table gives a default record with id 0 and empty strings. Barriers and
    // research below answer their first row instead.
    const MonsterInfo none = config()->getMonsterInfo(42);
    EXPECT_EQ(none.id, 0);
    EXPECT_TRUE(none.name.empty());
    EXPECT_TRUE(none.armature.empty());
}

TEST_F(ConfigDataTest, PopMonsterInfoTakesTheQueuesFront) {
    // The first line counts as the header whatever it holds, so "h" is enough. Both rows carry all
    // ten cells.
    bundleFile("Config/Monster.csv", "h\n1,A,a,1,t,1,1,1,1,1\n2,B,b,1,t,1,1,1,1,1\n");
    std::vector<int> queue{2, 1};
    // popMonsterInfo looks up the front id and removes it: {2, 1} gives row 2's record "B" and
    // leaves {1}. The same call also takes a std::deque.
    EXPECT_EQ(popMonsterInfo(queue).name, "B");
    EXPECT_EQ(queue, std::vector<int>{1});
    std::deque<int> other{1};
    EXPECT_EQ(popMonsterInfo(other).name, "A");
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(popMonsterInfo(other).id, 0); // a misuse gives an empty record, not a crash
}

TEST_F(ConfigDataTest, LevelRowsByColumnCountAndMode) {
    // Row 101 (mode 0) holds every column yet reads no escort or gift cell. Row 210 (mode 2) reads
    // the walk speed and times, and 307 (mode 3) the entry price and gift lists. Row 401 stops
    // after the wave file and 402 before it.
    bundleFile("Config/GameLevel.csv",
               "id,mode,gold,towers,list4,reward,map,wave,scale,new,walk,times,price,thresholds,factors\n"
               "101,0,400,1|2|0,5,1,map101.tmx,wave101.csv,1.5,-1,0.5,3|6,20,10|5,1|2\n"
               "210,2,500,1,,0,map210.tmx,wave210.csv,1.3,4,0.5,3|6|10,0,0,0\n"
               "307,3,600,1,,0,map307.tmx,wave307.csv,1.0,-1,0,0,20,10|5,1|2\n"
               "401,0,700,1,,0,map401.tmx,wave401.csv\n"
               "402,0,700,1,,0,map402.tmx\n");
    const LevelInfo first = config()->getLevelInfo(101);
    EXPECT_EQ(first.startGold, 400);
    EXPECT_EQ(first.towers, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(first.rewardCurrency, 1);
    // The theme folder comes from the id divided by 100: 101 gives theme1 and 210 gives theme2.
    // The wave file only gets the Config/ prefix.
    EXPECT_EQ(first.mapFile, "images/themes/theme1/map101.tmx");
    EXPECT_EQ(first.waveFile, "Config/wave101.csv");
    EXPECT_FLOAT_EQ(first.barrierScale, 1.5f);
    EXPECT_EQ(first.newTower, -1);
    // Mode-specific columns are read only in their mode.
    EXPECT_FLOAT_EQ(first.walkSpeed, 0);
    EXPECT_TRUE(first.walkTimes.empty());
    EXPECT_EQ(first.entryPrice, 0);
    EXPECT_TRUE(first.giftThresholds.empty());

    const LevelInfo escort = config()->getLevelInfo(210);
    EXPECT_EQ(escort.mapFile, "images/themes/theme2/map210.tmx");
    EXPECT_FLOAT_EQ(escort.walkSpeed, 0.5f);
    EXPECT_EQ(escort.walkTimes, (std::vector<float>{3, 6, 10}));
    EXPECT_EQ(escort.newTower, 4);

    const LevelInfo gifts = config()->getLevelInfo(307);
    EXPECT_EQ(gifts.entryPrice, 20);
    EXPECT_EQ(gifts.giftThresholds, (std::vector<float>{10, 5}));
    EXPECT_EQ(gifts.giftFactors, (std::vector<float>{1, 2}));

    // With eight cells the barrier scale defaults to 1.0.
    const LevelInfo eightColumns = config()->getLevelInfo(401);
    EXPECT_FLOAT_EQ(eightColumns.barrierScale, 1.0f);
    EXPECT_EQ(eightColumns.newTower, -1); // no column 9: no new tower
    // With seven cells there is no wave name, so the path is only the Config/ prefix.
    EXPECT_EQ(config()->getLevelInfo(402).waveFile, "Config/");

    EXPECT_EQ(config()->getLevelInfo(999).id, 0);
    // Short rows are kept, so all five rows count.
    EXPECT_EQ(config()->getAllLevelInfo().size(), 5u);
}

TEST_F(ConfigDataTest, TowerRowsConvertRangesAndTimes) {
    bundleFile("Config/Tower.csv", "h\n"
                                   "1,Nail,N,d,100|120|180,10|18|30,800|700|600,3|3.5|4,80|176|320,0.5|0.6|0.7,"
                                   "1000|1500|2000,1|2|3,2,7,1.5,100,200,1.5,2.5\n"
                                   "2,Water,W,d,1|2|3,1|2|3,1|2|3,150|200|250,1|1|1,0|0|0,0|0|0,0|0|0,2,0,0,0,0,0,0\n"
                                   "3,Bell,B,d,1|2|3,1|2|3,1|2|3,9.9|10|10.5,1|1|1,0|0|0,0|0|0,0|0|0,5,0,0,0,0,0,0\n");
    const TowerInfo nail = config()->getTowerInfo(1);
    EXPECT_EQ(nail.cost, (std::vector<int>{100, 120, 180}));
    EXPECT_EQ(nail.interval, (std::vector<int>{800, 700, 600}));
    // Ranges 3, 3.5 and 4 are multiplied by 70, giving 210, 245 and 280. Intervals stay the whole
    // milliseconds written.
    EXPECT_EQ(nail.range, (std::vector<float>{210, 245, 280}));
    EXPECT_EQ(nail.effect2, (std::vector<float>{1000, 1500, 2000}));
    EXPECT_EQ(nail.kind, 2);
    EXPECT_EQ(nail.value13, 7);
    // The cell 1.5 reads as 1500, a factor of 1000.
    EXPECT_EQ(nail.time, 1500);
    EXPECT_EQ(nail.value15, 100);
    EXPECT_EQ(nail.value16, 200);
    EXPECT_FLOAT_EQ(nail.value18, 2.5f);
    EXPECT_TRUE(nail.unusedList.empty());
    EXPECT_EQ(config()->getTowerInfo(2).range, (std::vector<float>{150, 200, 250}));
    // Each entry is judged on its own: 9.9 is scaled by 70, while 10 and 10.5 are kept as written,
    // like Water's 150, 200 and 250.
    EXPECT_EQ(config()->getTowerInfo(3).range, (std::vector<float>{9.9f * 70, 10, 10.5f}));
    EXPECT_EQ(config()->getTowerInfo(10).id, 0);

    // Column 12 is the kind. Nail and Water hold 2 and Bell holds 5, so two records come back in
    // table order; a kind no row holds gives an empty vector.
    const std::vector<TowerInfo> kind2 = config()->getTowersByKind(2);
    ASSERT_EQ(kind2.size(), 2u);
    EXPECT_EQ(kind2[0].id, 1);
    EXPECT_EQ(kind2[1].id, 2);
    EXPECT_TRUE(config()->getTowersByKind(9).empty());
}

TEST_F(ConfigDataTest, BarriersAndResearchFallBackToTheFirstRow) {
    bundleFile("Config/Barrier.csv", "h\n0,bush,200.9,30,0,0\n1,log,400,60,2,0\n");
    bundleFile("Config/TowerUpgrade.csv", "h\n0,r,t,0.05|0.1,0|0,1|2,0.5,0.25,30|60\n111,r,t,0.2,0.3,5,0,0,1\n");
    // The unknown id 77 below answers the first row, "bush", rather than an empty record.
    EXPECT_EQ(config()->getBarrierInfo(1).name, "log");
    EXPECT_EQ(config()->getBarrierInfo(1).value4, 2);
    EXPECT_EQ(config()->getBarrierInfo(0).life, 200); // read as a float, truncated
    EXPECT_EQ(config()->getBarrierInfo(77).name, "bush");
    // Row 111 holds single values, which read as lists of one entry each.
    const TowerUpgradeInfo hero = config()->getTowerUpgradeInfo(111);
    EXPECT_EQ(hero.damageBonus, std::vector<float>{0.2f});
    EXPECT_EQ(hero.energyBonus, std::vector<float>{0.3f});
    // Id 5 is absent, so row 0 answers, its cells split on "|".
    const TowerUpgradeInfo fallback = config()->getTowerUpgradeInfo(5);
    EXPECT_EQ(fallback.id, 0);
    EXPECT_EQ(fallback.damageBonus, (std::vector<float>{0.05f, 0.1f}));
    EXPECT_FLOAT_EQ(fallback.value7, 0.25f);
    EXPECT_EQ(fallback.list8, (std::vector<int>{30, 60}));
}

// Runs with nothing bundled, so every lookup meets an empty table. Since an empty table is not
// kept as loaded, the Barrier.csv bundled afterwards is read by the same instance.
TEST_F(ConfigDataTest, EmptyTablesAnswerEmptyRecordsAndAreReadAgainLater) {
    EXPECT_EQ(config()->getBarrierInfo(3).id, 0);
    EXPECT_TRUE(config()->getBarrierInfo(3).name.empty());
    EXPECT_TRUE(config()->getLotteryConfig().empty());
    bundleFile("Config/Barrier.csv", "h\n3,rock,10,1,1,1\n");
    EXPECT_EQ(config()->getBarrierInfo(3).name, "rock");
}

// A table that does not read (missing, empty, text or bytes that are no table) is named in the log;
// its rows that do not start with a number are skipped, so lookups answer empty records.
TEST_F(ConfigDataTest, ATableThatDoesNotReadIsNamedInTheLogAndReadsAsEmpty) {
    struct Case {
        const char* name;
        const char* content; // null: no file at all
        std::size_t levels;  // rows of the level table that are kept
        const char* logged;
    };
    // Counts leave out the header: the text case has two lines, so one data row. In the
    // one-bad-row case the skipped row is called data row 2, though it is the file's third line,
    // and its text is quoted.
    const Case cases[] = {
        {"missing", nullptr, 0, "Config/GameLevel.csv has no data rows"},
        {"empty", "", 0, "Config/GameLevel.csv has no data rows"},
        {"text", "this is not,a table,at all\nnor,is,this,line,with,many,commas,here\n", 0,
         "Config/GameLevel.csv: 1 of 1 data rows do not start with a number"},
        {"bytes", "\x89PNG\r\n\x1a\n\x01\x02,\xff\xfe\n\x7f,101,0,0\n", 0,
         "Config/GameLevel.csv: 3 of 3 data rows do not start with a number"},
        {"one bad row", "h\n101,0,400,1,,0,map101.tmx,wave101.csv\nrow,of,text\n", 1,
         "Config/GameLevel.csv: 1 of 2 data rows do not start with a number and are skipped (the first is row 2: "
         "\"row,of,text\")"},
    };
    for (const Case& c : cases) {
        // Drops the instance so this case's file is read by a new one.
        ConfigData::destroyInstance();
        if (c.content != nullptr) {
            bundleFile("Config/GameLevel.csv", c.content);
        }
        // Capturing starts before the first lookup, because the table is read and its line printed
        // during that lookup.
        testing::internal::CaptureStdout();
        const std::vector<LevelInfo> levels = config()->getAllLevelInfo();
        // No case's table has id 0, so id 0 in the result shows the lookup found nothing.
        const LevelInfo level = config()->getLevelInfo(0);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_EQ(levels.size(), c.levels) << c.name;
        EXPECT_EQ(level.id, 0) << c.name;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.name << ":\n" << log;
    }
    // Looked up again while they stay empty, such tables are named once.
    for (const char* content : {"", "h\nnot,a,tower\n"}) {
        // The second content has a header and one row of text, so it covers both a table with no
        // rows and one whose every row is skipped.
        ConfigData::destroyInstance();
        bundleFile("Config/Tower.csv", content);
        testing::internal::CaptureStdout();
        config()->getTowerInfo(1);
        config()->getTowerInfo(2);
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_NE(log.find("Config/Tower.csv"), std::string::npos) << content;
        // The first and last positions of the path match only when it occurs once: two lookups,
        // one log line.
        EXPECT_EQ(log.find("Config/Tower.csv"), log.rfind("Config/Tower.csv")) << log;
    }

    // A wave file of bytes: no wave, a line that names it.
    bundleFile("Config/wave9.csv", "\x01\x02\x03\nwave,of,bytes\n\xff\n");
    testing::internal::CaptureStdout();
    // No destroyInstance is needed, because wave files are read on each call. The first of the
    // three lines is the header, which leaves two data rows.
    const LevelWaves waves = config()->loadLevelWaves("wave9.csv");
    const std::string waveLog = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(waves.route1Waves.empty());
    EXPECT_TRUE(waves.otherWaves.empty());
    EXPECT_NE(waveLog.find("Config/wave9.csv: 2 of 2 data rows do not start with a number"), std::string::npos)
        << waveLog;
}

// A number beyond the range of its type reads as 0, never wrapped round (a gem pack of 99999999999
// once granted 1,215,752,191 gems) nor truncated out of an int; the table's log line names the cell,
// its column and its row. A number within the range reads whole, 2147483647 too.
TEST_F(ConfigDataTest, NumbersBeyondTheirRangeReadAsZeroAndAreNamed) {
    // check runs its lookups on the instance built after the case's file is bundled; logged is a
    // piece of the expected line.
    struct Case {
        const char* file;
        const char* content;
        std::function<void(ConfigData&)> check;
        const char* logged; // "" when nothing is out of range
    };
    const Case cases[] = {
        {"Config/GameConfig_ios.csv", "h\n1,2,3,4,5,20,30,20|40|99999999999|120,8,9,10,11,0.5,13,14,15,16,17\n",
         [](ConfigData& c) {
             // Only the entry past an int reads as 0; 20, 40 and 120 around it read whole.
             EXPECT_EQ(c.getGameConfig().list7, (std::vector<int>{20, 40, 0, 120}));
         },
         "\"99999999999\" in column 7 of the row \"1,2,3,4,5,20,30,20|40|99999999999|120"},
        {"Config/Monster.csv", "h\n1001,Bat,bianfu,2,t,60,50,1,3000000000,3\n1002,Cat,mao,1,t,80,1,1,9,9999999999\n",
         [](ConfigData& c) {
             // 3000000000 exceeds 2147483647, so gold reads 0 while energy in the same row keeps
             // 3. Row 1002's oversized energy makes the second row the log counts. Columns count
             // from 0, so gold is column 8.
             EXPECT_EQ(c.getMonsterInfo(1001).gold, 0);
             EXPECT_EQ(c.getMonsterInfo(1001).energy, 3);
             EXPECT_EQ(c.getMonsterInfo(1002).energy, 0);
         },
         "Config/Monster.csv: 2 rows hold a number beyond the range the game reads; each such number reads as 0 "
         "(the first is \"3000000000\" in column 8 of the row \"1001,Bat,bianfu,2,t,60,50,1,3000000000"},
        {"Config/Monster.csv", "h\n1001,Bat,bianfu,2,t,60,50,1,2147483647,3\n",
         [](ConfigData& c) { EXPECT_EQ(c.getMonsterInfo(1001).gold, 2147483647); }, ""},
        {"Config/Barrier.csv", "h\n0,bush,1e10,30,0,0\n1,log,1e39,60,2,0\n",
         [](ConfigData& c) {
             // 1e10 fits a float but not an int, and 1e39 fits neither. Both lives read 0, and the
             // log names the first one.
             EXPECT_EQ(c.getBarrierInfo(0).life, 0);
             EXPECT_EQ(c.getBarrierInfo(1).life, 0);
         },
         "\"1e10\" in column 2 of the row \"0,bush,1e10,30,0,0\""},
        {"Config/Tower.csv",
         "h\n1,Nail,N,d,100|120|180,10|18|30,800|700|600,3|3.5|4,80|176|320,0.5|0.6|0.7,1|1|1,1|2|3,2,7,3e6,100,200,"
         "1.5,2.5\n",
         [](ConfigData& c) {
             // Time is scaled by 1000, as 1.5 became 1500 above, so 3e6 would be 3e9, past an int,
             // and reads 0. value15 beside it stays 100.
             EXPECT_EQ(c.getTowerInfo(1).time, 0);
             EXPECT_EQ(c.getTowerInfo(1).value15, 100);
         },
         "\"3e6\" in column 14"},
        {"Config/wave9.csv", "h\n1,1001_2|1002_99999999999,0,1\n",
         [](ConfigData& c) {
             // The count of 1002 is past an int and reads 0, so the wave holds only the two 1001s.
             EXPECT_EQ(c.loadLevelWaves("wave9.csv").route1Waves.at(1).monsters, (std::vector<int>{1001, 1001}));
         },
         "Config/wave9.csv: 1 rows hold a number beyond the range"},
    };
    for (const Case& c : cases) {
        ConfigData::destroyInstance();
        bundleFile(c.file, c.content);
        testing::internal::CaptureStdout();
        c.check(*config());
        const std::string log = testing::internal::GetCapturedStdout();
        // With no expected line, the check is that no cell of the table is reported at all.
        if (*c.logged == '\0') {
            EXPECT_EQ(log.find("beyond the range"), std::string::npos) << c.file << ":\n" << log;
        } else {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.file << ":\n" << log;
        }
    }
}

TEST_F(ConfigDataTest, WaveFilesByRouteWithDefaults) {
    // Route 1 gets waves 1, 3 and 4; route 2 gets wave 2, whose second row (1002_9) is dropped.
    bundleFile("Config/wave9.csv", "wave,monsters,icon,blood,interval,delay,route,weights\n"
                                   "1,1001_2|1002_1,0,1|1.2\n"
                                   "2,1001_1,0,1,0.8|1,5,2\n"
                                   "2,1002_9,0,1,,,2\n"
                                   "3,1001_1,0,1,,,,\n"
                                   "4,1003_2,0,1,1,2,1,0.1|0.2\n");
    const LevelWaves waves = config()->loadLevelWaves("wave9.csv");
    ASSERT_EQ(waves.route1Waves.size(), 3u);
    ASSERT_EQ(waves.otherWaves.size(), 1u);
    const WaveInfo& first = waves.route1Waves.at(1);
    // 1001_2|1002_1 expands to two 1001s and one 1002. The row ends after the blood scales, so the
    // interval, delay and route take their defaults: 0.5, 3 and 1.
    EXPECT_EQ(first.monsters, (std::vector<int>{1001, 1001, 1002}));
    EXPECT_EQ(first.bloodScales, (std::vector<float>{1, 1.2f}));
    EXPECT_EQ(first.intervals, std::vector<float>{0.5f});
    EXPECT_FLOAT_EQ(first.delay, 3.0f);
    EXPECT_EQ(first.route, 1);
    EXPECT_TRUE(first.valid);
    // The first row of a wave number on a route stays.
    const WaveInfo& second = waves.otherWaves.at(2);
    EXPECT_EQ(second.monsters, std::vector<int>{1001});
    EXPECT_EQ(second.intervals, (std::vector<float>{0.8f, 1}));
    EXPECT_FLOAT_EQ(second.delay, 5);
    // Empty cells take the defaults too.
    EXPECT_EQ(waves.route1Waves.at(3).route, 1);
    EXPECT_EQ(waves.route1Waves.at(3).intervals, std::vector<float>{0.5f});
    EXPECT_TRUE(waves.route1Waves.at(3).list7.empty());
    EXPECT_EQ(waves.route1Waves.at(4).list7, (std::vector<float>{0.1f, 0.2f}));

    // Read again on every call: a changed file is seen at the next battle.
    bundleFile("Config/wave9.csv", "h\n1,5_1,0,1\n");
    // The Config/-prefixed name reaches the same file as the bare name above. The new content is
    // seen without destroying the instance.
    EXPECT_EQ(config()->loadLevelWaves("Config/wave9.csv").route1Waves.at(1).monsters, std::vector<int>{5});
    LevelInfo level;
    level.waveFile = "Config/wave9.csv";
    // readLevelWaves reads the wave file that a LevelInfo names, so only waveFile needs setting.
    EXPECT_EQ(readLevelWaves(level).route1Waves.size(), 1u);
}

TEST_F(ConfigDataTest, LotteryThresholdsAreCumulativeWholePercents) {
    bundleFile("Config/LotteryConfig.csv", "h\n0,0.1,x,1\n1,0.2,x,2\n2,0.3,x,3\n3,0.4,x,4\n");
    std::vector<float> thresholds;
    for (const LotteryInfo& row : config()->getLotteryConfig()) {
        thresholds.push_back(row.threshold);
    }
    // 10, then 10 + 20, 30 + 30 and 60 + 40: the last threshold reaches 100.
    EXPECT_EQ(thresholds, (std::vector<float>{10, 30, 60, 100}));
    EXPECT_EQ(config()->getLotteryConfig()[3].amount, 4);
}

TEST_F(ConfigDataTest, LotteryTruncatesAtEveryStep) {
    // Each chance times 100 is truncated before it is added. 0.255 gives 25 twice, so 50, and 20
    // more makes 70; truncating the running sum of 0.51 would give 51.
    bundleFile("Config/LotteryConfig.csv", "h\n0,0.255,x,1\n1,0.255,x,2\n2,0.2,x,3\n");
    const std::vector<LotteryInfo> rows = config()->getLotteryConfig();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_FLOAT_EQ(rows[0].threshold, 25);
    EXPECT_FLOAT_EQ(rows[1].threshold, 50);
    EXPECT_FLOAT_EQ(rows[2].threshold, 70); // the top of the range stays unreached
}

// A chance far beyond 1 (which the start refuses) is no undefined conversion: its threshold and
// every later one stay at the top of an int's range, so the wheel still stops on a sector.
TEST_F(ConfigDataTest, LotteryThresholdsBeyondAnIntStayAtItsTop) {
    struct Case {
        const char* rows;
        std::vector<float> thresholds;
    };
    // The threshold saturates at 2147483648.0f, the float nearest the int limit, and a later 0.5
    // adds nothing. A negative chance saturates at the bottom in the same way.
    const Case cases[] = {
        {"h\n0,1e11,x,1\n1,0.5,x,2\n", {2147483648.0f, 2147483648.0f}},
        {"h\n0,0.1,x,1\n1,3e38,x,2\n2,0.5,x,3\n", {10, 2147483648.0f, 2147483648.0f}},
        {"h\n0,-1e11,x,1\n1,0.5,x,2\n", {-2147483648.0f, -2147483648.0f}},
    };
    for (const Case& c : cases) {
        ConfigData::destroyInstance();
        bundleFile("Config/LotteryConfig.csv", c.rows);
        std::vector<float> thresholds;
        for (const LotteryInfo& row : config()->getLotteryConfig()) {
            thresholds.push_back(row.threshold);
        }
        EXPECT_EQ(thresholds, c.thresholds) << c.rows;
    }
}

TEST_F(ConfigDataTest, MetaTables) {
    // Days 1, 3, 3 and 2 make a map of three keys, ordered by day.
    bundleFile("Config/LoginAward.csv", "day,type,amount\n1,1,10\n3,2,1\n3,5,500\n2,4,12\n");
    // Only the first data row is read; the second row's 99s appear in no expectation.
    bundleFile("Config/GameConfig_ios.csv", "h\n"
                                            "1|2,3,200|400,4,5,20,30,7,8,9,10,11,0.5,13,14,15,16,17\n"
                                            "9,9,9,9,9,99,99,9,9,9,9,9,9,9,9,9,9,9\n");
    // These rows begin with a title rather than an id, and they are kept in file order.
    bundleFile("Config/LevelReward.csv", "h\nChapter 1 Star Hunter,1,1,15,6,1\nChapter 1 Boss,1,2,500,0,2\n");
    const std::map<int, LoginAwardInfo> awards = config()->getLoginAwards();
    ASSERT_EQ(awards.size(), 3u);
    EXPECT_EQ(awards.at(3).type, 2); // the first row of a day wins
    EXPECT_EQ(awards.begin()->first, 1);
    const GameConfigInfo game = config()->getGameConfig();
    // A cell without "|" still reads as a list of one entry, as list12 and list17 show.
    EXPECT_EQ(game.list0, (std::vector<float>{1, 2}));
    EXPECT_EQ(game.researchPrices, (std::vector<int>{200, 400}));
    EXPECT_EQ(game.continuePrice, 20);
    EXPECT_EQ(game.powerPrice, 30);
    EXPECT_EQ(game.list12, std::vector<float>{0.5f});
    EXPECT_EQ(game.list17, std::vector<int>{17});
    const std::vector<LevelRewardInfo> rewards = config()->getLevelRewards();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].title, "Chapter 1 Star Hunter");
    EXPECT_EQ(rewards[0].stars, 6);
    EXPECT_EQ(rewards[1].goalKind, 2);
}

class BuiltTablesTest : public ConfigDataTest {
protected:
    void SetUp() override {
        ConfigDataTest::SetUp();
        // Runs after the base SetUp, so lookups read the shipped tables instead of bundled text.
        useBuiltBundle();
    }
};

TEST_F(BuiltTablesTest, EveryLevelReadsWithItsMapWavesAndMonsters) {
    const std::vector<LevelInfo> levels = config()->getAllLevelInfo();
    // 84 level rows, whose ids run from 101 to 614 as checked after the loop.
    ASSERT_EQ(levels.size(), 84u);
    std::set<int> ids;
    for (const LevelInfo& level : levels) {
        ids.insert(level.id);
        // rfind from position 0 can only match at the start, so this is a prefix test of the theme
        // folder derived from id / 100.
        EXPECT_EQ(level.mapFile.rfind("images/themes/theme" + std::to_string(level.id / 100) + "/", 0), 0u) << level.id;
        const LevelWaves waves = readLevelWaves(level);
        EXPECT_FALSE(waves.route1Waves.empty()) << level.id;
        for (const auto& entry : waves.route1Waves) {
            for (int monster : entry.second.monsters) {
                // An unknown monster answers id 0, so a matching id shows the monster has a row.
                // Only route 1 waves are checked.
                EXPECT_EQ(config()->getMonsterInfo(monster).id, monster) << "level " << level.id;
            }
        }
    }
    EXPECT_EQ(*ids.begin(), 101);
    EXPECT_EQ(*ids.rbegin(), 614);
}

TEST_F(BuiltTablesTest, TowersHeroesAndMetaTablesRead) {
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15}) {
        const TowerInfo tower = config()->getTowerInfo(type);
        EXPECT_EQ(tower.id, type);
        // Three entries each, matching the three tower levels the limits test demands.
        EXPECT_EQ(tower.cost.size(), 3u) << type;
        EXPECT_EQ(tower.range.size(), 3u) << type;
    }
    EXPECT_FALSE(config()->getGameConfig().researchPrices.empty());
    EXPECT_FALSE(config()->getLoginAwards().empty());
    // Six rows, one for each sector of the lottery wheel.
    EXPECT_EQ(config()->getLotteryConfig().size(), 6u);
    EXPECT_FALSE(config()->getLevelRewards().empty());
    EXPECT_EQ(config()->getBarrierInfo(0).id, 0);
}

} // namespace

namespace {

// Each pop takes the first entry and removes it; an empty list answers 0.
TEST(WaveInfoLists, PopsTakeTheFirstValue) {
    WaveInfo wave;
    wave.bloodScales = {1.0f, 1.5f};
    wave.intervals = {0.8f};
    EXPECT_FLOAT_EQ(wave.popBloodScale(), 1.0f);
    EXPECT_EQ(wave.bloodScales, std::vector<float>{1.5f});
    EXPECT_FLOAT_EQ(wave.popInterval(), 0.8f);
    EXPECT_TRUE(wave.intervals.empty());
    EXPECT_FLOAT_EQ(wave.popInterval(), 0.0f);
}

} // namespace
