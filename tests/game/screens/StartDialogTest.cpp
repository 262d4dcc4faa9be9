// The level start dialog: the start button's two forms, the star goals, the tower row, and the
// battle entry that the screen switcher may refuse.
#include "ScreenFixture.h"

#include "BuyPowerLayer.h"
#include "LayerManager.h"
#include "StartDialog.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

using screentest::ScreenTest;

// Writes rows for levels 105 and 107 and registers frames for the two start button faces and the
// map background; tests that need other frames register them before opening.
class StartDialogTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        writeLevels({{105, 0, 0, "1|2|3|4|5", -1, 0}, {107, 3, 0, "1", -1, 30}});
        standInFrames({"common_anniu_1.png", "common_gem_unlockbtn.png"}, 200, 70);
        standInFrame("startdlg_map_bg.png", 420, 270);
        scene = runEmptyScene();
    }
    // The current level is set before create because the dialog is built for it. The 0.7 s lets
    // the drop-in finish.
    StartDialog* open(int level) {
        Zy_Utils::getInstance()->setCurLevel(level);
        StartDialog* dialog = StartDialog::create();
        scene->addChild(dialog, 156);
        runFor(0.7f); // dropped in
        return dialog;
    }
    // The names of the sprite frames shown on the dialog's background.
    std::vector<std::string> framesShown(StartDialog* dialog) {
        std::vector<std::string> names;
        for (Node* child : dialog->getBackground()->getChildren()) {
            if (auto* sprite = dynamic_cast<Sprite*>(child)) {
                names.push_back(frameName(sprite));
            }
        }
        return names;
    }
    // Finds a sprite's frame name by comparing the sprite's frame pointer with the cached frame
    // for each name in frameNames. It returns an empty string for frames not listed, and
    // frameNames stays empty unless a test fills it.
    std::string frameName(Sprite* sprite) {
        const auto& frames = frameNames;
        for (const auto& entry : frames) {
            if (SpriteFrameCache::getInstance()->getSpriteFrameByName(entry) == sprite->getSpriteFrame()) {
                return entry;
            }
        }
        return "";
    }
    Scene* scene = nullptr;
    std::vector<std::string> frameNames;
};

TEST_F(StartDialogTest, AGiftBoxLevelCostsItsPriceOnlyAfterTheFirstPlay) {
    StartDialog* first = open(107);
    // On the first play of level 107 the start button shows the plain face at scale 1.
    Node* start = first->getBackground()->getChildByTag(StartDialog::TAG_START);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(static_cast<Sprite*>(start)->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("common_anniu_1.png"));
    EXPECT_EQ(start->getScaleX(), 1.0f);

    // With k44 saved as 107, the same level shows the gem face at scale 1.2, with a label reading
    // 30 among the button's children.
    Zy_Utils::getInstance()->setIntegerForKey("k44", 107);
    StartDialog* later = open(107);
    start = later->getBackground()->getChildByTag(StartDialog::TAG_START);
    EXPECT_EQ(static_cast<Sprite*>(start)->getSpriteFrame(),
              SpriteFrameCache::getInstance()->getSpriteFrameByName("common_gem_unlockbtn.png"));
    EXPECT_FLOAT_EQ(start->getScaleX(), 1.2f);
    bool priceShown = false;
    for (Node* child : start->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) {
            priceShown = priceShown || label->getString() == "30";
        }
    }
    EXPECT_TRUE(priceShown);
}

TEST_F(StartDialogTest, TheGoalsLightUpToTheStarsWon) {
    struct Case {
        int stars;
        std::vector<std::string> goals;
    };
    const Case cases[] = {
        {0, {"startdlg_target_unstar1.png", "startdlg_target_unstar2.png", "startdlg_target_unstar3.png"}},
        {2, {"startdlg_target_star1.png", "startdlg_target_star2.png", "startdlg_target_unstar3.png"}},
        {3, {"startdlg_target_star1.png", "startdlg_target_star2.png", "startdlg_target_star3.png"}},
    };
    for (const Case& c : cases) {
        for (int goal = 1; goal <= 3; ++goal) {
            // Star and unstar frames are registered for each goal, with widths 41 to 43.
            // Re-registering them in every case adds repeated names, and frameName returns on the
            // first match.
            for (const char* pattern : {"startdlg_target_star%d.png", "startdlg_target_unstar%d.png"}) {
                char name[64];
                std::snprintf(name, sizeof name, pattern, goal);
                standInFrame(name, 40 + goal, 40);
                frameNames.push_back(name);
            }
        }
        // The stars saved for level 103 set how many goals light up.
        Zy_Utils::getInstance()->setIntegerForKey("s103", c.stars);
        Zy_Utils::getInstance()->setIntegerForKey("k17", 110);
        StartDialog* dialog = open(103);
        std::vector<std::string> shown;
        for (const std::string& name : framesShown(dialog)) {
            if (!name.empty()) {
                shown.push_back(name);
            }
        }
        // Goals up to the number of stars show star frames and the rest show unstar frames. For
        // example, 2 stars gives star1, star2, unstar3.
        EXPECT_EQ(shown, c.goals) << c.stars;
    }
}

TEST_F(StartDialogTest, FiveTowerTypesAreCentredSeventyPointsApart) {
    StartDialog* dialog = open(105);
    Sprite* background = dialog->getBackground();
    std::vector<float> xs;
    for (Node* child : background->getChildren()) {
        // Tower icons are picked out by local z order 1 and scale 0.85. Level 105's row lists five
        // towers, so five icons are expected.
        if (child->getLocalZOrder() == 1 && child->getScale() == 0.85f) {
            xs.push_back(child->getPositionX());
        }
    }
    ASSERT_EQ(xs.size(), 5u);
    const float middle = background->getContentSize().width / 2;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // With i - 2, the offsets from the middle are -140, -70, 0, 70 and 140.
        EXPECT_FLOAT_EQ(xs[i], middle + 70.0f * (static_cast<float>(i) - 2)) << i;
    }
}

TEST_F(StartDialogTest, StartEntersTheBattleOrStaysWhenTheEntryRuleRefuses) {
    // Any screen the manager switches to is built as an empty Layer, so entering the battle builds
    // no real battle screen.
    LayerManager::getInstance()->setScreenBuilder([](int, int) { return Layer::create(); });
    // With k18 saved as 0 the start is refused. The layer type stays 0, the dialog stays on the
    // scene, and a BuyPowerLayer opens at z 222.
    Zy_Utils::getInstance()->setIntegerForKey("k18", 0);
    StartDialog* dialog = open(103);
    Node* start = dialog->getBackground()->getChildByTag(StartDialog::TAG_START);
    tapNode(start);
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), 0);
    EXPECT_NE(dialog->getParent(), nullptr);
    int z = 0;
    BuyPowerLayer* powerShop = fwtest::findChild<BuyPowerLayer>(scene, &z);
    ASSERT_NE(powerShop, nullptr);
    EXPECT_EQ(z, 222);
    powerShop->removeFromParent(); // the player closes it; it claims every touch while it is open

    // With k18 saved as 3, the same button switches to SCREEN_BATTLE.
    Zy_Utils::getInstance()->setIntegerForKey("k18", 3);
    tapNode(start);
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_BATTLE);
    EXPECT_EQ(Zy_Utils::getInstance()->getPower(), 3); // entering spends nothing
}

TEST_F(StartDialogTest, CloseLiftsTheDialogOut) {
    StartDialog* dialog = open(103);
    // The retain keeps the dialog alive after the close removes it, so getParent can still be
    // read; the release at the end balances it.
    dialog->retain();
    // The close button is a picture file of the resource set; pressed directly here.
    auto* close = dynamic_cast<ZyButton*>(dialog->getBackground()->getChildByTag(StartDialog::TAG_CLOSE));
    ASSERT_NE(close, nullptr);
    // The close takes effect at once in isOpen. The removal comes within the next half second.
    dialog->onButton(close);
    EXPECT_FALSE(dialog->isOpen());
    runFor(0.5f);
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

} // namespace
