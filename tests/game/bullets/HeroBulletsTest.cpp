// The heroes' bullets and special attacks: the factory's classes, the homing shots and how each
// faces, the crane's straight flight, the tiger's strike, the Krag beam's single hit and the bear's
// circle; and the hero towers' aim: attack movement, facing and muzzle by angle and form.
#include "towers/BattleObjectFixture.h"

#include "HeroBulletBear.h"
#include "HeroBulletCrane.h"
#include "HeroBulletKrag.h"
#include "HeroBulletMonkey.h"
#include "HeroBulletTiger.h"
#include "HeroTower.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

using tbtest::TestTarget;

// make always asks for variant 3, so the test further down can show that the hero bullets drop it.
class HeroBulletsTest : public tbtest::BattleObjectTest {
protected:
    template <typename T>
    T* make(int code, int level, int damage, const Vec2& at) {
        auto* bullet = dynamic_cast<T*>(BaseBullet::create(code, level, damage, 3));
        EXPECT_NE(bullet, nullptr) << "code " << code;
        if (bullet) {
            place(bullet, at);
        }
        return bullet;
    }
};

// Homing shots: class, step length, facing and the single hit on arrival.
TEST_F(HeroBulletsTest, HomingHeroShotsFlyAtTheirSpeedFaceTheirWayAndHitOnce) {
    // step is the length of the speed vector. facesRight picks between the two ways the art is
    // turned.
    struct Homing {
        int code;
        float step;
        bool facesRight; // turned to -a, else 180 - a
    };
    for (const Homing& shot : {Homing{11, 25, false}, Homing{12, 20, true}, Homing{13, 20, false},
                               Homing{15, 15, true}, Homing{22, 25, true}}) {
        SCOPED_TRACE("code " + std::to_string(shot.code));
        BaseBullet* bullet = make<BaseBullet>(shot.code, 1, 17, Vec2(100, 100));
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->getVariant(), 0) << "the hero bullets drop the variant";
        EXPECT_FALSE(bullet->isPiercing());
        TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(100, 300)); // straight up: a = 90
        bullet->setTarget(target);
        EXPECT_FLOAT_EQ(bullet->getSpeed().length(), shot.step);
        // For a = 90, turning to -a gives -90, and turning to 180 - a gives 90.
        EXPECT_FLOAT_EQ(bullet->getRotation(), shot.facesRight ? -90.0f : 90.0f);
        // The target is 200 points away. At 15 points per step that takes at most 14 steps, well
        // within the cap of 30, and the bullet ends itself on the hit.
        for (int i = 0; i < 30 && bullet->isAlive(); ++i) {
            bullet->step();
        }
        EXPECT_FALSE(bullet->isAlive());
        EXPECT_EQ(target->hits, 1);
        EXPECT_FLOAT_EQ(target->damageTaken, 17);
    }
}

TEST_F(HeroBulletsTest, TheMonkeyHomesWithoutTurning) {
    auto* monkey = make<HeroBulletMonkey>(24, 1, 5, Vec2(100, 100));
    ASSERT_NE(monkey, nullptr);
    // The rotation set before the flight is still 33 after a step, and the monkey has moved 20
    // points toward the target.
    monkey->setRotation(33);
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(100, 300));
    monkey->setTarget(target);
    monkey->step();
    EXPECT_FLOAT_EQ(monkey->getRotation(), 33);
    EXPECT_NEAR(monkey->getPosition().y, 120, 0.01f);
}

TEST_F(HeroBulletsTest, TheCraneFliesItsStraightLineOnceAndItsEndHurtsNobody) {
    // The level argument, 300, becomes the flight's length. The crane goes from x = 100 to x = 400
    // in 12 moves, 25 points each, along the direction of the first target.
    auto* crane = make<HeroBulletCrane>(21, 300, 9, Vec2(100, 100));
    ASSERT_NE(crane, nullptr);
    EXPECT_TRUE(crane->isPiercing());
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(150, 100));
    crane->setTarget(target);
    TestTarget* other = place(TestTarget::create(Vec2::ZERO), Vec2(100, 400));
    // Neither a second target nor the death of the first one changes the flight that has already
    // started.
    crane->setTarget(other); // a second launch changes nothing
    target->setAlive(false); // nor does the target's death
    int moves = 0;
    while (crane->isAlive() && moves < 40) {
        const Vec2 before = crane->getPosition();
        crane->step();
        moves += crane->getPosition() != before ? 1 : 0;
    }
    EXPECT_EQ(moves, 12);
    EXPECT_NEAR(crane->getPosition().x, 400, 0.01f);
    EXPECT_EQ(target->hits + other->hits, 0);
}

TEST_F(HeroBulletsTest, TheTigerStrikesItsTargetWhereverItStandsOncePerShot) {
    auto* tiger = make<HeroBulletTiger>(20, 1, 40, Vec2(0, 0));
    ASSERT_NE(tiger, nullptr);
    // The tiger is armed only between setTarget and remove. It stays where it was placed however
    // far away its target is.
    EXPECT_FALSE(tiger->isArmed());
    TestTarget* far = place(TestTarget::create(Vec2::ZERO), Vec2(800, 500));
    tiger->setTarget(far);
    EXPECT_TRUE(tiger->isArmed());
    tiger->step();
    EXPECT_EQ(tiger->getPosition(), Vec2::ZERO) << "the tiger never moves";
    tiger->remove(far->getPosition());
    EXPECT_FALSE(tiger->isArmed());
    EXPECT_TRUE(tiger->isAlive()) << "a strike does not end the tiger";
}

TEST_F(HeroBulletsTest, TheKragBeamIsSpentByItsHitAndGoesWithItsTarget) {
    auto* beam = make<HeroBulletKrag>(14, 1, 12, Vec2(100, 100));
    ASSERT_NE(beam, nullptr);
    // The target is 166 points to the right, so the beam has a rotation of 0 and a horizontal
    // scale of 1.
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(266, 100));
    beam->setTarget(target);
    EXPECT_FALSE(beam->isFinished());
    EXPECT_FLOAT_EQ(beam->getRotation(), 0);
    ASSERT_NE(beam->getArmature(), nullptr);
    EXPECT_FLOAT_EQ(beam->getArmature()->getScaleX(), 1.0f) << "166 points at scale 1";
    // The hit marks the beam finished, but the beam stays alive until its target dies.
    beam->remove(target->getPosition());
    EXPECT_TRUE(beam->isFinished());
    beam->step();
    EXPECT_TRUE(beam->isAlive()) << "it stays drawn on its live target";
    target->setAlive(false);
    beam->step();
    EXPECT_FALSE(beam->isAlive());
}

TEST_F(HeroBulletsTest, TheBearsCircleMeetsWhatStandsWithinItsLevelWhileShown) {
    // The level argument, 210, is the radius of the circle. The test boxes reach 20 points from
    // their centres, so their near edges sit at 209 (inside the radius) and 211 (outside it).
    auto* bear = make<HeroBulletBear>(23, 210, 20, Vec2(300, 300));
    ASSERT_NE(bear, nullptr);
    EXPECT_TRUE(bear->isPiercing());
    EXPECT_FALSE(bear->isVisible()) << "hidden until the Krag's shot";
    TestTarget* near = place(TestTarget::create(Vec2::ZERO), Vec2(300 + 210 + 19, 300));
    TestTarget* far = place(TestTarget::create(Vec2::ZERO), Vec2(300 + 210 + 21, 300));
    // A hit recorded before start is cleared by start.
    bear->addHit(near);
    bear->start();
    EXPECT_TRUE(bear->isVisible());
    EXPECT_FALSE(bear->hasHit(near)) << "each attack starts afresh";
    EXPECT_FALSE(bear->isStarted()) << "the hit test never stops the bear";
    EXPECT_TRUE(bear->overlaps(*near->getHitQuad()));
    EXPECT_FALSE(bear->overlaps(*far->getHitQuad()));
    bear->stop();
    EXPECT_FALSE(bear->isVisible());
}

// The hero towers' aim: the attack movement by the angle, the facing, the muzzle by form.
TEST_F(HeroBulletsTest, HeroesPickTheirAttackFaceTheTargetAndPlaceTheirMuzzleByForm) {
    // For each case: a hero type, an aim angle and a state set before firing, then the attack
    // action and muzzle offset the fire should produce.
    struct Aim {
        int type;
        float angle;
        int state;
        int action;
        Vec2 muzzle;
    };
    const Aim cases[] = {
        {12, 0, FORT_STATE_CHARGING, FORT_ACTION_ATTACK, Vec2(28, -20)},     // La Lune straight right
        {11, 0, FORT_STATE_CHARGING, FORT_ACTION_ATTACK2, Vec2(10, 0)},      // the pig above the line
        {11, 270, FORT_STATE_CHARGING, FORT_ACTION_ATTACK, Vec2(28, -25)},   // below, facing right
        {11, 200, FORT_STATE_CHARGING, FORT_ACTION_ATTACK, Vec2(-28, -25)},  // below, facing left
        {13, 200, FORT_STATE_PARTNER, FORT_ACTION_ATTACK, Vec2(-20, 25)},    // the deer's fixed point
        {13, 90, FORT_STATE_CHARGING, FORT_ACTION_ATTACK2, Vec2(0, 20)},     // turned muzzle
        {14, 300, FORT_STATE_CHARGING, FORT_ACTION_ATTACK, Vec2(25, -15)},
        {15, 180, FORT_STATE_CHARGING, FORT_ACTION_ATTACK, Vec2(-20, 0)},
    };
    for (const Aim& aim : cases) {
        SCOPED_TRACE("hero " + std::to_string(aim.type) + " at " + std::to_string(aim.angle));
        // BaseFort::create builds the tower for the given hero type in battle mode, and the cast
        // checks that it is a HeroTower.
        auto* hero = dynamic_cast<HeroTower*>(place(BaseFort::create(aim.type, FORT_MODE_BATTLE), Vec2(300, 300)));
        ASSERT_NE(hero, nullptr);
        // The state is set before fire, because the muzzle chosen depends on it: in the partner
        // state the deer uses a fixed point at every angle.
        hero->setState(aim.state);
        EXPECT_EQ(hero->fire(aim.angle), 0);
        EXPECT_EQ(hero->getCurrentAction(), aim.action);
        EXPECT_NEAR(hero->getMuzzleOffset().distance(aim.muzzle), 0, 0.01f)
            << hero->getMuzzleOffset().x << "," << hero->getMuzzleOffset().y;
        // Angles from 270 round through 0 to 90 face right; 200 faces left.
        const bool toTheRight = aim.angle <= 90 || aim.angle >= 270;
        // The facing check runs only for states below FORT_STATE_PARTNER.
        if (aim.state < FORT_STATE_PARTNER) {
            EXPECT_EQ(hero->getMainArmature()->getScaleX() > 0, toTheRight);
        }
    }
}

} // namespace
