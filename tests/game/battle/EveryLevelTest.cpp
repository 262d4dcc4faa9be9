// Every level of the resource set, played undefended through the battle scene, ends: the waves,
// the boss or the clock bring a result, and the result screen replaces the battle. No battle may
// stay frozen or run on without end.
#include "BattleTestSupport.h"

#include "GameLayer.h"
#include "GameOverLayer.h"

#include "cocos2d.h"

#include <string>
#include <vector>

namespace {

std::vector<int> everyLevel() {
    std::vector<int> levels;
    for (int chapter = 1; chapter <= 6; ++chapter) {
        for (int n = 1; n <= 14; ++n) {
            levels.push_back(chapter * 100 + n);
        }
    }
    return levels;
}

class EveryLevelTest : public ::testing::TestWithParam<int> {};

} // namespace

TEST_P(EveryLevelTest, AnUndefendedBattleEndsOnTheResultScreen) {
    REQUIRE_BUNDLE();
    BattleOptions options;
    options.bundleDir = battletest::bundleDir();
    options.level = GetParam();
    options.maxSteps = 60000;
    BattleRunner runner(options);
    ASSERT_TRUE(runner.start()) << runner.error();
    const int result = runner.run();
    ASSERT_NE(result, 0) << "no result after " << runner.getSteps() << " steps: " << runner.summary();
    const bool timeLevel = runner.getLayer()->getLevelInfo().mode == 3;
    EXPECT_EQ(result > 0, timeLevel) << "only the clock of a time level wins without towers";
    ASSERT_TRUE(runner.runToResultScreen());
    auto* screen = battletest::childOf<GameOverLayer>(cocos2d::Director::getInstance()->getRunningScene());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getResult() > 0, timeLevel);
}

INSTANTIATE_TEST_SUITE_P(ResourceSet, EveryLevelTest, ::testing::ValuesIn(everyLevel()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });
