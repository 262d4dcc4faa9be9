// A tower's life beyond its shots: the upgrade's look and movement, the magnet letting go of a lost
// target, the bell that does not start a pulse over a pulse, a hero's change of form and ultimate,
// and the previews of the hero screens.
#include "BattleObjectFixture.h"

#include "BulletMagnet.h"
#include "BulletSoundWave.h"
#include "GameManager.h"
#include "HeroTower.h"
#include "TowerAudio.h"
#include "TowerMagnet.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

using tbtest::TestTarget;

class TowerLifeTest : public tbtest::BattleObjectTest {
protected:
    // Reads the current movement name of the main armature, so it needs a tower whose main
    // armature exists.
    std::string movementOf(BaseFort* tower) { return tower->getMainArmature()->getAnimation()->getCurrentMovementID(); }
};

TEST_F(TowerLifeTest, AnUpgradeGrowsABreathingTowerButLetsAnAttackFinish) {
    // Each pass places a new level 1 tower of type 1 and upgrades it once. With an attack playing,
    // the upgrade still raises the level and scale, but the attack action and its movement stay.
    for (bool attacking : {false, true}) {
        SCOPED_TRACE(attacking ? "attacking" : "breathing");
        BaseFort* tower = place(BaseFort::create(1, FORT_MODE_BATTLE), Vec2(300, 200));
        tower->skipBuildAnimation(true);
        if (attacking) {
            tower->playAction(FORT_ACTION_ATTACK);
        }
        tower->upgrade();
        EXPECT_EQ(tower->getLevel(), 2);
        EXPECT_FLOAT_EQ(tower->getMainArmature()->getScaleY(), 0.9f);
        EXPECT_EQ(tower->getCurrentAction(), attacking ? FORT_ACTION_ATTACK : FORT_ACTION_GROW_UP);
        EXPECT_EQ(movementOf(tower), attacking ? "AttackAction" : "GrowUpAction");
        // The grow-up ends in breathing on its "uplevelover" event.
        tower->onFrameEvent(nullptr, "uplevelover", 0, 0);
        EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_BREATH);
    }
}

TEST_F(TowerLifeTest, AMagnetThatLosesItsTargetHidesItsBeamAndBreathesOnTheSameStep) {
    // After fire, shoot and the attack action, the beam is expected to be shown and held on the
    // target 50 points to the right before the step.
    auto* magnet = static_cast<TowerMagnet*>(place(BaseFort::create(4, FORT_MODE_BATTLE), Vec2(300, 200)));
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(350, 200));
    magnet->setTarget(target);
    magnet->fire(0);
    magnet->shoot();
    magnet->playAction(FORT_ACTION_ATTACK);
    ASSERT_NE(magnet->getBeam(), nullptr);
    EXPECT_TRUE(magnet->getBeam()->isVisible());
    EXPECT_EQ(magnet->getBeam()->getTarget(), target);
    // The battle has no monster in range: the step finds none.
    magnet->update(GameManager::STEP_MS);
    // Losing the target, hiding the beam and returning to breathing are all checked after this
    // single update, not after a later one.
    EXPECT_EQ(magnet->getTarget(), nullptr);
    EXPECT_FALSE(magnet->getBeam()->isVisible());
    EXPECT_EQ(magnet->getCurrentAction(), FORT_ACTION_BREATH);
}

// While the magnet holds its beam its attack movement loops, at every level as fast as the movement
// itself runs: in two seconds it comes round as often as its length goes into them, whatever the
// level's interval (200 ms at level 1, the battle's 31 ms step at levels 2 and 3).
TEST_F(TowerLifeTest, AMagnetHoldingItsBeamLoopsItsAttackMovementAtItsOwnPaceAtEveryLevel) {
    constexpr float SECONDS = 2.0f;
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto* magnet = static_cast<TowerMagnet*>(place(BaseFort::create(4, FORT_MODE_BATTLE), Vec2(300, 200)));
        magnet->skipBuildAnimation(true);
        while (magnet->getLevel() < level) {
            magnet->upgrade();
        }
        TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(350, 200));
        magnet->setTarget(target);
        magnet->playAction(FORT_ACTION_ATTACK);
        magnet->fire(0);
        magnet->shoot();
        ASSERT_TRUE(magnet->getBeam()->isVisible());
        cocostudio::ArmatureAnimation* animation = magnet->getMainArmature()->getAnimation();
        // The movement's duration is taken as frames at 60 per second: a 30-frame movement lasts
        // 0.5 s, so the 2 s run should see 4 loop completions.
        const float movementSeconds = static_cast<float>(animation->getCurrentMovementData()->duration) / 60.0f;
        int rounds = 0;
        // Only LOOP_COMPLETE events add to the count, so the movement's start and end events are
        // not counted as rounds.
        animation->setMovementEventCallFunc(
            [&rounds](cocostudio::Armature*, cocostudio::MovementEventType type, const std::string&) {
                rounds += type == cocostudio::MovementEventType::LOOP_COMPLETE ? 1 : 0;
            });
        runFor(SECONDS);
        EXPECT_EQ(movementOf(magnet), "AttackAction");
        // A speed scale of 1 shows that the level's attack interval neither speeds up nor slows
        // the movement.
        EXPECT_FLOAT_EQ(animation->getSpeedScale(), 1.0f);
        EXPECT_EQ(rounds, static_cast<int>(SECONDS / movementSeconds));
        // Both are taken off the map so that the next level's magnet and target are the only ones
        // left from this loop.
        magnet->removeFromParent();
        target->removeFromParent();
    }
}

TEST_F(TowerLifeTest, ABellWhosePulseStillRingsStartsNoNewPulseButRestartsItsTimer) {
    auto* bell = static_cast<TowerAudio*>(place(BaseFort::create(3, FORT_MODE_BATTLE), Vec2(300, 200)));
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(330, 200));
    bell->setTarget(target);
    // The first fire starts a playing pulse whose radius is the level 1 range.
    EXPECT_EQ(bell->fire(0), 0);
    BulletSoundWave* wave = bell->getWave();
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(wave->isPlaying());
    EXPECT_FLOAT_EQ(wave->getRadius(), bell->getRangeOfLevel());
    // Marking the target as hit and then firing while the pulse plays tells a fresh pulse from a
    // continued one: only the continued one keeps the mark.
    wave->addHit(target);
    EXPECT_EQ(bell->fire(0), 0);
    EXPECT_TRUE(wave->hasHit(target)) << "a new pulse would have emptied the hit list";
    // The upgrade updates the running pulse in place: its radius and damage follow the level 2
    // range and damage, with the damage truncated to an int.
    bell->upgrade();
    EXPECT_FLOAT_EQ(wave->getRadius(), bell->getRangeOfLevel());
    EXPECT_EQ(wave->getDamage(), static_cast<int>(bell->getDamageOfLevel()));
}

TEST_F(TowerLifeTest, AHeroChangesFormOnItsEffectsTurnAndItsUltimateFreezesTheBattleUntilBlackEnd) {
    auto* hero = dynamic_cast<HeroTower*>(place(BaseFort::create(14, FORT_MODE_BATTLE), Vec2(2 * 70 + 35, 4 * 70 + 35)));
    ASSERT_NE(hero, nullptr);
    // Adding 100 energy brings the hero to FULL, and transform spends it all. The "turn" frame
    // event then finishes the change: partner state, level 2, the partner armature shown as main
    // with the hero's hidden, and one kept bullet.
    hero->addEnergy(100);
    ASSERT_EQ(hero->getState(), FORT_STATE_FULL);
    hero->transform();
    EXPECT_EQ(hero->getState(), FORT_STATE_TRANSFORMING);
    EXPECT_FLOAT_EQ(hero->getEnergy(), 0);
    EXPECT_FALSE(hero->playAction(FORT_ACTION_ATTACK)) << "nothing but the build plays while changing";
    hero->onFrameEvent(nullptr, "turn", 0, 0);
    EXPECT_EQ(hero->getState(), FORT_STATE_PARTNER);
    EXPECT_EQ(hero->getLevel(), 2);
    EXPECT_EQ(hero->getMainArmature(), hero->getPartnerArmature());
    EXPECT_TRUE(hero->getPartnerArmature()->isVisible());
    EXPECT_FALSE(hero->getHeroArmature()->isVisible());
    EXPECT_EQ(hero->getKeptBullets().size(), 1u) << "the bear's circle";

    // A second fill reaches PARTNER_FULL. Releasing the ultimate sets the shared skill freeze,
    // falls back to PARTNER and lifts the tower to ULTIMATE_Z_ORDER. The "BlackEnd" event clears
    // the freeze and puts the tower back at its battle z order.
    hero->addEnergy(100);
    ASSERT_EQ(hero->getState(), FORT_STATE_PARTNER_FULL);
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The freeze is cleared first so that the value of 1 afterwards comes from this release alone.
    utils->setSkillFreeze(0);
    hero->releaseSkill();
    EXPECT_EQ(utils->getSkillFreeze(), 1);
    EXPECT_EQ(hero->getState(), FORT_STATE_PARTNER);
    EXPECT_TRUE(hero->isMaxSkill());
    EXPECT_EQ(hero->getLocalZOrder(), BaseFort::ULTIMATE_Z_ORDER);
    hero->onFrameEvent(nullptr, "BlackEnd", 0, 0);
    EXPECT_EQ(utils->getSkillFreeze(), 0);
    EXPECT_EQ(hero->getLocalZOrder(), 2 + 13 * 2 + 6 + 2);
}

TEST_F(TowerLifeTest, APreviewsUltimateIsOnlyItsMovement) {
    // The hero screen may lie over a paused battle (the upgrade menu opens it there).
    auto* hero = dynamic_cast<HeroTower*>(place(BaseFort::create(14, FORT_MODE_PREVIEW), Vec2(640, 600), 3));
    ASSERT_NE(hero, nullptr);
    hero->showTransformed();
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setSkillFreeze(0);
    hero->releaseSkill();
    EXPECT_EQ(utils->getSkillFreeze(), 0) << "a screen closed before the movement's end leaves no frozen battle";
    EXPECT_TRUE(hero->isMaxSkill());
    EXPECT_EQ(movementOf(hero), "MaxSkill");
    EXPECT_EQ(hero->getLocalZOrder(), 3);
    hero->onFrameEvent(nullptr, "BlackEnd", 0, 0);
    EXPECT_EQ(utils->getSkillFreeze(), 0);
    EXPECT_EQ(hero->getLocalZOrder(), 3) << "the preview keeps its place on its screen";
}

TEST_F(TowerLifeTest, TheHeroScreensShowEitherFormBreathing) {
    // In preview, switching form swaps which armature is main and plays breathing. showNormal also
    // hides the partner armature, and both forms breathe with the movement named BreathAction1.
    auto* hero = dynamic_cast<HeroTower*>(place(BaseFort::create(15, FORT_MODE_PREVIEW), Vec2(100, 100)));
    ASSERT_NE(hero, nullptr);
    hero->showTransformed();
    EXPECT_EQ(hero->getMainArmature(), hero->getPartnerArmature());
    EXPECT_EQ(movementOf(hero), "BreathAction1");
    hero->showNormal();
    EXPECT_EQ(hero->getMainArmature(), hero->getHeroArmature());
    EXPECT_FALSE(hero->getPartnerArmature()->isVisible());
    EXPECT_EQ(movementOf(hero), "BreathAction1");
}

} // namespace
