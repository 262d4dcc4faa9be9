// The chapter-progress rewards: which goals are reached, claiming one once, and the way to a goal
// still open.
#include "ShopFixture.h"

#include "ConfigData.h"
#include "LevelRewardLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

class LevelRewardLayerTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        rows = ConfigData::getInstance()->getLevelRewards();
        ASSERT_GE(rows.size(), 6u);
        ASSERT_EQ(rows[0].goalKind, 1);
        ASSERT_EQ(rows[0].chapter, 1);
    }
    void giveStars(int chapter, int stars) {
        for (int n = 1; n <= 14 && stars > 0; ++n) {
            const int here = std::min(stars, 3);
            Zy_Utils::getInstance()->setLevelStars(chapter * 100 + n, here);
            stars -= here;
        }
    }
    LevelRewardLayer* openRewards() {
        LevelRewardLayer* dialog = LevelRewardLayer::create();
        open(dialog);
        return dialog;
    }
    std::vector<LevelRewardInfo> rows;
};

TEST_F(LevelRewardLayerTest, AGoalIsClaimableOnceReachedAndUntilClaimed) {
    EXPECT_FALSE(LevelRewardLayer::hasRewardToClaim());
    giveStars(1, rows[0].stars - 1);
    EXPECT_FALSE(LevelRewardLayer::hasRewardToClaim());
    giveStars(1, rows[0].stars); // exactly the threshold
    EXPECT_TRUE(LevelRewardLayer::hasRewardToClaim());
    save("k43_0", 0);
    EXPECT_FALSE(LevelRewardLayer::hasRewardToClaim());
    // A boss goal: any star on the chapter's fourteenth level.
    int boss = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].goalKind != 1 && rows[i].chapter == 1) {
            boss = static_cast<int>(i);
        }
    }
    ASSERT_GE(boss, 0);
    Zy_Utils::getInstance()->setLevelStars(114, 1);
    EXPECT_TRUE(LevelRewardLayer::hasRewardToClaim());
}

TEST_F(LevelRewardLayerTest, ClaimingGrantsOnceAndCountsTheClaims) {
    giveStars(1, 42);
    Zy_Utils::getInstance()->setLevelStars(114, 3);
    save("k43_2", 0); // claimed before
    LevelRewardLayer* dialog = openRewards();
    EXPECT_EQ(dialog->getClaimedCount(), 1);
    EXPECT_EQ(dialog->getClaimedLabel()->getString(), "-1." + std::to_string(rows.size()) + "/");
    EXPECT_EQ(buttonWithTag(dialog, LevelRewardLayer::CLAIM_TAG + 2), nullptr);
    for (int row : {0, 1}) {
        const int gems = coins();
        const int pigs = pigCoins();
        ZyButton* claim = buttonWithTag(dialog, LevelRewardLayer::CLAIM_TAG + row);
        ASSERT_NE(claim, nullptr) << row;
        dialog->onButton(claim);
        const LevelRewardInfo& info = rows[static_cast<std::size_t>(row)];
        EXPECT_EQ(coins() - gems, info.rewardType == 1 ? info.amount : 0) << row;
        EXPECT_EQ(pigCoins() - pigs, info.rewardType == 1 ? 0 : info.amount) << row;
        EXPECT_EQ(saved(("k43_" + std::to_string(row)).c_str(), -1), 0);
        EXPECT_EQ(buttonWithTag(dialog, LevelRewardLayer::CLAIM_TAG + row), nullptr) << "claimed once";
    }
    EXPECT_EQ(dialog->getClaimedCount(), 3);
    EXPECT_EQ(dialog->getClaimedLabel()->getString(), "-3." + std::to_string(rows.size()) + "/");
}

TEST_F(LevelRewardLayerTest, AnOpenGoalLeadsToItsChapterButNoFurtherThanUnlocked) {
    EXPECT_EQ(LevelRewardLayer::getFirstLevelToImprove(2), 201);
    giveStars(2, 9);
    EXPECT_EQ(LevelRewardLayer::getFirstLevelToImprove(2), 204);
    giveStars(2, 42);
    EXPECT_EQ(LevelRewardLayer::getFirstLevelToImprove(2), 201);

    save("k17", 105);
    LevelRewardLayer* dialog = openRewards();
    ZyButton* go = buttonWithTag(dialog, LevelRewardLayer::GO_TAG + 0);
    ASSERT_NE(go, nullptr);
    dialog->onButton(go);
    EXPECT_EQ(Zy_Utils::getInstance()->getCurLevel(), 101);
    runFor(0.5f);
    EXPECT_FALSE(isShown(dialog));
    // The chapter's boss level lies beyond the highest unlocked level: the way stops there.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].goalKind != 1 && rows[i].chapter == 1) {
            dialog = openRewards();
            dialog->onButton(buttonWithTag(dialog, LevelRewardLayer::GO_TAG + static_cast<int>(i)));
            EXPECT_EQ(Zy_Utils::getInstance()->getCurLevel(), 105);
            break;
        }
    }
}

} // namespace
