// The ten ordinary tower kinds at each level: what an attack on a target 60 points to the right
// makes (bullet code, level or reach, damage, kind values, where it starts) and what that bullet
// then does to the target.
#include "BattleObjectFixture.h"

#include "BaseBullet.h"
#include "BulletBoomerang.h"
#include "BulletFist.h"
#include "BulletLight.h"
#include "BulletMagnet.h"
#include "BulletPlane.h"
#include "BulletSoundWave.h"
#include "CsvReader.h"
#include "GameManager.h"
#include "TowerBoomerang.h"
#include "TowerPlane.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

#include <climits>

USING_NS_CC;

namespace {

using tbtest::TestTarget;

const Vec2 TOWER_AT(300, 200);
const Vec2 TARGET_AT(360, 200);

// How a kind's bullet starts and what it does to a target straight to the right.
enum class Outcome {
    HomingHit,  // flies to the target and hurts it once on arrival
    RingPulse,  // a visible ring whose circle covers the target
    Beam,       // a visible beam held on the target
    Throw,      // a boomerang thrown out and home again
    Punch,      // a glove that hurts its target once at the punch's end and comes back
    Sweep,      // an armed strip that meets the target
    Planes,     // one plane per level, launched and spaced evenly
};

struct KindCase {
    int type;
    // The muzzle distance by level to the right of the tower; 0 where the bullet starts at the centre.
    float muzzle[3];
    bool kindValues;
    Outcome outcome;
};

const KindCase KIND_CASES[] = {
    {0, {20, 26, 33}, false, Outcome::HomingHit}, {1, {0, 0, 0}, false, Outcome::HomingHit},
    {2, {20, 26, 33}, true, Outcome::HomingHit},  {3, {0, 0, 0}, false, Outcome::RingPulse},
    {4, {20, 20, 20}, false, Outcome::Beam},      {5, {0, 0, 0}, false, Outcome::Throw},
    {6, {0, 0, 0}, true, Outcome::Punch},         {7, {0, 0, 0}, true, Outcome::HomingHit},
    {8, {0, 0, 0}, false, Outcome::Sweep},        {9, {20, 20, 20}, false, Outcome::Planes},
};

class TowerKindsTest : public tbtest::BattleObjectTest {
protected:
    // Every bullet the tower made, queued or kept.
    std::vector<BaseBullet*> bulletsOf(BaseFort* tower) {
        std::vector<BaseBullet*> found = GameManager::getInstance()->getPendingBullets();
        for (BaseBullet* kept : tower->getKeptBullets()) {
            if (std::find(found.begin(), found.end(), kept) == found.end()) {
                found.push_back(kept);
            }
        }
        return found;
    }

    void checkOutcome(const KindCase& kind, BaseFort* tower, BaseBullet* bullet, TestTarget* target, int level) {
        switch (kind.outcome) {
        case Outcome::HomingHit:
            for (int i = 0; i < 20 && bullet->isAlive(); ++i) {
                bullet->step();
            }
            EXPECT_FALSE(bullet->isAlive());
            EXPECT_EQ(target->hits, 1);
            EXPECT_FLOAT_EQ(target->damageTaken, static_cast<float>(bullet->getDamage()));
            break;
        case Outcome::RingPulse: {
            auto* wave = static_cast<BulletSoundWave*>(bullet);
            EXPECT_TRUE(wave->isVisible());
            EXPECT_TRUE(wave->isStarted());
            EXPECT_FLOAT_EQ(wave->getRadius(), tower->getRangeOfLevel());
            EXPECT_TRUE(wave->overlaps(*target->getHitQuad()));
            break;
        }
        case Outcome::Beam:
            EXPECT_TRUE(bullet->isVisible());
            EXPECT_EQ(bullet->getTarget(), target);
            break;
        case Outcome::Throw: {
            auto* boomerang = static_cast<BulletBoomerang*>(bullet);
            EXPECT_EQ(boomerang->getActive(), 1);
            EXPECT_FLOAT_EQ(boomerang->getRange(), tower->getEffect1OfLevel() * 70);
            for (int i = 0; i < 200 && boomerang->getActive() != 0; ++i) {
                boomerang->step();
            }
            EXPECT_EQ(boomerang->getActive(), 0);
            EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_REBACK);
            break;
        }
        case Outcome::Punch: {
            auto* fist = static_cast<BulletFist*>(bullet);
            EXPECT_TRUE(fist->isVisible());
            EXPECT_EQ(fist->getReach(), static_cast<int>(tower->getRangeOfLevel()));
            for (int i = 0; i < 40 && fist->isPunching(); ++i) {
                fist->step();
            }
            EXPECT_FALSE(fist->isPunching());
            EXPECT_FALSE(fist->isVisible()) << "the glove is put away";
            EXPECT_EQ(target->hits, 1);
            break;
        }
        case Outcome::Sweep:
            EXPECT_TRUE(static_cast<BulletLight*>(bullet)->isArmed());
            EXPECT_TRUE(bullet->overlaps(*target->getHitQuad()));
            break;
        case Outcome::Planes: {
            const auto& planes = static_cast<TowerPlane*>(tower)->getPlanes();
            ASSERT_EQ(planes.size(), static_cast<size_t>(level));
            for (size_t i = 0; i < planes.size(); ++i) {
                EXPECT_TRUE(planes[i]->isActive());
                EXPECT_EQ(planes[i]->getState(), PLANE_CLIMBING);
                EXPECT_FLOAT_EQ(planes[i]->getAngle(), planes[0]->getAngle() + 360.0f / level * i);
                EXPECT_FLOAT_EQ(planes[i]->getOrbitRadius(), tower->getRangeOfLevel());
            }
            break;
        }
        }
    }

    template <typename T>
    static T levelEntry(const std::vector<T>& list, int level) {
        return list.at(static_cast<size_t>(level - 1));
    }
};

TEST_F(TowerKindsTest, EachKindAtEachLevelFiresItsOwnBulletWithTheLevelsNumbers) {
    for (const KindCase& kind : KIND_CASES) {
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE("type " + std::to_string(kind.type) + " level " + std::to_string(level));
            GameManager::getInstance()->reset();
            BaseFort* tower = place(BaseFort::create(kind.type, FORT_MODE_BATTLE), TOWER_AT);
            ASSERT_NE(tower, nullptr);
            for (int up = 1; up < level; ++up) {
                tower->upgrade();
            }
            ASSERT_EQ(tower->getLevel(), level);
            EXPECT_FLOAT_EQ(tower->getScaleOfLevel(), BaseBullet::levelScale(level));
            TestTarget* target = place(TestTarget::create(Vec2::ZERO), TARGET_AT);
            tower->setTarget(target);
            ASSERT_EQ(tower->getTarget(), target);

            EXPECT_EQ(tower->fire(0), 0);
            tower->onFrameEvent(nullptr, "shoot", 0, 0);

            std::vector<BaseBullet*> made = bulletsOf(tower);
            if (kind.outcome == Outcome::Planes && level == 1) {
                // The first plane comes with the first target the field sees in a battle step.
                EXPECT_TRUE(made.empty());
                continue;
            }
            ASSERT_FALSE(made.empty());
            BaseBullet* bullet = made.front();
            const TowerInfo row = tower->getTowerInfo();
            EXPECT_EQ(bullet->getCode(), kind.type);
            EXPECT_EQ(bullet->getDamage(), static_cast<int>(levelEntry(row.damage, level)));
            // The glove's level is its reach; the beam keeps level 1; the boomerang and the planes
            // keep the level they were made at (by the first attack or upgrade).
            if (kind.outcome == Outcome::HomingHit || kind.outcome == Outcome::RingPulse ||
                kind.outcome == Outcome::Sweep) {
                EXPECT_EQ(bullet->getLevel(), level);
            }
            if (kind.kindValues) {
                EXPECT_FLOAT_EQ(bullet->getEffectValue1(), levelEntry(row.effect1, level));
                EXPECT_FLOAT_EQ(bullet->getEffectValue2(), levelEntry(row.effect2, level));
            }
            const Vec2 muzzle(kind.muzzle[level - 1], 0);
            if (kind.outcome == Outcome::HomingHit || kind.outcome == Outcome::Beam) {
                EXPECT_NEAR(bullet->getPosition().distance(TOWER_AT + muzzle), 0, 0.01f);
            }
            EXPECT_NEAR(tower->getMuzzleOffset().distance(muzzle), 0, 0.01f);
            // Turned to the right: the art, which faces left at rotation 0, turns by 180 (the bell
            // does not turn, the boomerang turns in its step, the airfield by its own rule).
            if (tower->getMainArmature() && kind.type != 3 && kind.type != 5 && kind.type != 9) {
                EXPECT_FLOAT_EQ(tower->getMainArmature()->getRotation(), 180);
            }
            checkOutcome(kind, tower, bullet, target, level);
        }
    }
}

// The built bundle's Tower.csv with the damage (column 5) and the range (column 7) of every level of
// every row given.
std::string towersWith(const std::string& damage, const std::string& range) {
    const std::string shipped = FileUtils::getInstance()->getStringFromFile("Config/Tower.csv");
    std::string table;
    for (const NumberedRow& row : readCsvText(shipped)) {
        CsvRow cells = row.cells;
        if (row.line > 1) {
            cells.at(5) = damage + "|" + damage + "|" + damage;
            cells.at(7) = range + "|" + range + "|" + range;
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            table += (i == 0 ? "" : ",") + cells[i];
        }
        table += "\n";
    }
    return table;
}

// A table's damage, or a range, beyond an int's range reaches the bullet as the end of the range it
// lies beyond (a damage of 1e20 came out as one below 0, which healed every monster it hit, and no
// level was won); within the range it is truncated as before. A hero's damage is first raised by its
// research bonus.
TEST_F(TowerKindsTest, ADamageOrRangeBeyondAnIntReachesTheBulletAsTheEndOfTheRange) {
    struct Case {
        const char* damage;
        const char* range; // points; a negative range reaches no target
        int kindDamage;    // a tower kind's bullet
        int heroDamage;    // a hero's (La Lune's) bullet, with a research bonus of 10 %
        int reach;         // the glove's reach: the range of the level
    };
    const Case cases[] = {
        {"1e20", "1e20", INT_MAX, INT_MAX, INT_MAX},
        {"-1e20", "150.9", INT_MIN, INT_MIN, 150},
        {"3e9", "3e9", INT_MAX, INT_MAX, INT_MAX},
        {"150.9", "150.9", 150, 165, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("damage ") + c.damage + ", range " + c.range);
        useBuiltBundleWith({{"Config/Tower.csv", towersWith(c.damage, c.range)}});
        Zy_Utils::getInstance()->setTowerLevel(12, 2); // research entry 1: +10 %
        for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) {
            SCOPED_TRACE("type " + std::to_string(type));
            GameManager::getInstance()->reset();
            BaseFort* tower = place(BaseFort::create(type, FORT_MODE_BATTLE), TOWER_AT);
            ASSERT_NE(tower, nullptr);
            tower->upgrade(); // the first plane comes at level 2
            tower->setTarget(place(TestTarget::create(Vec2::ZERO), TARGET_AT));
            EXPECT_EQ(tower->fire(0), 0);
            tower->onFrameEvent(nullptr, "shoot", 0, 0);
            const std::vector<BaseBullet*> made = bulletsOf(tower);
            ASSERT_FALSE(made.empty());
            EXPECT_EQ(made.front()->getDamage(), type == 12 ? c.heroDamage : c.kindDamage);
            if (type == 6) {
                EXPECT_EQ(static_cast<BulletFist*>(made.front())->getReach(), c.reach);
            }
        }
    }
}

} // namespace
