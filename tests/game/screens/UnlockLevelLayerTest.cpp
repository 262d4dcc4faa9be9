// The chapter unlock dialog on the built resource set: the cleared check, the three ways in (stars,
// play time, purchase), the countdown, the back button's wait and the swipe, and the way out through
// the lock and cloud animations.
#include "framework/DrawnBox.h"
#include "framework/FrameworkFixture.h"
#include "guide/GuideTestSupport.h"

#include "ConfigData.h"
#include "UnlockLevelLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "cocostudio/CocoStudio.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

// Walks the tree depth-first and appends every Sprite below node at any depth, each parent before
// its own children; node itself is never added.
void collectSprites(Node* node, std::vector<Sprite*>& sprites) {
    for (Node* child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            sprites.push_back(sprite);
        }
        collectSprites(child, sprites);
    }
}

// The sprite below the node that shows the sprite frame of that name; null when none does.
Sprite* spriteOfFrame(Node* root, const std::string& frameName) {
    // A frame name not in the shared cache gives null here, and then no sprite matches. A sprite
    // matches when it uses the frame's texture and exactly the frame's rect, so when several
    // sprites show the frame, the first in walk order is returned.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    std::vector<Sprite*> sprites;
    collectSprites(root, sprites);
    for (Sprite* sprite : sprites) {
        if (frame != nullptr && sprite->getTexture() == frame->getTexture() &&
            sprite->getTextureRect().equals(frame->getRect())) {
            return sprite;
        }
    }
    return nullptr;
}

class UnlockLevelLayerTest : public guidetest::BuiltBundleTest {
protected:
    void SetUp() override {
        BuiltBundleTest::SetUp();
        // When the base fixture skips the test, no key is written and scene stays null.
        if (IsSkipped()) {
            return;
        }
        // Registered before any dialog is created, because armatures built from this export need
        // its data already loaded.
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "animation/UI_animation1/UI_animation1.ExportJson");
        utils = Zy_Utils::getInstance();
        // Played 100 s so far: "k22" holds what was played before the last return to the foreground.
        utils->setIntegerForKey("k14", static_cast<int>(fwtest::START_EPOCH_SECONDS));
        utils->setIntegerForKey("k22", 100);
        scene = runEmptyScene();
    }

    // Gives every configured level of the chapter the same star count, chapter being the level id
    // divided by 100. For example, 1 star on each of chapter 1's levels makes the 14 stars the
    // tests below count on.
    void starChapter(int chapter, int stars) {
        for (const LevelInfo& level : ConfigData::getInstance()->getAllLevelInfo()) {
            if (level.id / 100 == chapter) {
                utils->setLevelStars(level.id, stars);
            }
        }
    }
    // Adds the dialog at z-order 165 and runs one frame so its entry has happened before any
    // check. A null from create, as for chapter 1, is returned without adding anything.
    UnlockLevelLayer* open(int chapter) {
        UnlockLevelLayer* dialog = UnlockLevelLayer::create(chapter);
        if (dialog != nullptr) {
            scene->addChild(dialog, 165);
            runFrames(1);
        }
        return dialog;
    }
    // Depth-first, pre-order search; the first ZyButton with the tag is returned, even when a
    // deeper one also has it.
    static ZyButton* findButton(Node* root, int tag) {
        for (Node* child : root->getChildren()) {
            if (auto* button = dynamic_cast<ZyButton*>(child); button != nullptr && button->getTag() == tag) {
                return button;
            }
            if (ZyButton* below = findButton(child, tag)) {
                return below;
            }
        }
        return nullptr;
    }
    void press(ZyButton* button) { guidetest::tapNode(*harness, button); }
    bool dialogShown() { return fwtest::findChild<UnlockLevelLayer>(scene) != nullptr; }

    Zy_Utils* utils = nullptr;
    Scene* scene = nullptr;
};

TEST_F(UnlockLevelLayerTest, TheFirstChapterHasNoUnlock) {
    EXPECT_EQ(UnlockLevelLayer::create(1), nullptr);
}

// Each case gives the highest unlocked level, the chapter whose levels get one star each (0:
// none), and whether chapter 2 was bought.
TEST_F(UnlockLevelLayerTest, TheClearedCheckLooksAtTheHighestChapterPlayed) {
    struct Case {
        int highest;
        int starredChapter;
        bool boughtChapter2;
        bool cleared;
    };
    const Case cases[] = {
        {201, 1, false, true},                          // 201 not played yet: chapter 1 counts
        {201, 0, false, false}, {201, 1, true, false},  // chapter 2 opened already: chapter 2 counts
        {114, 1, false, true},  {205, 1, false, false}, // chapter 2 under way
    };
    for (const Case& c : cases) {
        // Every case starts from a new save: Zy_Utils and UserDefault are destroyed and the
        // writable path is moved to a new temp folder before getInstance, so no stars or unlocks
        // carry over from an earlier case.
        Zy_Utils::destroyInstance();
        writable.reset(new fwtest::TempFolder());
        cocos2d::UserDefault::destroyInstance();
        cocos2d::FileUtils::getInstance()->setWritablePath(writable->path());
        utils = Zy_Utils::getInstance();
        utils->unlockLevel(c.highest);
        if (c.starredChapter != 0) {
            starChapter(c.starredChapter, 1);
        }
        // 0 is written as well when chapter 2 was not bought, so every case sets the flag itself.
        utils->setChapterUnlocked(2, c.boughtChapter2 ? 1 : 0);
        EXPECT_EQ(UnlockLevelLayer::isChapterCleared(), c.cleared) << "highest " << c.highest;
    }
}

TEST_F(UnlockLevelLayerTest, AChapterWhoseForerunnerIsNotClearedOnlyShowsANotice) {
    // Highest level 105 leaves chapter 1 uncleared, so the dialog is created but offers no
    // countdown, purchase or free unlock.
    utils->unlockLevel(105);
    UnlockLevelLayer* dialog = open(2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getCountdownLabel(), nullptr);
    EXPECT_EQ(findButton(dialog, UnlockLevelLayer::BUY_TAG), nullptr);
    EXPECT_EQ(findButton(dialog, UnlockLevelLayer::FREE_TAG), nullptr);
}

// The notice stands on the shared tip strip, its words whole and centred on the bar at the size of
// the other tips (they stood 49 points right of the bar's middle and ran 20 points past its end), at
// both widths.
TEST_F(UnlockLevelLayerTest, TheNoticesWordsStandWholeAndCentredOnItsBar) {
    // The least height, in points, the drawn words must have.
    constexpr float LEAST_WORDS_HEIGHT = 20;
    for (bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "960 points wide" : "1136 points wide");
        // The scene is built again after the switch so the tablet pass lays out at the new screen
        // size; the first pass uses the scene from SetUp.
        if (tablet) {
            useTabletScreen();
            scene = runEmptyScene();
        }
        utils->unlockLevel(105);
        UnlockLevelLayer* dialog = open(2);
        ASSERT_NE(dialog, nullptr);
        runFrames(60); // the dialog's opening scale ends
        Sprite* bar = spriteOfFrame(dialog, "tip_bg.png");
        Sprite* words = spriteOfFrame(dialog, "tip_1.png");
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(words, nullptr);
        fwtest::Pictures pictures;
        EXPECT_TRUE(fwtest::standsCentredOnBar(words, bar, LEAST_WORDS_HEIGHT, pictures));
        const Rect barBox = fwtest::drawnBox(bar, pictures);
        const float width = Director::getInstance()->getWinSize().width;
        // The bar itself must sit within 2 points of the screen's horizontal middle.
        EXPECT_NEAR(barBox.getMidX(), width / 2, 2) << "the bar " << fwtest::describe(barBox);
        // Removed so that neither pass leaves its dialog on the scene.
        dialog->removeFromParent();
    }
}

TEST_F(UnlockLevelLayerTest, FewStarsOfferTheCountdownAndThePurchase) {
    utils->unlockLevel(201);
    starChapter(1, 1); // 14 stars, 18 needed
    UnlockLevelLayer* dialog = open(2);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(findButton(dialog, UnlockLevelLayer::BUY_TAG), nullptr);
    // 3600 minus the 100 s played, minus the step run at once, gives 3499 s, which is 58 min 19 s
    // and is shown as "00/58/19".
    EXPECT_EQ(dialog->getRemainingSeconds(), 3600 - 100 - 1) << "one step shown at once";
    EXPECT_EQ(dialog->getCountdownLabel()->getString(), "00/58/19");
    EXPECT_TRUE(dialog->getCountdownLabel()->getParent()->isVisible());
    // Just over one second more runs one step: 3498 s, shown as "00/58/18".
    runFor(1.05f);
    EXPECT_EQ(dialog->getCountdownLabel()->getString(), "00/58/18");

    // A nonzero first argument is a failed payment: nothing opens and no buy stat is sent. A zero
    // then opens the chapter and sends one buy record.
    dialog->onPayResult(1, 0, 30);
    EXPECT_FALSE(dialog->isUnlocked());
    EXPECT_TRUE(statsOf("buy").empty());
    dialog->onPayResult(0, 0, 30);
    EXPECT_TRUE(dialog->isUnlocked());
    // "tl2" becoming 1 marks chapter 2 as open in the save.
    EXPECT_EQ(utils->getIntegerForKey("tl2", 0), 1);
    ASSERT_EQ(statsOf("buy").size(), 1u);
    EXPECT_EQ(statsOf("buy")[0].id, "unlock_theme_2");
}

TEST_F(UnlockLevelLayerTest, EnoughStarsOpenTheChapterForFreeThroughTheLockAndTheClouds) {
    utils->unlockLevel(201);
    starChapter(1, 2); // 28 stars, 18 needed
    UnlockLevelLayer* dialog = open(2);
    ASSERT_NE(dialog, nullptr);
    ZyButton* free = findButton(dialog, UnlockLevelLayer::FREE_TAG);
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(dialog->getCountdownLabel()->getParent()->isVisible());
    // The press comes only after 0.7 s of frames have run.
    runFor(0.7f);
    press(free);
    EXPECT_TRUE(dialog->isUnlocked());
    EXPECT_EQ(utils->getIntegerForKey("tl2", 0), 1);
    // Counts from the press: the dialog is still there at 1.5 s and gone by 3 s.
    runFor(1.5f); // the lock opens
    ASSERT_TRUE(dialogShown());
    runFor(1.5f); // the clouds part
    EXPECT_FALSE(dialogShown());
}

TEST_F(UnlockLevelLayerTest, TheCountdownOpensTheChapterByItselfOnce) {
    utils->unlockLevel(201);
    starChapter(1, 2);
    // With 3599 s played, 3600 − 3599 − 1 step leaves 0 as the dialog opens.
    utils->setIntegerForKey("k22", 3599); // one second to go
    UnlockLevelLayer* dialog = open(2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isUnlocked()) << "the step shown at once reaches 0";
    EXPECT_EQ(dialog->getCountdownLabel()->getString(), "00/00/00");
    EXPECT_EQ(utils->getIntegerForKey("tl2", 0), 1);
    int overlays = 0;
    runFor(1.5f); // a step later, while the lock and the clouds still play
    ASSERT_TRUE(dialogShown());
    // The test counts LayerColor children at z-order 222. Exactly one shows the unlock sequence
    // ran once, even though steps kept running after the countdown reached zero.
    for (Node* child : dialog->getChildren()) {
        overlays += dynamic_cast<LayerColor*>(child) != nullptr && child->getLocalZOrder() == 222 ? 1 : 0;
    }
    EXPECT_EQ(overlays, 1) << "later steps do not open it again";
}

TEST_F(UnlockLevelLayerTest, BackWaitsForTheDialogToSettleAndASwipeDoesNot) {
    utils->unlockLevel(201);
    starChapter(1, 1);
    UnlockLevelLayer* dialog = open(2);
    ZyButton* back = findButton(dialog, UnlockLevelLayer::BACK_TAG);
    // The first press comes as the dialog opens and is ignored. The second comes 1.3 s after
    // opening, and the dialog is gone 0.5 s later.
    press(back);
    runFor(0.5f);
    EXPECT_TRUE(dialogShown()) << "a back press in the first 1.2 s does nothing";
    runFor(0.8f);
    press(back);
    runFor(0.5f);
    EXPECT_FALSE(dialogShown());

    // open's result is not kept; dialogShown finds the new dialog through the scene.
    open(2);
    harness->touchBegan(Vec2(100, 300));
    harness->touchMoved(Vec2(300, 300));
    // The touch runs from x 100 to x 401, a 301-point horizontal swipe. It closes the dialog
    // without opening chapter 2, so "tl2" stays 0.
    harness->touchEnded(Vec2(401, 300));
    runFor(0.5f);
    EXPECT_FALSE(dialogShown()) << "a swipe of 301 points closes it at once";
    EXPECT_EQ(utils->getIntegerForKey("tl2", 0), 0);
}

} // namespace
