// Whole battles with battlesim's options: each ordinary kind bought and upgraded to level 3 through
// the rings at its prices defends level 214 with its own bullets, and each hero fills its bar,
// changes into its partner form, fills it again and releases its ultimate, after which the battle
// steps on. Also the refusals of orders the battle cannot carry out.
#include "BaseBullet.h"
#include "BaseFort.h"
#include "BulletMagnet.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "TowerMagnet.h"
#include "Zy_Utils.h"
#include "battle/BattleTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

BattleOptions optionsOf(const std::vector<std::string>& args) {
    BattleOptions options;
    bool trace = false;
    std::string error;
    EXPECT_TRUE(BattleRunner::parseArguments(args, options, trace, error)) << error;
    options.bundleDir = battletest::bundleDir();
    return options;
}

BaseFort* towerOn(BattleRunner& runner, int x, int y) {
    TiledDate* cell = runner.getMap()->getTile(x, y);
    return cell ? dynamic_cast<BaseFort*>(cell->getOccupant()) : nullptr;
}

TEST(TowerScenarioTest, EachKindAtLevelThreeDefendsWithItsOwnBullets) {
    REQUIRE_BUNDLE();
    for (int type = 1; type <= 9; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        // Level 214; nail guns bought once the tower stands at level 3 help it hold the road.
        std::vector<std::string> args{"--level", "214", "--at", "0:build:" + std::to_string(type) + "@5,4", "--at",
                                      "0:upgrade:5,4", "--at", "0:upgrade:5,4", "--max-steps", "40000"};
        for (const char* nails : {"1@4,4", "1@6,4", "1@3,3", "1@7,4", "1@8,4", "1@6,3", "1@9,4"}) {
            args.insert(args.end(), {"--at", std::string("600:build:") + nails});
        }
        BattleRunner runner(optionsOf(args));
        ASSERT_TRUE(runner.start()) << runner.error();
        std::set<int> codes;
        int levelSeen = 0;
        while (runner.getSteps() < 40000 && runner.step() == 0) {
            if (BaseFort* tower = towerOn(runner, 5, 4)) {
                levelSeen = std::max(levelSeen, tower->getLevel());
            }
            for (BaseBullet* bullet : GameManager::getInstance()->getBullets()) {
                if (bullet->isVisible()) {
                    codes.insert(bullet->getCode());
                }
            }
        }
        EXPECT_TRUE(runner.error().empty()) << runner.error();
        EXPECT_EQ(runner.getResult(), 1) << runner.summary();
        EXPECT_EQ(levelSeen, 3);
        EXPECT_EQ(codes.count(type), 1u) << "no bullet of the kind flew";
    }
}

// Battles of a magnet upgraded as soon as the gold allows (with nail guns bought later in level
// 214), with the final lines battlesim printed before the magnet's attack movement kept its own
// pace: the magnet holds its beam at levels 2 and 3, whose interval is the battle's step, and how
// fast its movement plays takes no part in what the beam deals, so each battle ends as it did.
TEST(TowerScenarioTest, MagnetBattlesEndAsRecorded) {
    REQUIRE_BUNDLE();
    struct Recorded {
        std::vector<std::string> args;
        int x, y;  // the magnet's cell
        int level; // the highest level at which it holds its beam
        const char* summary;
    };
    std::vector<std::string> level214{"--level",       "214",  "--at",          "0:build:4@5,4", "--at",
                                      "0:upgrade:5,4", "--at", "0:upgrade:5,4", "--max-steps",   "40000"};
    for (const char* nails : {"1@4,4", "1@6,4", "1@3,3", "1@7,4", "1@8,4", "1@6,3", "1@9,4"}) {
        level214.insert(level214.end(), {"--at", std::string("600:build:") + nails});
    }
    const Recorded battles[] = {
        {{"--level", "101", "--at", "0:build:4@3,2", "--at", "0:upgrade:3,2", "--max-steps", "20000"},
         3,
         2,
         2,
         "result=1 steps=2238 wave=5/5 gold=205 monsters=0"},
        {level214, 5, 4, 3, "result=1 steps=13971 wave=12/12 gold=856 monsters=0"},
    };
    for (const Recorded& battle : battles) {
        SCOPED_TRACE(battle.args[1]);
        BattleRunner runner(optionsOf(battle.args));
        ASSERT_TRUE(runner.start()) << runner.error();
        int beamingAt = 0;
        while (runner.getSteps() < 40000 && runner.step() == 0) {
            auto* magnet = dynamic_cast<TowerMagnet*>(towerOn(runner, battle.x, battle.y));
            if (magnet != nullptr && magnet->getBeam() != nullptr && magnet->getBeam()->isVisible()) {
                beamingAt = std::max(beamingAt, magnet->getLevel());
            }
        }
        EXPECT_TRUE(runner.error().empty()) << runner.error();
        EXPECT_EQ(beamingAt, battle.level);
        EXPECT_EQ(runner.summary(), battle.summary);
    }
}

TEST(TowerScenarioTest, EachHeroChangesFormAndReleasesItsUltimate) {
    REQUIRE_BUNDLE();
    for (int hero = BaseFort::FIRST_HERO_TYPE; hero <= BaseFort::LAST_TYPE; ++hero) {
        SCOPED_TRACE("hero " + std::to_string(hero));
        const std::string hash = std::to_string(hero);
        // Level 214 has kills enough for two full bars; nail guns and cannons bought as the gold
        // comes hold the road beside the hero.
        std::vector<std::string> args{"--level", "214", "--at", "0:build:" + hash + "@5,4", "--max-steps", "40000"};
        for (const char* tower : {"1@4,4", "1@6,4", "7@6,3", "1@3,3", "7@7,4", "1@8,4", "7@9,4", "1@6,2"}) {
            args.insert(args.end(), {"--at", std::string("1:build:") + tower});
        }
        for (int press = 0; press < 2; ++press) {
            args.insert(args.end(), {"--at", "2:ultimate:" + hash});
        }
        BattleRunner runner(optionsOf(args));
        ASSERT_TRUE(runner.start()) << runner.error();
        std::set<int> states;
        std::set<int> codes;
        bool ultimate = false;
        int frozenSteps = 0;
        while (runner.getSteps() < 40000 && runner.step() == 0) {
            BaseFort* tower = GameManager::getInstance()->findHeroTower(hero);
            ASSERT_NE(tower, nullptr);
            states.insert(tower->getState());
            ultimate = ultimate || tower->isMaxSkill();
            frozenSteps += Zy_Utils::getInstance()->getSkillFreeze() > 0 ? 1 : 0;
            for (BaseBullet* bullet : GameManager::getInstance()->getBullets()) {
                codes.insert(bullet->getCode());
            }
        }
        EXPECT_EQ(runner.getResult(), 1) << runner.summary();
        std::string seen;
        for (int state : states) {
            seen += std::to_string(state) + " ";
        }
        SCOPED_TRACE("states " + seen + runner.summary());
        // The change of form itself (state 2) may pass within one step.
        for (int state : {FORT_STATE_FULL, FORT_STATE_PARTNER, FORT_STATE_PARTNER_FULL}) {
            EXPECT_EQ(states.count(state), 1u) << "state " << state << " never reached";
        }
        EXPECT_TRUE(ultimate) << "the ultimate was not released";
        EXPECT_GT(frozenSteps, 0) << "the battle did not stand still for the ultimate";
        EXPECT_EQ(Zy_Utils::getInstance()->getSkillFreeze(), 0) << "the freeze was lifted";
        EXPECT_EQ(codes.count(hero), 1u) << "no hero bullet";
        const int special = hero + 9;
        EXPECT_EQ(codes.count(special), 1u) << "no special attack " << special;
    }
}

TEST(TowerScenarioTest, OrdersTheBattleCannotCarryOutAreRefused) {
    REQUIRE_BUNDLE();
    struct Refusal {
        std::vector<std::string> args;
        bool refusal; // a refused order (exit 2) rather than a battle that cannot be built
    };
    const Refusal cases[] = {
        {{"--tower", "9@3,2:3"}, true},   // 240 + 260 + 340 gold at a start of less
        {{"--tower", "0@3,2"}, true},     // no armature: never offered
        {{"--at", "5:upgrade:6,6"}, true}, // no tower there
        {{"--at", "5:sell:3,2"}, true},
    };
    for (const Refusal& refusal : cases) {
        std::vector<std::string> args{"--level", "101", "--max-steps", "50"};
        args.insert(args.end(), refusal.args.begin(), refusal.args.end());
        BattleRunner runner(optionsOf(args));
        if (runner.start()) {
            runner.run();
        }
        EXPECT_FALSE(runner.error().empty()) << refusal.args.back();
        EXPECT_EQ(runner.isRefusal(), refusal.refusal) << refusal.args.back() << ": " << runner.error();
    }
}

} // namespace
