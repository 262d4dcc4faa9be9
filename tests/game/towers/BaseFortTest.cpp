// The tower base on its own: the factory by type, the start from the tower row (research bonus,
// attack speed, hit rectangle), the action movements and their names by strength tier, the frame
// and movement events, the empty attack of the base, the upgrade arrow and hero energy.
#include "BattleObjectFixture.h"

#include "BaseBullet.h"
#include "GameManager.h"
#include "MessageCenter.h"
#include "TowerAudio.h"
#include "TowerBoomerang.h"
#include "TowerCannon.h"
#include "TowerFist.h"
#include "TowerLight.h"
#include "TowerMagnet.h"
#include "TowerNails.h"
#include "TowerPlane.h"
#include "TowerWater.h"
#include "Zy_Utils.h"

#include <gtest/gtest.h>

// Brings in the cocos2d namespace, so Vec2, Node and the other engine types below are used
// unqualified.
USING_NS_CC;

namespace {

using tbtest::ProbeFort;
using tbtest::TestTarget;

class BaseFortTest : public tbtest::BattleObjectTest {
protected:
    // movementOf reads the armature without a null check, so it is only called on towers whose
    // armature loaded.
    std::string movementOf(BaseFort* tower) { return tower->getMainArmature()->getAnimation()->getCurrentMovementID(); }
};

// A tower of the kind whose every level attacks at the interval given (the magnet's 31 ms, the
// battle's step), its attack speed computed for it as at a start or an upgrade.
template <typename Kind>
class IntervalTower : public Kind {
public:
    // A failed allocation or init deletes the object and returns null; deleting a null pointer
    // does nothing. On success the tower is autoreleased and every level's interval is
    // overwritten. computeAttackSpeed then runs again so the speed follows the new interval rather
    // than the row's.
    static BaseFort* create(int type, int interval) {
        auto* tower = new (std::nothrow) IntervalTower();
        if (!tower || !tower->init(type, FORT_MODE_BATTLE)) {
            delete tower;
            return nullptr;
        }
        tower->autorelease();
        for (int& entry : tower->_towerInfo.interval) {
            entry = interval;
        }
        tower->computeAttackSpeed();
        return tower;
    }
};

// Registers with the message centre on construction and unregisters in the destructor, so a stack
// instance stops listening when its test ends. count grows by one per hero-energy-full message and
// ignores every other id.
class EnergyLog : public MessageDelegator {
public:
    EnergyLog() { MessageCenter::getInstance()->addDelegator(this); }
    ~EnergyLog() override { MessageCenter::getInstance()->removeDelegator(this); }
    void onMessage(int id) override { count += id == MSG_HERO_ENERGY_FULL ? 1 : 0; }
    int count = 0;
};

TEST_F(BaseFortTest, TypesWithoutATowerGiveNull) {
    // Type 0 is left out because it still creates a tower. 10 lies between the ordinary types 1-9
    // and the heroes 11-15 listed in the next test.
    for (int type : {-1, 10, 16, 99}) {
        EXPECT_EQ(BaseFort::create(type, FORT_MODE_BATTLE), nullptr) << "type " << type;
    }
}

// Types 11 and above are heroes: scale 0.9 instead of 0.8, "BuildAction1" instead of
// "BuildAction", no pedestal and a mirrored armature. Ordinary towers keep their pedestal hidden
// while building.
TEST_F(BaseFortTest, EveryTowerTypeStartsAtLevelOneWithItsRowAndArmature) {
    for (int type : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15}) {
        BaseFort* tower = BaseFort::create(type, FORT_MODE_BATTLE);
        ASSERT_NE(tower, nullptr) << "type " << type;
        EXPECT_EQ(tower->getKind(), ITEM_KIND_TOWER);
        EXPECT_EQ(tower->getType(), type);
        EXPECT_EQ(tower->getLevel(), 1);
        EXPECT_EQ(tower->getTowerInfo().id, type);
        EXPECT_EQ(tower->getAttackTimer(), BaseFort::INITIAL_ATTACK_TIMER);
        EXPECT_EQ(tower->getTarget(), nullptr);
        EXPECT_EQ(tower->isHero() != 0, type >= 11);
        EXPECT_FLOAT_EQ(tower->getScaleOfLevel(), type >= 11 ? 0.9f : 0.8f);
        ASSERT_NE(tower->getMainArmature(), nullptr) << "type " << type;
        EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_BUILD);
        EXPECT_EQ(movementOf(tower), type >= 11 ? "BuildAction1" : "BuildAction");
        EXPECT_GE(tower->getAttackSpeed(), 1.0f);
        EXPECT_GT(tower->getHitRectangle().size.width, 0);
        if (type < 11) {
            ASSERT_NE(tower->getPedestal(), nullptr);
            EXPECT_FALSE(tower->getPedestal()->isVisible());
            EXPECT_FLOAT_EQ(tower->getMainArmature()->getScale(), 0.8f);
        } else {
            EXPECT_EQ(tower->getPedestal(), nullptr);
            EXPECT_LT(tower->getMainArmature()->getScaleX(), 0); // heroes face left
        }
    }
}

// Creation succeeds without the armature, but playAction is refused and the action stays NONE. The
// attack speed is 0 rather than at least 1, and fire returns 0.
TEST_F(BaseFortTest, AMissingArmatureLeavesATowerThatCannotAct) {
    // No file is loaded for the tank's armature.
    BaseFort* tower = BaseFort::create(0, FORT_MODE_BATTLE);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->getMainArmature(), nullptr);
    EXPECT_FALSE(tower->playAction(FORT_ACTION_BREATH));
    EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_NONE);
    EXPECT_FLOAT_EQ(tower->getAttackSpeed(), 0);
    EXPECT_EQ(tower->fire(30), 0);
}

TEST_F(BaseFortTest, APreviewBreathesAndListensToNoMessages) {
    // A preview breathes at once with its pedestal shown and never registers for messages.
    BaseFort* tower = place(BaseFort::create(1, FORT_MODE_PREVIEW), Vec2(100, 100));
    EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_BREATH);
    EXPECT_EQ(movementOf(tower), "BreathAction");
    EXPECT_TRUE(tower->getPedestal()->isVisible());
    EXPECT_FALSE(MessageCenter::getInstance()->hasDelegator(tower));
    BaseFort* battle = place(BaseFort::create(1, FORT_MODE_BATTLE), Vec2(200, 100));
    EXPECT_TRUE(MessageCenter::getInstance()->hasDelegator(battle));
    // The retain keeps the battle tower alive after removeFromParent, so the test can check that
    // leaving the scene unregisters it; release drops that extra reference.
    battle->retain();
    battle->removeFromParent();
    EXPECT_FALSE(MessageCenter::getInstance()->hasDelegator(battle));
    battle->release();
}

TEST_F(BaseFortTest, ResearchRaisesTheDamageListByItsBonus) {
    // The plain damage is read before the research level is set. With a bonus of 0.1, damage[2]
    // becomes plain × 1.1, while research level 2 still gives strength tier 0.
    const float plain = BaseFort::create(1, FORT_MODE_BATTLE)->getTowerInfo().damage[2];
    Zy_Utils::getInstance()->setTowerLevel(1, 2); // research entry 1: +10 %
    BaseFort* tower = BaseFort::create(1, FORT_MODE_BATTLE);
    EXPECT_FLOAT_EQ(tower->getResearchBonus(), 0.1f);
    EXPECT_FLOAT_EQ(tower->getTowerInfo().damage[2], plain * 1.1f);
    EXPECT_EQ(tower->getStrengthTier(), 0);
}

TEST_F(BaseFortTest, TheStrengthTierNumbersTheMovementsOfOrdinaryTowers) {
    struct Case {
        int research;
        const char* build;
        const char* breath;
        const char* attack;
    };
    // Research levels 0, 4 and 8 give movement names with no suffix, "2" and "3". The research is
    // set before each create.
    const Case cases[] = {{0, "BuildAction", "BreathAction", "AttackAction"},
                          {4, "BuildAction2", "BreathAction2", "AttackAction2"},
                          {8, "BuildAction3", "BreathAction3", "AttackAction3"}};
    for (const Case& c : cases) {
        Zy_Utils::getInstance()->setTowerLevel(2, c.research);
        BaseFort* tower = BaseFort::create(2, FORT_MODE_BATTLE);
        EXPECT_EQ(movementOf(tower), c.build);
        EXPECT_TRUE(tower->playAction(FORT_ACTION_BREATH));
        EXPECT_EQ(movementOf(tower), c.breath);
        EXPECT_TRUE(tower->playAction(FORT_ACTION_ATTACK));
        EXPECT_EQ(movementOf(tower), c.attack);
    }
}

// Asking again for the breathing already playing returns false, but each attack request restarts
// the attack. An unknown id such as 8 is refused and leaves the current action unchanged.
TEST_F(BaseFortTest, BreathingIsNotRestartedButAnAttackAlwaysIs) {
    BaseFort* tower = place(BaseFort::create(1, FORT_MODE_BATTLE), Vec2(100, 100));
    EXPECT_TRUE(tower->playAction(FORT_ACTION_BREATH));
    EXPECT_FALSE(tower->playAction(FORT_ACTION_BREATH));
    EXPECT_TRUE(tower->playAction(FORT_ACTION_ATTACK));
    EXPECT_TRUE(tower->playAction(FORT_ACTION_ATTACK));
    EXPECT_FALSE(tower->playAction(8)); // no such action
    EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_ATTACK);
}

// While transforming, attack and the second breathing are refused and only the build movement
// starts. update also leaves the attack timer at its initial value, even for 5000 ms.
TEST_F(BaseFortTest, AHeroChangingFormStartsNothingButItsBuildMovement) {
    BaseFort* hero = place(BaseFort::create(12, FORT_MODE_BATTLE), Vec2(100, 100));
    hero->setState(FORT_STATE_TRANSFORMING);
    EXPECT_FALSE(hero->playAction(FORT_ACTION_ATTACK));
    EXPECT_FALSE(hero->playAction(FORT_ACTION_BREATH2));
    EXPECT_TRUE(hero->playAction(FORT_ACTION_BUILD));
    hero->update(5000);
    EXPECT_EQ(hero->getAttackTimer(), BaseFort::INITIAL_ATTACK_TIMER);
}

TEST_F(BaseFortTest, TheAttackMovementRunsAtTheAttackSpeed) {
    // Worked numbers: 40 frames at 60 fps last 666.7 ms, and 666.7 / 400 ≈ 1.667. That speed is
    // the animation's speed scale only while attacking; breathing resets it to 1.
    ProbeFort* tower = place(ProbeFort::create(8, FORT_MODE_BATTLE), Vec2(100, 100));
    // "AttackAction" of the lamp is 40 frames (667 ms): with an interval of 400 ms it plays faster.
    tower->_towerInfo.interval = {400, 400, 400};
    ASSERT_TRUE(tower->computeAttackSpeed());
    EXPECT_NEAR(tower->getAttackSpeed(), 40.0f / 60.0f * 1000.0f / 400.0f, 1e-4);
    tower->playAction(FORT_ACTION_ATTACK);
    EXPECT_NEAR(tower->getMainArmature()->getAnimation()->getSpeedScale(), tower->getAttackSpeed(), 1e-4);
    tower->playAction(FORT_ACTION_BREATH);
    EXPECT_FLOAT_EQ(tower->getMainArmature()->getAnimation()->getSpeedScale(), 1.0f);
    // A longer interval never slows the movement down.
    tower->_towerInfo.interval = {2000, 2000, 2000};
    // At 2000 ms the ratio would be 666.7 / 2000 ≈ 0.33, which is raised to 1.
    tower->computeAttackSpeed();
    EXPECT_FLOAT_EQ(tower->getAttackSpeed(), 1.0f);
    // An unknown movement name makes computeAttackSpeed return false and keeps the earlier speed.
    EXPECT_FALSE(tower->computeAttackSpeed("NoSuchMovement"));
    EXPECT_FLOAT_EQ(tower->getAttackSpeed(), 1.0f);
}

// At an interval shorter than its attack movement, a kind that starts one attack an interval plays
// the movement faster so that it ends within the interval; the magnet, which holds its beam at
// every step, plays it at its own pace.
TEST_F(BaseFortTest, OnlyAKindThatHoldsItsAttackPlaysItsAttackMovementAtItsOwnPaceAtAShortInterval) {
    // One battle step as the interval. The ASSERT below checks it is shorter than each kind's
    // attack movement, so every case really tests a speed-up. Only the magnet case sets holds.
    constexpr int INTERVAL = GameManager::STEP_MS;
    struct Case {
        int type;
        // Each case holds a pointer to its kind's IntervalTower::create, so one loop builds all
        // nine kinds with the same interval.
        BaseFort* (*create)(int, int);
        bool holds;
    };
    const Case cases[] = {
        {1, IntervalTower<TowerNails>::create, false},     {2, IntervalTower<TowerWater>::create, false},
        {3, IntervalTower<TowerAudio>::create, false},     {4, IntervalTower<TowerMagnet>::create, true},
        {5, IntervalTower<TowerBoomerang>::create, false}, {6, IntervalTower<TowerFist>::create, false},
        {7, IntervalTower<TowerCannon>::create, false},    {8, IntervalTower<TowerLight>::create, false},
        {9, IntervalTower<TowerPlane>::create, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        BaseFort* tower = place(c.create(c.type, INTERVAL), Vec2(100, 100));
        ASSERT_NE(tower, nullptr);
        ASSERT_NE(tower->getMainArmature(), nullptr);
        tower->playAction(FORT_ACTION_ATTACK);
        const cocostudio::MovementData* attack = tower->getMainArmature()->getAnimation()->getCurrentMovementData();
        ASSERT_NE(attack, nullptr);
        // Durations are frames at 60 per second. For example, 40 frames are 666.7 ms, which at a
        // 31 ms step gives an expected speed of about 21.5.
        const float milliseconds = static_cast<float>(attack->duration) / 60.0f * 1000.0f;
        ASSERT_GT(milliseconds, static_cast<float>(INTERVAL));
        const float expected = c.holds ? 1.0f : milliseconds / static_cast<float>(INTERVAL);
        EXPECT_NEAR(tower->getAttackSpeed(), expected, 1e-3f);
        EXPECT_NEAR(tower->getMainArmature()->getAnimation()->getSpeedScale(), expected, 1e-3f);
        // Removing the tower before the next case means every kind is placed alone at the same
        // spot.
        tower->removeFromParent();
    }
}

TEST_F(BaseFortTest, TheBuildMovementEndsInBreathingWithThePedestalShown) {
    BaseFort* tower = place(BaseFort::create(1, FORT_MODE_BATTLE), Vec2(100, 100));
    // 36 frames at 60 fps take 0.6 s. One second passes the "buildend" event, which switches to
    // breathing and shows the pedestal.
    runFor(1.0f); // "BuildAction" is 36 frames with "buildend" at its end
    EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_BREATH);
    EXPECT_EQ(movementOf(tower), "BreathAction");
    EXPECT_TRUE(tower->getPedestal()->isVisible());
}

TEST_F(BaseFortTest, SkippingTheBuildBreathesAtOnce) {
    BaseFort* tower = place(BaseFort::create(3, FORT_MODE_BATTLE), Vec2(100, 100));
    tower->skipBuildAnimation(true);
    EXPECT_TRUE(tower->isBuiltAtOnce());
    EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_BREATH);
    EXPECT_TRUE(tower->getPedestal()->isVisible());
}

TEST_F(BaseFortTest, WithoutATargetTheTimerRunsOnAndTheTowerBreathes) {
    BaseFort* tower = place(BaseFort::create(1, FORT_MODE_BATTLE), Vec2(100, 100));
    tower->skipBuildAnimation(true);
    // With no target, each update adds exactly STEP_MS to the timer. After 10 updates it is
    // INITIAL_ATTACK_TIMER + 10 × STEP_MS and the tower still breathes.
    for (int i = 0; i < 10; ++i) {
        tower->update(GameManager::STEP_MS);
    }
    EXPECT_EQ(tower->getAttackTimer(), BaseFort::INITIAL_ATTACK_TIMER + 10 * GameManager::STEP_MS);
    EXPECT_EQ(tower->getTarget(), nullptr);
    EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_BREATH);
}

TEST_F(BaseFortTest, TheBaseStartsNoAttackAndMakesNoBullet) {
    ProbeFort* tower = place(ProbeFort::createBare(), Vec2(300, 200));
    TestTarget* target = place(TestTarget::create(Vec2::ZERO), Vec2(330, 200));
    tower->setTarget(target);
    // The qualified BaseFort:: calls skip any ProbeFort override. The base fire returns 0, shoot
    // queues no pending bullet and no action starts.
    EXPECT_EQ(tower->BaseFort::fire(0), 0);
    tower->BaseFort::shoot();
    EXPECT_TRUE(GameManager::getInstance()->getPendingBullets().empty());
    EXPECT_EQ(tower->getCurrentAction(), FORT_ACTION_NONE);
}

TEST_F(BaseFortTest, ATargetIsTakenOnlyInRange) {
    BaseFort* tower = place(BaseFort::create(1, FORT_MODE_BATTLE), Vec2(300, 200));
    const float range = tower->getRangeOfLevel(); // 2.5 cells
    // 175 is 2.5 cells of 70 points. The box's half-width is 20, so a centre at range + 21 misses
    // the circle by one point and one at range + 19 reaches one point inside.
    EXPECT_FLOAT_EQ(range, 175);
    // The target's 40 x 40 box must meet the circle.
    TestTarget* far = place(TestTarget::create(Vec2::ZERO), Vec2(300 + range + 21, 200));
    TestTarget* near = place(TestTarget::create(Vec2::ZERO), Vec2(300 + range + 19, 200));
    tower->setTarget(far);
    EXPECT_EQ(tower->getTarget(), nullptr);
    tower->setTarget(near);
    EXPECT_EQ(tower->getTarget(), near);
    // An out-of-range target is ignored rather than clearing the current one; only nullptr clears
    // it.
    tower->setTarget(far);
    EXPECT_EQ(tower->getTarget(), near);
    tower->setTarget(nullptr);
    EXPECT_EQ(tower->getTarget(), nullptr);
}

TEST_F(BaseFortTest, TheUpgradeArrowShowsWhenTheGoldPassesTheNextPrice) {
    ProbeFort* tower = place(ProbeFort::create(1, FORT_MODE_BATTLE), Vec2(300, 200));
    Node* arrow = place(Node::create(), Vec2::ZERO);
    const int price = tower->getNextUpgradePrice();
    // At level 1 the next price is cost[1], the level-2 entry. The arrow sits 35 points above the
    // tower, and gold equal to the price leaves it hidden, so gold must exceed the price.
    EXPECT_EQ(price, tower->_towerInfo.cost[1]);
    Zy_Utils::getInstance()->setBattleGold(price);
    tower->setUpgradeSigns(arrow, nullptr);
    EXPECT_EQ(arrow->getPosition(), Vec2(300, 235));
    EXPECT_FALSE(arrow->isVisible());
    Zy_Utils::getInstance()->setBattleGold(price + 1); // message 0 refreshes it
    EXPECT_TRUE(arrow->isVisible());
    // At level 3 the arrow hides whatever the gold.
    tower->_level = 3;
    tower->refreshUpgradeSign();
    EXPECT_FALSE(arrow->isVisible());
    tower->setUpgradeSigns(nullptr, nullptr);
    // A null arrow passed to setUpgradeSigns keeps the one already set.
    EXPECT_EQ(tower->getUpgradeSign(), arrow);
}

TEST_F(BaseFortTest, AHerosBarFillsWithItsBonusAndAnnouncesEachFullBar) {
    BaseFort* hero = place(BaseFort::create(13, FORT_MODE_BATTLE), Vec2(300, 200));
    Node* arrow = place(Node::create(), Vec2::ZERO);
    Node* second = place(Node::create(), Vec2::ZERO);
    hero->setUpgradeSigns(arrow, second);
    // A hero's two markers sit 42 and 56 points above it.
    EXPECT_EQ(arrow->getPosition(), Vec2(300, 242));
    EXPECT_EQ(second->getPosition(), Vec2(300, 256));
    EXPECT_FALSE(arrow->isVisible());
    EnergyLog log;
    hero->addEnergy(90);
    EXPECT_FLOAT_EQ(hero->getEnergy(), 90);
    EXPECT_EQ(log.count, 0);
    hero->addEnergy(30);
    // Energy is capped at 100: 90 + 30 gives 100, sends one full message, sets FORT_STATE_FULL and
    // shows the arrow.
    EXPECT_FLOAT_EQ(hero->getEnergy(), 100);
    EXPECT_EQ(log.count, 1);
    EXPECT_EQ(hero->getState(), FORT_STATE_FULL);
    EXPECT_TRUE(arrow->isVisible());
    // A bar that is full already is announced again, and the hero stays ready to change form.
    hero->addEnergy(5);
    EXPECT_EQ(log.count, 2);
    EXPECT_EQ(hero->getState(), FORT_STATE_FULL);
    // In the partner form a full bar readies the ultimate and shows the second marker.
    hero->setState(FORT_STATE_PARTNER);
    hero->addEnergy(1);
    EXPECT_EQ(hero->getState(), FORT_STATE_PARTNER_FULL);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(BaseFortTest, TheEndOfAHerosSkillMovementLowersTheFreezeButNotBelowZero) {
    BaseFort* hero = place(BaseFort::create(11, FORT_MODE_BATTLE), Vec2(2 * 70 + 35, 4 * 70 + 35));
    Zy_Utils::getInstance()->setSkillFreeze(1);
    // Each "BlackEnd" lowers the skill freeze by one and stops at zero, so the second event leaves
    // 0.
    hero->onFrameEvent(nullptr, "BlackEnd", 0, 0);
    EXPECT_EQ(Zy_Utils::getInstance()->getSkillFreeze(), 0);
    hero->onFrameEvent(nullptr, "BlackEnd", 0, 0);
    EXPECT_EQ(Zy_Utils::getInstance()->getSkillFreeze(), 0);
}

TEST_F(BaseFortTest, TheEndOfAHerosSkillMovementReturnsItToTheZOrderTheMapGaveIt) {
    struct Cell {
        int x;
        int y; // rows counted from the top, as the map places towers
    };
    for (const Cell& cell : {Cell{2, 2}, Cell{0, 6}, Cell{12, 0}, Cell{7, 4}}) {
        // Cells are 70 points wide and rows are counted from the top of 7. For example, row 2 lies
        // at (7 − 2 − 0.5) × 70 = 315.
        const Vec2 centre(cell.x * 70.0f + 35.0f, (7 - cell.y - 0.5f) * 70.0f);
        for (int type : {11, 14}) {
            BaseFort* hero = place(BaseFort::create(type, FORT_MODE_BATTLE), centre);
            hero->setLocalZOrder(158); // raised for the ultimate
            hero->onFrameEvent(nullptr, "BlackEnd", 0, 0);
            // Worked example: cell (2, 2) of type 11 gives 2 + 26 + 6 + 2 × 1 = 36. Types 11 and
            // 14 both add 2, since type / 10 is 1. Starting from 158 makes the reset visible.
            EXPECT_EQ(hero->getLocalZOrder(), cell.x + 13 * cell.y + 6 + 2 * (type / 10))
                << "cell " << cell.x << "," << cell.y << " type " << type;
        }
    }
}

TEST_F(BaseFortTest, TheEndOfTheSkillMovementReturnsTheHeroToBreathing) {
    BaseFort* hero = place(BaseFort::create(14, FORT_MODE_BATTLE), Vec2(100, 100));
    EXPECT_TRUE(hero->playAction(FORT_ACTION_MAX_SKILL));
    EXPECT_TRUE(hero->isMaxSkill());
    EXPECT_EQ(movementOf(hero), "MaxSkill");
    // The START event of "MaxSkill" leaves the skill flag set. Only COMPLETE clears it and plays
    // the hero's breathing, "BreathAction1".
    hero->onMovementEvent(hero->getMainArmature(), cocostudio::MovementEventType::START, "MaxSkill");
    EXPECT_TRUE(hero->isMaxSkill());
    hero->onMovementEvent(hero->getMainArmature(), cocostudio::MovementEventType::COMPLETE, "MaxSkill");
    EXPECT_FALSE(hero->isMaxSkill());
    EXPECT_EQ(hero->getCurrentAction(), FORT_ACTION_BREATH);
    EXPECT_EQ(movementOf(hero), "BreathAction1");
}

TEST_F(BaseFortTest, AHeroFacingRightTurnsLeftAfterItsBreathingPause) {
    BaseFort* hero = place(BaseFort::create(15, FORT_MODE_BATTLE), Vec2(100, 100));
    hero->skipBuildAnimation(true);
    // The armature is turned to face right by hand. 1.1 s of the second breathing lets the hero
    // mirror back to a negative scaleX and return to ordinary breathing.
    hero->getMainArmature()->setScaleX(1);
    hero->playAction(FORT_ACTION_BREATH2);
    runFor(1.1f);
    EXPECT_LT(hero->getMainArmature()->getScaleX(), 0);
    EXPECT_EQ(hero->getCurrentAction(), FORT_ACTION_BREATH);
}

} // namespace
