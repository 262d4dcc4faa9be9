// The level compiler's refusals of levels that cannot play: a boss that the waves never wake, a drop
// group that sets a monster down on a crossing, a sleeping boss over a preset tower or off the map, a
// barrier that the player can never tap or that no tower can stand beside; and the wait before the
// first wave.
#include "LevelCompiler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace assetgen;

// Two routes over one crossing (3, 2): from S straight right, from T straight down, joined at (7, 5).
const char* kLayout = R"(layout X
...T.........
...#.........
S##+####.....
...#...#.....
...#...#.....
...#########E
.............
end
)";

LevelSources sourcesWith(const std::string& level) {
    LevelSources sources;
    parseLevelSource(std::string(kLayout) + level, "test.txt", sources);
    for (auto& [name, layout] : sources.layouts)
        analyseLayout(layout);
    return sources;
}

std::string levelBlock(const std::string& extra) {
    return "level 101\n  layout X\n  gold 400\n  towers 1\n  reward 25|10|10\n"
           "  waves 6 pool 1001 count 3 hp 1 step 0.1 interval 1\n" +
           extra + "end\n";
}

std::string compileError(const LevelSources& sources) {
    try {
        LevelCompiler(sources, {1001}).compile();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(LevelCompilerTest, BossMustBeWokenByTheWaves) {
    // Six waves: the boss is advanced at the starts of waves 2 to 5, so TargetWaves 5 is the most.
    const struct {
        const char* targetWaves;
        bool refused;
    } cases[] = {{"4", false}, {"5", false}, {"6", true}, {"10", true}, {"0", true}};
    for (const auto& c : cases) {
        const LevelSources sources =
            sourcesWith(levelBlock("  mode 1\n  boss 8 2 1 " + std::string(c.targetWaves) + "\n"));
        const std::string error = compileError(sources);
        EXPECT_EQ(!error.empty(), c.refused) << "TargetWaves " << c.targetWaves << ": " << error;
        if (c.refused) {
            EXPECT_NE(error.find("TargetWaves"), std::string::npos) << error;
        }
    }
}

TEST(LevelCompilerTest, SleepingBossCoversOnlyGroundInsideTheMap) {
    // The boss on (8, 2) beside a start leading right draws over columns 9 and 10 of rows 1 and 0.
    const struct {
        const char* objects;
        const char* refusal;
    } cases[] = {{"  boss 8 2 1 3\n  tower 11 0 1\n", ""},
                 {"  boss 8 2 1 3\n  tower 9 0 1\n", "preset tower under the boss at 9,0"},
                 {"  boss 8 2 1 3\n  tower 10 1 1\n", "preset tower under the boss at 10,1"},
                 {"  boss 8 1 1 3\n", "the sleeping boss reaches out of the map at 9,-1"}};
    for (const auto& c : cases) {
        const std::string error = compileError(sourcesWith(levelBlock("  mode 1\n" + std::string(c.objects))));
        if (*c.refusal == 0) {
            EXPECT_EQ(error, "") << c.objects;
        } else {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.objects << ": " << error;
        }
    }
    EXPECT_EQ(bossCoveredCells({0, 4}, true), (std::vector<Cell>{{0, 3}, {1, 3}, {2, 3}, {1, 2}}));
}

TEST(LevelCompilerTest, DropGroupMayNotSetAMonsterDownOnACrossing) {
    // Three monsters from (1, 2) land on (1, 2), (2, 2) and the crossing (3, 2).
    EXPECT_NE(compileError(sourcesWith(levelBlock("  drop 1 2 1001 3 2 3000\n"))).find("crossing at 3,2"),
              std::string::npos);
    // Two from there stop short of it; three from (4, 2) start after it.
    EXPECT_EQ(compileError(sourcesWith(levelBlock("  drop 1 2 1001 2 2 3000\n"))), "");
    EXPECT_EQ(compileError(sourcesWith(levelBlock("  drop 4 2 1001 3 2 3000\n"))), "");
    // On the second route, from (3, 1) over the crossing below it.
    EXPECT_NE(compileError(sourcesWith(levelBlock("  drop 3 1 1001 2 2 3000\n"))).find("crossing at 3,2"),
              std::string::npos);
}

TEST(LevelCompilerTest, BarrierNeedsACellATapSelectsAndASpotForATowerBesideIt) {
    const struct {
        const char* barriers;
        const char* refusal;
    } cases[] = {
        // The bottom corners refuse every tap: a barrier standing only there can never be targeted.
        {"  barrier 0 12 6\n", "barrier at 12,6 stands only on cells where the map refuses every tap"},
        {"  barrier 0 0 6\n", "barrier at 0,6 stands only on cells where the map refuses every tap"},
        {"  barrier 3 12 6\n", "barrier at 12,6 stands only on cells where the map refuses every tap"},
        {"  barrier 5 0 6\n", "barrier at 0,6 stands only on cells where the map refuses every tap"},
        // Beside a corner, or reaching into one with a cell that takes taps.
        {"  barrier 0 11 6\n", ""},
        {"  barrier 0 1 6\n", ""},
        {"  barrier 0 12 4\n", ""},
        {"  barrier 1 11 6\n", ""},
        {"  barrier 4 0 6\n", ""},
        // Walled in by the road and other barriers: no tower can stand within reach.
        {"  barrier 2 1 1\n  barrier 0 0 0\n  barrier 0 0 1\n", "barrier at 1,1 has no spot beside it"},
        {"  barrier 2 1 1\n  barrier 0 0 0\n  tower 0 1 1\n", ""},
        // Its only free neighbour is a corner, where no tap builds; a preset tower may stand there.
        {"  barrier 0 0 5\n  barrier 1 0 4\n  barrier 0 1 5\n  barrier 0 1 6\n",
         "barrier at 0,5 has no spot beside it"},
        {"  barrier 0 0 5\n  barrier 1 0 4\n  barrier 0 1 5\n  barrier 0 1 6\n  tower 0 6 1\n", ""},
    };
    for (const auto& c : cases) {
        const std::string error = compileError(sourcesWith(levelBlock(c.barriers)));
        if (*c.refusal == 0) {
            EXPECT_EQ(error, "") << c.barriers;
        } else {
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.barriers << ": " << error;
        }
    }
}

TEST(LevelCompilerTest, FirstWaveWaitsAsLongAsTheRecipeSays) {
    WaveRecipe recipe;
    recipe.waves = 3;
    recipe.pool = {1001};
    recipe.first = 12;
    for (bool twoStarts : {false, true}) {
        for (const WaveRow& row : LevelCompiler::expandRecipe(recipe, twoStarts)) {
            EXPECT_DOUBLE_EQ(row.delay, row.wave == 1 ? 12.0 : 3.0) << "wave " << row.wave << " route " << row.route;
        }
    }
}

} // namespace
