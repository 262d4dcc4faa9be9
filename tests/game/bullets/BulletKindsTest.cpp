// The reusable bullet kinds on their own: the magnet beam's stretch, the light beam's rotated strip
// and one-pass window, the sound ring's circle and pulses, the boomerang's half ellipse and return,
// the glove's punch and retraction, and the planes' climb, orbit, last lap and landing.
#include "towers/BattleObjectFixture.h"

#include "BulletBoomerang.h"
#include "BulletFist.h"
#include "BulletLight.h"
#include "BulletMagnet.h"
#include "BulletPlane.h"
#include "BulletSoundWave.h"
#include "MessageCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

using tbtest::ProbeFort;
using tbtest::TestTarget;

// Extends the battle-object fixture with one helper that builds a bullet through the factory and
// places it on the battle. Each test asks for the exact class it checks.
class BulletKindsTest : public tbtest::BattleObjectTest {
protected:
    // make passes code, level, damage and variant to BaseBullet::create and casts the result to T.
    // A null result means the factory built a different class for that code. EXPECT_NE records
    // that failure without ending the test, and the null check skips place so nothing is done with
    // a null node.
    template <typename T>
    T* make(int code, int level, int damage, const Vec2& position, int variant = 0) {
        auto* bullet = dynamic_cast<T*>(BaseBullet::create(code, level, damage, variant));
        EXPECT_NE(bullet, nullptr);
        if (bullet) {
            place(bullet, position);
        }
        return bullet;
    }
};

// Magnet beam ---------------------------------------------------------------------------------------

TEST_F(BulletKindsTest, TheMagnetBeamStretchesToItsTargetAndKeepsTheSizeOfLevelOne) {
    // The beam is built at level 3, yet the checks below expect level 1 and a vertical scale of
    // 0.8. The magnet beam keeps the first level's size whatever level it is given.
    auto* beam = make<BulletMagnet>(BULLET_MAGNET, 3, 2, Vec2(0, 0));
    ASSERT_NE(beam->getArmature(), nullptr);
    ASSERT_NE(beam->getEndArmature(), nullptr);
    EXPECT_EQ(beam->getLevel(), 1);
    EXPECT_FLOAT_EQ(beam->getArmature()->getScaleY(), 0.8f);
    EXPECT_EQ(beam->getEndArmature()->getAnimation()->getCurrentMovementID(), "boom");

    // With the beam at the origin and the target 340 points to the right, the checks pin the
    // stretch: a horizontal scale of 2 and the end art at -360.
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(340, 0));
    beam->setTarget(target);
    EXPECT_FLOAT_EQ(beam->getArmature()->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(beam->getEndArmature()->getPositionX(), -360.0f);

    // A beam never flies, aims or ends by a hit.
    beam->step();
    // remove at the target's point neither moves the beam nor ends it. step does not move it
    // either.
    beam->remove(Vec2(340, 0));
    EXPECT_EQ(beam->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(beam->isAlive());
    // Clearing the target leaves the last stretch as it was: the scale is still 2 afterwards.
    beam->setTarget(nullptr);
    EXPECT_EQ(beam->getTarget(), nullptr);
    EXPECT_FLOAT_EQ(beam->getArmature()->getScaleX(), 2.0f);
}

// Light beam ----------------------------------------------------------------------------------------

TEST_F(BulletKindsTest, TheLightBeamHitsAlongItsRotatedStripOnlyWhileArmed) {
    // isPiercing is compared with 1, not with true, so it returns an integer flag.
    auto* beam = make<BulletLight>(BULLET_LIGHT, 1, 25, Vec2(300, 200));
    EXPECT_EQ(beam->getAnimationName(), "bullet1");
    EXPECT_EQ(beam->isPiercing(), 1);
    // Relative to the beam at (300, 200): one target is 400 points up, one is 300 points to the
    // right, and one is only 5 points up, inside the gap before the strip begins.
    TestTarget* ahead = place(TestTarget::create(Vec2::ZERO), Vec2(300, 600));
    TestTarget* beside = place(TestTarget::create(Vec2::ZERO), Vec2(600, 200));
    TestTarget* close = place(TestTarget::create(Vec2::ZERO), Vec2(300, 205));
    // Aimed at 90 degrees: the art turned to 180 - 90.
    beam->setRotation(90);
    // Before start the beam overlaps nothing, not even the target it points at.
    EXPECT_FALSE(beam->overlaps(*ahead->getHitQuad()));
    beam->start();
    EXPECT_TRUE(beam->isStarted());
    EXPECT_TRUE(beam->overlaps(*ahead->getHitQuad()));
    EXPECT_FALSE(beam->overlaps(*beside->getHitQuad()));
    // The strip begins 30 points out: a box reaching 25 points up stays clear of it.
    EXPECT_FALSE(beam->overlaps(*close->getHitQuad()));
    // stop both disarms the beam and empties its hit list, so the next start begins a fresh pass
    // in which every target can be hit again.
    beam->addHit(ahead);
    beam->stop();
    EXPECT_FALSE(beam->overlaps(*ahead->getHitQuad()));
    EXPECT_TRUE(beam->getHitList().empty());
    EXPECT_FALSE(beam->isStarted());
}

TEST_F(BulletKindsTest, TheLightStripIsEightHundredPointsLongFromThirtyPointsOut) {
    auto* beam = make<BulletLight>(BULLET_LIGHT, 1, 25, Vec2(0, 0));
    beam->setRotation(180); // aimed along +x
    const CollisionQuad* quad = beam->getHitQuad();
    // Hit quads are in screen coordinates, so every expected bound adds the screen offset.
    const Vec2 screen = BaseItems::getScreenOffset();
    // Along +x the strip runs from 30 to 830 points out (800 long) and from -5 to +5 across, a
    // strip 10 points wide.
    EXPECT_NEAR(quad->getMinX(), screen.x + 30, 1e-3);
    EXPECT_NEAR(quad->getMaxX(), screen.x + 830, 1e-3);
    EXPECT_NEAR(quad->getMinY(), screen.y - 5, 1e-3);
    EXPECT_NEAR(quad->getMaxY(), screen.y + 5, 1e-3);
}

// Sound ring -----------------------------------------------------------------------------------------

TEST_F(BulletKindsTest, TheSoundRingIsDrawnAtItsRadiusAndHitsInsideItsCircle) {
    // A new ring plays at once, without any call to play.
    auto* ring = make<BulletSoundWave>(BULLET_SOUND_WAVE, 1, 12, Vec2(400, 200));
    EXPECT_TRUE(ring->isPlaying());
    // A radius of 150 is drawn at an armature scale of 1.5.
    ring->setRadius(150);
    EXPECT_FLOAT_EQ(ring->getArmature()->getScale(), 1.5f);
    TestTarget* inside = place(TestTarget::create(Vec2::ZERO), Vec2(400 + 160, 200)); // box edge at 140
    // The test box reaches 20 points from its centre. At 175 its near edge is at 155, past the
    // radius of 150; the box at 160 has its edge at 140, inside it.
    TestTarget* outside = place(TestTarget::create(Vec2::ZERO), Vec2(400 + 175, 200));
    EXPECT_TRUE(ring->overlaps(*inside->getHitQuad()));
    EXPECT_FALSE(ring->overlaps(*outside->getHitQuad()));
}

TEST_F(BulletKindsTest, TheSoundRingPulsesUntilItsAnimationEnds) {
    auto* ring = make<BulletSoundWave>(BULLET_SOUND_WAVE, 1, 12, Vec2(400, 200));
    ring->setRadius(100);
    TestTarget* target = TestTarget::create(Vec2::ZERO);
    // Arming and recording a hit set up the pulse that play is checked against next.
    ring->start();
    ring->addHit(target);
    // A pulse is under way: play changes nothing but the hit list.
    ring->play();
    EXPECT_TRUE(ring->getHitList().empty());
    // The ring's own animation ends the pulse ("bulletend").
    runFor(1.0f);
    // Once its animation has ended, the ring is stopped, hidden and disarmed.
    EXPECT_FALSE(ring->isPlaying());
    EXPECT_FALSE(ring->isVisible());
    EXPECT_FALSE(ring->isStarted());
    // play starts a new pulse on the same object, which stayed alive through the previous one.
    ring->play();
    EXPECT_TRUE(ring->isPlaying());
    EXPECT_TRUE(ring->isVisible());
    EXPECT_TRUE(ring->isAlive());
}

TEST_F(BulletKindsTest, TheSoundRingPausesWithTheBattlePausesAndResumesAfterThem) {
    auto* ring = make<BulletSoundWave>(BULLET_SOUND_WAVE, 1, 12, Vec2(400, 200));
    // One frame lets the armature's animation start, so the pause checks act on a playing
    // animation.
    runFrames(1);
    cocostudio::ArmatureAnimation* animation = ring->getArmature()->getAnimation();
    ASSERT_TRUE(animation->isPlaying());
    // Both message pairs, dialog and unlock, pause the ring's animation on ON and resume it on
    // OFF.
    MessageCenter::getInstance()->postMessage(MSG_DIALOG_PAUSE_ON);
    EXPECT_TRUE(animation->isPause());
    MessageCenter::getInstance()->postMessage(MSG_DIALOG_PAUSE_OFF);
    EXPECT_FALSE(animation->isPause());
    MessageCenter::getInstance()->postMessage(MSG_UNLOCK_PAUSE_ON);
    EXPECT_TRUE(animation->isPause());
    MessageCenter::getInstance()->postMessage(MSG_UNLOCK_PAUSE_OFF);
    EXPECT_FALSE(animation->isPause());
    // retain keeps the ring alive after removeFromParent, so it can still be passed to
    // hasDelegator. release then balances the retain.
    ring->retain();
    ring->removeFromParent();
    // Leaving the scene graph unregisters the ring from the message center, so later pause
    // messages never reach a detached node.
    EXPECT_FALSE(MessageCenter::getInstance()->hasDelegator(ring));
    ring->release();
}

// Boomerang -------------------------------------------------------------------------------------------

TEST_F(BulletKindsTest, ABoomerangFliesOutAlongHalfAnEllipseAndLandsOnItsStart) {
    // The bare probe tower counts the rebacks that bullets report to it.
    ProbeFort* tower = ProbeFort::createBare();
    auto* boomerang = make<BulletBoomerang>(BULLET_BOOMERANG, 1, 15, Vec2(300, 300));
    boomerang->setTower(tower);
    // A range of 3 gives 210, and below a range of 2 gives an axis of 140: 70 points per unit.
    boomerang->setRange(3);
    EXPECT_FLOAT_EQ(boomerang->getRange(), 210);
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(300, 600)); // straight up
    boomerang->setTarget(target);
    // setTarget records the target's position as the point the flight aims at.
    EXPECT_EQ(boomerang->getTargetPoint(), Vec2(300, 600));
    boomerang->start();
    // getActive reads 1 while the boomerang is out and 0 once it has landed.
    EXPECT_EQ(boomerang->getActive(), 1);
    EXPECT_FALSE(boomerang->isStarted()); // the hit test never stops a flight
    float farthest = 0;
    bool leftSide = false;
    bool rightSide = false;
    int steps = 0;
    // The loop runs until the boomerang hides itself, capped at 100 steps so a flight that never
    // lands fails instead of hanging. It records the farthest point along the flight's axis and
    // whether the path crossed to both sides of that axis.
    while (boomerang->isVisible() && steps < 100) {
        boomerang->step();
        ++steps;
        const Vec2 offset = boomerang->getPosition() - Vec2(300, 300);
        farthest = std::max(farthest, offset.y);
        leftSide = leftSide || offset.x < -1;
        rightSide = rightSide || offset.x > 1;
    }
    EXPECT_LT(steps, 100);
    // Out to the far end of the long axis (the last step stops short of 210).
    EXPECT_GT(farthest, 195);
    EXPECT_LE(farthest, 210);
    EXPECT_TRUE(leftSide && rightSide);
    // The flight ends exactly on its start, inactive. It reports one reback to its tower and stays
    // alive, so it can be thrown again.
    EXPECT_EQ(boomerang->getPosition(), Vec2(300, 300));
    EXPECT_EQ(boomerang->getActive(), 0);
    EXPECT_EQ(tower->rebacks, 1);
    EXPECT_TRUE(boomerang->isAlive());
}

TEST_F(BulletKindsTest, TheBoomerangsEllipseStartsAtItsStartAndReachesTheAxisEnd) {
    auto* boomerang = make<BulletBoomerang>(BULLET_BOOMERANG, 1, 15, Vec2(0, 0));
    boomerang->setRange(2);
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(100, 100));
    boomerang->setTarget(target);
    boomerang->start();
    // a is half the long axis: a range of 2 gives an axis of 140, and half of that is 70.
    const float a = 70;
    // ellipsePoint takes a parameter from -a to a. At -a it gives (-a, 0), so adding (a, 0) moves
    // a point into coordinates where the start is the origin.
    EXPECT_NEAR(boomerang->ellipsePoint(-a).x, -a, 1e-3);
    EXPECT_NEAR(boomerang->ellipsePoint(-a).y, 0, 1e-3);
    // The far end lies 140 points from the start along the 45 degree line toward the target at
    // (100, 100), so the long axis is turned to face the target.
    const Vec2 end = boomerang->ellipsePoint(a) + Vec2(a, 0);
    EXPECT_NEAR(end.length(), 140, 1e-3);
    EXPECT_NEAR(end.x, end.y, 1e-3); // along the 45 degree line
    // The half short axis is a * sqrt(0.19).
    const Vec2 middle = boomerang->ellipsePoint(0) + Vec2(a, 0);
    // The middle of the path lies 70 times sqrt(0.19), about 30.5 points, from the midpoint of the
    // axis.
    EXPECT_NEAR((middle - end / 2).length(), a * std::sqrt(0.19f), 1e-2);
}

TEST_F(BulletKindsTest, ABoomerangIgnoresHitsAndANullTarget) {
    auto* boomerang = make<BulletBoomerang>(BULLET_BOOMERANG, 2, 15, Vec2(0, 0));
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(0, 200));
    boomerang->setTarget(target);
    // A null target clears the target, but the aimed point stays at (0, 200), so a flight under
    // way keeps its path.
    boomerang->setTarget(nullptr);
    EXPECT_EQ(boomerang->getTarget(), nullptr);
    EXPECT_EQ(boomerang->getTargetPoint(), Vec2(0, 200));
    // remove does not end a boomerang; only its landing ends its flight.
    boomerang->remove(Vec2(0, 0));
    EXPECT_TRUE(boomerang->isAlive());
}

// Glove ------------------------------------------------------------------------------------------------

TEST_F(BulletKindsTest, AGlovePunchThatReachesItsEndHurtsTheTargetOnceAndComesBack) {
    ProbeFort* tower = ProbeFort::createBare();
    // For the glove the level argument becomes the reach, so 126 here is a reach of 126 points.
    auto* glove = make<BulletFist>(BULLET_FIST, 126, 20, Vec2(0, 0));
    EXPECT_EQ(glove->getReach(), 126);
    EXPECT_EQ(glove->getAnimationName(), "bullet1_1");
    // The spring starts collapsed, at a scale of 0.01, and returns to that scale after the punch.
    EXPECT_FLOAT_EQ(glove->getSpringArmature()->getScaleX(), 0.01f);
    glove->setTower(tower);
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(300, 0)); // beyond the reach
    glove->setTarget(target);
    // setTarget alone launches the punch and turns the glove toward the target: a rotation of 180
    // for a target to the right.
    EXPECT_TRUE(glove->isPunching());
    EXPECT_FLOAT_EQ(glove->getRotation(), 180);
    int hurtAt = 0;
    int steps = 0;
    // The loop is capped at 30 steps so a punch that never ends fails instead of hanging. hurtAt
    // keeps the first step after which the target shows a hit.
    while (glove->isPunching() && steps < 30) {
        glove->step();
        ++steps;
        if (target->hits == 1 && hurtAt == 0) {
            hurtAt = steps;
        }
    }
    EXPECT_EQ(hurtAt, 5); // the glove is at 120 of 126 points
    EXPECT_EQ(target->hits, 1);
    EXPECT_FLOAT_EQ(target->damageTaken, 20);
    // The whole punch, out and back, takes 10 steps. The tower hears one reback, the glove hides,
    // and its offset and spring are reset for the next punch.
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(tower->rebacks, 1);
    EXPECT_FALSE(glove->isVisible());
    EXPECT_EQ(glove->getGloveOffset(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(glove->getSpringArmature()->getScaleX(), 0.01f);
}

// How a punch ends when its target has gone during it: an object another blow finished in the same
// step is still in the battle and takes the punch (its hurt ignores it, its hit effect shows); an
// object the battle has dropped from its lists (it calls setTarget with null) is forgotten, so the
// glove never touches a node that is freed soon after.
struct PunchEndCase {
    // name labels the case in test names and failure messages. finished marks the target dead
    // after the first step, as if another blow had killed it. dropped calls setTarget(nullptr) as
    // the battle does when it forgets an object. hits is the number of hits the target should end
    // with.
    const char* name;
    bool finished;
    bool dropped;
    int hits;
};

// Lets gtest print a case by its name instead of dumping its raw bytes.
void PrintTo(const PunchEndCase& c, std::ostream* os) {
    *os << c.name;
}

class PunchEndTest : public BulletKindsTest, public ::testing::WithParamInterface<PunchEndCase> {};

TEST_P(PunchEndTest, APunchEndsOnItsTargetUnlessTheBattleHasDroppedIt) {
    const PunchEndCase& c = GetParam();
    auto* glove = make<BulletFist>(BULLET_FIST, 126, 20, Vec2(0, 0));
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(300, 0));
    glove->setTarget(target);
    // One step starts the punch before the target is finished or dropped, so both happen while the
    // glove is already out.
    glove->step();
    if (c.finished) {
        target->setAlive(false);
    }
    if (c.dropped) {
        glove->setTarget(nullptr);
        EXPECT_EQ(glove->getTarget(), nullptr);
        EXPECT_TRUE(glove->isPunching()) << "the punch goes on";
    }
    int steps = 0;
    // A cap of 30 steps keeps a punch that never returns from hanging the test.
    while (glove->isPunching() && steps < 30) {
        glove->step();
        ++steps;
    }
    EXPECT_FALSE(glove->isPunching()) << "the glove comes back";
    EXPECT_EQ(target->hits, c.hits);
    // The hitBy list grows with each hit, so its size has to match the hit count.
    EXPECT_EQ(target->hitBy.size(), static_cast<size_t>(c.hits));
}

// The lambda names each instance after its case. gtest accepts only letters, digits and
// underscores in these names, which the case names keep to.
INSTANTIATE_TEST_SUITE_P(Ends, PunchEndTest,
                         ::testing::Values(PunchEndCase{"FinishedInTheStep", true, false, 1},
                                           PunchEndCase{"DroppedByTheBattle", true, true, 0},
                                           PunchEndCase{"DroppedWhileAlive", false, true, 0}),
                         [](const ::testing::TestParamInfo<PunchEndCase>& info) { return info.param.name; });

TEST_F(BulletKindsTest, TheGloveOverlapsOnTheWayOutAndTurnsBackOnceItHits) {
    auto* glove = make<BulletFist>(BULLET_FIST, 126, 20, Vec2(0, 0));
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(0, 100)); // straight up
    glove->setTarget(target);
    // Before its first step the glove is still at the tower and touches nothing.
    EXPECT_FALSE(glove->overlaps(*target->getHitQuad()));
    glove->step();
    glove->step();
    // At 60 points out the glove's 60-point box reaches the target's box, which starts at 80.
    EXPECT_NEAR(glove->getGloveOffset().y, 60, 1e-3);
    EXPECT_NEAR(glove->getGloveOffset().x, 0, 1e-3);
    // At 60 points out the spring is drawn at a scale of 0.6.
    EXPECT_NEAR(glove->getSpringArmature()->getScaleX(), 0.6f, 1e-4);
    EXPECT_TRUE(glove->overlaps(*target->getHitQuad()));
    // remove stands for the battle's hit and turns the glove back. A returning glove overlaps
    // nothing, so it cannot land a second blow.
    glove->remove(Vec2::ZERO);
    EXPECT_TRUE(glove->isReturning());
    EXPECT_FALSE(glove->overlaps(*target->getHitQuad()));
    // A second setTarget during the punch is ignored.
    TestTarget* other = place(TestTarget::create(Vec2::ZERO), Vec2(-100, 0));
    glove->setTarget(other);
    EXPECT_EQ(glove->getTarget(), target);
    while (glove->isPunching()) {
        glove->step();
    }
    // A glove that has hit hurts nobody on its way back.
    EXPECT_EQ(target->hits, 0);
    EXPECT_TRUE(glove->isVisible()); // without a tower the glove stays shown
}

// Planes -------------------------------------------------------------------------------------------------

class PlaneTest : public BulletKindsTest {
protected:
    void SetUp() override {
        BulletKindsTest::SetUp();
        // If the base SetUp skipped the test, nothing is built, and the test body is skipped as
        // well.
        if (IsSkipped()) {
            return;
        }
        // Tower and plane start at the same point, and the plane orbits that point.
        tower = place(ProbeFort::createBare(), Vec2(400, 300));
        plane = make<BulletPlane>(BULLET_PLANE, 1, 8, Vec2(400, 300));
        plane->setTower(tower);
        plane->setOrbitRadius(105);
        // 18000 divided by an interval of 1000 gives 18, the points and degrees the plane moves
        // per step.
        plane->setStep(18000.0f / 1000); // attack interval 1000 ms
    }
    // Steps the plane until it reaches the given state or until limit steps have run, and returns
    // the number of steps taken. A stuck plane fails the count instead of hanging the test.
    int stepUntil(int state, int limit = 200) {
        int steps = 0;
        while (plane->getState() != state && steps < limit) {
            plane->step();
            ++steps;
        }
        return steps;
    }

    ProbeFort* tower = nullptr;
    BulletPlane* plane = nullptr;
};

TEST_F(PlaneTest, APlaneWaitsHiddenUntilItsLaunch) {
    EXPECT_EQ(plane->getState(), PLANE_PARKED);
    EXPECT_FALSE(plane->isVisible());
    // A parked plane does not move when stepped: its angle stays at 0 and its centre stays on the
    // tower.
    plane->step();
    EXPECT_FLOAT_EQ(plane->getAngle(), 0);
    EXPECT_EQ(plane->getCentre(), Vec2(400, 300));
}

TEST_F(PlaneTest, ALaunchedPlaneClimbsEighteenPointsAndDegreesPerStepWithoutHitting) {
    plane->start();
    EXPECT_TRUE(plane->isActive());
    EXPECT_TRUE(plane->isVisible());
    EXPECT_EQ(plane->getState(), PLANE_CLIMBING);
    EXPECT_FALSE(plane->isStarted());
    plane->step();
    EXPECT_FLOAT_EQ(plane->getRadius(), 18);
    EXPECT_FLOAT_EQ(plane->getAngle(), 18);
    // While climbing, hits are off and the hit quad is collapsed to zero, so the climb touches
    // nothing.
    EXPECT_FALSE(plane->getHitEnabled());
    const CollisionQuad* quad = plane->getHitQuad();
    EXPECT_EQ(quad->getMinX(), 0);
    EXPECT_EQ(quad->getMaxY(), 0);
    // The plane sits at its centre plus its radius turned by its angle: 18 points at 18 degrees.
    const Vec2 expected = Vec2(400, 300) + Vec2(18, 0).rotateByAngle(Vec2::ZERO, CC_DEGREES_TO_RADIANS(18));
    EXPECT_NEAR(plane->getPosition().distance(expected), 0, 1e-3);
    EXPECT_FLOAT_EQ(plane->getRotation(), 72); // 90 - 18
    // 18, 36, 54, 72, 90, then the orbit of 105.
    EXPECT_EQ(stepUntil(PLANE_CIRCLING), 5);
    EXPECT_FLOAT_EQ(plane->getRadius(), 105);
    EXPECT_TRUE(plane->getHitEnabled());
    // On the orbit, hits come on and the hit quad gains an extent.
    EXPECT_GT(plane->getHitQuad()->getMaxX(), 0);
}

TEST_F(PlaneTest, APlaneCalledBackWhileCirclingFliesOneMoreLapStillHittingThenLands) {
    plane->start();
    stepUntil(PLANE_CIRCLING);
    // A recall while circling does not land the plane at once; it starts one more lap.
    plane->stop();
    EXPECT_EQ(plane->getState(), PLANE_LAST_LAP);
    const float angleAtStop = plane->getAngle();
    const int lapSteps = stepUntil(PLANE_COMING_IN);
    // The last lap takes 20 steps, because 360 divided by 18 is 20. It ends a full turn past the
    // angle at the recall, with hits still on.
    EXPECT_EQ(lapSteps, 20);
    EXPECT_FLOAT_EQ(plane->getAngle() - angleAtStop, 360);
    EXPECT_TRUE(plane->getHitEnabled());
    // 105 -> 87, 69, 51, 33, 15, then down.
    int steps = 0;
    while (plane->isActive() && steps < 50) {
        plane->step();
        ++steps;
    }
    // Six steps bring the radius down by 18 each time, from 105 to 15 and then to 0. After landing
    // the state reads PLANE_CIRCLING again, the plane is hidden, and the tower hears one reback.
    EXPECT_EQ(steps, 6);
    EXPECT_FLOAT_EQ(plane->getRadius(), 0);
    EXPECT_EQ(plane->getState(), PLANE_CIRCLING);
    EXPECT_FALSE(plane->isVisible());
    EXPECT_EQ(tower->rebacks, 1);
}

TEST_F(PlaneTest, APlaneCalledBackWhileClimbingClimbsOnAndFliesItsLastLapWithoutHitting) {
    plane->start();
    plane->step();
    // A recall after one climbing step moves the plane into PLANE_CLIMBING_THEN_BACK instead of
    // the last lap.
    plane->stop();
    EXPECT_EQ(plane->getState(), PLANE_CLIMBING_THEN_BACK);
    // 36, 54, 72, 90; then 90 + 18 would pass the orbit: the last lap begins at 90.
    EXPECT_EQ(stepUntil(PLANE_LAST_LAP), 5);
    // The last lap is flown at 90, below the orbit of 105, and hits stay off through the lap and
    // the descent.
    EXPECT_FLOAT_EQ(plane->getRadius(), 90);
    EXPECT_FALSE(plane->getHitEnabled());
    stepUntil(PLANE_COMING_IN);
    EXPECT_FLOAT_EQ(plane->getRadius(), 90);
    EXPECT_FALSE(plane->getHitEnabled());
}

TEST_F(PlaneTest, APlaneForgetsWhatItHitOnceItHasPassedIt) {
    plane->start();
    stepUntil(PLANE_CIRCLING);
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), plane->getPosition());
    // A recorded hit is kept while the target is still under the plane. After the target moves
    // away, or dies, the next step drops it from the hit list.
    plane->addHit(target);
    plane->step();
    EXPECT_TRUE(plane->hasHit(target)); // still under the plane
    target->setPosition(Vec2(0, 0));
    plane->step();
    EXPECT_FALSE(plane->hasHit(target));
    plane->addHit(target);
    target->setAlive(false);
    plane->step();
    EXPECT_FALSE(plane->hasHit(target));
}

TEST_F(PlaneTest, TheRotationFollowsTheOrbitAngleWithTheSignOfTheRemainder) {
    struct Case {
        float angle;
        float rotation;
    };
    // The expected rotations equal 90 minus the angle, reduced by a remainder that keeps the sign
    // of the dividend. For example, -300 gives 390, which reduces to 30, and 460 gives -370, which
    // reduces to -10.
    const Case cases[] = {{0, 90}, {90, 0}, {100, -10}, {450, 0}, {460, -10}, {-300, 30}};
    plane->start();
    for (const Case& c : cases) {
        // A step of 0 keeps each step from moving the angle, so step only recomputes the rotation
        // from the angle just set.
        plane->setStep(0);
        plane->setAngle(c.angle);
        plane->step();
        EXPECT_FLOAT_EQ(plane->getRotation(), c.rotation) << "angle " << c.angle;
    }
}

} // namespace
