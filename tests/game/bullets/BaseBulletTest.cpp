// The bullet factory and the default homing flight: which codes make which bullets, the art
// variant and level scale, 20 points per step, the arrival rule against the point aimed at in the
// previous step, the end without damage when the target dies, and the hit list of piercing bullets.
#include "towers/BattleObjectFixture.h"

#include "BaseBullet.h"
#include "BulletCannon.h"
#include "BulletWater.h"

#include <gtest/gtest.h>

#include <cmath>

USING_NS_CC;

namespace {

using tbtest::TestTarget;

// place puts a node on the fixture's map at a point and returns it, and runFor advances the
// scene's time by the given seconds; the removal test relies on both.
class BaseBulletTest : public tbtest::BattleObjectTest {};

// Codes in the gaps of the table and codes outside it give null, so each caller of create has to
// check its result.
TEST_F(BaseBulletTest, CodesWithoutABulletGiveNull) {
    for (int code : {-1, 10, 16, 17, 18, 19, 25, 100}) {
        EXPECT_EQ(BaseBullet::create(code, 1, 10, 0), nullptr) << "code " << code;
    }
}

// Among codes 0 to 9, only 3, 5, 8 and 9 pierce. Every new bullet is alive and not started, and
// carries the damage passed in.
TEST_F(BaseBulletTest, OrdinaryCodesMakeTheirKindWithPiercingByCode) {
    struct Case {
        int code;
        bool piercing;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, false},
                          {5, true},  {6, false}, {7, false}, {8, true}, {9, true}};
    for (const Case& c : cases) {
        BaseBullet* bullet = BaseBullet::create(c.code, 1, 10, 0);
        ASSERT_NE(bullet, nullptr) << "code " << c.code;
        EXPECT_EQ(bullet->getCode(), c.code);
        EXPECT_EQ(bullet->getKind(), ITEM_KIND_BULLET);
        EXPECT_EQ(bullet->isPiercing() != 0, c.piercing) << "code " << c.code;
        EXPECT_TRUE(bullet->isAlive());
        EXPECT_FALSE(bullet->isStarted());
        EXPECT_EQ(bullet->getDamage(), 10);
    }
}

// Variant 1 selects the bullet2 animation and level 3 the full scale of 1.0; the dynamic_cast
// checks that the factory built the water subclass.
TEST_F(BaseBulletTest, AWaterBulletOfLevelThreeAndSecondVariantPlaysBullet2AtFullSize) {
    BaseBullet* bullet = BaseBullet::create(BULLET_WATER, 3, 40, 1);
    ASSERT_NE(dynamic_cast<BulletWater*>(bullet), nullptr);
    EXPECT_EQ(bullet->getAnimationName(), "bullet2");
    ASSERT_NE(bullet->getArmature(), nullptr);
    EXPECT_EQ(bullet->getArmature()->getAnimation()->getCurrentMovementID(), "bullet2");
    EXPECT_FLOAT_EQ(bullet->getArmature()->getScale(), 1.0f);
    EXPECT_EQ(bullet->getDamage(), 40);
    EXPECT_EQ(bullet->isPiercing(), 0);
    EXPECT_EQ(bullet->getLevel(), 3);
    EXPECT_EQ(bullet->getVariant(), 1);
}

// Levels 1 to 3 scale the armature by 0.8, 0.9 and 1.0. A positive hit rectangle at each level
// shows it is taken from the armature's bounding box.
TEST_F(BaseBulletTest, TheArmatureScaleFollowsTheLevelAndTheHitRectangleItsBoundingBox) {
    const float scales[] = {0.8f, 0.9f, 1.0f};
    for (int level = 1; level <= 3; ++level) {
        BaseBullet* bullet = BaseBullet::create(BULLET_NAILS, level, 10, 0);
        ASSERT_NE(bullet, nullptr);
        EXPECT_FLOAT_EQ(bullet->getArmature()->getScale(), scales[level - 1]);
        EXPECT_EQ(bullet->getAnimationName(), "bullet");
        EXPECT_GT(bullet->getHitRectangle().size.width, 0);
        EXPECT_GT(bullet->getHitRectangle().size.height, 0);
    }
}

// From (100,100) towards (100,300) the direction is straight up, so the speed is (0, 20) and one
// step raises y by exactly that, to 120.
TEST_F(BaseBulletTest, AimingTurnsTheArtAndSetsAStepOfTwentyPointsTowardsTheTarget) {
    BaseBullet* bullet = place(BaseBullet::create(BULLET_NAILS, 1, 10, 0), Vec2(100, 100));
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(100, 300));
    bullet->setTarget(target);
    EXPECT_EQ(bullet->getTargetPoint(), Vec2(100, 300));
    EXPECT_NEAR(bullet->getSpeed().x, 0, 1e-4);
    EXPECT_NEAR(bullet->getSpeed().y, 20, 1e-4);
    // The art faces left at rotation 0: 180 - 90.
    EXPECT_FLOAT_EQ(bullet->getRotation(), 90.0f);
    bullet->step();
    EXPECT_NEAR(bullet->getPositionY(), 120, 1e-3);
}

// Arrival needs a distance below 20. At 19 the first step hits. At 20 and 21 the first step moves
// 20 and the second hits. At 100, five moves leave 0 and the sixth step hits.
TEST_F(BaseBulletTest, ABulletArrivesWithinOneStepAndMovesOnAtExactlyOneStep) {
    struct Case {
        float distance;
        int stepsToHit;
    };
    // Arrival is tested before moving, against the point aimed at in the previous step.
    const Case cases[] = {{19, 1}, {20, 2}, {21, 2}, {100, 6}};
    for (const Case& c : cases) {
        BaseBullet* bullet = place(BaseBullet::create(BULLET_NAILS, 1, 10, 0), Vec2(100, 100));
        TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(100 + c.distance, 100));
        bullet->setTarget(target);
        int steps = 0;
        while (bullet->isAlive() && steps < 20) {
            bullet->step();
            ++steps;
        }
        EXPECT_EQ(steps, c.stepsToHit) << "distance " << c.distance;
        EXPECT_EQ(target->hits, 1);
        EXPECT_FLOAT_EQ(target->damageTaken, 10);
        ASSERT_EQ(target->hitBy.size(), 1u);
        EXPECT_EQ(target->hitBy[0], bullet);
        // The hit hides the bullet as well as ending it, and the target records exactly one hit of
        // 10 from this bullet.
        EXPECT_FALSE(bullet->isVisible());
    }
}

// The target jumps after the first step. The second step aims again at (20,200) before it moves,
// so y rises above 15 while the speed keeps its length of 20.
TEST_F(BaseBulletTest, AHomingBulletFollowsItsTarget) {
    BaseBullet* bullet = place(BaseBullet::create(BULLET_TANK, 1, 10, 0), Vec2(0, 0));
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(200, 0));
    bullet->setTarget(target);
    bullet->step();
    target->setPosition(Vec2(20, 200));
    bullet->step();
    EXPECT_EQ(bullet->getTargetPoint(), Vec2(20, 200));
    // The second move already heads for the new place.
    EXPECT_GT(bullet->getPositionY(), 15);
    EXPECT_NEAR(bullet->getSpeed().length(), 20, 1e-3);
}

// Once the target is dead, the bullet drops it but keeps (100,0), the point aimed at last. It
// flies there and ends within one 20-point step of it without hurting the target.
TEST_F(BaseBulletTest, ABulletWhoseTargetDiesFliesToTheLastPointAndHurtsNobody) {
    BaseBullet* bullet = place(BaseBullet::create(BULLET_WATER, 1, 10, 0), Vec2(0, 0));
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(100, 0));
    bullet->setTarget(target);
    bullet->step();
    target->setAlive(false);
    target->setPosition(Vec2(500, 500));
    int steps = 1;
    while (bullet->isAlive() && steps < 20) {
        bullet->step();
        ++steps;
    }
    EXPECT_FALSE(bullet->isAlive());
    EXPECT_EQ(bullet->getTarget(), nullptr);
    EXPECT_EQ(bullet->getTargetPoint(), Vec2(100, 0));
    EXPECT_NEAR(bullet->getPositionX(), 100, 20);
    EXPECT_EQ(target->hits, 0);
}

// setTarget alone gives the cannon subclass a 30-point step, against 20 for the default flight.
TEST_F(BaseBulletTest, ACannonShellFliesThirtyPointsAndEndsAtItsTargetPoint) {
    BaseBullet* bullet = place(BaseBullet::create(BULLET_CANNON, 1, 30, 0), Vec2(0, 0));
    ASSERT_NE(dynamic_cast<BulletCannon*>(bullet), nullptr);
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(100, 0));
    bullet->setTarget(target);
    EXPECT_NEAR(bullet->getSpeed().length(), 30, 1e-3);
    int steps = 0;
    while (bullet->isAlive() && steps < 20) {
        bullet->step();
        ++steps;
    }
    EXPECT_EQ(steps, 4); // 30, 60, 90, then 10 points short: arrived
    EXPECT_EQ(target->hits, 1);
    // The shell explodes at the point it flew to.
    EXPECT_EQ(bullet->getPosition(), Vec2(100, 0));
}

// retain keeps the object valid after its node leaves the map, so getParent can still be read;
// release balances it. Reading at 1.9 s and 2.1 s brackets the 2 s removal.
TEST_F(BaseBulletTest, RemoveEndsAPlainBulletAndHidesIt) {
    BaseBullet* bullet = place(BaseBullet::create(BULLET_NAILS, 1, 10, 0), Vec2(0, 0));
    bullet->retain();
    bullet->remove(Vec2(5, 5));
    EXPECT_FALSE(bullet->isAlive());
    EXPECT_FALSE(bullet->isVisible());
    // The node leaves the map 2 s later.
    runFor(1.9f);
    EXPECT_EQ(bullet->getParent(), map);
    runFor(0.2f);
    EXPECT_EQ(bullet->getParent(), nullptr);
    bullet->release();
}

// The hit list needs no map placement. Adding first twice still leaves two entries with second,
// and hasHit of null is false.
TEST_F(BaseBulletTest, TheHitListHoldsEachObjectOnceAndIgnoresNull) {
    BaseBullet* bullet = BaseBullet::create(BULLET_LIGHT, 1, 10, 0);
    TestTarget* first = TestTarget::create(Vec2::ZERO);
    TestTarget* second = TestTarget::create(Vec2::ZERO);
    EXPECT_FALSE(bullet->hasHit(first));
    bullet->addHit(first);
    bullet->addHit(first);
    bullet->addHit(second);
    EXPECT_EQ(bullet->getHitList().size(), 2u);
    EXPECT_TRUE(bullet->hasHit(first));
    EXPECT_FALSE(bullet->hasHit(nullptr));
}

// near lies 19 points past the right edge of the bullet's rectangle and far lies 21 points past
// it. One overlaps and the other does not, so the edge of the target's quad falls between those
// two distances.
TEST_F(BaseBulletTest, TheOverlapTestComparesTheBoundingBoxesOfTheHitQuads) {
    BaseBullet* bullet = place(BaseBullet::create(BULLET_NAILS, 1, 10, 0), Vec2(100, 100));
    const Rect rect = bullet->getHitRectangle();
    TestTarget* near = place(TestTarget::create(Vec2::ZERO), Vec2(100 + rect.getMaxX() + 19, 100));
    TestTarget* far = place(TestTarget::create(Vec2::ZERO), Vec2(100 + rect.getMaxX() + 21, 100));
    EXPECT_TRUE(bullet->overlaps(*near->getHitQuad()));
    EXPECT_FALSE(bullet->overlaps(*far->getHitQuad()));
}

// start and stop only toggle isStarted here; the bullet does not need to be on a map.
TEST_F(BaseBulletTest, StartAndStopOpenAndCloseThePassWindow) {
    BaseBullet* bullet = BaseBullet::create(BULLET_TANK, 1, 10, 0);
    bullet->start();
    EXPECT_TRUE(bullet->isStarted());
    bullet->stop();
    EXPECT_FALSE(bullet->isStarted());
}

} // namespace
