// The battle object base on a running battle map: screen positions, the hit shapes, the end of an item
// and the hit effects of bullets; and the battle simulator's arguments and failures.
#include "BattleTestSupport.h"

#include "BaseBullet.h"
#include "BaseMonster.h"
#include "ConfigData.h"
#include "GameManager.h"
#include "MapLayer.h"

using cocos2d::Rect;
using cocos2d::Vec2;

namespace {

// Each test runs on the level 101 map that the base fixture starts, using its map, manager, frame
// and monster helpers.
class BaseItemsTest : public battletest::Level101Test {
protected:
    // A plain item on the map at a map position, with a hit rectangle.
    BaseItems* plainItem(const Vec2& position, const Rect& hitRect) {
        // autorelease hands the new item to the pool, and addChild then makes the map its holder,
        // so the item lives only while it stays on the map.
        auto* item = new BaseItems();
        item->init();
        item->autorelease();
        item->setPosition(position);
        item->setHitRect(hitRect);
        map->addChild(item);
        return item;
    }
};

} // namespace

TEST_F(BaseItemsTest, ScreenPositionsAddTheMapsOffsetAndCollapseWhenDead) {
    // The map is centred across a 910-wide play area and sits 75 up: in a 1136-wide window the
    // offset is ((1136 - 910) / 2, 75) = (113, 75).
    const Vec2 offset((cocos2d::Director::getInstance()->getWinSize().width - 910) / 2, 75);
    EXPECT_EQ(BaseItems::getScreenOffset(), offset);
    EXPECT_EQ(map->getScreenOffset(), offset) << "the map is drawn where the hit tests expect it";
    BaseItems* item = plainItem(Vec2(100, 200), Rect(-70, -35, 140, 70));
    EXPECT_EQ(item->getScreenPosition(), Vec2(100, 200) + offset);
    // The hit rectangle is local to the item, so screen x is 100 + offset.x - 70 = 30 + offset.x.
    EXPECT_EQ(item->getHitRect(), Rect(100 + offset.x - 70, 200 + offset.y - 35, 140, 70));
    CollisionQuad* quad = item->getHitQuad();
    // Corner 0 is the top left, (100 - 70, 200 + 35), and corner 2 is the bottom right, (100 + 70,
    // 200 - 35).
    EXPECT_EQ(quad->getCorner(0), Vec2(30, 235) + offset);
    EXPECT_EQ(quad->getCorner(2), Vec2(170, 165) + offset);
    EXPECT_EQ(item->getHitQuad(), quad) << "the shape is refilled in place";
    // The hit box is a 10 by 10 square on the screen position: 100 - 5 = 95 and 200 + 5 = 205,
    // before the offset.
    CollisionQuad* box = item->getHitBox();
    EXPECT_EQ(box->getMinX(), 95 + offset.x);
    EXPECT_EQ(box->getMaxY(), 205 + offset.y);
    // Once dead, the screen position collapses to zero, so the same 10 by 10 box sits around the
    // origin and its right edge is 5.
    item->setAlive(false);
    EXPECT_EQ(item->getScreenPosition(), Vec2::ZERO);
    EXPECT_EQ(item->getHitBox()->getMaxX(), 5);
    EXPECT_EQ(BaseItems::getNodeScreenPosition(item), Vec2(100, 200) + offset) << "no alive test";
    EXPECT_EQ(BaseItems::getNodeScreenPosition(nullptr), Vec2::ZERO);
}

TEST_F(BaseItemsTest, AnEndedItemHidesAtOnceAndLeavesItsParentTwoSecondsLater) {
    BaseItems* item = plainItem(Vec2(100, 200), Rect(-35, -35, 70, 70));
    // The test's own hold keeps the item readable after the map lets go of it; the release at the
    // end balances it.
    item->retain();
    item->setAlive(false);
    EXPECT_FALSE(item->isVisible());
    EXPECT_FALSE(item->isAlive());
    // The item must still be on the map after 99 frames and gone within 3 more.
    frames(99);
    EXPECT_EQ(item->getParent(), map);
    frames(3);
    EXPECT_EQ(item->getParent(), nullptr);
    item->release();
}

TEST_F(BaseItemsTest, AnglesAreDegreesCounterClockwiseFromTheRight) {
    EXPECT_FLOAT_EQ(BaseItems::getAngle(Vec2(0, 0), Vec2(10, 0)), 0);
    EXPECT_FLOAT_EQ(BaseItems::getAngle(Vec2(0, 0), Vec2(0, 10)), 90);
    EXPECT_FLOAT_EQ(BaseItems::getAngle(Vec2(5, 5), Vec2(-5, 5)), 180);
    EXPECT_FLOAT_EQ(BaseItems::getAngle(Vec2(0, 0), Vec2(0, -3)), -90);
}

TEST_F(BaseItemsTest, AWaterHitSlowsALiveMonsterAndOnlyShowsItsSplashBesideADeadOne) {
    BaseMonster* live = addMonster(1004, 2, 1);
    BaseMonster* dead = addMonster(1004, 4, 1);
    // A hit of 1000 is enough to kill a 1004 monster.
    dead->hurt(1000);
    BaseBullet* water = BaseBullet::create(2, 1, 10, 0);
    ASSERT_NE(water, nullptr);
    // The first effect value is the factor the live monster's slow factor takes.
    water->setEffectValue1(0.5f);
    water->setEffectValue2(2000);
    const size_t liveChildren = live->getChildrenCount();
    const size_t mapChildren = map->getChildrenCount();
    // On a live monster the splash becomes the monster's own child.
    live->onHitBy(water);
    EXPECT_EQ(live->getSlowFactor(), 0.5f);
    EXPECT_EQ(live->getChildrenCount(), liveChildren + 1) << "the splash follows a live monster";
    // A dead monster keeps a factor of 1, and its splash goes on the map instead.
    dead->onHitBy(water);
    EXPECT_EQ(dead->getSlowFactor(), 1.0f);
    EXPECT_EQ(map->getChildrenCount(), mapChildren + 1) << "beside a dead one, on its parent";
    BaseBullet* ring = BaseBullet::create(3, 1, 10, 0);
    ASSERT_NE(ring, nullptr);
    const size_t before = live->getChildrenCount();
    live->onHitBy(ring);
    EXPECT_EQ(live->getChildrenCount(), before) << "the sound ring has no hit armature";
    // A null bullet must be ignored; the test fails only if this call crashes.
    live->onHitBy(nullptr);
}

TEST_F(BaseItemsTest, OnlyTheFirstSelectionMakesAMarkAndASecondItemTakesTheTarget) {
    BaseItems* first = plainItem(Vec2(100, 200), Rect(-35, -35, 70, 70));
    BaseItems* second = plainItem(Vec2(300, 200), Rect(-35, -35, 70, 70));
    const size_t ownChildren = first->getChildrenCount();
    first->setSelected();
    EXPECT_TRUE(first->isSelected());
    EXPECT_EQ(manager->getSelectedTarget(), first);
    // A mark made under the item sits 30 units above it, at z order 155, under tag 1720.
    EXPECT_EQ(first->getMarkTag(), 1720);
    cocos2d::Node* mark = first->getChildByTag(1720);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->getPosition(), Vec2(0, 30));
    EXPECT_EQ(mark->getLocalZOrder(), 155);
    // Selecting a second item takes the manager's single target and hides the first item's mark.
    second->setSelected();
    EXPECT_EQ(manager->getSelectedTarget(), second);
    EXPECT_FALSE(first->isSelected()) << "the earlier target is dropped";
    EXPECT_FALSE(mark->isVisible());
    first->setSelected();
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(first->getChildrenCount(), ownChildren + 1) << "the mark is shown again, not made again";
    // With the mark gone and the item unselected, selecting again still works but no mark is made.
    first->removeChild(mark);
    first->unselect();
    first->setSelected();
    EXPECT_EQ(first->getChildrenCount(), ownChildren) << "a lost mark is not made again";
    EXPECT_TRUE(first->isSelected());
}

TEST_F(BaseItemsTest, MarksOnTheBattleMapStandOverTheirItemUnderTagsOfTheirOwn) {
    BaseItems* first = plainItem(Vec2(100, 200), Rect(-35, -35, 70, 70));
    BaseItems* second = plainItem(Vec2(300, 250), Rect(-35, -35, 70, 70));
    // With the map as the mark node, both marks share one parent, so each needs a tag of its own.
    first->setMarkNode(map);
    second->setMarkNode(map);
    first->setSelected();
    second->setSelected();
    ASSERT_EQ(first->getMarkTag(), 1720);
    ASSERT_NE(map->getChildByTag(1720), nullptr);
    // The mark goes 30 above the item in map space: (100, 200 + 30).
    EXPECT_EQ(map->getChildByTag(1720)->getPosition(), Vec2(100, 230)) << "(0, 30) of the item, in map space";
    EXPECT_GE(second->getMarkTag(), 1721) << "1720 is taken on the map";
    EXPECT_LE(second->getMarkTag(), 1819);
    ASSERT_NE(map->getChildByTag(second->getMarkTag()), nullptr);
    EXPECT_EQ(map->getChildByTag(second->getMarkTag())->getPosition(), Vec2(300, 280));
}

TEST(BattleRunnerTest, ArgumentsAreCheckedOneByOne) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    };
    // A tower is type@x,y with an optional :level. An --at is step:verb, with its argument after a
    // colon or a space. --level is required, and --speed is accepted only inside --at. Negative
    // steps, speed 3, a missing speed value, an argument to pause, a tap without y and unknown
    // verbs are rejected.
    const Case cases[] = {
        {{"--level", "101"}, true},
        {{"--level", "101", "--tower", "1@3,2", "--tower", "7@4,4:1", "--tap", "4,3", "--seed", "9", "--trace"}, true},
        {{"--tower", "1@3,2"}, false},
        {{"--level", "x"}, false},
        {{"--level", "101", "--tower", "1@3"}, false},
        {{"--level", "101", "--tower", "1@3,2:4"}, false},
        {{"--level", "101", "--tower", "1@3,2x"}, false},
        {{"--level", "101", "--tap", "4"}, false},
        {{"--level", "101", "--max-steps", "0"}, false},
        {{"--level", "101", "--max-steps"}, false},
        {{"--level", "101", "--speed", "2"}, false},
        {{"--level", "101", "--at", "0:tap:3,2", "--at", "40:speed:2", "--at", "9:pause", "--at", "12:resume"}, true},
        {{"--level", "101", "--at", "7:tap 3,2", "--at", "8:speed 1", "--at", "100:king"}, true},
        {{"--level", "101", "--at", "tap:3,2"}, false},
        {{"--level", "101", "--at", "-1:king"}, false},
        {{"--level", "101", "--at", "5:speed:3"}, false},
        {{"--level", "101", "--at", "5:speed"}, false},
        {{"--level", "101", "--at", "5:pause:1"}, false},
        {{"--level", "101", "--at", "5:tap:3"}, false},
        {{"--level", "101", "--at", "5:jump"}, false},
    };
    for (const Case& c : cases) {
        BattleOptions options;
        bool trace = false;
        std::string error;
        EXPECT_EQ(BattleRunner::parseArguments(c.args, options, trace, error), c.ok)
            << ::testing::PrintToString(c.args);
        // The error text is empty exactly when parsing succeeds, so each failing case must also
        // explain itself.
        EXPECT_EQ(error.empty(), c.ok) << error;
    }
    BattleOptions options;
    bool trace = false;
    std::string error;
    ASSERT_TRUE(BattleRunner::parseArguments({"--level", "114", "--tower", "7@4,4:1", "--tap", "4,3", "--trace"},
                                             options, trace, error));
    EXPECT_EQ(options.level, 114);
    ASSERT_EQ(options.towers.size(), 1u);
    EXPECT_EQ(options.towers[0].type, 7);
    EXPECT_EQ(options.towers[0].x, 4);
    EXPECT_EQ(options.towers[0].y, 4);
    ASSERT_EQ(options.actions.size(), 1u);
    EXPECT_EQ(options.actions[0].kind, PlayerAction::TAP);
    // A bare --tap becomes a tap action at step 0.
    EXPECT_EQ(options.actions[0].step, 0) << "--tap acts before the first step";
    EXPECT_TRUE(trace);

    // Actions act in step order, those of one step in the order given.
    options = BattleOptions();
    ASSERT_TRUE(BattleRunner::parseArguments(
        {"--level", "101", "--at", "90:resume", "--at", "30:speed:2", "--at", "30:tap:6,0", "--at", "60:pause"},
        options, trace, error));
    ASSERT_EQ(options.actions.size(), 4u);
    // The given steps 90, 30, 30 and 60 come out as 30, 30, 60, 90. The two step-30 actions keep
    // their argument order, speed before tap.
    const PlayerAction::Kind kinds[] = {PlayerAction::SPEED, PlayerAction::TAP, PlayerAction::PAUSE,
                                        PlayerAction::RESUME};
    const int steps[] = {30, 30, 60, 90};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(options.actions[i].kind, kinds[i]) << i;
        EXPECT_EQ(options.actions[i].step, steps[i]) << i;
    }
    // A speed action keeps its value in x: "30:speed:2" gives x = 2.
    EXPECT_EQ(options.actions[0].x, 2);
    EXPECT_EQ(options.actions[1].x, 6);
    EXPECT_EQ(options.actions[1].y, 0);
}

TEST(BattleRunnerTest, ABattleThatCannotBeBuiltSaysWhy) {
    // Skips the test when no built bundle is present.
    REQUIRE_BUNDLE();
    BattleOptions options;
    options.level = 101;
    // Without bundleDir the runner cannot open its archive, and the error names 001.zpk.
    auto noBundle = std::make_unique<BattleRunner>(options);
    EXPECT_FALSE(noBundle->start());
    EXPECT_NE(noBundle->error().find("001.zpk"), std::string::npos) << noBundle->error();
    noBundle.reset();

    options.bundleDir = battletest::bundleDir();
    // No level 99999 exists in the table, so start fails with "no level".
    options.level = 99999;
    auto noLevel = std::make_unique<BattleRunner>(options);
    EXPECT_FALSE(noLevel->start());
    EXPECT_NE(noLevel->error().find("no level"), std::string::npos) << noLevel->error();
    noLevel.reset();

    options.level = 101;
    LevelInfo row;
    row.id = 101;
    row.mapFile = "images/themes/theme1/no-such-map.tmx";
    row.waveFile = "Config/wave101.csv"; // the waves read: the map is what fails
    // The supplied row replaces the table's level 101 row, so the missing map file is the only
    // thing that fails.
    options.levelRow = row;
    BattleRunner badMap(options);
    EXPECT_FALSE(badMap.start());
    EXPECT_NE(badMap.error().find("map"), std::string::npos) << badMap.error();
}

TEST(BattleRunnerTest, TowersGoOnlyOnFreeSpots) {
    REQUIRE_BUNDLE();
    // The fields print as type@x,y:level. Each order is rejected for its cell or its type, and
    // start must fail with a message.
    for (const TowerOrder& order :
         {TowerOrder{1, 1, 1, 1}, TowerOrder{1, 20, 2, 1}, TowerOrder{10, 3, 2, 1}, TowerOrder{0, 3, 2, 1}}) {
        BattleOptions options;
        options.bundleDir = battletest::bundleDir();
        options.level = 101;
        options.towers = {order};
        BattleRunner runner(options);
        EXPECT_FALSE(runner.start()) << order.type << "@" << order.x << "," << order.y << ":" << order.level;
        EXPECT_FALSE(runner.error().empty());
    }
}
