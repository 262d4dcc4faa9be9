// The screen switcher: its table, the battle entry rule and the refusals.
#include "FrameworkFixture.h"

#include "BuyPowerLayer.h"
#include "ChooseLayer.h"
#include "LayerManager.h"
#include "LogoLayer.h"
#include "MainLayer.h"
#include "QuickShopLayer.h"
#include "SelectLayer.h"
#include "Zy_Utils.h"

#include "SimpleAudioEngine.h"
#include "kelno/core/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Two level rows, both reading their waves from w.csv: the tests play 101 as a normal level and
// 107 as a gift-box level. Level 105 has no row here, so it serves as the unknown level.
const char* const LEVELS = "h\n"
                           "101,0,400,1,,0,m.tmx,w.csv,1,-1,0,0,0,0,0\n"
                           "107,3,400,1,,0,m.tmx,w.csv,1,-1,0,0,20,10|5,1|2\n";

// One wave of three monsters on route 1.
const char* const WAVES = "h\n1,1001_3,0,1\n";

// Each test starts from an empty running scene and a bundle holding only these two tables, so
// every screen built reads them and not the shipped ones.
class LayerManagerTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        bundleFile("Config/GameLevel.csv", LEVELS);
        bundleFile("Config/w.csv", WAVES);
        // changeLayer replaces the running scene, so one has to exist and be entered before the
        // first switch.
        runEmptyScene();
    }
    LayerManager* manager() { return LayerManager::getInstance(); }
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }
    cocos2d::Scene* running() { return cocos2d::Director::getInstance()->getRunningScene(); }
    // Battles are built by a stand-in layer here: the switcher's rules are under test, not the battle.
    void buildBattlesWithPlainLayers() {
        // Only the level choice keeps its real layer, because the battle tests go back to it and
        // look for the shops it hosts; every other id, the battle included, gets an empty layer.
        manager()->setScreenBuilder([](int id, int arg) -> cocos2d::Layer* {
            switch (id) {
            case LayerManager::SCREEN_CHOOSE:
                return ChooseLayer::create(arg);
            default:
                return cocos2d::Layer::create();
            }
        });
    }
};

// Each case gives the screen id, the statistics event the switch must send (null when it sends
// none) and a check of the built layer's class; id 7 only has to produce some layer.
TEST_F(LayerManagerTest, EachScreenIdBuildsItsLayerInANewScene) {
    struct Case {
        int id;
        const char* event;
        std::function<bool(cocos2d::Layer*)> isRightKind;
    };
    const Case cases[] = {
        {0, "logolayer", [](cocos2d::Layer* l) { return dynamic_cast<LogoLayer*>(l) != nullptr; }},
        {1, "mainlayer", [](cocos2d::Layer* l) { return dynamic_cast<MainLayer*>(l) != nullptr; }},
        {2, nullptr, [](cocos2d::Layer* l) { return dynamic_cast<SelectLayer*>(l) != nullptr; }},
        {3, "chooselayer", [](cocos2d::Layer* l) { return dynamic_cast<ChooseLayer*>(l) != nullptr; }},
        {7, nullptr, [](cocos2d::Layer* l) { return l != nullptr; }},
    };
    for (const Case& c : cases) {
        // Clearing first makes the event count below cover this one switch only.
        clearStats();
        ASSERT_EQ(manager()->changeLayer(c.id, -1), 1) << c.id;
        // The new scene is entered on the next frame, and only then does it become the running
        // scene checked below.
        runFrames(1);
        cocos2d::Layer* layer = manager()->getCurrentLayer();
        EXPECT_TRUE(c.isRightKind(layer)) << c.id;
        EXPECT_EQ(manager()->getLayerType(), c.id);
        // The switcher puts each screen's layer into its new scene under tag 22 at z order 1.
        EXPECT_EQ(running()->getChildByTag(22), layer) << c.id;
        EXPECT_EQ(layer->getLocalZOrder(), 1);
        const std::vector<kelno::tj::Record> events = statsOf("event");
        if (c.event != nullptr) {
            // The screens send events of their own besides the switcher's one.
            const auto sent = std::count_if(events.begin(), events.end(),
                                            [&](const kelno::tj::Record& record) { return record.id == c.event; });
            EXPECT_EQ(sent, 1) << c.id;
        } else {
            EXPECT_TRUE(events.empty()) << c.id;
        }
    }
}

TEST_F(LayerManagerTest, TheLevelChoiceGetsItsArgument) {
    // Unlike changeLayer with -1, this entry hands the choice screen an argument of 1.
    ASSERT_EQ(manager()->showChooseLayer(), 1);
    auto* choose = dynamic_cast<ChooseLayer*>(manager()->getCurrentLayer());
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->getEntryArg(), 1);
}

TEST_F(LayerManagerTest, UnknownIdsAreRefusedWithoutAChange) {
    ASSERT_EQ(manager()->changeLayer(3, -1), 1);
    runFrames(1);
    cocos2d::Scene* before = running();
    // 4 is left out because it runs the battle rule, and 7 is a valid id, so these four ids are
    // the refused ones around the table. Each returns 0 and keeps the current scene and type.
    for (int id : {5, 6, -1, 8}) {
        EXPECT_EQ(manager()->changeLayer(id, 0), 0) << id;
    }
    runFrames(1);
    EXPECT_EQ(running(), before);
    EXPECT_EQ(manager()->getLayerType(), 3);
}

TEST_F(LayerManagerTest, AScreenThatCannotBeBuiltLeavesEverythingAsItWas) {
    ASSERT_EQ(manager()->changeLayer(3, -1), 1);
    runFrames(1);
    cocos2d::Layer* choose = manager()->getCurrentLayer();
    int seenId = -1;
    // A builder that returns null stands for a screen that fails to build. It also records the
    // type the switcher reports while building.
    manager()->setScreenBuilder([this, &seenId](int, int) -> cocos2d::Layer* {
        seenId = manager()->getLayerType(); // the new screen's init sees its own id
        return nullptr;
    });
    // During the build the type is already 2, and once the build fails it is back at 3 with the
    // old layer still current.
    EXPECT_EQ(manager()->changeLayer(2, 0), 0);
    EXPECT_EQ(seenId, 2);
    EXPECT_EQ(manager()->getLayerType(), 3);
    EXPECT_EQ(manager()->getCurrentLayer(), choose);
}

TEST_F(LayerManagerTest, ANormalLevelNeedsPowerButSpendsNone) {
    buildBattlesWithPlainLayers();
    ASSERT_EQ(manager()->changeLayer(3, -1), 1);
    runFrames(1);
    utils()->setCurLevel(101);
    // The key k18 holds the power. Entering with 3 leaves it at 3, because power is only spent
    // when the battle is left (see the last test).
    utils()->setIntegerForKey("k18", 3);
    EXPECT_EQ(manager()->changeLayer(4, -1), 1);
    EXPECT_EQ(utils()->getPower(), 3);
    EXPECT_EQ(manager()->getLayerType(), 4);
}

TEST_F(LayerManagerTest, ANormalLevelWithoutPowerOpensThePowerShop) {
    buildBattlesWithPlainLayers();
    ASSERT_EQ(manager()->changeLayer(3, -1), 1);
    runFrames(1);
    cocos2d::Scene* choice = running();
    utils()->setCurLevel(101);
    utils()->setIntegerForKey("k18", 0);
    utils()->setUnlockPause(1);
    // With no power the entry is refused and a power shop is added at z order 222 to the choice
    // scene, which stays running.
    EXPECT_EQ(manager()->changeLayer(4, -1), 0);
    EXPECT_EQ(manager()->getLayerType(), 3);
    EXPECT_FALSE(utils()->isUnlockPause()); // cleared before the rule, also when it refuses
    runFrames(1);
    EXPECT_EQ(running(), choice);
    int z = 0;
    EXPECT_NE(fwtest::findChild<BuyPowerLayer>(choice, &z), nullptr);
    EXPECT_EQ(z, 222);
    // With unlimited power the same entry passes.
    utils()->setIntegerForKey("k20", 1);
    EXPECT_EQ(manager()->changeLayer(4, -1), 1);
}

TEST_F(LayerManagerTest, AGiftBoxLevelIsFreeOnceThenCostsItsPrice) {
    buildBattlesWithPlainLayers();
    utils()->setCurLevel(107);
    utils()->setIntegerForKey("k18", 0); // power plays no part in gift-box levels
    // The first entry is free. It records 107 under k44 and sets the play count in k45_107 to 1,
    // and the coins stay at 50.
    EXPECT_EQ(manager()->changeLayer(4, -1), 1);
    EXPECT_EQ(utils()->getIntegerForKey("k44", 0), 107);
    EXPECT_EQ(utils()->getCoins(), 50);
    EXPECT_EQ(utils()->getIntegerForKey("k45_107", 0), 1);
    runFrames(1);

    clearStats();
    // The second entry costs 20 coins (50 to 30), raises the play count to 2 and reports the spend
    // as a "use" record of 20.
    EXPECT_EQ(manager()->changeLayer(4, -1), 1);
    EXPECT_EQ(utils()->getCoins(), 30);
    EXPECT_EQ(utils()->getIntegerForKey("k45_107", 0), 2);
    ASSERT_FALSE(statsOf("use").empty());
    EXPECT_EQ(statsOf("use").back().id, "rewardLevel_coin");
    EXPECT_EQ(statsOf("use").back().amount, 20);
}

TEST_F(LayerManagerTest, ALevelWhoseRowOrWavesDoNotReadIsRefusedBeforeAnythingIsSpent) {
    // Each case: the wave table's content (null: no file), the level entered.
    struct Case {
        const char* waves;
        int level;
    };
    // The failing inputs are: no wave file, an unreadable one, a header with no waves, waves with
    // an empty or garbled monster field, and a level with no row at all.
    const Case cases[] = {
        {nullptr, 101},
        {"\x01\x02 not a table,at all\n\x01,garbage\nmore,garbage\n", 101},
        {"h\n", 107},
        {"h\n1,,0,1\n2,garbage,0,1\n", 107},
        {WAVES, 105}, // no row in the level table
    };
    buildBattlesWithPlainLayers();
    for (const Case& c : cases) {
        // The file is removed and the cached reads purged on every pass, so each case reads its
        // own wave content and never the previous one's.
        std::filesystem::remove(bundle->path() + "/Config/w.csv");
        kelno::FileUtils::getInstance()->purgeCachedEntries();
        if (c.waves != nullptr) {
            bundleFile("Config/w.csv", c.waves);
        }
        ASSERT_EQ(manager()->changeLayer(3, -1), 1);
        runFrames(1);
        cocos2d::Scene* choice = running();
        utils()->setCurLevel(c.level);
        utils()->setIntegerForKey("k44", 107); // a gift-box level's entry would cost its price
        utils()->setIntegerForKey("k18", 0);   // a normal level's would open the power shop
        const int coins = utils()->getCoins();
        // Each case is refused before any rule runs. Coins and the play count are unchanged, and
        // neither the power shop nor the quick shop opens.
        EXPECT_EQ(manager()->changeLayer(4, -1), 0) << c.level;
        EXPECT_EQ(manager()->getLayerType(), 3) << c.level;
        EXPECT_EQ(utils()->getCoins(), coins) << c.level;
        EXPECT_EQ(utils()->getIntegerForKey("k45_107", 0), 0) << c.level;
        runFrames(1);
        EXPECT_EQ(running(), choice) << c.level;
        EXPECT_EQ(fwtest::findChild<BuyPowerLayer>(choice), nullptr) << c.level;
        EXPECT_EQ(fwtest::findChild<QuickShopLayer>(choice), nullptr) << c.level;
    }
    // The same entries pass once the level's waves read.
    bundleFile("Config/w.csv", WAVES);
    // k44 still holds 107 from the loop, so this entry passes through the paid path.
    utils()->setCurLevel(107);
    EXPECT_EQ(manager()->changeLayer(4, -1), 1);
}

TEST_F(LayerManagerTest, AnUnpaidGiftBoxEntryStillCountsThePlay) {
    buildBattlesWithPlainLayers();
    ASSERT_EQ(manager()->changeLayer(3, -1), 1);
    runFrames(1);
    utils()->setCurLevel(107);
    utils()->setIntegerForKey("k44", 107);
    // Five coins are below the 20-coin price. The entry is refused and a quick shop opens, but the
    // play count is still raised to 1.
    utils()->setCoins(5);
    EXPECT_EQ(manager()->changeLayer(4, -1), 0);
    EXPECT_EQ(utils()->getIntegerForKey("k45_107", 0), 1);
    EXPECT_EQ(utils()->getCoins(), 5);
    EXPECT_EQ(manager()->getLayerType(), 3);
    EXPECT_NE(fwtest::findChild<QuickShopLayer>(running()), nullptr);
}

TEST_F(LayerManagerTest, LeavingABattleSpendsPowerExceptInGiftBoxLevels) {
    buildBattlesWithPlainLayers();
    utils()->setCurLevel(101);
    ASSERT_EQ(manager()->changeLayer(4, -1), 1);
    runFrames(1);
    clearStats();
    utils()->playMusic("sound/mp3/battle/Bg1.mp3", false);
    // Leaving a normal level stops the battle music and all effects once each and spends one power
    // (9 afterwards). It also sets k13 to 1 and reports a failLevel record and a backToChoose
    // event labelled with the level.
    EXPECT_EQ(manager()->backToChoose(), 1);
    // The battle's music and effects end with it.
    using CocosDenshion::AudioCall;
    EXPECT_EQ(CocosDenshion::SimpleAudioEngine::getInstance()->getCalls(AudioCall::Kind::STOP_MUSIC).size(), 1u);
    EXPECT_EQ(CocosDenshion::SimpleAudioEngine::getInstance()->getCalls(AudioCall::Kind::STOP_ALL_EFFECTS).size(), 1u);
    EXPECT_EQ(utils()->getPower(), 9);
    EXPECT_EQ(utils()->getIntegerForKey("k13", 0), 1);
    EXPECT_EQ(manager()->getLayerType(), 3);
    ASSERT_EQ(statsOf("failLevel").size(), 1u);
    EXPECT_EQ(statsOf("failLevel")[0].id, "level_101");
    EXPECT_EQ(statsOf("event")[0].id, "backToChoose");
    EXPECT_EQ(statsOf("event")[0].label, "101");

    runFrames(1);
    clearStats();
    // A restart spends one more power, 9 to 8.
    EXPECT_EQ(manager()->restartLevel(), 1);
    EXPECT_EQ(utils()->getPower(), 8);
    EXPECT_EQ(statsOf("event")[0].id, "restart");

    utils()->setCurLevel(107);
    // With level 107 current and k44 cleared, neither leaving nor restarting spends power, so it
    // stays at 8.
    utils()->setIntegerForKey("k44", 0);
    runFrames(1);
    EXPECT_EQ(manager()->backToChoose(), 1);
    EXPECT_EQ(manager()->restartLevel(), 1);
    EXPECT_EQ(utils()->getPower(), 8);
}

} // namespace
