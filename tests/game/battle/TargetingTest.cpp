// Targeting, bullet hits, area damage, the king's strike and the escorted character's contacts, on the
// map of level 101 (road row 1 to the right from the start (0,1); a nail tower on (3,2) reaches it).
#include "BattleTestSupport.h"

#include "BaseBullet.h"
#include "BaseFort.h"
#include "BaseMonster.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "Protege.h"
#include "Zy_Utils.h"

using cocos2d::Vec2;

namespace {

// The gold 10 is what each blob kill adds to the battle gold in the kill and king tests, and the
// damage 1 is the one life the escorted character loses when a blob reaches it.
constexpr int BLOB = 1004;   // blood 100, gold 10, damage 1
constexpr int DRAGON = 1018; // kind 4

// Adds to the level-101 fixture a tower of code 1 on cell (3,2) and a helper that fires a bullet
// at a target; every test works against this one tower.
class TargetingTest : public battletest::Level101Test {
protected:
    void SetUp() override {
        Level101Test::SetUp();
        // Returning here keeps the tower from being added when the base fixture skipped or failed
        // fatally, so the test body then runs no further.
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        tower = addTower(1, 3, 2);
        ASSERT_NE(tower, nullptr);
    }

    // Creates a bullet at level 1 and variant 0, puts it 60 points to the right of the target,
    // aims it and hands it to the manager, which queues it until the pending lists are applied.
    BaseBullet* shoot(BaseItems* target, int code = 1, int damage = 10) {
        BaseBullet* bullet = BaseBullet::create(code, 1, damage, 0);
        EXPECT_NE(bullet, nullptr);
        bullet->setPosition(target->getPosition() + Vec2(60, 0));
        bullet->setTarget(target);
        manager->addBullet(bullet);
        return bullet;
    }

    // Set in SetUp. The tests use it for range checks and for the target search, and check that it
    // drops a target once that target dies.
    BaseFort* tower = nullptr;
};

} // namespace

// Road steps rank the candidates in range. a at 5 beats b at 4 until b goes to 6. far has 30 steps
// but lies outside the tower's range, so it is never picked.
TEST_F(TargetingTest, TheMonsterFurthestAlongTheRoadInRangeIsChosen) {
    BaseMonster* a = addMonster(BLOB, 2, 1);
    BaseMonster* b = addMonster(BLOB, 3, 1);
    BaseMonster* far = addMonster(BLOB, 7, 3);
    a->setRoadSteps(5);
    b->setRoadSteps(4);
    far->setRoadSteps(30);
    EXPECT_FALSE(manager->isInRange(tower, far));
    EXPECT_EQ(manager->findTarget(tower), a);
    b->setRoadSteps(6);
    EXPECT_EQ(manager->findTarget(tower), b);
}

// With equal road steps and distance, list order gives a. The state update lets b walk further,
// which breaks the tie in b's favour.
TEST_F(TargetingTest, OnEqualStepsTheOneThatWalkedFurtherWinsThenTheFirst) {
    BaseMonster* a = addMonster(BLOB, 2, 1);
    BaseMonster* b = addMonster(BLOB, 3, 1);
    a->setRoadSteps(5);
    b->setRoadSteps(5);
    EXPECT_EQ(manager->findTarget(tower), a) << "equal steps and distance: the earlier in the list";
    b->updateState(31);
    EXPECT_EQ(manager->findTarget(tower), b);
}

// A selected target in range wins even over a's 9 road steps. Selecting far, out of range, drops
// b's selection, so the search falls back to road steps and picks a while far stays selected.
TEST_F(TargetingTest, ASelectedTargetInRangeComesFirstAndOneOutOfRangeStaysSelected) {
    BaseMonster* a = addMonster(BLOB, 2, 1);
    BaseMonster* b = addMonster(BLOB, 3, 1);
    BaseMonster* far = addMonster(BLOB, 7, 3);
    a->setRoadSteps(9);
    b->setSelected();
    EXPECT_EQ(manager->getSelectedTarget(), b);
    EXPECT_EQ(manager->findTarget(tower), b);
    far->setSelected();
    EXPECT_EQ(manager->getSelectedTarget(), far);
    EXPECT_FALSE(b->isSelected()) << "a new selection drops the old one";
    EXPECT_EQ(manager->findTarget(tower), a);
    EXPECT_TRUE(far->isSelected());
}

// The monster is built by hand and given 20 road steps, which would make it the best candidate if
// it could be targeted, so the null result comes from the balloon alone.
TEST_F(TargetingTest, AMonsterOnABalloonIsNeverChosenNorHit) {
    BaseMonster* balloon = manager->createMonster(BLOB, 1.0f, 1);
    ASSERT_NE(balloon, nullptr);
    balloon->setTile(map->getTile(3, 1), map->getEndTile());
    map->addChild(balloon);
    manager->addMonster(balloon);
    balloon->setRoadSteps(20);
    EXPECT_TRUE(balloon->isOnBalloon());
    EXPECT_EQ(manager->findTarget(tower), nullptr);
    // A max x of 0 means the box has no extent, so no bullet can overlap it.
    EXPECT_EQ(balloon->getHitBox()->getMaxX(), 0) << "its hit box is empty";
}

// The stun keeps the blob still so the shot from 60 points away reaches it. Damage 10 takes blood
// 100 to 90, and the life is unchanged after two more steps, so the hit counted once.
TEST_F(TargetingTest, AShellHurtsItsTargetOnceAndEnds) {
    BaseMonster* blob = addMonster(BLOB, 4, 1);
    blob->stun(1.0f, 100000);
    BaseBullet* bullet = shoot(blob);
    for (int i = 0; i < 30 && bullet->isAlive(); ++i) {
        step();
    }
    EXPECT_FALSE(bullet->isAlive());
    EXPECT_EQ(blob->getLife(), 90);
    step(2);
    EXPECT_TRUE(manager->getBullets().empty()) << "an ended bullet leaves the list";
    EXPECT_EQ(blob->getLife(), 90);
}

// A 1000-damage shot kills. The gold rises by the blob's 10 at the kill itself; one step later the
// dead blob has left the monster list and the tower's target.
TEST_F(TargetingTest, AKillPaysGoldAndTheDeadLeaveTheTowersAndTheLists) {
    BaseMonster* blob = addMonster(BLOB, 4, 1);
    blob->stun(1.0f, 100000);
    step(); // the tower joins the list
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int gold = utils->getBattleGold();
    tower->setTarget(blob);
    ASSERT_EQ(tower->getTarget(), blob);
    BaseBullet* bullet = shoot(blob, 1, 1000);
    for (int i = 0; i < 30 && blob->isAlive(); ++i) {
        step();
    }
    EXPECT_FALSE(blob->isAlive());
    EXPECT_FALSE(bullet->isAlive());
    EXPECT_EQ(utils->getBattleGold(), gold + 10);
    step();
    EXPECT_TRUE(manager->getMonsters().empty());
    EXPECT_EQ(tower->getTarget(), nullptr);
}

// splashDamage is called directly with no step, so only it changes lives. Calling it twice shows
// the damage adds up, from 100 to 80 to 60, and that the shell's target is spared both times.
TEST_F(TargetingTest, AreaDamageSparesTheShellsTargetAndFarMonsters) {
    BaseMonster* target = addMonster(BLOB, 3, 1);
    BaseMonster* near = addMonster(BLOB, 4, 1);
    BaseMonster* far = addMonster(BLOB, 7, 1);
    BaseBullet* shell = BaseBullet::create(7, 1, 40, 0);
    ASSERT_NE(shell, nullptr);
    shell->setEffectValue1(0.5f);
    shell->setEffectValue2(100);
    shell->setTarget(target);
    shell->setPosition(target->getPosition());
    map->addChild(shell);
    manager->splashDamage(shell);
    EXPECT_EQ(target->getLife(), 100);
    EXPECT_EQ(near->getLife(), 80) << "effect value 1 x damage";
    EXPECT_EQ(far->getLife(), 100);
    shell->setAlive(false);
    manager->splashDamage(shell);
    EXPECT_EQ(near->getLife(), 60) << "an ended shell still explodes where it lies";
}

// killAll kills the blob outright but takes 0.4 of the dragon's max life. Only the blob's 10 gold
// is paid, and after one step the list holds just the dragon.
TEST_F(TargetingTest, TheKingsStrikeKillsButTakesOnlyPartOfAThreeStageMonster) {
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    BaseMonster* dragon = addMonster(DRAGON, 3, 1);
    const int gold = Zy_Utils::getInstance()->getBattleGold();
    manager->killAll();
    EXPECT_FALSE(blob->isAlive());
    EXPECT_TRUE(dragon->isAlive());
    // The cast truncates toward zero, so the life taken is rounded down.
    EXPECT_EQ(dragon->getLife(), dragon->getMaxLife() - static_cast<int>(0.4f * dragon->getMaxLife()));
    EXPECT_EQ(Zy_Utils::getInstance()->getBattleGold(), gold + 10);
    step();
    EXPECT_EQ(manager->getMonsters(), std::vector<BaseMonster*>{dragon});
}

// The king item's strike kills outside a step; a pause of 2 s lets the dead nodes go. A bullet still
// queued for the list and one that has hit the monster must not keep it.
TEST_F(TargetingTest, AnObjectKilledOutsideAStepLeavesTheQueuedBulletsAndTheHitLists) {
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    // This step applies the pending lists, so the blob is in the monster list before any shot is
    // queued.
    step();
    BaseBullet* piercing = shoot(blob, 1);
    piercing->setPiercing(1);
    // The blob goes on the piercing bullet's hit list without any flight. applyPendingLists then
    // moves this bullet into the bullet list, while the next shot stays queued.
    piercing->addHit(blob);
    manager->applyPendingLists();
    BaseBullet* queued = shoot(blob, 1);
    ASSERT_EQ(manager->getPendingBullets().back(), queued);
    manager->killAll();
    Zy_Utils::getInstance()->setDialogPause(1); // the king's darkness holds the battle
    // While the dialog pause holds the battle, no step runs, so only the removal of the dead node
    // can clear the references checked next.
    frames(110);
    EXPECT_NE(queued->getTarget(), blob);
    EXPECT_FALSE(piercing->hasHit(blob));
    EXPECT_NE(piercing->getTarget(), blob);
    Zy_Utils::getInstance()->setDialogPause(0);
    // Once the pause is lifted, three steps leave the monster list empty.
    step(3);
    EXPECT_TRUE(manager->getMonsters().empty());
}

// A blob placed on the escorted character dies in the first step, which returns 0 because the
// battle goes on. The character's life drops to 9, and no gold is paid for this death.
TEST_F(TargetingTest, MonstersReachingTheEscortedCharacterDieWithoutGoldAndHurtIt) {
    Protege* protege = manager->getProtege();
    ASSERT_NE(protege, nullptr);
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    blob->setPosition(protege->getPosition());
    const int gold = Zy_Utils::getInstance()->getBattleGold();
    EXPECT_EQ(step(), 0);
    EXPECT_FALSE(blob->isAlive());
    EXPECT_EQ(protege->getLife(), 9);
    EXPECT_EQ(Zy_Utils::getInstance()->getBattleGold(), gold);
}

// With one life left, the contact makes the step return -1 and stores it as the result. The next
// step returns 0 and does not move other. reviveProtege(10) clears the result, sets life 10 and
// unhurt, ends every remaining monster and lifts the battle pause.
TEST_F(TargetingTest, TheLastLifeLostEndsWithMinusOneAndTheContinueClearsIt) {
    Protege* protege = manager->getProtege();
    protege->setLife(1);
    BaseMonster* blob = addMonster(BLOB, 2, 1);
    BaseMonster* other = addMonster(BLOB, 3, 1);
    blob->setPosition(protege->getPosition());
    EXPECT_EQ(step(), -1);
    EXPECT_EQ(manager->getResult(), -1);
    const float x = other->getPositionX();
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(other->getPositionX(), x) << "no step runs after a result";
    manager->reviveProtege(10);
    EXPECT_EQ(manager->getResult(), 0);
    EXPECT_EQ(protege->getLife(), 10);
    EXPECT_TRUE(protege->isUnhurt());
    EXPECT_FALSE(other->isAlive()) << "the continue ends every monster";
    EXPECT_FALSE(Zy_Utils::getInstance()->isBattlePause());
}

// The boss at the character's position ends the battle: update returns -2, the stored result is -1
// and the life falls to 0. The dead blob was not swept in that update, so one more update still
// leaves one entry.
TEST_F(TargetingTest, TheBossReachingTheEscortedCharacterEndsWithMinusTwoStoredAsMinusOne) {
    Protege* protege = manager->getProtege();
    BaseMonster* boss = manager->createMonster(5001, 1.0f, 0);
    ASSERT_NE(boss, nullptr);
    map->addChild(boss);
    boss->setPosition(protege->getPosition());
    manager->setBoss(boss);
    BaseMonster* dead = addMonster(BLOB, 2, 1);
    dead->hurt(1000);
    // The manager's own step: the battle scene would show the lost result at once.
    EXPECT_EQ(manager->update(), -2);
    EXPECT_EQ(manager->getResult(), -1);
    EXPECT_EQ(protege->getLife(), 0);
    manager->update();
    EXPECT_EQ(manager->getMonsters().size(), 1u) << "no dead object was queued in that step";
}

// Three times the max life kills the boss. Ten frames later the manager has cleared the boss, the
// tower's target and the selection, yet the level still counts as a boss level.
TEST_F(TargetingTest, AKilledBossIsForgottenAndLeavesTheTowersHands) {
    BaseMonster* boss = manager->createMonster(5001, 1.0f, 0);
    ASSERT_NE(boss, nullptr);
    boss->setPosition(centre(3, 1));
    map->addChild(boss);
    manager->setBoss(boss);
    boss->setSelected();
    step();
    tower->setTarget(boss);
    ASSERT_EQ(tower->getTarget(), boss);
    boss->hurt(static_cast<float>(boss->getMaxLife()) * 3);
    EXPECT_FALSE(boss->isAlive());
    frames(10); // the boss is forgotten 0.1 s after its death, long before its node goes
    EXPECT_EQ(manager->getBoss(), nullptr);
    EXPECT_EQ(tower->getTarget(), nullptr);
    EXPECT_EQ(manager->getSelectedTarget(), nullptr);
    EXPECT_TRUE(manager->isBossLevel());
}
