// The new tower card's figures over the towers of the built tower table: its bars rank the towers as
// they attack.
#include "framework/FrameworkFixture.h"
#include "guide/GuideTestSupport.h"

#include "ConfigData.h"
#include "ConfigRecords.h"
#include "GameManager.h"
#include "UnlockNewTowerLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace {

class NewTowerCardTest : public guidetest::BuiltBundleTest {};

} // namespace

// The speed bar grows as the first level's attack interval shrinks (attacks a second over five), the
// attack bar with the top level's damage a second.
TEST_F(NewTowerCardTest, TheBarsRankTheTowersOfTheTable) {
    std::map<int, float> speedByInterval;
    std::map<float, float> attackByDamageASecond;
    for (const TowerInfo& tower : ConfigData::getInstance()->getTowersByKind(0)) {
        SCOPED_TRACE("tower " + std::to_string(tower.id));
        ASSERT_FALSE(tower.interval.empty());
        ASSERT_FALSE(tower.damage.empty());
        const UnlockNewTowerLayer::Figures figures = UnlockNewTowerLayer::figuresOf(tower);
        EXPECT_FLOAT_EQ(figures.speed, 1000.0f / static_cast<float>(tower.interval.front()) / 5.0f);
        speedByInterval[tower.interval.front()] = figures.speed;
        attackByDamageASecond[tower.damage.back() * 1000.0f / static_cast<float>(tower.interval.back())] =
            figures.attack;
    }
    ASSERT_GE(speedByInterval.size(), 3u) << "the towers attack at different rates";
    float previous = 1e9f;
    for (const auto& [interval, speed] : speedByInterval) {
        EXPECT_LT(speed, previous) << "interval " << interval;
        previous = speed;
    }
    previous = -1;
    for (const auto& [damageASecond, attack] : attackByDamageASecond) {
        EXPECT_GT(attack, previous) << "damage a second " << damageASecond;
        previous = attack;
    }
}

// The magnet holds its beam on the target and hurts it by its damage at every battle step, with no
// attack timer: its card shows the damage a second that the beam deals and a full speed bar.
TEST_F(NewTowerCardTest, TheMagnetsCardShowsTheDamageItsBeamDealsEveryStep) {
    constexpr int MAGNET = 4;
    const TowerInfo magnet = ConfigData::getInstance()->getTowerInfo(MAGNET);
    ASSERT_FALSE(magnet.damage.empty());
    const float stepsASecond = 1000.0f / static_cast<float>(GameManager::STEP_MS);
    const float dealtASecond = std::trunc(magnet.damage.back()) * stepsASecond;
    const UnlockNewTowerLayer::Figures figures = UnlockNewTowerLayer::figuresOf(magnet);
    EXPECT_NEAR(figures.attack, dealtASecond / 200.0f, 0.01f) << "the beam deals " << dealtASecond << " a second";
    EXPECT_GE(figures.speed, 1.0f) << "the beam hurts at every step";
}
