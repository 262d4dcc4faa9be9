// The result screen: what a win saves (stars, the unlock, goal bonuses, the pending reward) and
// what a loss costs, the tutorial follow-up after the stars have landed, the loss screen's pointing
// hand, and the ways out.
#include "ScreenFixture.h"

#include "ChooseLayer.h"
#include "ConfigData.h"
#include "GameOverLayer.h"
#include "GuideLayer.h"
#include "LayerManager.h"
#include "LotteryTipLayer.h"
#include "ShadeLayer.h"
#include "TimeLimitGiftLayer.h"
#include "TowerDetailLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "framework/DrawnBox.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/Prefs.h"
#include "kelno/pay/PayManager.h"
#include "kelno/pay/PayManagerImplApple.h"

#include "cocostudio/CocoStudio.h"

#include <cmath>
#include <cstdlib>

USING_NS_CC;

namespace {

using screentest::ScreenTest;

class GameOverLayerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        writeLevels({{107, 3, 1, "1", -1, 20}, {110, 0, 1, "1", -1, 0}});
        standInFrames({"common_anniu_1.png", "common_anniu_2.png", "gameover_enter_btn.png"}, 200, 70);
        standInFrame("gameover_frame2.png", 280, 200);
        scene = runEmptyScene();
    }
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }
    // The battle's way of showing the result: alone in a new scene.
    GameOverLayer* show(int level, int result, const std::string& text = "0") {
        utils()->setCurLevel(level);
        GameOverLayer* screen = GameOverLayer::create(result, text);
        Scene* resultScene = Scene::create();
        resultScene->addChild(screen);
        harness->runWithScene(resultScene);
        runFrames(1);
        return screen;
    }
    // A press once the stars have landed (the tutorial shade of the first levels is gone then).
    void press(GameOverLayer* screen, int tag) {
        runFrames(2);
        Node* node = screen->getChildByTag(tag);
        auto* button = dynamic_cast<ZyButton*>(node != nullptr ? node : findByTag(screen, tag));
        ASSERT_NE(button, nullptr) << tag;
        tapNode(button);
    }
    Scene* scene = nullptr;
};

TEST_F(GameOverLayerTest, AWinSavesTheStarsUnlocksTheNextLevelAndSetsTheReward) {
    struct Case {
        int level;
        int grade;
        int stars;
        int reward;
        int unlocked;
    };
    // Rewards 10 | 5 | 7: the base, the second goal's bonus, the third goal's bonus.
    const Case cases[] = {
        {101, 1, 1, 10, 102}, {102, 2, 2, 15, 103}, {103, 3, 2, 17, 104}, {104, 4, 3, 22, 105},
        {114, 1, 1, 10, 201}, {614, 4, 3, 22, 615},
    };
    for (const Case& c : cases) {
        utils()->setPendingReward(0);
        GameOverLayer* screen = show(c.level, c.grade);
        EXPECT_EQ(LayerManager::getInstance()->getLayerType(), GameOverLayer::SCREEN_RESULT);
        EXPECT_EQ(screen->getStars(), c.stars) << c.level;
        EXPECT_EQ(utils()->getLevelStars(c.level), c.stars) << c.level;
        EXPECT_EQ(utils()->getPendingReward(), c.reward) << c.level;
        EXPECT_EQ(utils()->getCurLevel(), c.unlocked) << c.level;
        EXPECT_EQ(utils()->getMaxLevel(), c.unlocked) << c.level;
        // Goal bonuses are marked under the level the win made current.
        EXPECT_EQ(utils()->getIntegerForKey(StringUtils::format("m2_%d", c.unlocked).c_str(), 0),
                  c.grade == 2 || c.grade == 4 ? 1 : 0);
        EXPECT_EQ(utils()->getIntegerForKey(StringUtils::format("m3_%d", c.unlocked).c_str(), 0),
                  c.grade >= 3 ? 1 : 0);
    }
    EXPECT_EQ(statsOf("finishLevel").back().id, "level_614");
}

// The reward a win owes is on disk with the win's stars, unlock and goal bonuses as soon as the
// result screen shows, in the currency of the level's row: a stop of the game before the level
// choice pays it does not lose it.
TEST_F(GameOverLayerTest, TheRewardAWinOwesIsSavedWithItsStars) {
    struct Case {
        int level;
        int grade;
        const char* owed;
        const char* currency;
    };
    writeLevels({{101, 0, 0, "1", -1, 0}, {102, 0, 1, "1", -1, 0}});
    // The second win adds its reward to the first's, still owed.
    for (const Case& c : {Case{101, 4, "22", "0"}, Case{102, 1, "32", "1"}}) {
        show(c.level, c.grade);
        EXPECT_EQ(fwtest::savedOnDisk(*writable, StringUtils::format("s%d", c.level)),
                  std::to_string(c.grade == 4 ? 3 : 1));
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k17"), std::to_string(c.level + 1));
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k48"), c.owed) << c.level;
        EXPECT_EQ(fwtest::savedOnDisk(*writable, "k49"), c.currency) << c.level;
    }
    EXPECT_EQ(fwtest::savedOnDisk(*writable, "m3_102"), "1");
}

TEST_F(GameOverLayerTest, GoalBonusesArePaidOnceAndDoubledWithTheBaseOnly) {
    utils()->setPendingReward(4);
    show(104, 4);
    EXPECT_EQ(utils()->getPendingReward(), 4 + 22);
    utils()->setPendingReward(0);
    show(104, 4); // the bonuses of this win are taken
    EXPECT_EQ(utils()->getPendingReward(), 10);
    utils()->setIntegerForKey("k15", 1);
    utils()->setPendingReward(3);
    show(105, 3);
    EXPECT_EQ(utils()->getPendingReward(), 3 + 2 * 17);
    EXPECT_EQ(utils()->getLevelStars(104), 3);
    show(104, 1); // a worse result keeps the better stars
    EXPECT_EQ(utils()->getLevelStars(104), 3);
}

// A goal bonus the level's reward list lacks is not marked taken: a later win pays it once the list
// reads.
TEST_F(GameOverLayerTest, ABonusTheRewardListLacksIsNotMarkedTaken) {
    bundleFile("Config/GameLevel.csv",
               "id,mode,gold,towers,reward,currency,map,waves,scale,newTower,walk,walkTimes,price\n"
               "104,0,100,1|2,10,0,level.tmx,waves.csv,1,-1,1,1,0,0.5,1\n");
    ConfigData::destroyInstance();
    utils()->setPendingReward(0);
    show(104, 4);
    EXPECT_EQ(utils()->getPendingReward(), 10);
    EXPECT_EQ(utils()->getIntegerForKey("m2_105", 0), 0);
    EXPECT_EQ(utils()->getIntegerForKey("m3_105", 0), 0);
    writeLevels();
    ConfigData::destroyInstance();
    utils()->setPendingReward(0);
    show(104, 4);
    EXPECT_EQ(utils()->getPendingReward(), 22);
    EXPECT_EQ(utils()->getIntegerForKey("m2_105", 0), 1);
    EXPECT_EQ(utils()->getIntegerForKey("m3_105", 0), 1);
}

TEST_F(GameOverLayerTest, ALossCostsAPointOfPowerExceptInAGiftBoxLevel) {
    utils()->setIntegerForKey("k18", 5);
    GameOverLayer* screen = show(103, 0, "3-10");
    EXPECT_EQ(utils()->getPower(), 4);
    EXPECT_EQ(utils()->getCurLevel(), 103);
    EXPECT_EQ(utils()->getMaxLevel(), 101);
    EXPECT_EQ(statsOf("failLevel").back().id, "level_103");
    EXPECT_NE(screen->getChildByTag(GameOverLayer::TAG_RESEARCH_TIP), nullptr);
    EXPECT_NE(screen->getChildByTag(GameOverLayer::TAG_HERO_TIP), nullptr);
    EXPECT_EQ(screen->getChildByTag(GameOverLayer::TAG_NEXT), nullptr);
    show(107, 0, "1-5");
    EXPECT_EQ(utils()->getPower(), 4);
}

TEST_F(GameOverLayerTest, TheLossHandPicksATipAtRandomEverySixSeconds) {
    std::srand(7);
    GameOverLayer* screen = show(103, 0, "3-10");
    Node* research = screen->getChildByTag(GameOverLayer::TAG_RESEARCH_TIP);
    Node* heroes = screen->getChildByTag(GameOverLayer::TAG_HERO_TIP);
    int researchTurns = 0;
    int heroTurns = 0;
    for (int turn = 0; turn < 12; ++turn) {
        const bool onResearch = research->getChildByName("hand") != nullptr;
        const bool onHeroes = heroes->getChildByName("hand") != nullptr;
        EXPECT_NE(onResearch, onHeroes) << turn; // exactly one hand
        researchTurns += onResearch ? 1 : 0;
        heroTurns += onHeroes ? 1 : 0;
        runFor(6.0f);
    }
    EXPECT_GT(researchTurns, 0);
    EXPECT_GT(heroTurns, 0);
}

// The pack a win offers by itself (the king's pack, by this channel's gift sequence) opens only
// while it has a claim left today.
TEST_F(GameOverLayerTest, ThePackAWinOffersOpensOnlyWithAClaimLeft) {
    bundleGameConfig();
    bundleFile("feedata_apple.xml", "<data><appid>a</appid><feeinfo><ID>14</ID><price>600</price><code>c</code>"
                                    "<desc>d</desc></feeinfo></data>");
    bundleFile("MMChnl.xml", "<response><giftSequence>0,2,10,10</giftSequence></response>");
    kelno::MMChnlManager::destroyInstance();
    kelno::MMChnlManager::getInstance()->init();
    // Long after the first start: the minutes without gifts are over.
    kelno::Prefs::getInstance()->setInt64("GiftCtrlStartTimeMills", 1000);
    kelno::pay::PayManagerImplApple::destroyInstance();
    kelno::pay::PayManager::init();
    for (const int claims : {2, 0}) {
        utils()->setIntegerForKey("k364", claims);
        utils()->setIntegerForKey("k370", 25);
        GameOverLayer* screen = show(103, 3);
        // The level the offer is made for (the win has moved the current level on).
        utils()->setCurLevel(103);
        screen->showGiftOffer();
        const TimeLimitGiftLayer* pack = fwtest::findChild<TimeLimitGiftLayer>(screen);
        ASSERT_EQ(pack != nullptr, claims > 0) << claims << " claims left";
        if (pack != nullptr) {
            EXPECT_EQ(pack->getKind(), 0);
        }
    }
}

TEST_F(GameOverLayerTest, TheWaysOut) {
    struct Case {
        int level;
        int result;
        int button;
        int screen;
        int arg;
    };
    const Case cases[] = {
        {103, 0, GameOverLayer::TAG_BACK, LayerManager::SCREEN_CHOOSE, -1},
        {103, 3, GameOverLayer::TAG_BACK, LayerManager::SCREEN_CHOOSE, 0},
        {103, 3, GameOverLayer::TAG_NEXT, LayerManager::SCREEN_CHOOSE, 1},
        {613, 2, GameOverLayer::TAG_NEXT, LayerManager::SCREEN_CHOOSE, 1}, // on to the last level
        {614, 4, GameOverLayer::TAG_NEXT, LayerManager::SCREEN_CHOOSE, 0}, // the last level won
    };
    for (const Case& c : cases) {
        utils()->setIntegerForKey("k13", 0);
        GameOverLayer* screen = show(c.level, c.result, c.result == 0 ? "2-9" : "0");
        press(screen, c.button);
        EXPECT_EQ(utils()->getIntegerForKey("k13", 0), 1);
        auto* choose = currentScreen<ChooseLayer>();
        ASSERT_NE(choose, nullptr);
        EXPECT_EQ(choose->getEntryArg(), c.arg) << c.level << "/" << c.result;
        runFrames(1);
    }
    // Retry enters the battle again through the entry rule; research opens over the screen.
    LayerManager::getInstance()->setScreenBuilder([](int, int) { return Layer::create(); });
    GameOverLayer* lost = show(103, 0, "3-10");
    press(lost, GameOverLayer::TAG_RESEARCH);
    int z = 0;
    EXPECT_NE(fwtest::findChild<TowerDetailLayer>(lost, &z), nullptr);
    EXPECT_EQ(z, GameOverLayer::SCREEN_DIALOG_Z);
    // The research screen claims every touch over the result screen until it is closed.
    fwtest::findChild<TowerDetailLayer>(lost)->removeFromParent();
    press(lost, GameOverLayer::TAG_RETRY);
    EXPECT_EQ(LayerManager::getInstance()->getLayerType(), LayerManager::SCREEN_BATTLE);
}

TEST_F(GameOverLayerTest, TheFirstWinsHandTheTutorialOnOnceTheStarsHaveLanded) {
    bundleFile("Config/guide.xml", R"(<?xml version="1.0"?>
<guides><storyLines><line id="311" message="g311" forceFlag="1"/></storyLines></guides>)");
    GameOverLayer* screen = show(101, 3);
    // The shade is taken away when the stars have landed (at once here: no star animation).
    runFrames(1);
    EXPECT_EQ(screen->getChildByTag(GameOverLayer::TAG_TOUCH_SHADE), nullptr);
    EXPECT_EQ(utils()->getIntegerForKey("k6", 0), 15);
    int z = 0;
    auto* popup = fwtest::findChild<LotteryTipLayer>(screen, &z);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(z, 10);
    EXPECT_EQ(popup->getTag(), GameOverLayer::TAG_HERO_POPUP);
    EXPECT_EQ(popup->getType(), 10);
    EXPECT_EQ(popup->getExtra(), 11);
    popup->runScaleSmallAction(true);
    runFor(0.4f);
    EXPECT_NE(fwtest::findChild<GuideLayer>(screen, &z), nullptr);
    EXPECT_EQ(z, 5);

    // Once passed the same win only counts.
    GameOverLayer* again = show(101, 3);
    EXPECT_EQ(again->getChildByTag(GameOverLayer::TAG_TOUCH_SHADE), nullptr);
    runFrames(2);
    EXPECT_EQ(fwtest::findChild<LotteryTipLayer>(again), nullptr);
}

TEST_F(GameOverLayerTest, AGiftBoxWinShowsItsKeysAndScalesTheRowsByTheMonsters) {
    show(107, 1, "3_40");
    ASSERT_GE(statsOf("bonus").size(), 2u);
    const auto bonuses = statsOf("bonus");
    EXPECT_EQ(bonuses[bonuses.size() - 2].id, "rewardLevel_coin");
    EXPECT_EQ(bonuses[bonuses.size() - 2].amount, 10);
    EXPECT_EQ(bonuses.back().id, "rewardLevel_key");
    EXPECT_EQ(bonuses.back().amount, 3);
    EXPECT_EQ(utils()->getIntegerForKey("k_1", 0), 2);
}

// What the player reads stands clear of its neighbours, with pictures of the resource set's sizes:
// the level badge's word and number, the loss tip and the badge on the banner, each goal row's
// title and icon, and its detail and the place where the tick lands.
TEST_F(GameOverLayerTest, ItsTextsAndPicturesDoNotRunIntoEachOther) {
    standInFrame("gameover_baner.png", 760, 110);
    standInFrame("common_level_frame.png", 170, 76);
    standInFrame("common_zi_di.png", 70, 28);
    standInFrame("common_zi_g.png", 8, 40);
    standInFrame("common_level_bg.png", 76, 56);
    standInFrame("gameover_power.png", 50, 50);
    standInFrame("gameover_frame2.png", 290, 139);
    standInFrames({"gameover_succ1.png", "gameover_succ2.png", "gameover_succ3.png"}, 70, 70);
    standInFrame("gameover_line.png", 240, 6);
    std::string texts = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                        "<key>game_over_tip</key><string>Tip: upgrade your towers before the big waves.</string>";
    for (int i = 1; i <= 3; ++i) {
        texts += "<key>game_over_success" + std::to_string(i) + "</key><string>Perfect victory</string>";
        texts += "<key>game_over_success_detail" + std::to_string(i) +
                 "</key><string>Clear every obstacle and keep the princess unhurt for a better score.</string>";
    }
    bundleFile("strings/string.xml", texts + "</dict></plist>");
    Zy_Utils::destroyInstance();
    auto showing = [](Node* parent, const char* frame) -> Node* {
        SpriteFrame* wanted = SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        for (Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite != nullptr && sprite->getSpriteFrame() == wanted) {
                return sprite;
            }
        }
        return nullptr;
    };
    auto inside = [](Node* node, const Size& size) {
        const Rect box = node->getBoundingBox();
        return box.getMinX() >= -0.5f && box.getMinY() >= -0.5f && box.getMaxX() <= size.width + 0.5f &&
               box.getMaxY() <= size.height + 0.5f;
    };
    for (int result : {0, 4}) {
        GameOverLayer* screen = show(105, result);
        Node* banner = screen->getChildByName("banner");
        ASSERT_NE(banner, nullptr);
        Node* badge = banner->getChildByName("badge");
        ASSERT_NE(badge, nullptr);
        Node* word = showing(badge, "common_zi_di.png");
        Node* slot = showing(badge, "common_level_bg.png");
        ASSERT_TRUE(word != nullptr && slot != nullptr);
        EXPECT_FALSE(word->getBoundingBox().intersectsRect(slot->getBoundingBox())) << result;
        EXPECT_TRUE(inside(word, badge->getContentSize()) && inside(slot, badge->getContentSize())) << result;
        const Label* number = fwtest::findChild<Label>(badge);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getPosition(), slot->getPosition()) << result;
        if (result == 0) {
            Node* tip = banner->getChildByName("tip");
            Node* power = showing(banner, "gameover_power.png");
            ASSERT_TRUE(tip != nullptr && power != nullptr);
            EXPECT_GT(tip->getContentSize().width, 0);
            EXPECT_FALSE(tip->getBoundingBox().intersectsRect(badge->getBoundingBox()));
            EXPECT_FALSE(tip->getBoundingBox().intersectsRect(power->getBoundingBox()));
            EXPECT_TRUE(inside(tip, banner->getContentSize()) && inside(power, banner->getContentSize()));
            continue;
        }
        for (int row = 1; row <= 3; ++row) {
            Node* goal = screen->getChildByTag(GameOverLayer::TAG_GOAL_ROW + row);
            ASSERT_NE(goal, nullptr);
            Node* icon = showing(goal, StringUtils::format("gameover_succ%d.png", row).c_str());
            Node* title = goal->getChildByName("title");
            Node* detail = goal->getChildByName("detail");
            ASSERT_TRUE(icon != nullptr && title != nullptr && detail != nullptr) << row;
            EXPECT_FALSE(title->getBoundingBox().intersectsRect(icon->getBoundingBox())) << row;
            EXPECT_FALSE(detail->getBoundingBox().intersectsRect(title->getBoundingBox())) << row;
            for (Node* node : {icon, title, detail}) {
                EXPECT_TRUE(inside(node, goal->getContentSize())) << row;
            }
            EXPECT_LE(detail->getBoundingBox().getMaxX(), GameOverLayer::TICK_PLACE.x - GameOverLayer::TICK_HALF_SIZE)
                << row;
        }
    }
}

// The result screen with the built resources: the star animation and the pictures as the player sees them.
class GameOverLayerArtTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useBuiltBundle();
        runEmptyScene();
    }
    GameOverLayer* show(int level, int result) {
        Zy_Utils::getInstance()->setCurLevel(level);
        GameOverLayer* screen = GameOverLayer::create(result, "0");
        Scene* resultScene = Scene::create();
        resultScene->addChild(screen);
        harness->runWithScene(resultScene);
        runFrames(1);
        return screen;
    }
};

// Stars not won stand in their places as grey stars beside the ones won: once the stars have landed
// each of the three places shows a star, whatever the count.
TEST_F(GameOverLayerArtTest, EachOfTheThreeStarPlacesShowsAStarWonOrNot) {
    // The star places' x in the animation, and how far a star may stand from it.
    const float places[] = {-130, 0, 130};
    constexpr float NEAR = 10;
    for (int result : {1, 2, 4}) {
        SCOPED_TRACE("result " + std::to_string(result));
        GameOverLayer* screen = show(105, result);
        runFor(3.0f);
        cocostudio::Armature* stars = nullptr;
        for (Node* child : screen->getChildren()) {
            auto* armature = dynamic_cast<cocostudio::Armature*>(child);
            if (armature != nullptr && armature->getAnimation()->getCurrentMovementID().find("_star") != std::string::npos) {
                stars = armature;
            }
        }
        ASSERT_NE(stars, nullptr);
        for (float place : places) {
            bool shown = false;
            for (const auto& [name, bone] : stars->getBoneDic()) {
                const bool displayed = bone->getDisplayManager()->getCurrentDisplayIndex() >= 0 &&
                                       bone->getDisplayManager()->isVisible() && bone->getDisplayRenderNode() != nullptr;
                shown = shown || (displayed && std::abs(bone->getWorldInfo()->x - place) <= NEAR);
            }
            EXPECT_TRUE(shown) << "nothing at the star place x " << place;
        }
    }
}

// The line of a hero who joins after a win (the reward pop-up's line under the hero) stands under
// the goal rows and on the panel that holds them, on the edge of neither.
TEST_F(GameOverLayerArtTest, TheLineOfAHeroWhoJoinsStandsUnderTheGoalRows) {
    Zy_Utils::getInstance()->setIntegerForKey("k6", 0);
    GameOverLayer* screen = show(101, 4);
    runFor(3.0f);
    auto* popup = dynamic_cast<LotteryTipLayer*>(screen->getChildByTag(GameOverLayer::TAG_HERO_POPUP));
    ASSERT_NE(popup, nullptr);
    runFor(0.5f);
    Label* line = nullptr;
    std::vector<Node*> open = {popup};
    while (!open.empty() && line == nullptr) {
        Node* node = open.back();
        open.pop_back();
        auto* label = dynamic_cast<Label*>(node);
        line = label != nullptr && !label->getString().empty() ? label : nullptr;
        for (Node* child : node->getChildren()) {
            open.push_back(child);
        }
    }
    ASSERT_NE(line, nullptr);
    const Rect words = fwtest::screenBox(line);
    fwtest::Pictures pictures;
    // The panel's rim and a margin inside it.
    constexpr float RIM = 8;
    SpriteFrame* panelFrame = SpriteFrameCache::getInstance()->getSpriteFrameByName("gameover_frame1.png");
    Sprite* panel = nullptr;
    for (Node* child : screen->getChildren()) {
        auto* sprite = dynamic_cast<Sprite*>(child);
        panel = panel == nullptr && sprite != nullptr && sprite->isFrameDisplayed(panelFrame) ? sprite : panel;
    }
    ASSERT_NE(panel, nullptr);
    const Rect board = fwtest::drawnBox(panel, pictures);
    EXPECT_GE(words.getMinY() - board.getMinY(), RIM)
        << "\"" << line->getString() << "\" " << fwtest::describe(words) << " on the panel " << fwtest::describe(board);
    for (int row = 1; row <= 3; ++row) {
        auto* goal = dynamic_cast<Sprite*>(screen->getChildByTag(GameOverLayer::TAG_GOAL_ROW + row));
        ASSERT_NE(goal, nullptr) << row;
        const Rect card = fwtest::drawnBox(goal, pictures);
        EXPECT_LE(words.getMaxY(), card.getMinY())
            << "\"" << line->getString() << "\" " << fwtest::describe(words) << ", goal row " << row << " "
            << fwtest::describe(card);
    }
}

} // namespace
