// The build ring and the upgrade ring on a real battle map (level 101), the upgrade and the sale
// with their prices and refunds, and the ownership of reusable bullets: a tower sold while its
// boomerang, glove or planes are out leaves no bullet that calls it.
#include "BaseBullet.h"
#include "BaseFort.h"
#include "BulletBoomerang.h"
#include "BulletFist.h"
#include "BulletPlane.h"
#include "ConfigData.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "TowerBoomerang.h"
#include "TowerCreateItem.h"
#include "TowerGradeItem.h"
#include "Zy_Utils.h"
#include "battle/BattleTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

USING_NS_CC;

namespace {

using battletest::oneWave;

class TowerRingsTest : public battletest::BattleWorldTest {
protected:
    Zy_Utils* utils() { return Zy_Utils::getInstance(); }

    BaseFort* towerOn(int x, int y) {
        TiledDate* cell = runner->getMap()->getTile(x, y);
        return cell ? dynamic_cast<BaseFort*>(cell->getOccupant()) : nullptr;
    }

    // The screen point of a node's centre.
    static Vec2 screenPointOf(Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
};

TEST_F(TowerRingsTest, TheBuildRingOffersTheLevelsTowersAndGreysWhatTheGoldCannotPay) {
    REQUIRE_BUNDLE();
    ASSERT_TRUE(start(101));
    MapLayer* map = runner->getMap();
    TowerCreateItem* ring = TowerCreateItem::create(map);
    ASSERT_NE(ring, nullptr);
    const LevelInfo& row = map->getLevelInfo();
    std::vector<int> offered;
    for (int type : row.towers) {
        if (type != 0) {
            offered.push_back(type);
        }
    }
    ASSERT_EQ(ring->getButtons().size(), offered.size());
    EXPECT_FLOAT_EQ(ring->getSize().width, 70.0f * offered.size());
    // Gold equal to a price pays it; one less greys the button.
    const TowerInfo first = ConfigData::getInstance()->getTowerInfo(offered.front());
    for (int gold : {first.cost[0], first.cost[0] - 1}) {
        utils()->setBattleGold(gold);
        ring->refresh();
        EXPECT_EQ(ring->getButtonStates().front(), gold >= first.cost[0] ? 1 : 0) << "gold " << gold;
    }
    EXPECT_FALSE(ring->chooseTower(offered.front()));
    EXPECT_FALSE(ring->chooseTower(10)) << "a type the ring does not offer";
}

TEST_F(TowerRingsTest, ATapOnAFreeSpotOpensTheRingAndItsButtonBuildsThereAtThePrice) {
    REQUIRE_BUNDLE();
    ASSERT_TRUE(start(101));
    MapLayer* map = runner->getMap();
    const int gold = 1000;
    utils()->setBattleGold(gold);
    // A tap on the free spot (3, 2) opens the ring above it.
    const Vec2 spot = MapLayer::cellCentre(3, 2) + map->getScreenOffset();
    runner->tapScreen(spot.x, spot.y);
    auto* ring = dynamic_cast<TowerCreateItem*>(map->getChildByTag(200));
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getLocalZOrder(), 158);
    Node* nails = ring->getChildByTag(1);
    ASSERT_NE(nails, nullptr);
    const Vec2 button = screenPointOf(nails);
    runner->tapScreen(button.x, button.y);
    runner->frame();
    EXPECT_EQ(map->getChildByTag(200), nullptr) << "the ring closes after the build";
    BaseFort* tower = towerOn(3, 2);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->getType(), 1);
    EXPECT_EQ(utils()->getBattleGold(), gold - tower->getTowerInfo().cost[0]);
}

// A sale's refund taken into a count near the top stops there instead of wrapping round to a debt.
TEST_F(TowerRingsTest, ASalesRefundNeverWrapsTheBattleGoldRound) {
    REQUIRE_BUNDLE();
    ASSERT_TRUE(start(101, battletest::idleWaves(), {{2, 3, 2, 1}}));
    BaseFort* tower = towerOn(3, 2);
    ASSERT_NE(tower, nullptr);
    ASSERT_GT(tower->getRefundOfLevel(), 1);
    utils()->setBattleGold(INT_MAX - 1);
    ASSERT_TRUE(TowerGradeItem::create(tower)->clickSale());
    EXPECT_EQ(utils()->getBattleGold(), INT_MAX);
}

TEST_F(TowerRingsTest, UpgradesCostTheNextPriceAndASaleRefundsTheLevelsAmount) {
    REQUIRE_BUNDLE();
    ASSERT_TRUE(start(101, battletest::idleWaves(), {{2, 3, 2, 1}}));
    BaseFort* tower = towerOn(3, 2);
    ASSERT_NE(tower, nullptr);
    const TowerInfo row = tower->getTowerInfo();

    // Gold equal to the price: the ring's button is affordable although the arrow stays hidden.
    utils()->setBattleGold(row.cost[1]);
    EXPECT_FALSE(tower->getUpgradeSign()->isVisible());
    TowerGradeItem* ring = TowerGradeItem::create(tower);
    EXPECT_EQ(ring->upgradeTag(), row.cost[1]);
    ASSERT_TRUE(ring->clickUpgrade());
    EXPECT_EQ(tower->getLevel(), 2);
    EXPECT_EQ(utils()->getBattleGold(), 0);

    // Short of gold: the button is greyed (negative tag) and does nothing.
    ring = TowerGradeItem::create(tower);
    EXPECT_EQ(ring->upgradeTag(), -row.cost[2]);
    EXPECT_FALSE(ring->clickUpgrade());
    EXPECT_EQ(tower->getLevel(), 2);

    utils()->setBattleGold(row.cost[2]);
    ASSERT_TRUE(TowerGradeItem::create(tower)->clickUpgrade());
    EXPECT_EQ(tower->getLevel(), 3);
    ring = TowerGradeItem::create(tower);
    EXPECT_EQ(ring->upgradeTag(), 0) << "level 3 has no upgrade";
    EXPECT_FALSE(ring->clickUpgrade());
    tower->upgrade();
    EXPECT_EQ(tower->getLevel(), 3);

    utils()->setBattleGold(0);
    ASSERT_TRUE(ring->clickSale());
    EXPECT_EQ(utils()->getBattleGold(), row.refund[2]);
    EXPECT_EQ(towerOn(3, 2), tower) << "the sale takes effect at the next step";
    runner->step();
    EXPECT_EQ(towerOn(3, 2), nullptr);
    EXPECT_EQ(runner->getMap()->getTile(3, 2)->getKind(), TILE_KIND_FREE);
}

// A ring that last looked at the gold when it paid the upgrade (the gold has fallen since): the click
// upgrades nothing and takes nothing, so the battle gold never goes below 0.
TEST_F(TowerRingsTest, AnUpgradeTheGoldNoLongerPaysIsNotMade) {
    REQUIRE_BUNDLE();
    ASSERT_TRUE(start(101, battletest::idleWaves(), {{2, 3, 2, 1}}));
    BaseFort* tower = towerOn(3, 2);
    ASSERT_NE(tower, nullptr);
    const int price = tower->getTowerInfo().cost[1];
    utils()->setBattleGold(price);
    TowerGradeItem* ring = TowerGradeItem::create(tower);
    ASSERT_EQ(ring->upgradeTag(), price);
    utils()->setBattleGold(price - 1);
    ring->clickUpgrade();
    EXPECT_EQ(tower->getLevel(), 1);
    EXPECT_EQ(utils()->getBattleGold(), price - 1);
}

// Each reusable kind is sold while its bullet is out: the bullet forgets the tower at once and
// the battle steps on without calling it.
TEST_F(TowerRingsTest, ASoldTowersReusableBulletsNeverCallItAgain) {
    REQUIRE_BUNDLE();
    for (int type : {5, 6, 9}) {
        SCOPED_TRACE("type " + std::to_string(type));
        ASSERT_TRUE(start(101, oneWave(1004, 6, 0.5f), {{type, 3, 2, 1}}));
        BaseFort* tower = towerOn(3, 2);
        ASSERT_NE(tower, nullptr);
        BaseBullet* out = nullptr;
        for (int i = 0; i < 3000 && !out; ++i) {
            runner->step();
            for (BaseBullet* bullet : tower->getKeptBullets()) {
                if (bullet->isVisible()) {
                    out = bullet;
                }
            }
        }
        ASSERT_NE(out, nullptr) << "the reusable bullet never went out";
        std::vector<BaseBullet*> kept = tower->getKeptBullets();
        TowerGradeItem::create(tower)->clickSale();
        for (int i = 0; i < 200; ++i) {
            runner->step();
        }
        for (BaseBullet* bullet : kept) {
            auto* boomerang = dynamic_cast<BulletBoomerang*>(bullet);
            auto* fist = dynamic_cast<BulletFist*>(bullet);
            auto* plane = dynamic_cast<BulletPlane*>(bullet);
            if (boomerang) {
                EXPECT_EQ(boomerang->getTower(), nullptr);
            }
            if (fist) {
                EXPECT_EQ(fist->getTower(), nullptr);
            }
            if (plane) {
                EXPECT_EQ(plane->getTower(), nullptr);
                EXPECT_FALSE(plane->isActive());
            }
            const auto& live = manager->getBullets();
            EXPECT_EQ(std::find(live.begin(), live.end(), bullet), live.end()) << "the bullet left the battle";
        }
        runner.reset();
    }
}

} // namespace
