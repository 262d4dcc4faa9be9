// What a player sees of a battle in progress: level 103 with a nail gun, a cannon and a water jet
// firing at the first waves (map, towers, monsters, bullets and the HUD), drawn offscreen at
// 1136 x 640 and compared with its golden image.
#include "BattleTestSupport.h"

#include "BaseBullet.h"
#include "GameManager.h"

#include "framework/GoldenImage.h"

namespace {

const std::string DATA = std::string(TDGAME_SOURCE_DIR) + "/tests/game/battle/data/";

} // namespace

TEST(BattleGoldenTest, ABattleInProgressLooksAsItsReference) {
    REQUIRE_BUNDLE();
    BattleOptions options;
    bool trace = false;
    std::string error;
    ASSERT_TRUE(BattleRunner::parseArguments(
        {"--level", "103", "--tower", "1@3,2", "--tower", "7@5,2", "--at", "0:build:2@6,4", "--at", "0:build:1@4,4"},
        options, trace, error))
        << error;
    auto runner = battletest::startBattle(options);
    ASSERT_NE(runner, nullptr);
    // On to the first moment with a few monsters on the road and shells in the air.
    GameManager* manager = GameManager::getInstance();
    auto flying = [manager]() {
        int shells = 0;
        for (BaseBullet* bullet : manager->getBullets()) {
            shells += bullet->isAlive() && bullet->isVisible() ? 1 : 0;
        }
        return shells;
    };
    for (int i = 0; i < 3000 && (runner->getAliveMonsters() < 4 || flying() < 3); ++i) {
        ASSERT_EQ(runner->step(), 0);
    }
    ASSERT_GE(flying(), 3);
    fwtest::compareWithGolden(DATA, "battle_in_progress.png");
}
