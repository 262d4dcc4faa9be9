// Towers and bullets in a real headless battle (level 101's map, waves of our own): a tower picks
// the monster furthest along the road, fires on its "shoot" frame event, the bullet flies 20 points
// per step, hits, and the monster dies with its gold; and each ordinary bullet kind applies its
// effect to real monsters through the battle's hit test: slow, stun, explosion, sweep, ring,
// beam, return and orbit.
#include "BattleObjectFixture.h"

#include "BaseBullet.h"
#include "BaseFort.h"
#include "BaseMonster.h"
#include "BattleRunner.h"
#include "BulletBoomerang.h"
#include "BulletFist.h"
#include "BulletLight.h"
#include "BulletMagnet.h"
#include "BulletPlane.h"
#include "BulletSoundWave.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "Zy_Utils.h"
#include "battle/BattleTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

USING_NS_CC;

namespace {

// Level 101 (layout A1): the road enters at cell (0, 1) and runs right along row 1 (y = 385) to
// column 7, down to row 3, left to column 1, down to row 5 and right to the end at (11, 5).
constexpr float ROW1_Y = 385;

using battletest::oneWave;

class BattleKillTest : public battletest::BattleWorldTest {
protected:
    // Level 101 with the towers and waves, after its first step.
    void startBattle(const std::vector<TowerOrder>& towers, const LevelWaves& waves) {
        ASSERT_TRUE(start(101, waves, towers));
        runner->step();
    }

    // Steps until the condition holds (checked after each step); the number of steps, or -1.
    int stepUntil(const std::function<bool()>& condition, int limit = 3000) {
        for (int steps = 1; steps <= limit; ++steps) {
            if (runner->step() != 0) {
                return condition() ? steps : -1;
            }
            if (condition()) {
                return steps;
            }
        }
        return -1;
    }

    // The tower on cell (x, y) (level 101 also has a preset nail gun of its own).
    BaseFort* towerAt(int x, int y) {
        for (BaseFort* tower : manager->getTowers()) {
            if (tower->getPosition() == MapLayer::cellCentre(x, y)) {
                return tower;
            }
        }
        ADD_FAILURE() << "no tower on cell " << x << ", " << y;
        return nullptr;
    }

    BaseMonster* firstMonster() {
        const auto& monsters = manager->getMonsters();
        return monsters.empty() ? nullptr : monsters.front();
    }

    // Steps until the first monster has walked past x on row 1.
    BaseMonster* monsterAtX(float x) {
        EXPECT_GT(stepUntil([&] { return firstMonster() && firstMonster()->getPositionX() >= x; }), 0);
        return firstMonster();
    }

    // A bullet of the battle: placed on the map and handed to the manager, as a tower does.
    template <typename T>
    T* addBullet(int code, int level, int damage, const Vec2& position) {
        auto* bullet = dynamic_cast<T*>(BaseBullet::create(code, level, damage, 0));
        EXPECT_NE(bullet, nullptr);
        if (bullet) {
            bullet->setPosition(position);
            bullet->setLocalZOrder(BaseBullet::BULLET_Z_ORDER);
            manager->addBullet(bullet);
        }
        return bullet;
    }
};

// The road of one kill ------------------------------------------------------------------------------

TEST_F(BattleKillTest, ATowerShootsTheFirstMonsterInRangeDeadAndItsGoldIsPaid) {
    startBattle({{1, 3, 2}}, oneWave(1004, 1, 1.0f));
    BaseFort* tower = towerAt(3, 2);
    ASSERT_NE(tower, nullptr);
    const int startGold = Zy_Utils::getInstance()->getBattleGold();

    // No target yet: the attack timer runs on from 3000 ms.
    ASSERT_GT(stepUntil([&] { return tower->getTarget() != nullptr; }), 0);
    BaseMonster* monster = firstMonster();
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(tower->getTarget(), monster);
    EXPECT_TRUE(manager->isInRange(tower, monster));
    // It attacked at once: the timer restarted and the attack movement plays.
    EXPECT_EQ(tower->getAttackTimer(), 0);
    EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_ATTACK);
    EXPECT_TRUE(manager->getBullets().empty());

    // The nail appears on the movement's "shoot" event and joins the bullets at the next step.
    ASSERT_GT(stepUntil([&] { return !manager->getBullets().empty(); }, 20), 0);
    BaseBullet* nail = manager->getBullets().front();
    EXPECT_EQ(nail->getCode(), BULLET_NAILS);
    EXPECT_EQ(nail->getTarget(), monster);
    EXPECT_EQ(nail->getDamage(), static_cast<int>(tower->getTowerInfo().damage[0]));
    EXPECT_EQ(nail->getParent(), runner->getMap());
    EXPECT_EQ(nail->getLocalZOrder(), BaseBullet::BULLET_Z_ORDER);

    // It flies 20 points per step until it hits.
    const int lifeBefore = monster->getLife();
    nail->retain();
    Vec2 last = nail->getPosition();
    int flights = 0;
    while (nail->isAlive() && flights < 50) {
        runner->step();
        if (nail->isAlive()) {
            EXPECT_NEAR(nail->getPosition().distance(last), 20, 0.01f);
        }
        last = nail->getPosition();
        ++flights;
    }
    EXPECT_FALSE(nail->isAlive());
    nail->release();
    EXPECT_EQ(monster->getLife(), lifeBefore - static_cast<int>(tower->getTowerInfo().damage[0]));

    // More nails until the monster dies; its gold goes into the battle gold.
    const int gold = monster->getMonsterInfo().gold;
    monster->retain();
    ASSERT_GT(stepUntil([&] { return !monster->isAlive(); }), 0);
    EXPECT_EQ(monster->getLife(), 0);
    EXPECT_EQ(Zy_Utils::getInstance()->getBattleGold(), startGold + gold);
    monster->release();
    // With no monster left and the waves done, the battle is won.
    EXPECT_EQ(stepUntil([] { return false; }), -1);
    EXPECT_EQ(runner->getResult(), 1);
}

TEST_F(BattleKillTest, EveryAttackAimsAtTheMonsterInRangeFurthestAlongTheRoad) {
    startBattle({{1, 3, 2}, {1, 6, 2}, {1, 2, 4}}, oneWave(1002, 12, 0.4f));
    std::map<BaseFort*, int> attacks;
    for (int step = 0; step < 2500 && runner->step() == 0; ++step) {
        for (BaseFort* tower : manager->getTowers()) {
            BaseItems* target = tower->getTarget();
            if (tower->getAttackTimer() != 0 || !target || !target->isAlive()) {
                continue;
            }
            ++attacks[tower];
            auto* chosen = static_cast<BaseMonster*>(target);
            for (BaseMonster* other : manager->getMonsters()) {
                if (other == chosen || !other->isAlive() || !manager->isInRange(tower, other)) {
                    continue;
                }
                const bool further = other->getRoadSteps() > chosen->getRoadSteps() ||
                                     (other->getRoadSteps() == chosen->getRoadSteps() &&
                                      other->getWalkedDistanceSq() > chosen->getWalkedDistanceSq());
                EXPECT_FALSE(further) << "step " << step;
            }
        }
    }
    for (BaseFort* tower : manager->getTowers()) {
        if (tower->getType() == 1) {
            EXPECT_GT(attacks[tower], 3);
        }
    }
}

TEST_F(BattleKillTest, ATowerWithAnIntervalOfOneSecondAttacksEveryThirtyThreeSteps) {
    startBattle({{2, 3, 2}}, oneWave(1009, 1, 1.0f)); // the water jet: 1000 ms; a slow, tough snail
    BaseFort* tower = towerAt(3, 2);
    ASSERT_EQ(tower->getIntervalOfLevel(), 1000);
    std::vector<int> attacks;
    for (int step = 0; step < 400 && runner->step() == 0; ++step) {
        if (tower->getAttackTimer() == 0) {
            attacks.push_back(step);
        }
    }
    ASSERT_GE(attacks.size(), 4u);
    // The timer must pass the interval: 33 steps are 1023 ms.
    for (std::size_t i = 1; i < attacks.size(); ++i) {
        EXPECT_EQ(attacks[i] - attacks[i - 1], 33);
    }
}

TEST_F(BattleKillTest, ATowerThatCannotAttackYetKeepsItsTimerAndTriesOnEveryStep) {
    startBattle({}, oneWave(1009, 1, 1.0f));
    tbtest::ProbeFort* tower = tbtest::ProbeFort::create(1, FORT_MODE_BATTLE);
    tower->setPosition(MapLayer::cellCentre(3, 2));
    runner->getMap()->addChild(tower);
    manager->addTower(tower);
    tower->refusals = 3;
    ASSERT_GT(stepUntil([&] { return tower->fires == 1; }), 0);
    const int timer = tower->getAttackTimer();
    EXPECT_GT(timer, tower->getIntervalOfLevel());
    runner->step();
    EXPECT_EQ(tower->fires, 2);
    EXPECT_EQ(tower->getAttackTimer(), timer + GameManager::STEP_MS);
    runner->step();
    runner->step();
    EXPECT_EQ(tower->fires, 4);
    EXPECT_EQ(tower->getAttackTimer(), 0);
    EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_ATTACK);
}

// Effects of the ordinary bullet kinds on real monsters ---------------------------------------------------

TEST_F(BattleKillTest, WaterSlowsTheMonsterItHits) {
    startBattle({{2, 3, 2}}, oneWave(1004, 1, 1.0f));
    const TowerInfo row = towerAt(3, 2)->getTowerInfo();
    ASSERT_GT(stepUntil([&] { return firstMonster() && firstMonster()->getLife() < firstMonster()->getMaxLife(); }), 0);
    EXPECT_FLOAT_EQ(firstMonster()->getSlowFactor(), row.effect1[0]);
    EXPECT_LT(firstMonster()->getSpeedFactor(), 1.0f);
}

TEST_F(BattleKillTest, ACannonShellHurtsItsTargetAndTheMonstersAroundIt) {
    startBattle({{7, 3, 2}}, oneWave(1009, 4, 0.1f)); // slow snails close together
    BaseFort* cannon = towerAt(3, 2);
    const TowerInfo row = cannon->getTowerInfo();
    const int damage = static_cast<int>(row.damage[0]);
    ASSERT_GT(stepUntil([&] {
                  for (BaseMonster* m : manager->getMonsters()) {
                      if (m->getLife() < m->getMaxLife()) {
                          return true;
                      }
                  }
                  return false;
              }),
              0);
    int direct = 0;
    int splashed = 0;
    for (BaseMonster* m : manager->getMonsters()) {
        const int lost = m->getMaxLife() - m->getLife();
        direct += lost == damage ? 1 : 0;
        splashed += lost == static_cast<int>(row.effect1[0] * damage) ? 1 : 0;
    }
    EXPECT_EQ(direct, 1);
    EXPECT_GE(splashed, 1);
}

TEST_F(BattleKillTest, ACannonShellExplodesAroundThePointItHitNotWhereItWas) {
    ASSERT_TRUE(start(101));
    BaseMonster* hit = addMonster(1004, 3, 1);
    BaseMonster* near = addMonster(1004, 4, 1);
    BaseMonster* far = addMonster(1004, 6, 1);
    runner->step();
    // The shell is still far from the road (row 5) when it is told where it hit.
    auto* shell = addBullet<BaseBullet>(BULLET_CANNON, 1, 40, MapLayer::cellCentre(3, 5));
    ASSERT_NE(shell, nullptr);
    shell->setEffectValue1(0.5f);
    shell->setEffectValue2(90); // one cell reaches the neighbour, not two
    shell->setTarget(hit);
    const int hitLife = hit->getLife();
    const int nearLife = near->getLife();
    const int farLife = far->getLife();
    const Vec2 aim = hit->getAimPoint();
    shell->remove(aim);
    EXPECT_EQ(shell->getPosition(), aim);
    EXPECT_FALSE(shell->isAlive());
    EXPECT_EQ(hit->getLife(), hitLife); // the hit itself hurts the target, the blast leaves it out
    EXPECT_EQ(near->getLife(), nearLife - 20);
    EXPECT_EQ(far->getLife(), farLife);
}

TEST_F(BattleKillTest, AGlovePunchStunsTheMonsterItHits) {
    startBattle({}, oneWave(1004, 1, 1.0f));
    auto* glove = addBullet<BulletFist>(BULLET_FIST, 126, 20, MapLayer::cellCentre(3, 2));
    glove->setEffectValue1(1.0f); // always stuns
    glove->setEffectValue2(1000);
    BaseMonster* monster = monsterAtX(3 * 70);
    const int life = monster->getLife();
    glove->setTarget(monster);
    ASSERT_GT(stepUntil([&] { return monster->getLife() < life; }, 10), 0);
    EXPECT_EQ(monster->getLife(), life - 20);
    EXPECT_FLOAT_EQ(monster->getStunTime(), 1000);
    const Vec2 held = monster->getPosition();
    runner->step();
    runner->step();
    EXPECT_EQ(monster->getPosition(), held);
    // One punch, one hurt.
    ASSERT_GT(stepUntil([&] { return !glove->isPunching(); }, 20), 0);
    EXPECT_EQ(monster->getLife(), life - 20);
}

TEST_F(BattleKillTest, AGloveForgetsATargetThatLeavesTheBattleDuringItsPunch) {
    startBattle({}, oneWave(1004, 3, 5.0f)); // the later monsters keep the battle going
    auto* glove = addBullet<BulletFist>(BULLET_FIST, 126, 20, MapLayer::cellCentre(3, 4));
    BaseMonster* monster = monsterAtX(3 * 70);
    glove->setTarget(monster);
    ASSERT_TRUE(glove->isPunching());
    monster->hurt(static_cast<float>(monster->getLife()) * 4); // another blow finishes it
    ASSERT_FALSE(monster->isAlive());
    // The dead sweep queues it; the next step takes it out of the lists and out of the glove.
    runner->step();
    runner->step();
    EXPECT_EQ(glove->getTarget(), nullptr);
    ASSERT_GT(stepUntil([&] { return !glove->isPunching(); }, 20), 0);
}

TEST_F(BattleKillTest, TheMagnetBeamHurtsItsTargetOnEveryStep) {
    startBattle({}, oneWave(1009, 1, 1.0f));
    auto* beam = addBullet<BulletMagnet>(BULLET_MAGNET, 1, 2, MapLayer::cellCentre(3, 2));
    BaseMonster* monster = monsterAtX(2 * 70);
    beam->setTarget(monster);
    const int life = monster->getLife();
    for (int i = 0; i < 5; ++i) {
        runner->step();
    }
    EXPECT_EQ(monster->getLife(), life - 5 * 2);
    beam->setVisible(false); // the tower hides it without a target
    runner->step();
    EXPECT_EQ(monster->getLife(), life - 5 * 2);
}

TEST_F(BattleKillTest, ALightSweepHurtsEveryMonsterUnderItOnce) {
    startBattle({}, oneWave(1009, 3, 0.3f));
    auto* beam = addBullet<BulletLight>(BULLET_LIGHT, 1, 25, Vec2(0, ROW1_Y));
    beam->setRotation(180); // along the road, to the right
    monsterAtX(0.7f * 70);
    runner->step();
    ASSERT_EQ(manager->getMonsters().size(), 3u);
    std::vector<int> lives;
    for (BaseMonster* m : manager->getMonsters()) {
        lives.push_back(m->getLife());
    }
    beam->start();
    runner->step();
    for (std::size_t i = 0; i < lives.size(); ++i) {
        EXPECT_EQ(manager->getMonsters()[i]->getLife(), lives[i] - 25) << "monster " << i;
    }
    EXPECT_FALSE(beam->isStarted());
    runner->step();
    EXPECT_EQ(manager->getMonsters()[0]->getLife(), lives[0] - 25);
}

TEST_F(BattleKillTest, TheSoundRingHurtsAMonsterOncePerPulse) {
    startBattle({}, oneWave(1009, 1, 1.0f));
    auto* ring = addBullet<BulletSoundWave>(BULLET_SOUND_WAVE, 1, 12, MapLayer::cellCentre(3, 2));
    ring->setRadius(112);
    BaseMonster* monster = monsterAtX(3 * 70);
    ring->stop();
    const int life = monster->getLife();
    ring->play();
    ring->start();
    for (int i = 0; i < 5; ++i) {
        runner->step();
    }
    EXPECT_EQ(monster->getLife(), life - 12);
    EXPECT_TRUE(ring->isStarted()); // the hit test does not close the ring's window
    // The pulse ends with its animation; the next one hurts again.
    ASSERT_GT(stepUntil([&] { return !ring->isPlaying(); }, 100), 0);
    ring->play();
    runner->step();
    EXPECT_EQ(monster->getLife(), life - 24);
}

TEST_F(BattleKillTest, ABoomerangHurtsEachMonsterOnItsWayOnceAndComesBack) {
    startBattle({}, oneWave(1009, 2, 0.3f));
    auto* boomerang = addBullet<BulletBoomerang>(BULLET_BOOMERANG, 1, 15, Vec2::ZERO);
    boomerang->setRange(3);
    BaseMonster* first = monsterAtX(3 * 70);
    ASSERT_EQ(manager->getMonsters().size(), 2u);
    BaseMonster* second = manager->getMonsters()[1];
    const int firstLife = first->getLife();
    const int secondLife = second->getLife();
    // Thrown from 200 points behind the pair, so that both stand at the far end of its flight,
    // where the ellipse comes close to its axis.
    const Vec2 start(first->getPositionX() - 200, ROW1_Y);
    boomerang->setPosition(start);
    boomerang->setTarget(first);
    boomerang->start();
    ASSERT_GT(stepUntil([&] { return boomerang->getActive() == 0; }, 100), 0);
    EXPECT_EQ(first->getLife(), firstLife - 15);
    EXPECT_EQ(second->getLife(), secondLife - 15);
    EXPECT_EQ(boomerang->getPosition(), start);
    EXPECT_FALSE(boomerang->isVisible());
}

TEST_F(BattleKillTest, APlaneCirclingOverTheRoadHitsAPassingMonster) {
    startBattle({}, oneWave(1009, 1, 1.0f));
    auto* plane = addBullet<BulletPlane>(BULLET_PLANE, 1, 8, MapLayer::cellCentre(3, 2));
    tbtest::ProbeFort* owner = tbtest::ProbeFort::createBare();
    owner->setPosition(MapLayer::cellCentre(3, 2));
    plane->setTower(owner); // the centre of the orbit
    plane->setOrbitRadius(70);
    plane->setStep(18);
    plane->setActive(true);
    plane->start();
    BaseMonster* monster = monsterAtX(2 * 70);
    const int life = monster->getLife();
    ASSERT_GT(stepUntil([&] { return monster->getLife() < life; }, 300), 0);
    EXPECT_EQ(monster->getLife(), life - 8);
    EXPECT_TRUE(plane->isAlive());
    EXPECT_TRUE(plane->hasHit(monster));
}

} // namespace
