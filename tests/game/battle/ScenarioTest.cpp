// The recorded battles of data/scenarios.txt: every game mode of the resource set, each with its tower
// script and the battle simulator's final line. Any change of battle behaviour shows here.
#include "BaseBarrier.h"
#include "BaseMonster.h"
#include "BattleTestSupport.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "Protege.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One recorded battle from the data file: the text before the first ';' names it, the words
// between the two semicolons are the command-line arguments of the battle simulator, and
// everything after the second ';' is the summary line the finished run must print.
struct Scenario {
    std::string name;
    std::vector<std::string> args;
    std::string expected;
};

// Only spaces are stripped, not tabs. A string with no non-space character yields empty because
// find_first_not_of returns npos. For example, "  a b " gives first=2 and last=4, so substr(2, 3)
// is "a b".
std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// A missing or unreadable file yields an empty list rather than an error; the count check in the
// first test turns that into a failure.
std::vector<Scenario> loadScenarios() {
    std::vector<Scenario> scenarios;
    std::ifstream in(std::string(TDGAME_SOURCE_DIR) + "/tests/game/battle/data/scenarios.txt");
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with '#' are comments in the data file.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const size_t first = line.find(';');
        const size_t second = line.find(';', first + 1);
        // A line without two semicolons is skipped silently. Any further ';' stays inside the
        // expected text, since only the first two split the line.
        if (first == std::string::npos || second == std::string::npos) {
            continue;
        }
        Scenario scenario;
        scenario.name = trim(line.substr(0, first));
        // The arguments are split on whitespace, so no argument can contain a space.
        std::istringstream words(line.substr(first + 1, second - first - 1));
        for (std::string word; words >> word;) {
            scenario.args.push_back(word);
        }
        scenario.expected = trim(line.substr(second + 1));
        scenarios.push_back(scenario);
    }
    return scenarios;
}

} // namespace

// Each scenario goes through the same argument parser as the simulator's command line, so a
// malformed line fails here with the parser's own message before any battle runs.
TEST(BattleScenarioTest, EveryRecordedBattleEndsAsRecorded) {
    REQUIRE_BUNDLE();
    const std::vector<Scenario> scenarios = loadScenarios();
    // Four is the smallest count that could cover the four game modes the next test demands.
    ASSERT_GE(scenarios.size(), 4u) << "data/scenarios.txt not read";
    for (const Scenario& scenario : scenarios) {
        BattleOptions options;
        bool trace = false;
        std::string error;
        ASSERT_TRUE(BattleRunner::parseArguments(scenario.args, options, trace, error))
            << scenario.name << ": " << error;
        auto runner = battletest::startBattle(options);
        ASSERT_NE(runner, nullptr) << scenario.name;
        runner->run();
        EXPECT_EQ(runner->summary(), scenario.expected) << scenario.name;
    }
}

// Every mode from 0 to 3 must have at least one scenario and at least one whose recorded summary
// is a win.
TEST(BattleScenarioTest, TheScenariosCoverEveryGameMode) {
    REQUIRE_BUNDLE();
    std::vector<bool> seen(4, false);
    std::vector<bool> won(4, false);
    for (const Scenario& scenario : loadScenarios()) {
        BattleOptions options;
        bool trace = false;
        std::string error;
        ASSERT_TRUE(BattleRunner::parseArguments(scenario.args, options, trace, error));
        auto runner = battletest::startBattle(options);
        ASSERT_NE(runner, nullptr);
        const int mode = runner->getMap()->getLevelInfo().mode;
        // The range checks keep the mode a valid index into the two four-entry vectors.
        ASSERT_GE(mode, 0);
        ASSERT_LE(mode, 3);
        seen[mode] = true;
        // rfind at position 0 only tests whether the text begins with "result=1 ", so "result=1"
        // appearing later in the line does not count as a win.
        won[mode] = won[mode] || scenario.expected.rfind("result=1 ", 0) == 0;
    }
    for (int mode = 0; mode <= 3; ++mode) {
        EXPECT_TRUE(seen[mode]) << "no scenario of mode " << mode;
        EXPECT_TRUE(won[mode]) << "no won scenario of mode " << mode;
    }
}

// Two runs of level 107 with the same towers and seed 42, each stepped 2500 times, must give
// identical trace and summary text. Any difference between the runs fails, including state carried
// over from the first battle.
TEST(BattleScenarioTest, TheSameSeedGivesTheSameBattle) {
    REQUIRE_BUNDLE();
    std::string first;
    for (int run = 0; run < 2; ++run) {
        auto runner = battletest::startBattle(107, {{1, 2, 2, 1}, {7, 2, 4, 1}}, 42);
        ASSERT_NE(runner, nullptr);
        for (int i = 0; i < 2500; ++i) {
            runner->step();
        }
        const std::string line = runner->traceLine() + " " + runner->summary();
        if (run == 0) {
            first = line;
        } else {
            EXPECT_EQ(line, first);
        }
    }
}

// Level 102's bush on (6,0), targeted by a tap and shot down by three nail guns whose shells can
// arrive in one step: its gold is paid once, in the step it falls.
TEST(BattleScenarioTest, TheBarrierScenarioPaysTheBushOnce) {
    REQUIRE_BUNDLE();
    BattleOptions options;
    bool trace = false;
    std::string error;
    ASSERT_TRUE(BattleRunner::parseArguments(
        {"--level", "102", "--tower", "1@5,2", "--tower", "1@7,2", "--tower", "1@6,2", "--tap", "6,0"}, options, trace,
        error));
    auto runner = battletest::startBattle(options);
    ASSERT_NE(runner, nullptr);
    GameManager* manager = GameManager::getInstance();
    ASSERT_EQ(manager->getBarriers().size(), 1u);
    BaseBarrier* bush = manager->getBarriers().front();
    const int reward = bush->getGoldReward();
    ASSERT_GT(reward, 0);
    int gold = Zy_Utils::getInstance()->getBattleGold();
    // The balance is sampled before each step, so when the loop ends it holds the gold from just
    // before the step in which the bush fell. If two shells landing in that step each paid, the
    // difference would be twice the reward.
    for (int step = 0; step < 2000 && bush->isAlive(); ++step) {
        gold = Zy_Utils::getInstance()->getBattleGold();
        runner->step();
    }
    ASSERT_FALSE(bush->isAlive()) << "the bush is shot down";
    EXPECT_EQ(Zy_Utils::getInstance()->getBattleGold() - gold, reward);
}

// The player's buttons as battlesim presses them: double speed runs two steps a frame, pause holds
// the battle, resume lets it go on, and the king item strikes every monster.
TEST(BattleScenarioTest, TheButtonActionsActAtTheirSteps) {
    REQUIRE_BUNDLE();
    BattleOptions options;
    bool trace = false;
    std::string error;
    ASSERT_TRUE(BattleRunner::parseArguments({"--level", "103", "--at", "0:build:1@3,2", "--at", "150:speed:2", "--at",
                                              "600:pause", "--at", "650:resume", "--at", "900:king"},
                                             options, trace, error));
    auto runner = battletest::startBattle(options);
    ASSERT_NE(runner, nullptr);
    GameManager* manager = GameManager::getInstance();
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Double speed was pressed at step 150. By step 200 one call to step() must therefore advance
    // the counter by two.
    while (runner->getSteps() < 200) {
        runner->step();
    }
    const int before = runner->getSteps();
    runner->step();
    EXPECT_EQ(runner->getSteps() - before, 2) << "double speed: two steps a frame";
    while (runner->getSteps() < 610) {
        runner->step();
    }
    // Pause was pressed at step 600. Between steps 610 and 640 the elapsed time of route 1 must
    // not move, and after the resume at step 650 it must have advanced again by step 660.
    EXPECT_TRUE(utils->isUnlockPause());
    const int elapsed = manager->getRouteElapsed(1);
    while (runner->getSteps() < 640) {
        runner->step();
    }
    EXPECT_EQ(manager->getRouteElapsed(1), elapsed) << "paused";
    while (runner->getSteps() < 660) {
        runner->step();
    }
    EXPECT_FALSE(utils->isUnlockPause());
    EXPECT_GT(manager->getRouteElapsed(1), elapsed);
    while (runner->getSteps() < 898) {
        runner->step();
    }
    // The king item is used at step 900, so live monsters are required just before it. Otherwise
    // the final check would pass without the strike doing anything.
    ASSERT_GT(runner->getAliveMonsters(), 0) << "monsters for the king to strike";
    const int kings = utils->getKingCount();
    while (runner->getSteps() < 902) {
        runner->step();
    }
    EXPECT_EQ(utils->getKingCount(), kings - 1);
    // The strike can hold a dialog pause; stepping for up to 200 more steps lets it finish before
    // every monster is checked for death.
    for (int i = 0; i < 200 && utils->isDialogPause(); ++i) {
        runner->step();
    }
    for (BaseMonster* monster : manager->getMonsters()) {
        EXPECT_FALSE(monster->isAlive());
    }
}

namespace {

// Starts the first scenario whose name matches exactly. An unknown name or unparsable arguments
// add a non-fatal failure and return null, which the caller's ASSERT_NE then stops on.
std::unique_ptr<BattleRunner> startScenario(const std::string& name) {
    for (const Scenario& scenario : loadScenarios()) {
        if (scenario.name != name) {
            continue;
        }
        BattleOptions options;
        bool trace = false;
        std::string error;
        if (!BattleRunner::parseArguments(scenario.args, options, trace, error)) {
            ADD_FAILURE() << name << ": " << error;
            return nullptr;
        }
        return battletest::startBattle(options);
    }
    ADD_FAILURE() << "no scenario " << name;
    return nullptr;
}

} // namespace

// How each kind of level is won: the clock of a gift-box level (its keys and boxes handed to the
// result screen), the walking character at the end, the boss.
TEST(BattleScenarioTest, EachKindOfLevelIsWonItsOwnWay) {
    REQUIRE_BUNDLE();
    {
        auto runner = startScenario("gift-boxes-clock-win");
        ASSERT_NE(runner, nullptr);
        ASSERT_EQ(runner->run(), 1);
        GameLayer* layer = runner->getLayer();
        EXPECT_LE(layer->getTimeLeft(), 30);
        // The boxes spawned are read before the result screen is reached. The screen's text is the
        // picked keys and that count joined by '_', so 3 keys and 10 boxes would read "3_10".
        const int spawned = GameManager::getInstance()->getGiftBoxesSpawned();
        ASSERT_TRUE(runner->runToResultScreen());
        // What the pickups still in flight at the win brought is counted too.
        EXPECT_EQ(layer->getResultText(), std::to_string(layer->getPickedKeys()) + "_" + std::to_string(spawned));
    }
    {
        auto runner = startScenario("walking-escort-win");
        ASSERT_NE(runner, nullptr);
        // The escort is fetched before the run; after the win its position must equal the centre
        // of the map's end tile.
        Protege* protege = GameManager::getInstance()->getProtege();
        ASSERT_EQ(runner->run(), 1);
        EXPECT_EQ(protege->getPosition(), runner->getMap()->getEndTile()->getCentre()) << "won where the road ends";
    }
    {
        auto runner = startScenario("boss-woken-and-killed");
        ASSERT_NE(runner, nullptr);
        ASSERT_EQ(runner->run(), 1);
        // The boss level counts as won whether the boss object has been removed or merely left
        // dead.
        EXPECT_TRUE(GameManager::getInstance()->getBoss() == nullptr ||
                    !GameManager::getInstance()->getBoss()->isAlive());
    }
}
