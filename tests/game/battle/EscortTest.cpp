// The escorted character: taps on the standing one, the walking one's falls, dizziness and waking,
// and the progress it shows on the scene's slider.
#include "BattleTestSupport.h"

#include "BarrierOnPath.h"
#include "ConfigData.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "Protege.h"
#include "TiledDate.h"

#include "cocos2d.h"
#include "platform/HeadlessHarness.h"
#include "ui/CocosGUI.h"

USING_NS_CC;
using battletest::BattleWorldTest;

namespace {

class EscortTest : public BattleWorldTest {
protected:
    void tap(const Vec2& point) { runner->getHarness()->tap(point); }
    // The character's screen point (hit shapes are in screen coordinates).
    Vec2 screenPoint(Protege* protege) { return protege->getParent()->convertToWorldSpace(protege->getPosition()); }
    // Frames until the condition holds (at most 10 s); whether it did.
    template <typename Condition>
    bool framesUntil(Condition condition) {
        for (int i = 0; i < 500 && !condition(); ++i) {
            frames(1);
        }
        return condition();
    }
};

} // namespace

TEST_F(EscortTest, ATapOnTheStandingCharacterPlaysATouchUnlessItIsHurt) {
    ASSERT_TRUE(start(101));
    Protege* protege = manager->getProtege();
    ASSERT_EQ(protege->getPose(), 1);
    tap(screenPoint(protege));
    EXPECT_TRUE(protege->getPose() == 2 || protege->getPose() == 3) << protege->getPose();
    EXPECT_EQ(map->getChildByTag(200), nullptr) << "the tap stays with the character";
    ASSERT_TRUE(framesUntil([&] { return protege->getPose() == 1; })) << "back to breathing at the end";
    protege->hurt(1);
    ASSERT_EQ(protege->getPose(), 4);
    tap(screenPoint(protege));
    EXPECT_EQ(protege->getPose(), 4) << "a hurt character takes no touch";
}

TEST_F(EscortTest, AFallenCharacterLiesDizzyUntilATapWakesItAndRunsOn) {
    ASSERT_TRUE(start(110));
    step(); // shown, running
    Protege* protege = manager->getProtege();
    ASSERT_TRUE(protege->isWalking());
    tap(Vec2(50, 50));
    EXPECT_FALSE(protege->isWaitingForTap()) << "without the hint a tap does nothing to it";
    protege->onBoxEffect(1);
    EXPECT_TRUE(protege->isFallen());
    EXPECT_EQ(protege->getPose(), 7);
    EXPECT_EQ(protege->getSpeedFactor(), 0.0f);
    const int life = protege->getLife();
    protege->hurt(1);
    EXPECT_EQ(protege->getPose(), 7) << "a fallen character loses life without a hurt animation";
    EXPECT_EQ(protege->getLife(), life - 1);
    protege->onBoxEffect(1);
    EXPECT_EQ(protege->getPose(), 7) << "one fall at a time";
    ASSERT_TRUE(framesUntil([&] { return protege->getPose() == 8; })) << "dizzy once down";
    ASSERT_TRUE(framesUntil([&] { return protege->isWaitingForTap(); })) << "the hand hint shows";
    tap(Vec2(1000, 600)); // anywhere on the screen
    EXPECT_FALSE(protege->isWaitingForTap());
    EXPECT_EQ(protege->getPose(), 9);
    ASSERT_TRUE(framesUntil([&] { return protege->getPose() == 6; }));
    EXPECT_FALSE(protege->isFallen());
    EXPECT_EQ(protege->getSpeedFactor(), 1.0f);
}

TEST_F(EscortTest, AMonkeysSlowBananaAndTheSliderFollowTheWalk) {
    ASSERT_TRUE(start(110));
    Protege* protege = manager->getProtege();
    GameLayer* layer = runner->getLayer();
    auto* slider = dynamic_cast<ui::Slider*>(layer->getChildByTag(GameLayer::TITLE_BAR_TAG)->getChildByTag(101));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 0);
    step(200);
    manager->killAllMonsters();
    EXPECT_GT(protege->getProgressPercent(), 0);
    EXPECT_EQ(slider->getPercent(), protege->getProgressPercent());
    protege->onBoxEffect(2);
    EXPECT_FLOAT_EQ(protege->getSpeedFactor(), 0.6f);
    EXPECT_FALSE(protege->isFallen());
}

// The level's dizzy times: the hand hint between the first and the second value, the character up on
// its own at the last one, however many values the list holds.
TEST_F(EscortTest, AnUnwokenCharacterGetsUpAtTheLastOfTheLevelsDizzyTimes) {
    struct Case {
        std::vector<float> times;
        float up; // seconds from the fall's end
    };
    for (const Case& c : {Case{{1, 1, 2}, 2}, Case{{1, 1, 20, 2}, 2}, Case{{1}, 1}}) {
        SCOPED_TRACE(testing::Message() << c.times.size() << " values");
        ASSERT_TRUE(start(110));
        LevelInfo row = manager->getLevelInfo();
        row.walkTimes = c.times;
        ConfigData::getInstance()->setLevelInfo(row);
        step();
        Protege* protege = manager->getProtege();
        protege->onBoxEffect(1);
        ASSERT_TRUE(framesUntil([&] { return protege->getPose() == 8; }));
        int dizzyFrames = 0;
        while (dizzyFrames < 1500 && protege->getPose() == 8) {
            frames(1);
            ++dizzyFrames;
        }
        EXPECT_NEAR(dizzyFrames * 0.02f, c.up, 0.1f);
    }
}

// A monkey's banana is spent on contact, also on a character that already lies dizzy (one fall).
TEST_F(EscortTest, AMonkeyTouchedByADizzyCharacterIsSpentWithoutASecondFall) {
    ASSERT_TRUE(start(110));
    step();
    Protege* protege = manager->getProtege();
    protege->onBoxEffect(1);
    ASSERT_TRUE(framesUntil([&] { return protege->getPose() == 8; }));
    BarrierOnPath* monkey = BarrierOnPath::create(PATH_BOX_MONKEY, 1, 1);
    ASSERT_NE(monkey, nullptr);
    map->addChild(monkey);
    monkey->setPosition(protege->getPosition());
    manager->addPathBox(monkey);
    step();
    EXPECT_FALSE(monkey->isVisible());
    EXPECT_EQ(monkey->getPosition(), Vec2(-100, -100));
    EXPECT_EQ(protege->getPose(), 8) << "still dizzy, no new fall";
}

// A box that waits on the road rises two cells ahead of the walking character and stands at the z
// order of its cell, as the boxes the map places at once: under the rings and the darkening (z 157
// and up) whatever its cell.
TEST_F(EscortTest, ABoxRaisedAheadOfTheWalkStandsAtItsCellsOrder) {
    ASSERT_TRUE(start(110));
    Protege* protege = manager->getProtege();
    std::vector<TiledDate*> route;
    for (TiledDate* cell = map->getFirstStart(); cell != nullptr; cell = cell->getFirstSuccessor()) {
        route.push_back(cell);
    }
    int raised = 0;
    for (size_t i = 0; i + 3 < route.size(); ++i) {
        TiledDate* waiting = route[i + 3];
        if (waiting->getKind() != TILE_KIND_BOX_WAITING) {
            continue;
        }
        SCOPED_TRACE(testing::Message() << "cell " << waiting->getPosition().x << "," << waiting->getPosition().y);
        const size_t before = manager->getPathBoxes().size();
        protege->place(route[i], map->getEndTile());
        ASSERT_EQ(manager->getPathBoxes().size(), before + 1);
        BarrierOnPath* box = manager->getPathBoxes().back();
        ASSERT_EQ(box->getTile(), waiting);
        const Vec2 p = waiting->getPosition();
        EXPECT_EQ(box->getLocalZOrder(), 13 * static_cast<int>(p.y) + static_cast<int>(p.x) + 6);
        EXPECT_LT(box->getLocalZOrder(), 157);
        ++raised;
    }
    EXPECT_GT(raised, 0) << "level 110 has boxes waiting on its road";
}
