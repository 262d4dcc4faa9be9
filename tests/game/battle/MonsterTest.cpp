// Monsters: life from the row, damage and death, status effects, the boss's waking, and the walk along
// the road cells of level 101 (road: row 1 to the right from the start (0,1), down at column 7, row 3 to
// the left, down at column 1, row 5 to the right to the end (11,5)).
#include "BattleTestSupport.h"

#include "BaseMonster.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "TiledDate.h"
#include "Zy_Utils.h"

#include <climits>
#include <cmath>

using cocos2d::Vec2;

namespace {

// The ids are rows of the monster table, and the tests below read their blood, speed and gold back
// through life, velocity and battle gold. A changed row therefore changes the expected numbers.
constexpr int BAT = 1001;    // blood 60, speed 1.30, gold 8
constexpr int BLOB = 1004;   // blood 100, speed 0.95, gold 10
constexpr int DRAGON = 1018; // kind 4, blood 1500
constexpr int BOSS = 5001;   // kind 5

// None of these tests calls start. They rely on the fixture's map, manager, addMonster, step and
// frames.
class MonsterTest : public battletest::Level101Test {};

} // namespace

TEST_F(MonsterTest, LifeIsTheRowBloodTimesTheScale) {
    // The last argument scales the row's blood. For example, BAT's 60 times 1.5 gives the 90 that
    // both life and max life must show.
    BaseMonster* bat = addMonster(BAT, 2, 1, 1.5f);
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(bat->getLife(), 90);
    EXPECT_EQ(bat->getMaxLife(), 90);
    EXPECT_EQ(bat->getKind(), ITEM_KIND_MONSTER);
    EXPECT_EQ(bat->getState(), MONSTER_STATE_WALKING);
    EXPECT_EQ(manager->createMonster(999999, 1.0f, 0), nullptr) << "an id without a row makes no monster";
}

TEST_F(MonsterTest, AHitReturnsTheDamageAndAFatalHitTheLifeLeft) {
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    ASSERT_NE(blob, nullptr);
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int gold = utils->getBattleGold();
    // hurt returns the damage it dealt. 30 of BLOB's 100 leaves 70, and the later 500 is capped to
    // those 70.
    EXPECT_EQ(blob->hurt(30), 30);
    EXPECT_EQ(blob->getLife(), 70);
    EXPECT_EQ(blob->hurt(500), 70);
    EXPECT_FALSE(blob->isAlive());
    EXPECT_EQ(utils->getBattleGold(), gold + 10) << "a kill pays the row's gold";
    EXPECT_EQ(blob->hurt(10), 0) << "a dead monster takes nothing";
}

// A kill's gold taken into a count near the top stops there instead of wrapping round to a debt, as
// a Monster.csv gold of 2147483647 did at the first kill.
TEST_F(MonsterTest, AKillsGoldNeverWrapsTheBattleGoldRound) {
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    ASSERT_NE(blob, nullptr);
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Five below INT_MAX plus BLOB's 10 gold would pass the int range, so the expected INT_MAX
    // shows that the sum is clamped.
    utils->setBattleGold(INT_MAX - 5);
    blob->hurt(500);
    ASSERT_FALSE(blob->isAlive());
    EXPECT_EQ(utils->getBattleGold(), INT_MAX);
}

TEST_F(MonsterTest, AKilledMonsterLeavesTheListAtTheNextStepAndTheMapTwoSecondsLater) {
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    ASSERT_NE(blob, nullptr);
    // The retain keeps the node alive once the map removes it, so getParent can still be read
    // after the fade. The release at the end balances it.
    blob->retain();
    blob->hurt(1000);
    // The fatal hit only marks the monster dead. The manager's list keeps it until its next step
    // runs.
    EXPECT_EQ(manager->getMonsters().size(), 1u) << "never removed inside a step";
    step(2);
    EXPECT_TRUE(manager->getMonsters().empty());
    EXPECT_NE(blob->getParent(), nullptr);
    // frames(40) is 0.8 s elsewhere, so 101 frames are just over the two seconds before the map
    // drops the body.
    frames(101);
    EXPECT_EQ(blob->getParent(), nullptr);
    blob->release();
}

TEST_F(MonsterTest, WalksTheRowSpeedPerStepAndSlowedLess) {
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    ASSERT_NE(blob, nullptr);
    // The row speed 0.95 times the 70-point cell over 50 gives 1.33 points per step. BLOB starts
    // on row 1, which runs right, so y is 0.
    const float speed = 0.95f * 70 / 50;
    EXPECT_NEAR(blob->getVelocity().x, speed, 1e-4);
    EXPECT_EQ(blob->getVelocity().y, 0);
    const float x0 = blob->getPositionX();
    // updateState takes elapsed milliseconds. 31 is one step, as 162 steps making 5022 ms later
    // confirms.
    blob->updateState(31);
    EXPECT_NEAR(blob->getPositionX() - x0, speed, 1e-4);
    // A factor of 0.5 halves the next step to 0.665 points.
    blob->slow(0.5f, 1000);
    const float x1 = blob->getPositionX();
    blob->updateState(31);
    EXPECT_NEAR(blob->getPositionX() - x1, speed * 0.5f, 1e-4);
    // The walked distance accumulates across both steps: 1.33 + 0.665 = 1.995, which is 1.5 times
    // the speed.
    EXPECT_NEAR(std::sqrt(blob->getWalkedDistanceSq()), speed * 1.5f, 1e-3);
}

TEST_F(MonsterTest, SnapsOntoTheCellCentreAndTurnsAtTheCorner) {
    BaseMonster* blob = addMonster(BLOB, 6, 1);
    ASSERT_NE(blob, nullptr);
    const int steps = blob->getRoadSteps();
    // Walk to (7,1), where the road turns down.
    for (int i = 0; i < 200 && blob->getTargetTile() == map->getTile(7, 1); ++i) {
        blob->updateState(31);
    }
    EXPECT_EQ(blob->getPreviousTile(), map->getTile(7, 1));
    EXPECT_EQ(blob->getTargetTile(), map->getTile(7, 2));
    // The monster lands exactly on the centre instead of overshooting it by part of a step.
    EXPECT_EQ(blob->getPosition(), centre(7, 1)) << "snapped onto the centre it reached";
    EXPECT_EQ(blob->getRoadSteps(), steps + 1);
    EXPECT_EQ(blob->getVelocity().x, 0);
    EXPECT_LT(blob->getVelocity().y, 0) << "down the screen";
    // The order is column + row * 13 + 5, so (7,1) gives 25. The 13 matches the level's columns 0
    // to 12.
    EXPECT_EQ(blob->getLocalZOrder(), 7 + 1 * 13 + 5);
    // The walked distance restarts at each cell reached, so it measures only the way from the last
    // centre.
    EXPECT_EQ(blob->getWalkedDistanceSq(), 0);
}

TEST_F(MonsterTest, FacesLeftOnlyWhileWalkingLeft) {
    // (2,1) lies on row 1, which runs right. (5,3) lies on row 3, which runs left. (7,1) is where
    // the road turns down.
    BaseMonster* right = addMonster(BLOB, 2, 1);
    BaseMonster* left = addMonster(BLOB, 5, 3);
    BaseMonster* down = addMonster(BLOB, 7, 1);
    ASSERT_TRUE(right && left && down);
    // Facing is read from the sign of the main armature's scale x.
    EXPECT_GT(right->getMainArmature()->getScaleX(), 0);
    EXPECT_LT(left->getMainArmature()->getScaleX(), 0);
    EXPECT_GT(down->getMainArmature()->getScaleX(), 0) << "a velocity x of 0 counts as rightward";
}

TEST_F(MonsterTest, ABlockedCellStopsTheMonsterBeforeIt) {
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    ASSERT_NE(blob, nullptr);
    TiledDate* next = blob->getTargetTile();
    next->setBlocked(true);
    const Vec2 before = blob->getPosition();
    blob->updateState(31);
    // The monster does not creep part of the way towards a blocked cell. It stays exactly where it
    // was.
    EXPECT_EQ(blob->getPosition(), before);
    next->setBlocked(false);
    blob->updateState(31);
    EXPECT_GT(blob->getPositionX(), before.x);
}

TEST_F(MonsterTest, StunDoesNotShortenARunningStunAndHalvesOnStrongKinds) {
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    BaseMonster* dragon = addMonster(DRAGON, 4, 1);
    ASSERT_TRUE(blob && dragon);
    // The first argument is the chance. At 1.0 the stun always lands.
    blob->stun(1.0f, 3000);
    EXPECT_EQ(blob->getStunTime(), 3000);
    // A shorter new stun does not replace the 3000 ms still running.
    blob->stun(1.0f, 2000);
    EXPECT_EQ(blob->getStunTime(), 3000);
    dragon->stun(2.0f, 2000); // chance 2 halves to 1: always
    EXPECT_EQ(dragon->getStunTime(), 1000);
    const Vec2 before = blob->getPosition();
    blob->updateState(31);
    EXPECT_EQ(blob->getPosition(), before) << "a stunned monster does not walk";
}

TEST_F(MonsterTest, SlowsOnStrongKindsAtHalfStrength) {
    BaseMonster* dragon = addMonster(DRAGON, 4, 1);
    ASSERT_NE(dragon, nullptr);
    // At half strength a 0.4 factor (60 % slower) becomes 30 % slower: 1 - 0.6 / 2 = 0.7.
    dragon->slow(0.4f, 1000);
    EXPECT_NEAR(dragon->getSlowFactor(), 0.7f, 1e-6);
    // 1.4 at half strength would give 1.2, but the factor is capped at 1.0, so a slow never speeds
    // a monster up.
    dragon->slow(1.4f, 1000);
    EXPECT_EQ(dragon->getSlowFactor(), 1.0f);
    // The chill is halved the same way: 1 - 0.4 / 2 = 0.8.
    dragon->chill(0.6f, 500);
    EXPECT_NEAR(dragon->getChillFactor(), 0.8f, 1e-6);
    // 17 steps of 31 ms make 527 ms, the first count past 500, since 16 steps make only 496.
    for (int i = 0; i < 17; ++i) {
        dragon->updateState(31);
    }
    EXPECT_EQ(dragon->getChillFactor(), 1.0f) << "the chill ran out after 500 ms";
}

TEST_F(MonsterTest, ALiftRisesInSevenStepsToEightyFourPointsAndLandsWhereItStarted) {
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    ASSERT_NE(blob, nullptr);
    const float y0 = blob->getPositionY();
    const float x0 = blob->getPositionX();
    blob->liftUp(300);
    // Seven steps give the 84-point height, on average 12 points a step, and the y position rises
    // by the same amount.
    for (int i = 0; i < 7; ++i) {
        blob->updateState(31);
    }
    EXPECT_EQ(blob->getLiftHeight(), 84);
    EXPECT_EQ(blob->getPositionY(), y0 + 84);
    // The loop runs until the lift time is spent, with a cap of 40 steps (1240 ms) well beyond the
    // 300 ms lift.
    for (int i = 0; i < 40 && blob->getLiftTime() != 0; ++i) {
        blob->updateState(31);
    }
    EXPECT_EQ(blob->getLiftTime(), 0);
    EXPECT_EQ(blob->getPositionY(), y0);
    EXPECT_EQ(blob->getPositionX(), x0) << "held while lifted";
}

// Hero blows (Tower.csv rows 12 to 15): 12 burns 3 a step for 5 s after 150, 13 freezes 4 s with a 50 %
// damage bonus after 100, 14 stuns 3 s after 200, 15 binds (half speed, 2 a step) 5 s after 120.
TEST_F(MonsterTest, HeroBlowsBurnAndBindOverTimeOnlyWhileTheyLast) {
    // A scale of 30 gives BLOB 3000 life, enough to outlast every blow and tick counted here.
    BaseMonster* burnt = addMonster(BLOB, 2, 1, 30.0f);
    BaseMonster* bound = addMonster(BLOB, 3, 1, 30.0f);
    ASSERT_NE(burnt, nullptr);
    ASSERT_NE(bound, nullptr);
    // Each hero skill takes its first damage at once, before any step runs.
    burnt->applyHeroSkill(12);
    bound->applyHeroSkill(15);
    EXPECT_EQ(burnt->getLife(), 3000 - 150);
    EXPECT_EQ(bound->getLife(), 3000 - 120);
    EXPECT_FLOAT_EQ(bound->getSpeedFactor(), 0.5f);
    EXPECT_FLOAT_EQ(burnt->getSpeedFactor(), 1.0f) << "a burn does not slow";
    const Vec2 start = burnt->getPosition();
    burnt->updateState(31);
    bound->updateState(31);
    EXPECT_EQ(burnt->getLife(), 3000 - 150 - 3);
    EXPECT_EQ(bound->getLife(), 3000 - 120 - 2);
    EXPECT_NE(burnt->getPosition(), start) << "a burning monster walks on";
    // The loop starts at 1 because one step already ran above, making 200 steps in all, far past
    // the 5 s.
    for (int i = 1; i < 200; ++i) {
        burnt->updateState(31);
        bound->updateState(31);
    }
    // Both hurt in every step until more than 5000 ms have passed: 162 steps (5022 ms).
    EXPECT_EQ(burnt->getLife(), 3000 - 150 - 162 * 3);
    EXPECT_EQ(bound->getLife(), 3000 - 120 - 162 * 2);
    EXPECT_FLOAT_EQ(bound->getSpeedFactor(), 1.0f) << "the bind's slow ends with it";
}

TEST_F(MonsterTest, HeroBlowsFreezeWithADamageBonusAndStunWithoutChanceOrHalving) {
    BaseMonster* frozen = addMonster(BLOB, 2, 1, 30.0f);
    ASSERT_NE(frozen, nullptr);
    frozen->applyHeroSkill(13);
    EXPECT_EQ(frozen->getLife(), 3000 - 100) << "the bonus only shows in the damage reported";
    // The freeze's bonus reports 10 as 15, yet life drops by the plain 10, from 2900 to 2890.
    EXPECT_EQ(frozen->hurt(10), 15);
    EXPECT_EQ(frozen->getLife(), 2890);
    const Vec2 held = frozen->getPosition();
    // 130 steps make 4030 ms, the first count past 4000, since 129 steps make only 3999.
    for (int i = 0; i < 130; ++i) { // the freeze ends in the step where more than 4000 ms have passed
        frozen->updateState(31);
    }
    EXPECT_EQ(frozen->getPosition(), held) << "held for the whole freeze";
    EXPECT_EQ(frozen->hurt(10), 10) << "no bonus after the freeze";
    // One step after the freeze ends, the monster walks again.
    frozen->updateState(31);
    EXPECT_NE(frozen->getPosition(), held);

    BaseMonster* dragon = addMonster(DRAGON, 4, 1);
    BaseMonster* stunned = addMonster(BLOB, 5, 1, 30.0f);
    ASSERT_NE(dragon, nullptr);
    ASSERT_NE(stunned, nullptr);
    dragon->applyHeroSkill(14);
    EXPECT_EQ(dragon->getStunTime(), 3000) << "no halving for a strong kind";
    EXPECT_EQ(dragon->getLife(), 1500 - 200);
    // A 5000 ms stun is set first, so the hero's 3000 ms stun is the shorter one and must not
    // replace it. Its damage still applies.
    stunned->stun(1.0f, 5000);
    stunned->applyHeroSkill(14);
    EXPECT_EQ(stunned->getStunTime(), 5000) << "a longer stun stays";
    EXPECT_EQ(stunned->getLife(), 3000 - 200);
}

TEST_F(MonsterTest, TheThreeStageMonsterSkipsStageTwoOnABigHitAndNeverGoesBack) {
    BaseMonster* dragon = addMonster(DRAGON, 4, 1);
    ASSERT_NE(dragon, nullptr);
    // One hit of 60 % leaves 40 % and jumps straight to stage three's factor of 2.0, skipping
    // stage two's 1.5.
    dragon->hurt(dragon->getMaxLife() * 0.6f);
    EXPECT_EQ(dragon->getStageSpeedFactor(), 2.0f);
    dragon->hurt(10);
    EXPECT_EQ(dragon->getStageSpeedFactor(), 2.0f) << "a later hit below 50 % keeps stage 3";
    BaseMonster* second = addMonster(DRAGON, 5, 1);
    // A hit of 30 % leaves 70 % life, which gives stage two's factor of 1.5.
    second->hurt(second->getMaxLife() * 0.3f);
    EXPECT_EQ(second->getStageSpeedFactor(), 1.5f);
}

TEST_F(MonsterTest, TheDormantBossTakesHalfAndWakesByWavesAndBlows) {
    // The boss is made through the manager rather than addMonster and is added to the map by hand,
    // so it has a parent.
    BaseMonster* boss = manager->createMonster(BOSS, 1.0f, 0);
    ASSERT_NE(boss, nullptr);
    map->addChild(boss);
    EXPECT_EQ(boss->getState(), MONSTER_STATE_DORMANT);
    const int life = boss->getLife();
    // While dormant the boss takes half, so 30 becomes 15.
    EXPECT_EQ(boss->hurt(30), 15);
    EXPECT_EQ(boss->getLife(), life - 15);
    // With 10 target waves, waves 2, 3 and 6 raise the waking level to 0.3, 0.6 and 1.0, and wave
    // 5 changes nothing. Only wave 10 starts the change of form.
    boss->setTargetWaves(10);
    boss->advanceBossForm(2);
    EXPECT_NEAR(boss->getBossWakingLevel(), 0.3f, 1e-6);
    boss->advanceBossForm(3);
    EXPECT_NEAR(boss->getBossWakingLevel(), 0.6f, 1e-6);
    boss->advanceBossForm(5);
    EXPECT_NEAR(boss->getBossWakingLevel(), 0.6f, 1e-6);
    boss->advanceBossForm(6);
    EXPECT_EQ(boss->getBossWakingLevel(), 1.0f);
    EXPECT_EQ(boss->getState(), MONSTER_STATE_DORMANT);
    boss->advanceBossForm(10);
    EXPECT_EQ(boss->getState(), MONSTER_STATE_CHANGING);
    EXPECT_EQ(boss->hurt(100), 0) << "no damage while it changes form";
}

TEST_F(MonsterTest, ADormantBossHitToThirtyPercentStepsOncePerHit) {
    BaseMonster* boss = manager->createMonster(BOSS, 1.0f, 0);
    ASSERT_NE(boss, nullptr);
    map->addChild(boss);
    boss->setTargetWaves(10);
    // Half of 1.5 times max life takes 75 %, below the thirty percent left that ends dormancy. Yet
    // the level rises only to 0.6: one step per hit.
    boss->hurt(static_cast<float>(boss->getMaxLife()) * 1.5f); // 75 % taken
    EXPECT_NEAR(boss->getBossWakingLevel(), 0.6f, 1e-6);
    // Each further small hit moves one more step, first to full waking and then to changing.
    boss->hurt(2);
    EXPECT_EQ(boss->getBossWakingLevel(), 1.0f);
    boss->hurt(2);
    EXPECT_EQ(boss->getState(), MONSTER_STATE_CHANGING);
}

// Level 202's roads cross at (5,3): the first route comes down from (5,0), the second crosses from the right.
class CrossingWalkTest : public battletest::BattleWorldTest {};

TEST_F(CrossingWalkTest, AMonsterSetDownOnTheCrossingWalksOnAlongTheFirstWay) {
    // This fixture does not start a level by itself, so each test starts level 202.
    ASSERT_TRUE(start(202));
    TiledDate* crossing = map->getTile(5, 3);
    ASSERT_EQ(crossing->getRoadState(), ROAD_STATE_CROSSING);
    ASSERT_FALSE(crossing->successors().empty());
    BaseMonster* blob = addMonster(BLOB, 5, 3);
    ASSERT_NE(blob, nullptr);
    // A monster set down on the crossing takes the crossing's first successor.
    EXPECT_EQ(blob->getTargetTile(), crossing->successors().front());
    const Vec2 next = blob->getTargetTile()->getCentre();
    // The loop runs until the monster's previous tile is no longer the crossing, meaning it
    // reached the next centre. It stops early if the target becomes null.
    for (int i = 0; i < 200 && blob->getTargetTile() != nullptr && blob->getPreviousTile() == crossing; ++i) {
        blob->updateState(31);
    }
    EXPECT_NE(blob->getPreviousTile(), crossing) << "it left the crossing";
    EXPECT_EQ(blob->getPosition(), next) << "along the road, not towards the map's corner";
}

TEST_F(CrossingWalkTest, AMonsterGoesStraightAcrossTheCrossingFromEitherRoad) {
    ASSERT_TRUE(start(202));
    TiledDate* crossing = map->getTile(5, 3);
    ASSERT_EQ(crossing->successors().size(), 2u);
    struct Case {
        int fromX, fromY, toX, toY;
    };
    // From (5,2) above the monster goes on to (5,4) below, and from (6,3) on the right it goes on
    // to (4,3) on the left. Either way it goes straight across, whatever the order of the
    // successors.
    for (const Case& c : {Case{5, 2, 5, 4}, Case{6, 3, 4, 3}}) {
        SCOPED_TRACE(c.fromX);
        BaseMonster* blob = addMonster(BLOB, c.fromX, c.fromY);
        ASSERT_NE(blob, nullptr);
        ASSERT_EQ(blob->getTargetTile(), crossing);
        for (int i = 0; i < 200 && blob->getTargetTile() == crossing; ++i) {
            blob->updateState(31);
        }
        EXPECT_EQ(blob->getPreviousTile(), crossing);
        EXPECT_EQ(blob->getTargetTile(), map->getTile(c.toX, c.toY));
    }
}

// A crossing whose only way on turns off: a monster coming across keeps its cells, and every step
// on it still counts as a road step (the way the towers rank it).
TEST_F(CrossingWalkTest, WithNoWayStraightAcrossTheMonsterStaysAndItsStepsStillCount) {
    ASSERT_TRUE(start(202));
    TiledDate* crossing = map->getTile(5, 3);
    // The crossing keeps only (5,4), a turn for a monster coming from (6,3), so no successor lies
    // straight across.
    crossing->clearSuccessors();
    crossing->addSuccessor(map->getTile(5, 4));
    BaseMonster* blob = addMonster(BLOB, 6, 3);
    ASSERT_NE(blob, nullptr);
    // The monster walks until it stands exactly on the crossing's centre.
    for (int i = 0; i < 200 && blob->getPosition() != crossing->getCentre(); ++i) {
        blob->updateState(31);
    }
    ASSERT_EQ(blob->getPosition(), crossing->getCentre());
    const int steps = blob->getRoadSteps();
    // The position does not change, yet each of the three steps adds one road step.
    for (int i = 1; i <= 3; ++i) {
        blob->updateState(31);
        EXPECT_EQ(blob->getRoadSteps(), steps + i);
    }
    EXPECT_EQ(blob->getTargetTile(), crossing);
    EXPECT_EQ(blob->getPreviousTile(), map->getTile(6, 3));
    EXPECT_EQ(blob->getPosition(), crossing->getCentre());
    // The order comes from the previous tile (6,3), giving 6 + 39 + 5 = 50, not from the crossing.
    EXPECT_EQ(blob->getLocalZOrder(), 6 + 3 * 13 + 5);
}
