// The automatic placement's choices: which road a spot covers, how the road is weighed, which spot
// wins, which towers are bought in which order, and the difficulty curve's shape.
#include "PlacementPlan.h"
#include "BalanceCheck.h"

#include <gtest/gtest.h>

namespace {

using balance::GridCell;
using balance::PlacementPlan;
using balance::RoadWeighting;
using balance::Route;

// Row 3 from column 0 to 12, left to right.
Route straightRoad() {
    Route route;
    for (int x = 0; x <= 12; ++x) {
        route.push_back(GridCell{x, 3});
    }
    return route;
}

constexpr float kNailGunRange = 2.5f * 70;

TEST(PlacementPlanTest, CoverageCountsTheRoadCellsInReachWeighedByTheMode) {
    // Two rows above the road, the reach (175 + 25 points = 2.86 cells) meets columns x - 2 ... x + 2.
    const GridCell nearEnd{10, 1};
    EXPECT_DOUBLE_EQ(PlacementPlan({straightRoad()}, RoadWeighting::Even).coverage(nearEnd, kNailGunRange), 5.0);
    // Columns 8 to 12 of a road of 13 cells weigh 1 + x / 12 towards the end and 2 - x / 12 towards the start.
    EXPECT_DOUBLE_EQ(PlacementPlan({straightRoad()}, RoadWeighting::TowardsEnd).coverage(nearEnd, kNailGunRange),
                     5.0 + 50.0 / 12);
    EXPECT_DOUBLE_EQ(PlacementPlan({straightRoad()}, RoadWeighting::TowardsStart).coverage(nearEnd, kNailGunRange),
                     10.0 - 50.0 / 12);
    // Three rows away the road is out of reach, until the range grows by a cell.
    EXPECT_DOUBLE_EQ(PlacementPlan({straightRoad()}, RoadWeighting::Even).coverage({6, 6}, kNailGunRange), 0.0);
    EXPECT_DOUBLE_EQ(PlacementPlan({straightRoad()}, RoadWeighting::Even).coverage({6, 6}, kNailGunRange + 70), 5.0);
}

TEST(PlacementPlanTest, RoadThatTwoRoutesShareCountsForEach) {
    Route second{{6, 0}, {6, 1}, {6, 2}, {6, 3}, {7, 3}, {8, 3}, {9, 3}, {10, 3}, {11, 3}, {12, 3}};
    const PlacementPlan one({straightRoad()}, RoadWeighting::Even);
    const PlacementPlan two({straightRoad(), second}, RoadWeighting::Even);
    // Spot (10, 5): columns 8 to 12 of row 3 on both routes.
    EXPECT_DOUBLE_EQ(one.coverage({10, 5}, kNailGunRange), 5.0);
    EXPECT_DOUBLE_EQ(two.coverage({10, 5}, kNailGunRange), 10.0);
}

TEST(PlacementPlanTest, BestSpotIsTheFirstOfTheGreatestCoverage) {
    const PlacementPlan plan({straightRoad()}, RoadWeighting::TowardsEnd);
    GridCell best{-1, -1};
    // (11, 2) reaches more of the last cells than (3, 2); (11, 4) ties with (11, 2) and comes later.
    ASSERT_TRUE(plan.bestSpot({{3, 2}, {11, 2}, {11, 4}, {6, 6}}, kNailGunRange, best));
    EXPECT_EQ(best, (GridCell{11, 2}));
    // No spot in reach of the road: no choice.
    EXPECT_FALSE(plan.bestSpot({{0, 6}, {12, 6}}, 70.0f, best));
    EXPECT_FALSE(plan.bestSpot({}, kNailGunRange, best));
}

TEST(PlacementPlanTest, PurchaseCycleKeepsTheRotationOfOfferedTypesThatFire) {
    const std::vector<int> today{1, 2, 7};
    EXPECT_EQ(balance::purchaseCycle({1, 2, 3, 5, 6, 7}, today), (std::vector<int>{1, 1, 7, 2}));
    EXPECT_EQ(balance::purchaseCycle({1}, today), (std::vector<int>{1, 1}));
    EXPECT_EQ(balance::purchaseCycle({2, 3, 5, 6, 8, 9}, today), (std::vector<int>{2}));
    EXPECT_TRUE(balance::purchaseCycle({3, 4, 5}, today).empty());
    // A kind that fires later joins after the rotation, once.
    EXPECT_EQ(balance::purchaseCycle({1, 2, 7, 8}, {1, 2, 7, 8}), (std::vector<int>{1, 1, 7, 2, 8}));
}

TEST(PlacementPlanTest, CurveRisesFromTheFirstLevelToTheLastAndLeavesTodaysTowersAfterChapterFour) {
    EXPECT_NEAR(balance::curveShare(101), 0.4, 1e-9);
    EXPECT_NEAR(balance::curveShare(614), 1.58, 1e-9);
    const std::vector<int> levels = balance::BalanceCheck::allLevels();
    ASSERT_EQ(levels.size(), 84u);
    for (size_t i = 1; i < levels.size(); ++i) {
        EXPECT_LT(balance::curveShare(levels[i - 1]), balance::curveShare(levels[i])) << levels[i];
    }
    EXPECT_LE(balance::curveShare(414), 1.0);
    EXPECT_GT(balance::curveShare(501), 1.0);
}

} // namespace
