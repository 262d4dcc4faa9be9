// The battle scene as the screen switcher builds it: the countdown and the level start, the HUD of
// each mode, the hero slots, pause, speed and the back key, the result hand-off and leaving.
#include "BattleTestSupport.h"

#include "BaseFort.h"
#include "BaseMonster.h"
#include "BeforeGameLayer.h"
#include "ConfigData.h"
#include "CountDownLayer.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GameOverLayer.h"
#include "LayerManager.h"
#include "MapLayer.h"
#include "PauseLayer.h"
#include "Protege.h"
#include "ProtegeGameOverLayer.h"
#include "TiledDate.h"
#include "UnlockHeroTowerLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "platform/HeadlessHarness.h"

#include <algorithm>
#include <memory>

USING_NS_CC;
using CocosDenshion::AudioCall;

using battletest::childOf;

namespace {

// Monster id passed to createMonster and oneWave below. The pause test relies on a monster of this
// id moving along the road within 5 frames of resuming.
constexpr int BLOB = 1004;

// Returns the "(none)" marker when the node is missing or is not a LabelAtlas, so a failed lookup
// shows up in the expectation's message.
std::string labelText(Node* node) {
    auto* label = dynamic_cast<LabelAtlas*>(node);
    return label != nullptr ? label->getString() : std::string("(none)");
}

// The first node with the tag below root, depth first.
Node* findTagged(Node* root, int tag) {
    // Only descendants are compared, never the root itself. Each child's subtree is searched
    // before the child's later siblings, so when tags repeat, the first one met in that order
    // wins.
    for (Node* child : root->getChildren()) {
        if (child->getTag() == tag) {
            return child;
        }
        if (Node* found = findTagged(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

// Adds nothing to BattleSceneTest. Tests that need the scene before its level starts call enter;
// the others call start.
class GameLayerTest : public battletest::BattleSceneTest {};

} // namespace

TEST_F(GameLayerTest, TheCountdownIsHeardBeforeItStartsTheLevelWithTheMusicOfTheMode) {
    struct Case {
        int level;
        const char* music;
    };
    // Level 101 plays Bg1; levels 110 and 114 play Bg2.
    for (const Case& c : {Case{101, "Bg1.mp3"}, Case{110, "Bg2.mp3"}, Case{114, "Bg2.mp3"}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(enter(c.level));
        EXPECT_TRUE(Zy_Utils::getInstance()->isBattlePause()) << "held from the scene's init";
        // Clearing the record first means the indices below count from the countdown on, so sounds
        // played while the scene was built cannot satisfy them.
        CocosDenshion::SimpleAudioEngine::getInstance()->clearCallRecord();
        bool countdownSeen = false;
        // Up to 500 frames, which is 10 s at the 50 frames a second the other tests assume.
        // Before-battle dialogs are pressed every frame, because one that stays open holds the
        // countdown (see the level 106 test).
        for (int frame = 0; frame < 500 && !layer->isLevelStarted(); ++frame) {
            runner->pressDialogsBeforeTheBattle();
            runner->getHarness()->step(BattleRunner::FRAME_SECONDS);
            // The countdown layer removes itself, so it is sampled on every frame rather than once
            // at the end.
            countdownSeen = countdownSeen || childOf<CountDownLayer>(layer) != nullptr;
        }
        ASSERT_TRUE(layer->isLevelStarted());
        EXPECT_TRUE(countdownSeen);
        const int countdown = audioIndex(AudioCall::Kind::PLAY_EFFECT, "battle/CountDown.mp3");
        const int go = audioIndex(AudioCall::Kind::PLAY_EFFECT, "battle/Go.mp3");
        const int music = audioIndex(AudioCall::Kind::PLAY_MUSIC, c.music);
        EXPECT_GE(countdown, 0);
        // Comparing positions in the call record checks the order: the countdown sound, then Go,
        // then the mode's music.
        EXPECT_GT(go, countdown);
        EXPECT_GT(music, go) << "the level starts after both sounds";
        EXPECT_EQ(childOf<CountDownLayer>(layer), nullptr) << "the countdown removes itself";
        EXPECT_FALSE(Zy_Utils::getInstance()->isBattlePause());
        const auto& statistics = runner->getStatistics();
        // The statistics must hold a startLevel call whose id is "level_" followed by the level
        // number, for example "level_110".
        EXPECT_TRUE(std::any_of(statistics.begin(), statistics.end(), [&](const kelno::tj::Record& r) {
            return r.call == "startLevel" && r.id == "level_" + std::to_string(c.level);
        }));
    }
}

// A countdown armature that never reports a movement must not stop the battle.
TEST_F(GameLayerTest, ACountdownWhoseArmatureNeverEndsStartsTheLevelAfterItsLimit) {
    ASSERT_TRUE(enter(101));
    CountDownLayer* countdown = nullptr;
    for (int frame = 0; frame < 300 && countdown == nullptr; ++frame) {
        runner->pressDialogsBeforeTheBattle();
        frames(1);
        countdown = childOf<CountDownLayer>(layer);
    }
    ASSERT_NE(countdown, nullptr);
    auto* armature = childOf<cocostudio::Armature>(countdown);
    ASSERT_NE(armature, nullptr);
    // With the armature paused, no movement event ever arrives, so only the layer's own time limit
    // can end the countdown.
    armature->getAnimation()->pause();
    // MOVEMENT_WAIT_LIMIT divided by FRAME_SECONDS is the limit in frames. Stopping 5 frames short
    // and then running 10 more brackets the limit within 5 frames on either side.
    frames(static_cast<int>(CountDownLayer::MOVEMENT_WAIT_LIMIT / BattleRunner::FRAME_SECONDS) - 5);
    EXPECT_FALSE(layer->isLevelStarted());
    frames(10);
    EXPECT_TRUE(layer->isLevelStarted());
    EXPECT_EQ(childOf<CountDownLayer>(layer), nullptr);
}

TEST_F(GameLayerTest, ABeforeBattleDialogThatStaysOpenKeepsTheCountdownWaiting) {
    // Level 106 opens a before-battle dialog that nothing here presses, so 400 frames pass with
    // the countdown never created.
    ASSERT_TRUE(enter(106));
    frames(400); // 8 s
    EXPECT_FALSE(layer->isLevelStarted());
    EXPECT_TRUE(Zy_Utils::getInstance()->isBattlePause());
    EXPECT_NE(childOf<BeforeGameLayer>(layer), nullptr);
    EXPECT_EQ(childOf<CountDownLayer>(layer), nullptr);
    // Pressing the dialog's start button is enough for the level to count as started by the time
    // the call returns.
    ASSERT_TRUE(runner->start()) << "the start button lets the countdown run";
    EXPECT_TRUE(layer->isLevelStarted());
}

TEST_F(GameLayerTest, TheSceneShowsTheHudOfItsMode) {
    struct Case {
        int level;
        int modeTag;
        const char* modeText; // the mode counter's text, or null for a node without text
    };
    // Each mode has its own counter in the title bar. Level 101 shows the wave label "1/1", the
    // time level 107 shows a clock digit reading 8, and levels 110 and 114 have untexted nodes
    // tagged 101 and 401. Tag 101 is the slider the escort test reads.
    const Case cases[] = {
        {101, GameLayer::WAVE_LABEL_TAG, "1/1"},
        {107, GameLayer::CLOCK_DIGIT_TAG + 1, "8"},
        {110, 101, nullptr},
        {114, 401, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(enter(c.level));
        EXPECT_EQ(layer->getChildByTag(GameLayer::LOADING_TAG), nullptr) << "the loading cover goes";
        EXPECT_NE(layer->getChildByTag(GameLayer::BACKGROUND_TAG), nullptr);
        EXPECT_NE(layer->getMap(), nullptr);
        ASSERT_NE(title(), nullptr);
        const int gold = layer->getLevelInfo().startGold;
        // The gold font shows "/" before the digits, so a start gold of 300 reads "/300".
        EXPECT_EQ(labelText(title()->getChildByTag(GameLayer::GOLD_LABEL_TAG)), "/" + std::to_string(gold));
        Node* counter = title()->getChildByTag(c.modeTag);
        ASSERT_NE(counter, nullptr);
        if (c.modeText != nullptr) {
            EXPECT_EQ(labelText(counter), c.modeText);
        }
        // The speed, pause, menu and king buttons are visible from the start. Their counterparts,
        // resume and double speed, stay hidden and untouchable until pause or speed is pressed.
        for (int tag : {GameLayer::SPEED_BUTTON_TAG, GameLayer::PAUSE_BUTTON_TAG, GameLayer::MENU_BUTTON_TAG,
                        GameLayer::KING_BUTTON_TAG}) {
            ASSERT_NE(layer->getHudButton(tag), nullptr) << tag;
            EXPECT_TRUE(layer->getHudButton(tag)->isVisible()) << tag;
        }
        for (int tag : {GameLayer::RESUME_BUTTON_TAG, GameLayer::DOUBLE_SPEED_BUTTON_TAG}) {
            ASSERT_NE(layer->getHudButton(tag), nullptr) << tag;
            EXPECT_FALSE(layer->getHudButton(tag)->isVisible()) << tag;
            EXPECT_FALSE(layer->getHudButton(tag)->isTouchEnabled()) << tag;
        }
    }
}

TEST_F(GameLayerTest, HeroSlotsOpenWithTheLevels) {
    struct Case {
        int level;
        std::vector<int> open;
    };
    // Hero ids 11 to 15 double as HUD button tags. Each case lists the slots open at that level;
    // only membership is checked, so the order 11, 12, 14, 13 for level 110 does not matter.
    for (const Case& c :
         {Case{103, {11}}, Case{104, {11, 12}}, Case{110, {11, 12, 14, 13}}, Case{113, {11, 12, 13, 14, 15}}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(enter(c.level));
        for (int hero = 11; hero <= 15; ++hero) {
            const bool open = std::find(c.open.begin(), c.open.end(), hero) != c.open.end();
            // isHeroSlotOpen returns a number, so it is compared against zero.
            EXPECT_EQ(Zy_Utils::getInstance()->isHeroSlotOpen(hero) != 0, open) << hero;
            ZyButton* button = layer->getHudButton(hero);
            ASSERT_NE(button, nullptr) << hero;
            EXPECT_EQ(button->isTouchEnabled(), open) << hero;
            // Only an open slot's button carries a price label.
            EXPECT_EQ(button->getChildByTag(GameLayer::HERO_PRICE_LABEL_TAG) != nullptr, open) << hero;
        }
    }
}

TEST_F(GameLayerTest, PauseHoldsTheBattleUntilResumeAndCannotBePressedTwice) {
    ASSERT_TRUE(start(101));
    GameManager* manager = GameManager::getInstance();
    MapLayer* map = layer->getMap();
    BaseMonster* blob = manager->createMonster(BLOB, 1.0f, 0);
    // The monster starts on tile (2, 1), heads for the end tile and is registered with the
    // manager, so every battle tick moves it unless something holds the battle.
    blob->setTile(map->getTile(2, 1), map->getEndTile());
    map->addChild(blob);
    manager->addMonster(blob);
    // The title bar's pause sets the unlock pause, not the dialog or battle pause that the other
    // holds use.
    press(GameLayer::PAUSE_BUTTON_TAG);
    EXPECT_TRUE(Zy_Utils::getInstance()->isUnlockPause());
    EXPECT_FALSE(layer->getHudButton(GameLayer::PAUSE_BUTTON_TAG)->isTouchEnabled());
    EXPECT_TRUE(layer->getHudButton(GameLayer::RESUME_BUTTON_TAG)->isVisible());
    ASSERT_NE(title()->getChildByTag(GameLayer::PAUSED_PICTURE_TAG), nullptr);
    EXPECT_TRUE(title()->getChildByTag(GameLayer::PAUSED_PICTURE_TAG)->isVisible());
    EXPECT_FALSE(title()->getChildByTag(GameLayer::WAVE_LABEL_TAG)->isVisible());
    EXPECT_EQ(map->getSpotHighlightState(), 2) << "the spots blink";
    const Vec2 at = blob->getPosition();
    // If the monster stays put for 20 frames, the battle is held; 5 frames after resuming are
    // enough for it to move.
    frames(20);
    EXPECT_EQ(blob->getPosition(), at);
    press(GameLayer::RESUME_BUTTON_TAG);
    EXPECT_FALSE(Zy_Utils::getInstance()->isUnlockPause());
    EXPECT_FALSE(title()->getChildByTag(GameLayer::PAUSED_PICTURE_TAG)->isVisible());
    EXPECT_TRUE(title()->getChildByTag(GameLayer::WAVE_LABEL_TAG)->isVisible());
    frames(5);
    EXPECT_NE(blob->getPosition(), at);
}

// The pause menu's resume ends the menu's own pause only: a battle the player paused with the title
// bar's button stays paused, and the title bar keeps showing it.
TEST_F(GameLayerTest, ThePauseMenusResumeLeavesTheTitleBarShowingTheBattlesPause) {
    for (const bool pausedFirst : {true, false}) {
        SCOPED_TRACE(pausedFirst ? "paused, then the menu" : "the menu alone");
        ASSERT_TRUE(start(101));
        if (pausedFirst) {
            press(GameLayer::PAUSE_BUTTON_TAG);
        }
        press(GameLayer::MENU_BUTTON_TAG);
        PauseLayer* menu = childOf<PauseLayer>(layer);
        ASSERT_NE(menu, nullptr);
        frames(40); // dropped in
        // Resume is called on the menu directly, 40 frames after it drops in. findTagged searches
        // the menu's whole subtree, so the button does not have to be a direct child.
        menu->onButton(dynamic_cast<ZyButton*>(findTagged(menu, PauseLayer::TAG_RESUME)));
        EXPECT_FALSE(Zy_Utils::getInstance()->isDialogPause());
        // The menu clears only its own dialog pause, so an unlock pause from the title bar
        // survives it.
        EXPECT_EQ(Zy_Utils::getInstance()->isUnlockPause(), pausedFirst);
        EXPECT_EQ(layer->getHudButton(GameLayer::RESUME_BUTTON_TAG)->isVisible(), pausedFirst);
        Node* picture = title()->getChildByTag(GameLayer::PAUSED_PICTURE_TAG);
        EXPECT_EQ(picture != nullptr && picture->isVisible(), pausedFirst);
        EXPECT_EQ(title()->getChildByTag(GameLayer::WAVE_LABEL_TAG)->isVisible(), !pausedFirst);
        if (pausedFirst) {
            frames(40); // the menu has lifted out
            ASSERT_EQ(childOf<PauseLayer>(layer), nullptr);
            // That remaining pause ends only with the title bar's own resume.
            press(GameLayer::RESUME_BUTTON_TAG);
            EXPECT_FALSE(Zy_Utils::getInstance()->isUnlockPause());
            EXPECT_FALSE(title()->getChildByTag(GameLayer::PAUSED_PICTURE_TAG)->isVisible());
            EXPECT_TRUE(title()->getChildByTag(GameLayer::WAVE_LABEL_TAG)->isVisible());
        }
    }
}

TEST_F(GameLayerTest, DoubleSpeedRunsTwoStepsAFrameUntilTheBattleIsLeft) {
    ASSERT_TRUE(start(101));
    // The speed button scales the director's scheduler, so everything scheduled runs twice as
    // fast: 10 frames give 20 battle ticks.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    press(GameLayer::SPEED_BUTTON_TAG);
    EXPECT_FLOAT_EQ(Zy_Utils::getInstance()->getGameSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 2.0f);
    EXPECT_TRUE(layer->getHudButton(GameLayer::DOUBLE_SPEED_BUTTON_TAG)->isVisible());
    EXPECT_NE(title()->getChildByTag(GameLayer::SPEED_SIGN_DOUBLE_TAG), nullptr);
    const int ticks = layer->getTickCount();
    frames(10);
    EXPECT_EQ(layer->getTickCount() - ticks, 20);
    press(GameLayer::DOUBLE_SPEED_BUTTON_TAG);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f);
    EXPECT_NE(title()->getChildByTag(GameLayer::SPEED_SIGN_TAG), nullptr);
    press(GameLayer::SPEED_BUTTON_TAG);
    ASSERT_FLOAT_EQ(scheduler->getTimeScale(), 2.0f);
    // The scheduler is shared with the next scene, so leaving through backToChoose has to restore
    // the time scale. Two frames let the scene switch happen.
    LayerManager::getInstance()->backToChoose();
    frames(2);
    EXPECT_FLOAT_EQ(scheduler->getTimeScale(), 1.0f) << "leaving the battle ends double speed";
}

TEST_F(GameLayerTest, TheBackKeyOpensThePauseMenuOnce) {
    ASSERT_TRUE(start(101));
    runner->getHarness()->keyReleased(EventKeyboard::KeyCode::KEY_BACK);
    frames(1);
    EXPECT_TRUE(Zy_Utils::getInstance()->isDialogPause());
    // A second back key while the menu is open must not open another menu, so exactly one child
    // stays at DIALOG_Z.
    runner->getHarness()->keyReleased(EventKeyboard::KeyCode::KEY_BACK);
    frames(1);
    int menus = 0;
    for (Node* child : layer->getChildren()) {
        menus += child->getLocalZOrder() == GameLayer::DIALOG_Z ? 1 : 0;
    }
    EXPECT_EQ(menus, 1);
}

TEST_F(GameLayerTest, AWinShowsTheResultScreenTwoAndAHalfSecondsLater) {
    // An empty LevelWaves leaves nothing to fight, so the very first step reports the win as 1.
    ASSERT_TRUE(start(101, LevelWaves()));
    CocosDenshion::SimpleAudioEngine::getInstance()->clearCallRecord();
    EXPECT_EQ(runner->step(), 1) << "no waves: won at once";
    EXPECT_TRUE(layer->isBattleOver());
    EXPECT_GE(audioIndex(AudioCall::Kind::PLAY_EFFECT, "battle/Win.mp3"), 0);
    // 120 frames is 2.4 s at 50 a second, short of the 2.5 s hand-off; 10 more frames reach 2.6 s
    // and pass it.
    frames(120); // 2.4 s
    EXPECT_FALSE(resultScreenShown());
    frames(10);
    ASSERT_TRUE(resultScreenShown());
    // The win's result text is "0". The losses below show the wave reached, "1-1".
    EXPECT_EQ(layer->getResultText(), "0");
    EXPECT_EQ(childOf<GameOverLayer>(Director::getInstance()->getRunningScene())->getResult(), layer->getGrade());
    EXPECT_EQ(layer->getGrade(), 4) << "no barriers left, the character never hurt";
    EXPECT_EQ(GameManager::getInstance()->getMap(), nullptr) << "the battle manager lets the scene go";
}

TEST_F(GameLayerTest, TheBossReachingTheCharacterLosesAtOnceWithTheWaveReached) {
    ASSERT_TRUE(start(101));
    GameManager* manager = GameManager::getInstance();
    // Monster 5001, set as the boss and placed on the escorted character, is touching her at the
    // very first step.
    BaseMonster* boss = manager->createMonster(5001, 1.0f, 0);
    layer->getMap()->addChild(boss);
    boss->setPosition(manager->getProtege()->getPosition());
    manager->setBoss(boss);
    // -2 marks this loss, unlike the -1 of a character whose life runs out, and the result screen
    // follows at once.
    EXPECT_EQ(runner->step(), -2);
    EXPECT_TRUE(resultScreenShown()) << "no escort-failure dialog";
    EXPECT_EQ(layer->getResultText(), "1-1");
    EXPECT_EQ(childOf<GameOverLayer>(Director::getInstance()->getRunningScene())->getResult(), 0);
}

TEST_F(GameLayerTest, TheEscortFailureDialogHoldsTheBattleAndGivingUpLoses) {
    ASSERT_TRUE(start(101));
    GameManager* manager = GameManager::getInstance();
    Protege* protege = manager->getProtege();
    // With life 1 and a monster standing on her position, the first step ends her life and returns
    // -1.
    protege->setLife(1);
    BaseMonster* blob = manager->createMonster(BLOB, 1.0f, 0);
    blob->setTile(layer->getMap()->getTile(2, 1), layer->getMap()->getEndTile());
    layer->getMap()->addChild(blob);
    manager->addMonster(blob);
    blob->setPosition(protege->getPosition());
    EXPECT_EQ(runner->step(), -1);
    ASSERT_NE(childOf<ProtegeGameOverLayer>(layer), nullptr);
    EXPECT_EQ(childOf<ProtegeGameOverLayer>(layer)->getLocalZOrder(), GameLayer::TOP_DIALOG_Z);
    EXPECT_TRUE(Zy_Utils::getInstance()->isBattlePause());
    EXPECT_FALSE(layer->isBattleOver()) << "the dialog decides";
    // The dialog, not the battle, ends things here. runToResultScreen carries on from it to the
    // result screen, which shows the wave reached.
    ASSERT_TRUE(runner->runToResultScreen());
    EXPECT_EQ(layer->getResultText(), "1-1");
}

TEST_F(GameLayerTest, RestartingLeavesNothingOfTheOldBattleRunning) {
    ASSERT_TRUE(start(101));
    GameLayer* old = layer;
    // Retained so the old layer can still be queried after the restart takes it out of the scene;
    // it is released at the end.
    old->retain();
    ASSERT_EQ(LayerManager::getInstance()->restartLevel(), 1);
    frames(20);
    auto* fresh = dynamic_cast<GameLayer*>(LayerManager::getInstance()->getCurrentLayer());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_FALSE(old->isRunning());
    // The old layer is checked for both a scheduled battle tick and running actions, while the
    // manager now refers to the fresh layer, as checked below.
    EXPECT_EQ(Director::getInstance()->getScheduler()->isScheduled(CC_SCHEDULE_SELECTOR(GameLayer::onBattleTick), old),
              false);
    EXPECT_EQ(old->getNumberOfRunningActions(), 0);
    EXPECT_TRUE(fresh->isBuilt());
    EXPECT_EQ(GameManager::getInstance()->getGameLayer(), fresh);
    old->release();
}

TEST_F(GameLayerTest, TheKingItemStrikesEveryMonsterAndLetsTheBattleGoOn) {
    struct Case {
        bool armatureStalls; // its events never come: the strike still happens after the bound
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.armatureStalls);
        // The single wave must yield four monsters; one step plus 60 frames lets all four appear
        // before the size check.
        ASSERT_TRUE(start(101, battletest::oneWave(BLOB, 4, 0.2f)));
        runner->getHarness()->step(BattleRunner::FRAME_SECONDS);
        frames(60);
        GameManager* manager = GameManager::getInstance();
        ASSERT_EQ(manager->getMonsters().size(), 4u);
        Zy_Utils* utils = Zy_Utils::getInstance();
        // Each strike takes one item, and the dialog pause holds the battle until the strike is
        // over.
        const int kings = utils->getKingCount();
        ASSERT_GE(kings, 1);
        press(GameLayer::KING_BUTTON_TAG);
        EXPECT_EQ(utils->getKingCount(), kings - 1);
        EXPECT_TRUE(utils->isDialogPause()) << "the battle holds while the king strikes";
        auto* king = dynamic_cast<cocostudio::Armature*>(layer->getChildByTag(GameLayer::KING_TAG));
        ASSERT_NE(king, nullptr);
        // Pausing the king's armature stands for events that never come; the loop below still
        // expects the hold to end within 200 frames.
        if (c.armatureStalls) {
            king->getAnimation()->pause();
        }
        for (int i = 0; i < 200 && utils->isDialogPause(); ++i) {
            frames(1);
        }
        EXPECT_FALSE(utils->isDialogPause());
        for (BaseMonster* monster : manager->getMonsters()) {
            EXPECT_FALSE(monster->isAlive());
        }
        // 100 more frames after the strike, the map is back at rest: half the screen width across
        // and 320 up.
        frames(100);
        EXPECT_EQ(layer->getMap()->getPosition(), Vec2(Director::getInstance()->getWinSize().width / 2, 320))
            << "the shaking ends where it began";
    }
}

// An unlocked hero that is not on the map is pointed at by the hand on every 31st call of the 1 s
// check; once every unlocked hero stands on the map the check ends for good.
TEST_F(GameLayerTest, TheIdleHeroHandShowsAfterThirtyOneSecondsAndStopsOnceTheHeroesStand) {
    ASSERT_TRUE(start(101));
    Zy_Utils::getInstance()->setHeroUnlocked(11, 1);
    // The hand node hangs on the layer under tag 11111.
    auto handShown = [this]() { return layer->getChildByTag(11111) != nullptr; };
    // 1250 frames is 25 s. Adding the time start took brings it to about 28 s, still under the 31
    // s of the 31st call.
    frames(25 * 50); // about 28 s since the build
    EXPECT_FALSE(handShown());
    bool shown = false;
    // Up to 8 more seconds, frame by frame, so the hand is caught within a few seconds of the 31 s
    // mark.
    for (int i = 0; i < 8 * 50 && !shown; ++i) {
        frames(1);
        shown = handShown();
    }
    EXPECT_TRUE(shown) << "about 31 s after the scene was built";
    // Button 11 selects the hero and tapping cell (5, 4) places it. With every unlocked hero
    // standing, the check is unscheduled.
    press(11);
    tapCell(5, 4);
    ASSERT_NE(GameManager::getInstance()->findHeroTower(11), nullptr);
    frames(4 * 50); // the hand fades out
    EXPECT_FALSE(handShown());
    // 35 s covers more than another 31 calls of the 1 s check, so a hand would have shown if the
    // check still ran.
    frames(35 * 50);
    EXPECT_FALSE(handShown()) << "every unlocked hero stands on the map";
    EXPECT_FALSE(
        Director::getInstance()->getScheduler()->isScheduled(CC_SCHEDULE_SELECTOR(GameLayer::checkIdleHeroes), layer));
}

// A full hero's button: its first press wants the hero's transformation, which a new player has not
// bought: the unlock dialog opens over a held battle, with the hero buttons held too. Level 104
// places hero 12 itself.
TEST_F(GameLayerTest, AFullHerosButtonAsksForTheTransformationFirst) {
    ASSERT_TRUE(start(104));
    Zy_Utils* utils = Zy_Utils::getInstance();
    BaseFort* hero = GameManager::getInstance()->findHeroTower(12);
    ASSERT_NE(hero, nullptr);
    ZyButton* button = layer->getHudButton(12);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->getChildByTag(GameLayer::HERO_ON_MAP_TAG), nullptr) << "the bar of a hero on the map";
    EXPECT_FALSE(button->isTouchEnabled());
    // Adding 100 energy fills the bar, which enables the button and adds the ready marker.
    hero->addEnergy(100);
    EXPECT_TRUE(button->isTouchEnabled()) << "a full bar can be pressed";
    EXPECT_NE(button->getChildByTag(GameLayer::HERO_READY_TAG), nullptr);
    ASSERT_EQ(hero->getState(), 1);
    // 112 is the unlock id checked for hero 12's transformation. At 0 the press opens the unlock
    // dialog instead of transforming.
    ASSERT_EQ(utils->isHeroUnlocked(112), 0);
    press(12);
    EXPECT_TRUE(utils->isDialogPause());
    EXPECT_FALSE(layer->isHeroButtonsEnabled());
    EXPECT_NE(childOf<UnlockHeroTowerLayer>(layer), nullptr);
    utils->setHeroUnlocked(112, 1); // bought, as the dialog's success does
    // Setting the unlock and calling onHeroUnlocked imitates the dialog's success. The hero moves
    // from state 1 to state 2 and its button is disabled again.
    layer->onHeroUnlocked(112);
    EXPECT_TRUE(layer->isHeroButtonsEnabled());
    EXPECT_EQ(hero->getState(), 2) << "the hero changes form";
    EXPECT_FALSE(button->isTouchEnabled());
}

// The tutorial's king ("k_4" at 4) is free and moves the key on; any other strike spends an item, and
// without one the press strikes nothing.
TEST_F(GameLayerTest, TheTutorialsKingIsFreeAndAnyOtherSpendsAnItem) {
    struct Case {
        int kings;
        int k4;
        int kingsAfter;
        int k4After;
        bool strikes;
    };
    // Each case is kings before, k_4 before, kings after, k_4 after, and whether a strike appears.
    // At k_4 = 4 the strike is free and sets the key to 5 whatever the count; at 5 one item is
    // spent, and with no items nothing happens.
    for (const Case& c :
         {Case{0, 4, 0, 5, true}, Case{2, 4, 2, 5, true}, Case{2, 5, 1, 5, true}, Case{0, 5, 0, 5, false}}) {
        SCOPED_TRACE(testing::Message() << "kings " << c.kings << ", k_4 " << c.k4);
        ASSERT_TRUE(start(101));
        Zy_Utils* utils = Zy_Utils::getInstance();
        // addKing takes a difference, so holding 3 and wanting 0 adds -3.
        utils->addKing(c.kings - utils->getKingCount(), 0);
        utils->setIntegerForKey("k_4", c.k4);
        press(GameLayer::KING_BUTTON_TAG);
        EXPECT_EQ(utils->getKingCount(), c.kingsAfter);
        EXPECT_EQ(utils->getIntegerForKey("k_4", 0), c.k4After);
        EXPECT_EQ(layer->getChildByTag(GameLayer::KING_TAG) != nullptr, c.strikes);
    }
}

// Level 105 shows its guide step over the before-battle dialog on the first visit only.
TEST_F(GameLayerTest, Level105ShowsItsGuideOverTheBeforeBattleDialogOnce) {
    for (const bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone);
        // The third argument of enter says whether the tutorial is done; the guide layer shows
        // only when it is false.
        ASSERT_TRUE(enter(105, battletest::idleWaves(), tutorialDone));
        EXPECT_NE(childOf<BeforeGameLayer>(layer), nullptr);
        EXPECT_EQ(layer->hasGuideLayer(), !tutorialDone);
        EXPECT_NE(Zy_Utils::getInstance()->getIntegerForKey("k_4", 0), 0) << "set on the first visit";
    }
}

// In level 101 the first hero is free while "k6" is 5 to 9 and its button does nothing below 5; later
// it costs its price like any hero.
TEST_F(GameLayerTest, TheFirstLevelsHeroIsFreeDuringItsTutorial) {
    struct Case {
        int k6;
        bool selected;
        bool goldTip;
    };
    // k6 4 is below the tutorial, so the press neither selects the hero nor shows a tip. 5 and 9
    // bound the free range, where the hero is selected even with 0 gold. At 10 the tutorial is
    // over, so zero gold brings up the low-gold tip (tag 200) instead of a selection.
    for (const Case& c : {Case{4, false, false}, Case{5, true, false}, Case{9, true, false}, Case{10, false, true}}) {
        SCOPED_TRACE(c.k6);
        ASSERT_TRUE(start(101));
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->setHeroUnlocked(11, 1);
        utils->setIntegerForKey("k6", c.k6);
        utils->setBattleGold(0);
        press(11);
        EXPECT_EQ(map->getSelectedHero() == 11, c.selected);
        EXPECT_EQ(layer->getChildByTag(200) != nullptr, c.goldTip) << "the low-gold tip";
    }
}

// A hero placed while a guide step is shown costs nothing; otherwise it costs its first price.
TEST_F(GameLayerTest, AHeroPlacedDuringAGuideStepIsFree) {
    for (const bool guide : {true, false}) {
        SCOPED_TRACE(guide);
        ASSERT_TRUE(start(101));
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->setHeroUnlocked(11, 1);
        utils->setBattleGold(5000);
        if (guide) {
            // Any node at GUIDE_Z with GUIDE_TAG counts as a guide step being shown when the
            // placement price is worked out.
            layer->addChild(Node::create(), GameLayer::GUIDE_Z, GameLayer::GUIDE_TAG);
        }
        map->setSelectedHero(11);
        tapCell(5, 4);
        ASSERT_NE(GameManager::getInstance()->findHeroTower(11), nullptr);
        const std::vector<int> cost = ConfigData::getInstance()->getTowerInfo(11).cost;
        // An empty cost list counts as free, so front is read only when a price exists.
        EXPECT_EQ(utils->getBattleGold(), 5000 - (guide || cost.empty() ? 0 : cost.front()));
    }
}

// The hero the first level's lesson gives is placed free with no step shown at the tap (the lesson's
// last step leaves as the spot is tapped, its next one waiting for the placement); once the lesson
// is done, and for any other hero, the placement costs the hero's price.
TEST_F(GameLayerTest, TheLessonsHeroIsPlacedFreeWhetherOrNotItsStepIsStillShown) {
    struct Case {
        int hero;
        int k6;
        bool free;
    };
    // Hero 11 with k6 5 or 9 is placed free even though no guide step is shown. k6 10, or hero 12,
    // pays the first price.
    for (const Case& c : {Case{11, 5, true}, Case{11, 9, true}, Case{11, 10, false}, Case{12, 5, false}}) {
        SCOPED_TRACE(testing::Message() << "hero " << c.hero << ", k6 " << c.k6);
        ASSERT_TRUE(start(101));
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->setIntegerForKey("k6", c.k6);
        utils->setBattleGold(5000);
        ASSERT_FALSE(layer->hasGuideLayer());
        map->setSelectedHero(c.hero);
        tapCell(5, 4);
        ASSERT_NE(GameManager::getInstance()->findHeroTower(c.hero), nullptr);
        const int price = ConfigData::getInstance()->getTowerInfo(c.hero).cost.front();
        ASSERT_GT(price, 0);
        EXPECT_EQ(utils->getBattleGold(), 5000 - (c.free ? 0 : price));
    }
}

// A hero chosen while the gold paid for it, and placed once it no longer does, stays in the bar: the
// gold is not taken below 0, its button can be pressed again and the low-gold tip shows.
TEST_F(GameLayerTest, AHeroTheGoldCannotPayIsNotPlaced) {
    ASSERT_TRUE(start(101));
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setHeroUnlocked(11, 1);
    const int price = ConfigData::getInstance()->getTowerInfo(11).cost.front();
    utils->setBattleGold(price);
    press(11);
    ASSERT_EQ(map->getSelectedHero(), 11);
    // The gold drops to one below the price between selecting and tapping, so the price is checked
    // again at placement.
    utils->setBattleGold(price - 1); // spent elsewhere meanwhile
    tapCell(5, 4);
    EXPECT_EQ(GameManager::getInstance()->findHeroTower(11), nullptr);
    // The cell stays free, the gold is left as it was and the selection goes back to -1.
    EXPECT_EQ(map->getTile(5, 4)->getKind(), TILE_KIND_FREE);
    EXPECT_EQ(utils->getBattleGold(), price - 1);
    EXPECT_EQ(map->getSelectedHero(), -1);
    ZyButton* button = layer->getHudButton(11);
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getChildByTag(GameLayer::HERO_ON_MAP_TAG), nullptr) << "no energy bar for a hero not placed";
    EXPECT_NE(layer->getChildByTag(200), nullptr) << "tip 1, too little gold";
}

// The gold font has no minus: a battle gold below 0 (which no spend leaves) shows a minus bar in the
// place of the "x" and then its digits; back at 0 or more the label shows "/" and the gold again.
TEST_F(GameLayerTest, AGoldBelowZeroShowsItsSign) {
    ASSERT_TRUE(start(101));
    Zy_Utils* utils = Zy_Utils::getInstance();
    auto* label = dynamic_cast<LabelAtlas*>(title()->getChildByTag(GameLayer::GOLD_LABEL_TAG));
    ASSERT_NE(label, nullptr);
    const float x = label->getPositionX();
    utils->setBattleGold(-91);
    frames(1);
    // The label holds only the digits. The sign is a separate node, laid where the label's leading
    // "/" would stand.
    EXPECT_EQ(label->getString(), "91");
    Node* minus = title()->getChildByTag(GameLayer::GOLD_MINUS_TAG);
    ASSERT_NE(minus, nullptr);
    EXPECT_TRUE(minus->isVisible());
    // The sign's box starts no further left than the label's original x, ends where the digits
    // begin, and is centred within 1 point of the label's height.
    const Rect sign = minus->getBoundingBox();
    EXPECT_GE(sign.getMinX(), x);
    EXPECT_LE(sign.getMaxX(), label->getBoundingBox().getMinX()) << "the sign stands before the digits";
    EXPECT_NEAR(sign.getMidY(), label->getPositionY(), 1.0f);

    utils->setBattleGold(120);
    frames(1);
    EXPECT_EQ(label->getString(), "/120");
    // Back at 120, the label returns to its original x.
    EXPECT_FLOAT_EQ(label->getPositionX(), x);
    EXPECT_FALSE(minus->isVisible());
}

// The time level's clock runs with the battle steps but not with the freeze of a hero ultimate: it
// stops only for the unlock, dialog and battle pauses.
TEST_F(GameLayerTest, TheTimeLevelsClockStopsForThePausesButNotForAnUltimate) {
    struct Case {
        const char* hold;
        bool clockRuns;
    };
    for (const Case& c : {Case{"skill freeze", true}, Case{"unlock pause", false}, Case{"dialog pause", false},
                          Case{"battle pause", false}}) {
        SCOPED_TRACE(c.hold);
        ASSERT_TRUE(start(107));
        Zy_Utils* utils = Zy_Utils::getInstance();
        const std::string hold = c.hold;
        if (hold == "skill freeze") {
            utils->setSkillFreeze(1);
        } else if (hold == "unlock pause") {
            utils->setUnlockPause(1);
        } else if (hold == "dialog pause") {
            utils->setDialogPause(1);
        } else {
            utils->setBattlePause(true);
        }
        const int left = layer->getTimeLeft();
        frames(10);
        // The clock counts in milliseconds, so 10 frames take 10 steps of STEP_MS off it, unless a
        // hold stops it.
        EXPECT_EQ(layer->getTimeLeft(), c.clockRuns ? left - 10 * GameManager::STEP_MS : left);
        // The skill freeze is cleared after each case so it does not carry into the next start.
        utils->setSkillFreeze(0);
    }
}

// A hero ultimate's sound is the file of the hero and of the game speed.
TEST_F(GameLayerTest, AnUltimatesSoundFollowsTheGameSpeed) {
    struct Case {
        bool doubleSpeed;
        const char* file;
    };
    for (const Case& c : {Case{false, "hero/skill2_1.mp3"}, Case{true, "hero/skill2_2.mp3"}}) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(start(101));
        if (c.doubleSpeed) {
            press(GameLayer::SPEED_BUTTON_TAG);
        }
        CocosDenshion::SimpleAudioEngine::getInstance()->clearCallRecord();
        // Hero 12's ultimate plays skill2_1 at normal speed and skill2_2 at double speed, and its
        // armature is added to the map under tag 12 + 12335.
        layer->playHeroSkill(12);
        EXPECT_GE(audioIndex(AudioCall::Kind::PLAY_EFFECT, c.file), 0);
        EXPECT_NE(map->getChildByTag(12 + 12335), nullptr) << "the ultimate's armature plays";
    }
}
