// Kill energy shared among the hero towers, the hero skills' timers and target cell, and the grade of
// a gift-box level.
#include "BattleTestSupport.h"

#include "BaseFort.h"
#include "BaseMonster.h"
#include "ConfigData.h"
#include "GameManager.h"
#include "GiftBox.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "Zy_Utils.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <numeric>

using battletest::BattleWorldTest;

namespace {

class HeroEnergyTest : public BattleWorldTest {
protected:
    // Hero towers of the types on free spots of level 101, in the live list.
    std::vector<BaseFort*> heroes(std::initializer_list<int> types) {
        const int spots[][2] = {{3, 2}, {4, 4}, {5, 4}, {6, 4}, {7, 4}};
        std::vector<BaseFort*> towers;
        int i = 0;
        for (int type : types) {
            towers.push_back(addTower(type, spots[i][0], spots[i][1]));
            ++i;
        }
        step();
        return towers;
    }

    // What each tower gained from one share of the amount, without its research bonus.
    std::vector<float> gains(const std::vector<BaseFort*>& towers, int amount) {
        std::vector<float> before;
        for (BaseFort* tower : towers) {
            before.push_back(tower->getEnergy());
        }
        manager->shareEnergy(amount);
        std::vector<float> result;
        for (size_t i = 0; i < towers.size(); ++i) {
            result.push_back((towers[i]->getEnergy() - before[i]) / (1 + towers[i]->getEnergyBonus()));
        }
        return result;
    }
};

} // namespace

TEST_F(HeroEnergyTest, ALoneHeroTakesTheWholeAmount) {
    ASSERT_TRUE(start(101));
    const std::vector<BaseFort*> towers = heroes({11});
    EXPECT_NEAR(gains(towers, 7).front(), 7.0f, 1e-4);
}

// Three heroes share 130, 15 and 5 percent in a random order: 7 gives 9.1, 1.05 and 0.35.
TEST_F(HeroEnergyTest, ThreeHeroesShareTheirPercentsInSomeOrder) {
    ASSERT_TRUE(start(101));
    const std::vector<BaseFort*> towers = heroes({11, 12, 13});
    for (int round = 0; round < 5; ++round) {
        std::vector<float> got = gains(towers, 7);
        std::sort(got.begin(), got.end());
        EXPECT_NEAR(got[0], 0.35f, 1e-4);
        EXPECT_NEAR(got[1], 1.05f, 1e-4);
        EXPECT_NEAR(got[2], 9.1f, 1e-4);
    }
}

// Two heroes, one of them full: the table of two applies, and only the other takes a share.
TEST_F(HeroEnergyTest, AFullHeroCountsForTheTableButTakesNothing) {
    ASSERT_TRUE(start(101));
    const std::vector<BaseFort*> towers = heroes({11, 12});
    towers[1]->setState(1);
    bool large = false;
    bool small = false;
    for (int round = 0; round < 20; ++round) {
        const std::vector<float> got = gains(towers, 2);
        EXPECT_FLOAT_EQ(got[1], 0.0f);
        EXPECT_TRUE(std::abs(got[0] - 2.4f) < 1e-4 || std::abs(got[0] - 0.2f) < 1e-4) << got[0];
        large = large || got[0] > 1;
        small = small || got[0] < 1;
    }
    EXPECT_TRUE(large && small) << "both places of the shuffled list come round";
}

TEST_F(HeroEnergyTest, SkillTimersFollowTheHeroRowAndHero14HasNone) {
    ASSERT_TRUE(start(101));
    ConfigData* tables = ConfigData::getInstance();
    for (int type : {12, 13, 15}) {
        manager->useHeroSkill(type);
        EXPECT_FLOAT_EQ(manager->getHeroSkillTimer(type), static_cast<float>(tables->getTowerInfo(type).time - 1000))
            << type;
    }
    manager->useHeroSkill(14);
    EXPECT_FLOAT_EQ(manager->getHeroSkillTimer(14), 0.0f);
}

TEST_F(HeroEnergyTest, Hero11WithNoMonsterStrikesTwoCellsFromTheStartAndItsBlastUnblocksTheCell) {
    ASSERT_TRUE(start(101));
    TiledDate* expected = map->getFirstStart()->getFirstSuccessor()->getFirstSuccessor();
    manager->useHeroSkill(11);
    EXPECT_EQ(manager->getHeroSkillCell(), expected);
    EXPECT_TRUE(expected->isBlocked());
    EXPECT_FLOAT_EQ(manager->getHeroSkillTimer(11), 10000.0f);
    manager->heroSkillBlast();
    EXPECT_FALSE(expected->isBlocked());
    EXPECT_EQ(manager->getHeroSkillCell(), nullptr);
}

// Dead objects wait in the lists for the start of the next step: hero 11 aims only at live ones, so
// with nothing but dead monsters it strikes two cells from the start, and among gift boxes it picks
// a standing one.
TEST_F(HeroEnergyTest, Hero11AimsOnlyAtLiveObjects) {
    struct Case {
        int level;
        std::function<TiledDate*()> prepare; // the cell hero 11 must strike
    };
    const Case cases[] = {
        {101,
         [this] {
             TiledDate* start = map->getFirstStart();
             TiledDate* ahead = start->getFirstSuccessor()->getFirstSuccessor();
             TiledDate* far = ahead->getFirstSuccessor()->getFirstSuccessor();
             BaseMonster* dead =
                 addMonster(1004, static_cast<int>(far->getPosition().x), static_cast<int>(far->getPosition().y));
             dead->setRoadSteps(4);
             dead->hurt(1e6f);
             EXPECT_FALSE(dead->isAlive());
             return ahead;
         }},
        {107,
         [this] {
             step(43); // the first drop of ten boxes, in the live list
             const std::vector<GiftBox*>& boxes = manager->getGiftBoxes();
             EXPECT_EQ(boxes.size(), 10u);
             for (size_t i = 1; i < boxes.size(); ++i) {
                 boxes[i]->hurt(static_cast<float>(boxes[i]->getMaxLife()) + 1000);
             }
             return boxes.empty() ? nullptr : boxes.front()->getTile();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        LevelWaves waves = c.level == 107 ? battletest::oneWave(6001, 5, 0.5f, 86400.0f) : battletest::idleWaves();
        ASSERT_TRUE(start(c.level, waves));
        TiledDate* expected = c.prepare();
        ASSERT_NE(expected, nullptr);
        for (unsigned int seed = 1; seed <= 8; ++seed) {
            std::srand(seed);
            manager->useHeroSkill(11);
            EXPECT_EQ(manager->getHeroSkillCell(), expected) << seed;
            manager->heroSkillBlast();
        }
    }
}

TEST_F(HeroEnergyTest, AGiftBoxLevelWithoutBoxesGradesOne) {
    ASSERT_TRUE(start(107, LevelWaves()));
    EXPECT_EQ(manager->getGiftBoxesSpawned(), 0);
    EXPECT_EQ(manager->getGrade(), 1);
}

// An ultimate whose armature never reaches its "BlackEnd" still lets the battle go on.
TEST_F(HeroEnergyTest, AnUltimateThatNeverEndsFreesTheBattleAfterItsBound) {
    ASSERT_TRUE(start(101));
    BaseFort* hero = heroes({11}).front();
    Zy_Utils* utils = Zy_Utils::getInstance();
    hero->releaseSkill();
    ASSERT_EQ(utils->getSkillFreeze(), 1);
    ASSERT_NE(hero->getMainArmature(), nullptr);
    hero->getMainArmature()->getAnimation()->pause();
    frames(static_cast<int>(BaseFort::SKILL_FREEZE_LIMIT / 0.02f) - 10);
    EXPECT_EQ(utils->getSkillFreeze(), 1);
    frames(20);
    EXPECT_EQ(utils->getSkillFreeze(), 0);
}
