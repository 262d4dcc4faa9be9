// The balance rules on one level of each mode in each chapter (the whole set: `balance --bundle
// build/bundle`): lost without towers, won with the automatic placement at real prices.
#include "BalanceCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

bool bundleBuilt() {
    return std::filesystem::exists(std::filesystem::path(TDGAME_BUNDLE_DIR) / "001.zpk");
}

class RepresentativeLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(RepresentativeLevelTest, LostWithoutTowersAndWonWithTheAutomaticPlacement) {
    if (!bundleBuilt()) {
        GTEST_SKIP() << "the resource package has not been built";
    }
    balance::CheckOptions options;
    options.bundleDir = TDGAME_BUNDLE_DIR;
    const balance::LevelVerdict verdict = balance::BalanceCheck(options).check(GetParam());
    ASSERT_TRUE(verdict.error.empty()) << verdict.error;
    EXPECT_TRUE(verdict.bare.lost()) << verdict.line();
    EXPECT_TRUE(verdict.defended.won()) << verdict.line();
}

INSTANTIATE_TEST_SUITE_P(EachModeOfEachChapter, RepresentativeLevelTest,
                         ::testing::ValuesIn(balance::BalanceCheck::representativeLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "level" + std::to_string(info.param);
                         });

} // namespace
