// Pickups (keys, diamonds, flowers) and the gift boxes of the gift-box levels: collection by tap or
// by time, the counters of the battle scene, the boxes' life, fall and pay-out draw.
#include "BattleTestSupport.h"

#include "ConfigData.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "GiftBox.h"
#include "KeyTooL.h"
#include "MapLayer.h"
#include "SaveKeys.h"
#include "TiledDate.h"
#include "Zy_Utils.h"

#include "cocos2d.h"
#include "platform/HeadlessHarness.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

USING_NS_CC;
using battletest::BattleWorldTest;
using battletest::childOf;

namespace {

constexpr int GIFT = 6001; // the gift box row of the monster table

class PickupTest : public BattleWorldTest {
protected:
    // A pickup on the battle scene at z 4, where a destroyed object leaves it.
    KeyTooL* drop(int type, int count) {
        KeyTooL* pickup = KeyTooL::create(type, count);
        EXPECT_NE(pickup, nullptr);
        if (pickup != nullptr) {
            pickup->setPosition(Vec2(500, 300));
            runner->getLayer()->addChild(pickup, 4);
        }
        return pickup;
    }
};

class GiftBoxTest : public BattleWorldTest {
protected:
    // A landed box of the gift row on a road cell, in the live list.
    GiftBox* landedBox(float scale = 1.0f) {
        GiftBox* box = manager->createGiftBox(GIFT, scale);
        EXPECT_NE(box, nullptr);
        if (box == nullptr) {
            return nullptr;
        }
        TiledDate* cell = map->getRoadTiles().at(3);
        box->setTile(cell);
        map->addChild(box);
        for (int i = 0; i < 200 && box->isFalling(); ++i) {
            box->updateState(31);
        }
        return box;
    }
};

} // namespace

TEST_F(PickupTest, AKeyCollectsItselfAfterItsMomentAndATapDuringTheFlightDoesNothing) {
    ASSERT_TRUE(start(101));
    KeyTooL* key = drop(KEY_TOOL_KEY, 1);
    ASSERT_NE(key, nullptr);
    key->retain();
    EXPECT_EQ(Zy_Utils::getInstance()->getIntegerForKey(savekey::format("k21_%d", 101).c_str(), 0), 1);
    frames(55); // 1.1 s
    EXPECT_FALSE(key->isCollected());
    frames(5);
    EXPECT_TRUE(key->isCollected());
    Node* scene = key->getParent();
    const ssize_t children = scene->getChildrenCount();
    runner->getHarness()->tap(scene->convertToWorldSpace(key->getPosition()) + Vec2(0, 30));
    EXPECT_EQ(scene->getChildrenCount(), children) << "no second collection starts";
    key->release();
}

TEST_F(PickupTest, ADiamondOfSeveralShowsItsCountAndOneOfOneShowsNone) {
    ASSERT_TRUE(start(101));
    struct Case {
        int count;
        const char* label; // null: no number
    };
    for (const Case& c : {Case{3, "/3"}, Case{1, nullptr}}) {
        KeyTooL* diamond = drop(KEY_TOOL_DIAMOND, c.count);
        ASSERT_NE(diamond, nullptr);
        Label* number = nullptr;
        for (int i = 0; i < 50 && number == nullptr; ++i) {
            frames(1);
            number = childOf<Label>(diamond);
        }
        if (c.label == nullptr) {
            EXPECT_EQ(number, nullptr);
        } else {
            ASSERT_NE(number, nullptr);
            EXPECT_EQ(number->getString(), c.label);
        }
    }
}

// Only a gift-box level counts what its pickups bring; elsewhere they fly and glow all the same.
TEST_F(PickupTest, TheCountersOfAGiftBoxLevelTakeWhatThePickupsBring) {
    struct Case {
        int level;
        int coins;
        int keys;
    };
    for (const Case& c : {Case{107, 2, 1}, Case{101, 0, 0}}) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(start(c.level));
        GameLayer* layer = runner->getLayer();
        KeyTooL* diamond = drop(KEY_TOOL_DIAMOND, 2);
        KeyTooL* key = drop(KEY_TOOL_KEY, 1);
        ASSERT_TRUE(diamond != nullptr && key != nullptr);
        diamond->retain();
        key->retain();
        diamond->collect();
        for (int i = 0; i < 300 && (diamond->getParent() != nullptr || key->getParent() != nullptr); ++i) {
            frames(1);
        }
        EXPECT_EQ(diamond->getParent(), nullptr) << "collected, counted and gone";
        EXPECT_EQ(key->getParent(), nullptr);
        diamond->release();
        key->release();
        EXPECT_EQ(layer->getPickedCoins(), c.coins);
        EXPECT_EQ(layer->getPickedKeys(), c.keys);
        if (c.level == 107) {
            Node* title = layer->getChildByTag(GameLayer::TITLE_BAR_TAG);
            auto* coins = dynamic_cast<LabelAtlas*>(title->getChildByTag(GameLayer::COINS_PICKED_TAG));
            ASSERT_NE(coins, nullptr);
            EXPECT_EQ(coins->getString(), "2");
        }
    }
}

TEST_F(GiftBoxTest, ABoxsLifeSpreadsAroundItsBloodAndAFallingBoxYieldsOnlyToTheKing) {
    ASSERT_TRUE(start(107));
    const float blood = static_cast<float>(ConfigData::getInstance()->getMonsterInfo(GIFT).blood);
    for (int i = 0; i < 20; ++i) {
        GiftBox* box = manager->createGiftBox(GIFT, 2.0f);
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->getMaxLife(), static_cast<int>(2 * blood * 0.85f));
        EXPECT_LE(box->getMaxLife(), static_cast<int>(2 * blood * 1.15f));
    }
    GiftBox* falling = manager->createGiftBox(GIFT, 1.0f);
    falling->setTile(map->getRoadTiles().front());
    map->addChild(falling);
    ASSERT_TRUE(falling->isFalling());
    const float max = static_cast<float>(falling->getMaxLife());
    EXPECT_EQ(falling->hurt(max + 998), 0);
    EXPECT_TRUE(falling->isAlive());
    falling->hurt(max + 999);
    EXPECT_FALSE(falling->isAlive());
}

TEST_F(GiftBoxTest, FreezeMakesHitsHarderAndSkill14OnlyHurts) {
    ASSERT_TRUE(start(107));
    GiftBox* box = landedBox(50.0f);
    ASSERT_NE(box, nullptr);
    const TowerInfo freeze = ConfigData::getInstance()->getTowerInfo(13);
    box->applyHeroSkill(13);
    const float life = box->getLife();
    box->hurt(10);
    EXPECT_NEAR(box->getLife(), life - 10 * (1 + freeze.value17), 1e-3);
    GiftBox* other = landedBox(50.0f);
    const float before = other->getLife();
    other->applyHeroSkill(14);
    EXPECT_NEAR(other->getLife(), before - static_cast<float>(ConfigData::getInstance()->getTowerInfo(14).value15),
                1e-3);
    const int actions = other->getNumberOfRunningActions();
    other->updateState(31);
    EXPECT_NEAR(other->getLife(), before - static_cast<float>(ConfigData::getInstance()->getTowerInfo(14).value15),
                1e-3)
        << "no timer hurts after the blow";
    EXPECT_EQ(other->getNumberOfRunningActions(), actions);
}

// The draw of a destroyed box: a key below the first weight, a diamond below both, else its gold;
// each play of the level today after the first halves the two chances.
TEST_F(GiftBoxTest, APayOutDrawsAKeyADiamondOrGoldByTheWeightsAndThePlaysOfTheDay) {
    ASSERT_TRUE(start(107));
    Zy_Utils* utils = Zy_Utils::getInstance();
    const std::string plays = savekey::format("k45_%d", 107);
    const int gold = ConfigData::getInstance()->getMonsterInfo(GIFT).gold;
    int seen[4] = {0, 0, 0, 0};
    for (int played : {1, 3}) {
        utils->setIntegerForKey(plays.c_str(), played);
        const double divisor = played == 3 ? 4.0 : 1.0;
        for (unsigned int seed = 1; seed <= 24; ++seed) {
            GiftBox* box = landedBox();
            ASSERT_NE(box, nullptr);
            box->setRewardWeights({0.2f, 0.3f});
            std::srand(seed);
            const double r = randomUnit();
            const int expected = r < 0.2 / divisor ? KEY_TOOL_KEY : r < 0.5 / divisor ? KEY_TOOL_DIAMOND : 0;
            const int goldBefore = utils->getBattleGold();
            const ssize_t pickupsBefore = runner->getLayer()->getChildrenCount();
            std::srand(seed);
            box->hurt(static_cast<float>(box->getMaxLife()) * 2);
            ASSERT_FALSE(box->isAlive());
            KeyTooL* pickup = dynamic_cast<KeyTooL*>(runner->getLayer()->getChildren().back());
            if (expected == 0) {
                EXPECT_EQ(runner->getLayer()->getChildrenCount(), pickupsBefore) << seed;
                EXPECT_EQ(utils->getBattleGold(), goldBefore + gold) << seed;
            } else {
                ASSERT_NE(pickup, nullptr) << seed;
                EXPECT_EQ(pickup->getType(), expected) << seed;
                EXPECT_EQ(utils->getBattleGold(), goldBefore) << seed;
            }
            ++seen[expected];
        }
    }
    EXPECT_GT(seen[KEY_TOOL_KEY], 0);
    EXPECT_GT(seen[KEY_TOOL_DIAMOND], 0);
    EXPECT_GT(seen[0], 0);
}

TEST_F(GiftBoxTest, AClockWinPaysEveryStandingBoxAsAFlower) {
    ASSERT_TRUE(start(107));
    GiftBox* box = landedBox();
    ASSERT_NE(box, nullptr);
    box->payOut();
    EXPECT_TRUE(box->isPaid());
    auto* flower = dynamic_cast<KeyTooL*>(runner->getLayer()->getChildren().back());
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->getType(), KEY_TOOL_FLOWER);
    frames(100);
    EXPECT_FALSE(flower->isCollected()) << "a flower waits for its tap";
}

// The grade of a gift-box level counts every box the player breaks, by a bullet's blow, the king's
// strike or a hero's ultimate (the last two queue the box for removal outside the step, before the
// step's sweep of the dead), against the boxes dropped onto the map; boxes still standing at the
// timed win are paid out and are not broken ones.
TEST_F(GiftBoxTest, TheGradeCountsEveryBrokenBoxAgainstTheBoxesDropped) {
    struct Case {
        const char* way;
        std::function<void(GameManager*)> breakBoxes;
        bool broken;
    };
    const Case cases[] = {
        {"blow",
         [](GameManager* m) {
             for (GiftBox* box : m->getGiftBoxes()) {
                 box->hurt(static_cast<float>(box->getMaxLife()) + 1);
             }
         },
         true},
        {"king", [](GameManager* m) { m->killAll(); }, true},
        {"ultimate", [](GameManager* m) { m->useHeroSkill(14); }, true},
        {"paid at the win", [](GameManager* m) { m->collectGiftBoxes(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        // One drop of weak boxes after 1.3 s; the next would come a day later.
        LevelWaves waves = battletest::oneWave(GIFT, 5, 0.5f, 86400.0f);
        waves.route1Waves[1].bloodScales = {0.01f};
        ASSERT_TRUE(start(107, waves));
        step(42);
        const size_t made = manager->getPendingGiftBoxCount();
        // Level 107 multiplies the 5 ids of a drop by 2 while fewer than 5 boxes stand.
        ASSERT_EQ(made, 10u);
        step(1);
        for (int i = 0; i < 200 && std::any_of(manager->getGiftBoxes().begin(), manager->getGiftBoxes().end(),
                                               [](GiftBox* box) { return box->isFalling(); });
             ++i) {
            step(1);
        }
        EXPECT_EQ(manager->getGiftBoxesSpawned(), static_cast<int>(made));
        c.breakBoxes(manager);
        step(2);
        EXPECT_TRUE(manager->getGiftBoxes().empty());
        EXPECT_EQ(manager->getGiftBoxesFinished(), c.broken ? static_cast<int>(made) : 0);
        EXPECT_EQ(manager->getGrade(), c.broken ? 4 : 1);
    }
}
