// The chapter-progress rewards: which goals are reached, claiming one once, and the way to a goal
// still open.
#include "ShopFixture.h"

#include "ChooseLayer.h"
#include "ConfigData.h"
#include "GameLevelLayer.h"
#include "LayerManager.h"
#include "LevelRewardLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "framework/DrawnBox.h"

#include <cmath>
#include <cstdint>
#include <functional>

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

// A row whose cells do not read (an amount, threshold or chapter that is no number, no amount) shows
// without a button, grants nothing even when asked to and stays unclaimed; the red mark counts only
// rows that can be paid.
TEST_F(LevelRewardLayerTest, ARowThatDoesNotReadGrantsNothingAndStaysUnclaimed) {
    const std::string header = "title,chapter,type,amount,stars,condition\n";
    const std::string unreadable = "Chapter 1 goals,1,1,abc,6,1\n"
                                   "Chapter 1 goals,1,2,500,x,1\n"
                                   "Chapter 1 goals,one,1,15,6,1\n"
                                   "Chapter 1 goals,1,1,0,6,1\n";
    giveStars(1, 42);
    Zy_Utils::getInstance()->setLevelStars(114, 3);
    useBuiltBundleWith({{"Config/LevelReward.csv", header + unreadable}});
    EXPECT_FALSE(LevelRewardLayer::hasRewardToClaim());
    LevelRewardLayer* dialog = openRewards();
    const int gems = coins();
    const int pigs = pigCoins();
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(buttonWithTag(dialog, LevelRewardLayer::CLAIM_TAG + row), nullptr) << row;
        EXPECT_EQ(buttonWithTag(dialog, LevelRewardLayer::GO_TAG + row), nullptr) << row;
        // Even a claim asked for grants nothing and marks nothing.
        ZyButton* forged = ZyButton::create("images/close.png");
        forged->setTag(LevelRewardLayer::CLAIM_TAG + row);
        dialog->onButton(forged);
        EXPECT_EQ(saved(("k43_" + std::to_string(row)).c_str(), -1), -1) << row;
    }
    EXPECT_EQ(coins(), gems);
    EXPECT_EQ(pigCoins(), pigs);
    EXPECT_EQ(dialog->getClaimedCount(), 0);
    dialog->removeFromParent();

    // Mended, the first row is claimed.
    useBuiltBundleWith({{"Config/LevelReward.csv", header + "Chapter 1 goals,1,1,15,6,1\n" + unreadable}});
    EXPECT_TRUE(LevelRewardLayer::hasRewardToClaim());
    dialog = openRewards();
    ZyButton* claim = buttonWithTag(dialog, LevelRewardLayer::CLAIM_TAG);
    ASSERT_NE(claim, nullptr);
    dialog->onButton(claim);
    EXPECT_EQ(coins(), gems + 15);
    EXPECT_EQ(saved("k43_0", -1), 0);
}

// A row naming a chapter the game does not have (30000000) asks about no level: chapter × 100 would
// be beyond an int and wrap round to the ids of other saved values (here given stars, as a save
// edited by hand could hold). Its group counts no stars for the rows after it, it shows no button,
// and a forged press leads nowhere.
TEST_F(LevelRewardLayerTest, ARowOfAChapterTheGameDoesNotHaveAsksAboutNoLevel) {
    const int farChapter = 30000000;
    for (int n = 1; n <= 14; ++n) {
        const int wrapped =
            static_cast<int>(static_cast<std::uint32_t>(farChapter) * 100u + static_cast<std::uint32_t>(n));
        Zy_Utils::getInstance()->setLevelStars(wrapped, 3);
    }
    const std::string far = "Far goals," + std::to_string(farChapter);
    const std::string table =
        "title,chapter,type,amount,stars,condition\n" + far + ",1,15,6,1\n" + far + ",1,15,6,2\nFar goals,1,1,15,6,1\n";
    useBuiltBundleWith({{"Config/LevelReward.csv", table}});
    EXPECT_FALSE(LevelRewardLayer::hasRewardToClaim());
    EXPECT_EQ(LevelRewardLayer::getFirstLevelToImprove(farChapter), 101);
    save("k17", 105);
    Zy_Utils::getInstance()->setCurLevel(103);
    LevelRewardLayer* dialog = openRewards();
    for (int row : {0, 1}) {
        EXPECT_EQ(buttonWithTag(dialog, LevelRewardLayer::CLAIM_TAG + row), nullptr) << row;
        EXPECT_EQ(buttonWithTag(dialog, LevelRewardLayer::GO_TAG + row), nullptr) << row;
    }
    EXPECT_EQ(buttonWithTag(dialog, LevelRewardLayer::CLAIM_TAG + 2), nullptr) << "the group counted stars";
    EXPECT_NE(buttonWithTag(dialog, LevelRewardLayer::GO_TAG + 2), nullptr);
    for (int row : {0, 1}) {
        ZyButton* forged = ZyButton::create("images/close.png");
        forged->setTag(LevelRewardLayer::GO_TAG + row);
        dialog->onButton(forged);
        EXPECT_EQ(Zy_Utils::getInstance()->getCurLevel(), 103) << row;
    }
    runFor(0.5f);
    EXPECT_TRUE(isShown(dialog)) << "a forged press closed the dialog";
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

// The list opens on a whole row (with its group's title when it opens a group) inside the view,
// below the header: at the first goal to claim, else at the goals of the chapter the level choice
// shows (on its first chapter the list stood 1 % down, the first row cut at the top).
TEST_F(LevelRewardLayerTest, TheListOpensOnAWholeRowBelowItsHeader) {
    ASSERT_EQ(rows.size(), 30u);
    struct Case {
        const char* what;
        std::function<void()> progress;
        int row;
        bool claim;
        int page; // the level choice's chapter page behind the dialog; 0 none
    };
    const Case cases[] = {
        {"nothing to claim", [] {}, 0, false, 0},
        {"the level choice's first chapter", [] {}, 0, false, 1},
        {"the level choice's third chapter", [] {}, 12, false, 3},
        {"a group's first goal", [this] { giveStars(2, 18); }, 6, true, 0},
        {"an inner goal",
         [this] {
             giveStars(2, 24);
             for (int claimed : {6, 7, 8}) {
                 save(("k43_" + std::to_string(claimed)).c_str(), 0);
             }
         },
         9, true, 0},
        {"the last goal", [] { Zy_Utils::getInstance()->setLevelStars(514, 1); }, 29, true, 0},
    };
    for (const Case& c : cases) {
        // Each case on a scene of its own: a case before may have run the level choice in place of
        // the fixture's scene.
        runNewScene();
        for (int level = 101; level <= 614; ++level) {
            save(("s" + std::to_string(level)).c_str(), 0);
        }
        for (int row = 0; row < 30; ++row) {
            save(("k43_" + std::to_string(row)).c_str(), -1);
        }
        c.progress();
        LevelRewardLayer* dialog = nullptr;
        if (c.page > 0) {
            save("k13", 1); // back from a battle: no entry zoom, no tutorial
            save("k17", c.page * 100 + 1);
            Zy_Utils::getInstance()->setCurLevel(c.page * 100 + 1);
            ASSERT_EQ(LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_CHOOSE, -1), 1);
            runFor(1.0f);
            auto* choice = dynamic_cast<ChooseLayer*>(LayerManager::getInstance()->getCurrentLayer());
            ASSERT_NE(choice, nullptr);
            ASSERT_EQ(choice->getLevelLayer()->getCurrentPage(), c.page);
            dialog = LevelRewardLayer::create();
            choice->addChild(dialog, ChooseLayer::DIALOG_Z, ChooseLayer::TAG_DIALOG);
            runFor(0.7f);
        } else {
            dialog = openRewards();
        }
        ASSERT_TRUE(isShown(dialog)) << c.what;
        runFor(1.0f); // the list's 1.5-s scroll ends
        ui::ScrollView* view = dialog->getScrollView();
        const Vec2 low = view->convertToWorldSpace(Vec2::ZERO);
        const Rect shown(low, view->getContentSize());
        ZyButton* button =
            buttonWithTag(dialog, (c.claim ? LevelRewardLayer::CLAIM_TAG : LevelRewardLayer::GO_TAG) + c.row);
        ASSERT_NE(button, nullptr) << c.what;
        const float rowY = button->getPositionY();
        int parts = 0;
        for (Node* child : view->getInnerContainer()->getChildren()) {
            const float dy = child->getPositionY() - rowY;
            // The row's pictures and texts, and a group's title above its first row.
            const bool ofRow = std::abs(dy) < 1 || (c.row % 6 == 0 && c.row > 0 && std::abs(dy - 75) < 1);
            if (!ofRow) {
                continue;
            }
            ++parts;
            const Size size = child->getContentSize();
            const Vec2 from = child->convertToWorldSpace(Vec2::ZERO);
            const Vec2 to = child->convertToWorldSpace(Vec2(size.width, size.height));
            EXPECT_GE(from.y, shown.getMinY() - 0.5f) << c.what;
            EXPECT_LE(to.y, shown.getMaxY() + 0.5f) << c.what << ": cut at the top by " << to.y - shown.getMaxY();
        }
        EXPECT_GE(parts, 4) << c.what;
        // The header names the group in view.
        EXPECT_EQ(dialog->getGroupTitle()->getString(), ".  " + rows[static_cast<std::size_t>(c.row)].title + "  .")
            << c.what;
        dialog->removeFromParent();
    }
}

// A row's numbers read on what is behind them: the reward's amount on the list's light board (it
// was yellow on cream), and the progress ("16/12") on the bar's orange fill and on its dark track
// (it was white on orange). The amount's letters read by their fill (their outline is a thin rim); the
// progress's by its fill or its outline, whichever contrasts with what is behind.
TEST_F(LevelRewardLayerTest, TheRowsNumbersReadOnWhatIsBehindThem) {
    constexpr double LEAST_CONTRAST = 3;
    constexpr float LEAST_AMOUNT_HEIGHT = 18;
    giveStars(1, 8);
    LevelRewardLayer* dialog = openRewards();
    fwtest::Pictures pictures;
    const Color3B board = fwtest::frameMiddleColour("levelreward_bg_top2.9.png", pictures);
    const Color3B barFill = fwtest::frameMiddleColour("levelreward_progress_top.png", pictures);
    const Color3B barTrack = fwtest::frameMiddleColour("levelreward_progress_bottom.png", pictures);
    int amounts = 0;
    int progresses = 0;
    for (Label* label : allOf<Label>(dialog->getScrollView())) {
        Texture2D* texture = label->getTexture();
        const std::string path = texture != nullptr ? texture->getPath() : "";
        if (path.find("font_levelreward _count.png") != std::string::npos) {
            ++amounts;
            const Color3B fill = fwtest::charMapFill(label, 13, 23, '0', pictures);
            EXPECT_GE(fwtest::contrastRatio(fill, board), LEAST_CONTRAST) << "the amount " << label->getString();
            EXPECT_GE(fwtest::drawnCharMapBox(label, 13, 23, '0', pictures).size.height, LEAST_AMOUNT_HEIGHT)
                << "the amount " << label->getString();
        } else if (label->getString().find('/') != std::string::npos) {
            ++progresses;
            const Color3B text(label->getTextColor());
            const Color3B outline(label->getOutlineColor());
            const bool outlined = label->getOutlineSize() > 0;
            for (const Color3B& behind : {barFill, barTrack}) {
                const double contrast = std::max(fwtest::contrastRatio(text, behind),
                                                 outlined ? fwtest::contrastRatio(outline, behind) : 1.0);
                EXPECT_GE(contrast, LEAST_CONTRAST) << "the progress " << label->getString();
            }
        }
    }
    EXPECT_EQ(amounts, static_cast<int>(rows.size()));
    EXPECT_GT(progresses, 0);
}

} // namespace
