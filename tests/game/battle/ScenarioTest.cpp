// The recorded battles of data/scenarios.txt: every game mode of the resource set, each with its tower
// script and the battle simulator's final line. Any change of battle behaviour shows here.
#include "BattleTestSupport.h"
#include "BaseBarrier.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Scenario {
    std::string name;
    std::vector<std::string> args;
    std::string expected;
};

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<Scenario> loadScenarios() {
    std::vector<Scenario> scenarios;
    std::ifstream in(std::string(TDGAME_SOURCE_DIR) + "/tests/game/battle/data/scenarios.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const size_t first = line.find(';');
        const size_t second = line.find(';', first + 1);
        if (first == std::string::npos || second == std::string::npos) {
            continue;
        }
        Scenario scenario;
        scenario.name = trim(line.substr(0, first));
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

TEST(BattleScenarioTest, EveryRecordedBattleEndsAsRecorded) {
    REQUIRE_BUNDLE();
    const std::vector<Scenario> scenarios = loadScenarios();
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
        ASSERT_GE(mode, 0);
        ASSERT_LE(mode, 3);
        seen[mode] = true;
        won[mode] = won[mode] || scenario.expected.rfind("result=1 ", 0) == 0;
    }
    for (int mode = 0; mode <= 3; ++mode) {
        EXPECT_TRUE(seen[mode]) << "no scenario of mode " << mode;
        EXPECT_TRUE(won[mode]) << "no won scenario of mode " << mode;
    }
}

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
    for (int step = 0; step < 2000 && bush->isAlive(); ++step) {
        gold = Zy_Utils::getInstance()->getBattleGold();
        runner->step();
    }
    ASSERT_FALSE(bush->isAlive()) << "the bush is shot down";
    EXPECT_EQ(Zy_Utils::getInstance()->getBattleGold() - gold, reward);
}
