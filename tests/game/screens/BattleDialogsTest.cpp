// The dialogs over the battle: the loading cover, the before-battle offers, the new-tower
// presentation, the pause and upgrade menus and the escort-failure dialog. The battle layer is a
// stand-in layer with the battle HUD's tagged nodes.
#include "ScreenFixture.h"

#include "BeforeGameLayer.h"
#include "ConfigRecords.h"
#include "ChooseLayer.h"
#include "HeroPropertySprite.h"
#include "LayerManager.h"
#include "LoadingLayer.h"
#include "PauseLayer.h"
#include "ProtegeGameOverLayer.h"
#include "QuickShopLayer.h"
#include "Toast.h"
#include "TowerDetailLayer.h"
#include "UnlockNewTowerLayer.h"
#include "UpgradeMenuLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"

// Drives the dialogs that open over a battle, against a layer that the fixture builds with the
// HUD's tagged nodes and a gold label. Before the scene runs, the fixture writes small level,
// tower and game-config tables and registers button and background frames of fixed sizes, so each
// dialog finds its data and pictures. Video offers go through a scripted ad network that each test
// sets and TearDown clears. Tests that switch screens come back to the retained battle scene
// through backToBattle.
USING_NS_CC;

namespace {

using screentest::ScreenTest;

class BattleDialogsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        writeLevels({{102, 0, 0, "1", 3, 0}, {107, 3, 0, "1", -1, 20}});
        // The presentation tests at level 102 expect tower type 3. Each pipe-separated column
        // holds one value per upgrade step, and the figures test builds a TowerInfo from the same
        // numbers.
        bundleFile("Config/Tower.csv",
                   "id,name,title,desc,cost,damage,interval,range,refund,e1,e2,l11,kind,targets\n"
                   "3,Bell,Bell,Rings,-120|150|200,20|40|60,1000|900|800,210|220|230,1|1|1,0|0|0,0|0|0,0|0|0,0,2\n");
        bundleFile("Config/GameConfig_ios.csv",
                   "c0,c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14\n"
                   "1,0,1,1,1,50,1,1,1,1,1,1,1,1,0|0|0|150|3|20\n");
        // Fixed frame sizes give layouts that read frame sizes known numbers, such as the 394 by
        // 480 pause background.
        standInFrames({"common_anniu_1.png", "common_anniu_2.png", "common_anniu_3.png", "unlocktower_getbtn.png",
                       "protege_restart_diamond_btn.png", "protege_close_btn.png", "protege_restart_free_btn.png"},
                      200, 70);
        standInFrame("pause_bg.png", 394, 480);
        // Both are held: a restart or a way back replaces the running scene, and the next case
        // brings this one back.
        scene = runEmptyScene();
        scene->retain();
        battle = Layer::create();
        battle->retain();
        scene->addChild(battle, 1, 22);
        Node* hud = Node::create();
        // The HUD is left in the state a pause produces: the pause button is hidden and the paused
        // picture is present. The resume test checks that both are undone.
        battle->addChild(hud, 10, PauseLayer::HUD_TAG);
        hud->addChild(Node::create(), 0, PauseLayer::HUD_PAUSE_BUTTON_TAG);
        hud->getChildByTag(PauseLayer::HUD_PAUSE_BUTTON_TAG)->setVisible(false);
        hud->addChild(Node::create(), 0, PauseLayer::HUD_PAUSED_PICTURE_TAG);
        // Tag 100 is the gold label that the offers test reads. It starts as "/100" to match the
        // battle gold of 100 set there, and it must read "/250" after the gold offer.
        Label* gold = Label::createWithSystemFont("/100", "黑体", 20);
        hud->addChild(gold, 0, 100);
    }
    void TearDown() override {
        // The scripted network is cleared so that no later test meets this test's videos. The
        // retained scene and layer are released only after the base teardown.
        kelno::ad::ADManager::setScriptedNetwork({});
        ScreenTest::TearDown();
        battle->release();
        scene->release();
    }
    // Back to the battle's scene after a switch replaced it.
    void backToBattle() {
        // runWithScene makes the retained scene the running one again. One frame lets the switch
        // settle before the next case adds its dialogs.
        harness->runWithScene(scene);
        runFrames(1);
    }
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }
    // Rewarded videos that are ready and answer with the result.
    void videosAnswer(int result) {
        // The first function reports every video as ready. The second calls the callback at once
        // with the given result, so a dialog gets its answer inside onButton. In the tests below,
        // 0 counts as watched and 1 as not watched to the end.
        kelno::ad::ADManager::setScriptedNetwork(
            {[](const std::string&) { return true; },
             [result](const std::string&, kelno::ad::AdResultCallback callback) { callback(nullptr, result); }});
    }
    // Gives nullptr when the node found under the tag is not a ZyButton.
    ZyButton* button(Node* root, int tag) { return dynamic_cast<ZyButton*>(findByTag(root, tag)); }
    Scene* scene = nullptr;
    Layer* battle = nullptr;
};

TEST_F(BattleDialogsTest, TheLoadingCoverShowsATipOfTheTable) {
    std::string tips = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)";
    // Every key from 0 to TIP_COUNT - 1 is present, so whichever index a cover draws, its tip
    // starts with "tip ". Five covers give five draws.
    for (int i = 0; i < LoadingLayer::TIP_COUNT; ++i) {
        tips += "<key>game_tip_" + std::to_string(i) + "</key><string>tip " + std::to_string(i) + "</string>";
    }
    bundleFile("strings/tips.xml", tips + "</dict></plist>");
    for (int draw = 0; draw < 5; ++draw) {
        LoadingLayer* cover = LoadingLayer::create();
        ASSERT_NE(cover, nullptr);
        // rfind from position 0 only tests for a prefix: it returns 0 exactly when the tip starts
        // with "tip ".
        EXPECT_EQ(cover->getTip().rfind("tip ", 0), 0u) << cover->getTip();
    }
    // A table without the drawn key gives an empty tip line.
    bundleFile("strings/tips.xml", R"(<?xml version="1.0"?><plist version="1.0"><dict></dict></plist>)");
    EXPECT_EQ(LoadingLayer::create()->getTip(), "");
}

TEST_F(BattleDialogsTest, BeforeBattleHoldsTheCountdownUntilStart) {
    utils()->setCurLevel(101);
    BeforeGameLayer* dialog = BeforeGameLayer::create();
    // Creating the dialog already sets the unlock pause that holds the battle. The start tap
    // clears it and begins the close, and 0.4 seconds later the dialog is gone.
    EXPECT_TRUE(utils()->isUnlockPause());
    battle->addChild(dialog, 5);
    runFor(0.7f);
    tapNode(button(dialog, BeforeGameLayer::TAG_START));
    EXPECT_FALSE(utils()->isUnlockPause());
    EXPECT_FALSE(dialog->isOpen());
    runFor(0.4f);
    EXPECT_EQ(fwtest::findChild<BeforeGameLayer>(battle), nullptr);
}

TEST_F(BattleDialogsTest, BeforeBattleHandsANewTowerTypeToItsPresentation) {
    utils()->setCurLevel(102);
    BeforeGameLayer* dialog = BeforeGameLayer::create();
    battle->addChild(dialog, 5);
    runFor(0.7f);
    tapNode(button(dialog, BeforeGameLayer::TAG_START));
    // Level 102 brings tower type 3 for the first time. Here the start keeps the unlock pause and
    // adds the presentation at NEW_TOWER_DIALOG_Z instead of clearing the pause.
    EXPECT_TRUE(utils()->isUnlockPause());
    int z = 0;
    UnlockNewTowerLayer* next = fwtest::findChild<UnlockNewTowerLayer>(battle, &z);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(z, BeforeGameLayer::NEW_TOWER_DIALOG_Z);
    EXPECT_EQ(next->getTowerType(), 3);

    // Taking the tower lets the battle go on and marks the type introduced.
    runFor(1.5f);
    tapNode(button(next, UnlockNewTowerLayer::TAG_TAKE));
    // isHeroUnlocked returns an int, which is compared to 1 here. The pause lasts until the
    // presentation has closed, 0.35 seconds after the take.
    EXPECT_EQ(utils()->isHeroUnlocked(3), 1);
    EXPECT_TRUE(utils()->isUnlockPause());
    runFor(0.35f);
    EXPECT_FALSE(utils()->isUnlockPause());
    EXPECT_EQ(fwtest::findChild<UnlockNewTowerLayer>(battle), nullptr);

    // The same level again: no presentation.
    BeforeGameLayer* again = BeforeGameLayer::create();
    battle->addChild(again, 5);
    runFor(0.7f);
    tapNode(button(again, BeforeGameLayer::TAG_START));
    // With type 3 already marked, the start clears the pause at once, just as in the plain case.
    EXPECT_FALSE(utils()->isUnlockPause());
    EXPECT_EQ(fwtest::findChild<UnlockNewTowerLayer>(battle), nullptr);
}

TEST_F(BattleDialogsTest, EachOfferIsGrantedOnceAfterAWatchedVideo) {
    utils()->setCurLevel(105);
    utils()->setBattleGold(100);
    BeforeGameLayer* dialog = BeforeGameLayer::create();
    battle->addChild(dialog, 5);
    runFor(0.7f);
    Node* content = dialog->getContentNode();

    videosAnswer(1); // not watched to the end
    dialog->onButton(button(content, BeforeGameLayer::TAG_GOLD));
    runFrames(1);
    // The unwatched video leaves the gold at 100 and the offer button in place, and it puts a
    // toast on the scene.
    EXPECT_EQ(utils()->getBattleGold(), 100);
    EXPECT_NE(content->getChildByTag(BeforeGameLayer::TAG_GOLD), nullptr);
    EXPECT_NE(fwtest::findChild<tower::Toast>(scene), nullptr);

    videosAnswer(0);
    // Each of the three offers is granted in turn, and each granted offer removes its own button
    // from the content node.
    for (int offer : {BeforeGameLayer::TAG_GOLD, BeforeGameLayer::TAG_LIFE, BeforeGameLayer::TAG_STRENGTH}) {
        dialog->onButton(button(content, offer));
        runFrames(1);
        EXPECT_EQ(content->getChildByTag(offer), nullptr) << offer;
    }
    // The gold offer adds 150 (100 + 150 = 250), and the HUD label follows. Together the offers
    // leave a tower bonus of 0.2.
    EXPECT_EQ(utils()->getBattleGold(), 250);
    auto* gold = dynamic_cast<Label*>(battle->getChildByTag(PauseLayer::HUD_TAG)->getChildByTag(100));
    EXPECT_EQ(gold->getString(), "/250");
    EXPECT_FLOAT_EQ(utils()->getTowerBonus(), 0.2f);
    EXPECT_EQ(dialog->getChosenOffer(), BeforeGameLayer::NO_OFFER);
    // The start still works with every offer taken.
    tapNode(button(content, BeforeGameLayer::TAG_START));
    EXPECT_FALSE(utils()->isUnlockPause());
}

TEST_F(BattleDialogsTest, TheNewTowerFiguresFollowTheTowerTable) {
    TowerInfo tower;
    tower.cost = {-120, 150};
    tower.damage = {20, 40, 60};
    tower.interval = {1000, 900, 800};
    tower.range = {210, 220};
    tower.value13 = 2;
    // The price of 120 is the magnitude of the cost -120. Attack is the last damage over 200,
    // divided by the last interval of 800 and multiplied by 1000: 60 / 200 / 800 * 1000 = 0.375.
    // severalTargets follows whether value13 is nonzero, so 2 gives true and 0 gives false.
    const UnlockNewTowerLayer::Figures figures = UnlockNewTowerLayer::figuresOf(tower);
    EXPECT_EQ(figures.price, 120);
    EXPECT_FLOAT_EQ(figures.attack, 60.0f / 200.0f / 800.0f * 1000.0f);
    EXPECT_FLOAT_EQ(figures.range, 1.0f);
    EXPECT_FLOAT_EQ(figures.speed, 0.2f);
    EXPECT_TRUE(figures.severalTargets);
    tower.value13 = 0;
    EXPECT_FALSE(UnlockNewTowerLayer::figuresOf(tower).severalTargets);
}

// With pictures of the sizes the panel's places are made for, no bar or targets picture runs into a
// label of its row or the next.
TEST_F(BattleDialogsTest, TheNewTowerPropertyRowsStandClearOfEachOther) {
    // The sizes are the ones the panel's places are made for: a 420 by 580 board, 60 by 34 labels,
    // 56 by 34 targets pictures and an 80 by 24 bar.
    standInFrame("unlocktower_bg.png", 420, 580);
    standInFrames({"unlocktower_attacklabel.png", "unlocktower_attrackrangelabel.png",
                   "unlocktower_attackspeedlabel.png", "unlocktower_attackmethodlabel.png"},
                  60, 34);
    standInFrames({"unlocktower_single.png", "unlocktower_mulity.png"}, 56, 34);
    standInFrame("unlocktower_progress_bg.png", 80, 24);
    standInFrame("unlocktower_progress_value.png", 74, 18);
    UnlockNewTowerLayer* dialog = UnlockNewTowerLayer::create(3);
    ASSERT_NE(dialog, nullptr);
    std::vector<Rect> labels;
    std::vector<Rect> values;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Labels are recognised by their sprite frame. The values are the targets picture and each
    // HeroPropertySprite bar, and four of each must turn up.
    for (Node* child : dialog->getPanel()->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite == nullptr) {
            continue;
        }
        for (const char* label : {"unlocktower_attacklabel.png", "unlocktower_attrackrangelabel.png",
                                  "unlocktower_attackspeedlabel.png", "unlocktower_attackmethodlabel.png"}) {
            if (sprite->getSpriteFrame() == frames->getSpriteFrameByName(label)) {
                labels.push_back(sprite->getBoundingBox());
            }
        }
        const bool targets = sprite->getSpriteFrame() == frames->getSpriteFrameByName("unlocktower_single.png") ||
                             sprite->getSpriteFrame() == frames->getSpriteFrameByName("unlocktower_mulity.png");
        if (targets || dynamic_cast<HeroPropertySprite*>(sprite) != nullptr) {
            values.push_back(sprite->getBoundingBox());
        }
    }
    ASSERT_EQ(labels.size(), 4u);
    ASSERT_EQ(values.size(), 4u);
    const Rect panel(Vec2::ZERO, dialog->getPanel()->getContentSize());
    for (const Rect& value : values) {
        // Each value box must have both corners inside the panel and must cross no label of any
        // row.
        EXPECT_TRUE(panel.containsPoint(value.origin) && panel.containsPoint(Vec2(value.getMaxX(), value.getMaxY())));
        for (const Rect& label : labels) {
            EXPECT_FALSE(value.intersectsRect(label)) << value.origin.x << " " << label.origin.x;
        }
    }
}

TEST_F(BattleDialogsTest, ThePanelOfTheNewTowerTurnsTwiceAboutTheVerticalAxis) {
    UnlockNewTowerLayer* dialog = UnlockNewTowerLayer::create(3);
    battle->addChild(dialog, 160);
    runFrames(1);
    // After one frame to start the turn, a quarter second in puts the panel between 200 and 520
    // degrees. After 0.65 seconds in all, it rests at 720 degrees, two full turns about y.
    runFor(0.25f);
    const float midway = dialog->getPanel()->getRotation3D().y;
    EXPECT_GT(midway, 200.0f);
    EXPECT_LT(midway, 520.0f);
    runFor(0.4f);
    EXPECT_FLOAT_EQ(dialog->getPanel()->getRotation3D().y, 720.0f);
}

TEST_F(BattleDialogsTest, ResumeClosesThePauseMenuOnceAndRestoresTheHud) {
    // The dialog pause is set as an open pause menu would leave it. Resume clears it, shows the
    // HUD pause button again and removes the paused picture.
    utils()->setDialogPause(1);
    PauseLayer* pause = PauseLayer::create();
    battle->addChild(pause, 160);
    runFor(0.7f);
    ZyButton* resume = button(pause, PauseLayer::TAG_RESUME);
    pause->onButton(resume);
    EXPECT_FALSE(utils()->isDialogPause());
    Node* hud = battle->getChildByTag(PauseLayer::HUD_TAG);
    EXPECT_TRUE(hud->getChildByTag(PauseLayer::HUD_PAUSE_BUTTON_TAG)->isVisible());
    EXPECT_EQ(hud->getChildByTag(PauseLayer::HUD_PAUSED_PICTURE_TAG), nullptr);
    // The pause is set again to show that a second resume during the close changes nothing.
    utils()->setDialogPause(1);
    pause->onButton(resume); // closing already
    EXPECT_TRUE(utils()->isDialogPause());
    // Restart and back are dead too while it closes: no battle, no power spent.
    const int power = utils()->getPower();
    pause->onButton(button(pause, PauseLayer::TAG_RESTART));
    pause->onButton(button(pause, PauseLayer::TAG_BACK));
    // The power is unchanged and the layer type is still 0, so neither restart nor back acted
    // during the close. After 0.5 seconds the menu is gone.
    EXPECT_EQ(utils()->getPower(), power);
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), 0);
    runFor(0.5f);
    EXPECT_EQ(fwtest::findChild<PauseLayer>(battle), nullptr);
}

TEST_F(BattleDialogsTest, RestartOpensTheUpgradeMenuFromLevel104) {
    // The builder gives no layer for the argument -2 and a plain layer for any other, so a
    // restart's screen switch runs without real screens.
    LayerManager::getInstance()->setScreenBuilder([](int, int arg) -> Layer* {
        return arg == -2 ? nullptr : Layer::create();
    });
    struct Case {
        int highest;
        bool upgradeMenu;
    };
    // With a highest level of 103, the restart starts the battle and spends a point, going from 5
    // to 4. With 104, the upgrade menu opens instead and all 5 points are kept.
    for (const Case& c : {Case{103, false}, Case{104, true}}) {
        utils()->setIntegerForKey("k17", c.highest);
        utils()->setIntegerForKey("k18", 5);
        utils()->setCurLevel(103);
        PauseLayer* pause = PauseLayer::create();
        battle->addChild(pause, 160);
        runFor(0.7f);
        pause->onButton(button(pause, PauseLayer::TAG_RESTART));
        EXPECT_EQ(fwtest::findChild<UpgradeMenuLayer>(battle) != nullptr, c.upgradeMenu) << c.highest;
        EXPECT_EQ(LayerManager::getInstance()->getLayerType() == LayerManager::SCREEN_BATTLE, !c.upgradeMenu);
        EXPECT_EQ(utils()->getPower(), c.upgradeMenu ? 5 : 4) << c.highest;
        // Every child except the HUD is removed and the layer type is reset to 0, so the next case
        // starts from the same battle.
        for (Node* child : battle->getChildren()) {
            if (child->getTag() != PauseLayer::HUD_TAG) {
                child->removeFromParent();
            }
        }
        LayerManager::getInstance()->setLayerType(0);
        backToBattle();
    }
}

TEST_F(BattleDialogsTest, TheUpgradeMenuLeavesForTheLevelChoiceAtThePriceOfAPoint) {
    for (int level : {103, 107}) {
        utils()->setIntegerForKey("k18", 5);
        utils()->setCurLevel(level);
        UpgradeMenuLayer* menu = UpgradeMenuLayer::create();
        battle->addChild(menu, 160);
        runFor(0.7f);
        // Research opens the tower screen inside the menu at SCREEN_Z. Back then switches to the
        // level choice.
        menu->onButton(button(menu, UpgradeMenuLayer::TAG_RESEARCH));
        int z = 0;
        EXPECT_NE(fwtest::findChild<TowerDetailLayer>(menu, &z), nullptr);
        EXPECT_EQ(z, UpgradeMenuLayer::SCREEN_Z);
        menu->onButton(button(menu, UpgradeMenuLayer::TAG_BACK));
        EXPECT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_CHOOSE);
        EXPECT_EQ(utils()->getPower(), level == 107 ? 5 : 4) << level; // gift-box levels cost nothing
        EXPECT_EQ(utils()->getIntegerForKey("k13", 0), 1);
        // One frame lets the switch finish before the retained scene is run again.
        runFrames(1);
        backToBattle();
    }
}

TEST_F(BattleDialogsTest, TheEscortCountdownTakesFiveRealSecondsAtEitherSpeed) {
    // At both 1x and 2x, the count still reads 1 after 4.9 seconds. It reaches 0, with the give-up
    // entry shown, 0.2 seconds later.
    for (float speed : {1.0f, 2.0f}) {
        utils()->setGameSpeed(speed);
        ProtegeGameOverLayer* dialog = ProtegeGameOverLayer::create();
        battle->addChild(dialog, 165);
        runFrames(2);
        Node* giveUp = dialog->getChildByTag(ProtegeGameOverLayer::TAG_GIVE_UP);
        harness->runFor(4.9f);
        EXPECT_EQ(dialog->getCountdown(), 1) << speed;
        EXPECT_FALSE(giveUp->isVisible());
        harness->runFor(0.2f);
        EXPECT_EQ(dialog->getCountdown(), 0) << speed;
        EXPECT_TRUE(giveUp->isVisible());
        dialog->removeFromParent();
    }
    // The speed goes back to 1 so that later tests do not run at double speed.
    utils()->setGameSpeed(1.0f);
}

TEST_F(BattleDialogsTest, TooFewGemsHoldTheCountdownUntilTheQuickShopCloses) {
    utils()->setCoins(20);
    utils()->setBattlePause(true);
    ProtegeGameOverLayer* dialog = ProtegeGameOverLayer::create();
    battle->addChild(dialog, 165);
    runFrames(2);
    // No video is ready: the gem button stands alone in the middle.
    EXPECT_FALSE(dialog->getChildByTag(ProtegeGameOverLayer::TAG_VIDEO)->isVisible());
    // With the video button hidden, the gem button stands at 1136 / 2 = 568.
    EXPECT_EQ(dialog->getChildByTag(ProtegeGameOverLayer::TAG_GEMS)->getPositionX(), 1136 / 2);
    tapNode(dialog->getChildByTag(ProtegeGameOverLayer::TAG_GEMS));
    // 20 gems are too few, so the spend opens the quick shop and the dialog waits. Three seconds
    // later the count still reads 5.
    EXPECT_TRUE(dialog->isWaiting());
    runFor(3);
    EXPECT_EQ(dialog->getCountdown(), 5);
    // The quick shop the spend opened goes; its close event lets the countdown go on.
    QuickShopLayer* shop = fwtest::findChild<QuickShopLayer>(scene);
    ASSERT_NE(shop, nullptr);
    shop->removeFromParent();
    // Removing the shop alone does not end the wait, but the QUICK_SHOP_LAYER_CLOSE event does.
    // After 1.05 seconds the count is down by one, to 4.
    EventCustom closed("QUICK_SHOP_LAYER_CLOSE");
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&closed);
    EXPECT_FALSE(dialog->isWaiting());
    runFor(1.05f);
    EXPECT_EQ(dialog->getCountdown(), 4);

    utils()->setCoins(80);
    // The dialog is retained so the pointer stays readable after the revive removes it from its
    // parent.
    dialog->retain();
    tapNode(dialog->getChildByTag(ProtegeGameOverLayer::TAG_GEMS));
    // With 80 gems the spend goes through and leaves 30 (80 - 50). The battle pause is cleared and
    // the dialog is removed.
    EXPECT_EQ(utils()->getCoins(), 30);
    EXPECT_FALSE(utils()->isBattlePause());
    EXPECT_EQ(dialog->getParent(), nullptr);
    dialog->release();
}

TEST_F(BattleDialogsTest, AWatchedVideoRevivesTheEscortAndAFailedOneKeepsTheDialog) {
    videosAnswer(1);
    utils()->setBattlePause(true);
    ProtegeGameOverLayer* dialog = ProtegeGameOverLayer::create();
    battle->addChild(dialog, 165);
    runFrames(2);
    ZyButton* video = button(dialog, ProtegeGameOverLayer::TAG_VIDEO);
    EXPECT_TRUE(video->isVisible());
    // With a video ready, the gem button stands 263 points left of centre: 568 - 263 = 305.
    EXPECT_EQ(dialog->getChildByTag(ProtegeGameOverLayer::TAG_GEMS)->getPositionX(), 1136 / 2 - 263);
    // Result 1 keeps the dialog and the battle pause. Result 0, further down, revives: it removes
    // the dialog and clears the pause.
    dialog->onButton(video);
    runFrames(1);
    EXPECT_NE(dialog->getParent(), nullptr);
    EXPECT_TRUE(utils()->isBattlePause());
    videosAnswer(0);
    dialog->retain();
    dialog->onButton(video);
    runFrames(1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(utils()->isBattlePause());
    dialog->release();
}

// A dialog waiting for a video's answer is held by its callback alone: once the callback is dropped
// (the ad manager replaces a pending callback by the next open's), the dialog is let go.
TEST_F(BattleDialogsTest, ADialogWaitingForAVideoIsLetGoWhenItsCallbackIsReplaced) {
    struct Case {
        const char* name;
        std::function<Node*()> open;
        std::function<void(Node*)> pressVideo;
    };
    const Case cases[] = {
        {"before-battle offers",
         []() -> Node* {
             Zy_Utils::getInstance()->setCurLevel(105);
             return BeforeGameLayer::create();
         },
         [this](Node* node) {
             auto* dialog = static_cast<BeforeGameLayer*>(node);
             dialog->onButton(button(dialog->getContentNode(), BeforeGameLayer::TAG_GOLD));
         }},
        {"escort failure", []() -> Node* { return ProtegeGameOverLayer::create(); },
         [this](Node* node) {
             static_cast<ProtegeGameOverLayer*>(node)->onButton(button(node, ProtegeGameOverLayer::TAG_VIDEO));
         }},
    };
    // pending keeps each open's callback without answering it, so the dialog stays waiting.
    kelno::ad::AdResultCallback pending;
    kelno::ad::ADManager::setScriptedNetwork(
        {[](const std::string&) { return true; },
         [&pending](const std::string&, kelno::ad::AdResultCallback callback) { pending = std::move(callback); }});
    for (const Case& c : cases) {
        Node* dialog = c.open();
        ASSERT_NE(dialog, nullptr) << c.name;
        battle->addChild(dialog, 165);
        runFor(0.7f);
        dialog->retain(); // the test's own hold, to read the count
        c.pressVideo(dialog);
        ASSERT_TRUE(static_cast<bool>(pending)) << c.name;
        dialog->removeFromParent();
        pending = [](kelno::ad::ADSourceItem*, int) {}; // the next open's callback takes its place
        // The count of 1 is the test's own retain. With the dialog off its parent and its callback
        // replaced, nothing else holds it.
        EXPECT_EQ(dialog->getReferenceCount(), 1u) << c.name;
        dialog->release();
    }
}

} // namespace
