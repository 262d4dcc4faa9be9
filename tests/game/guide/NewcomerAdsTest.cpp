// The ad configuration the game ships with, as a newcomer meets it through the real ad manager and
// its simulated networks: the tutorial's battle pauses without a full-screen ad, and later the
// full-screen positions open only as often as their chance says, while the rewarded videos the
// player asks for always open.
#include "guide/GuideTestSupport.h"

#include "AppDelegate.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GuideBase.h"
#include "GuideLayer.h"
#include "LayerManager.h"
#include "UnlockNewTowerLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"
#include "kelno/ad/ADManagerImpl.h"
#include "kelno/ad/ADManagerImplApple.h"
#include "kelno/core/ServiceClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

USING_NS_CC;

namespace {

constexpr std::int64_t SECOND = 1000000000LL;

class NewcomerAdsTest : public guidetest::BuiltBundleTest {
protected:
    void SetUp() override {
        BuiltBundleTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        guidetest::loadSharedArmatures();
        kelno::ServiceClock::setSteadyNanosSource([this]() { return steady; });
        // Every chance draw and every network roll comes out 0: a position opens unless its delay or a
        // chance of 0 holds it back.
        kelno::ad::ADManagerImpl::setRandomSource([this]() { return draw; });
        runEmptyScene();
        // The game's start: worker results wait for a frame (the ad watchdog's passes among them),
        // the ad manager reads the bundled configuration and its networks load.
        AppDelegate::handWorkerResultsToTheDirector();
        kelno::ad::ADManager::init();
        ASSERT_FALSE(manager()->getPositions().empty()) << "the bundled ConfigAD.xml was not read";
        runFor(2.0f);
    }
    void TearDown() override {
        kelno::ad::ADManagerImpl::setRandomSource(nullptr);
        kelno::ServiceClock::setSteadyNanosSource(nullptr);
        GameManager::getInstance()->reset();
        BuiltBundleTest::TearDown();
    }

    static kelno::ad::ADManagerImpl* manager() { return kelno::ad::ADManagerImplApple::getInstance(); }

    // Ads opened at the position since the start, shown or still opening.
    static int opensAt(const std::string& position) {
        int count = 0;
        for (const auto& entry : manager()->getOpenList()) {
            count += entry->position->name == position ? 1 : 0;
        }
        return count;
    }

    bool runUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) {
            harness->step();
        }
        return done();
    }
    GuideLayer* guide(GameLayer* battle) {
        GuideLayer* newest = nullptr;
        for (Node* child : battle->getChildren()) {
            if (auto* step = dynamic_cast<GuideLayer*>(child)) {
                newest = step;
            }
        }
        return newest;
    }
    // Level 101's card of the nail gun taken, then the tutorial's first steps: its line tapped away,
    // then the spot and the build ring.
    void playTheFirstSteps(GameLayer* battle) {
        ASSERT_TRUE(runUntil([&]() { return fwtest::findChild<UnlockNewTowerLayer>(battle) != nullptr; }, 5));
        runFor(2.0f);
        guidetest::tapNode(*harness, guidetest::findTag(fwtest::findChild<UnlockNewTowerLayer>(battle),
                                                        UnlockNewTowerLayer::TAG_TAKE));
        ASSERT_TRUE(runUntil([&]() { return guide(battle) != nullptr; }, 20));
        runFor(0.7f);
        harness->tap(Vec2(600, 600));
        runFor(0.5f);
        GuideLayer* pointing = guide(battle);
        ASSERT_NE(pointing, nullptr);
        ASSERT_TRUE(runUntil([pointing]() { return pointing->isTouchActive(); }, 3));
        for (int guard = 0; guard < 4 && guide(battle) == pointing && !pointing->getPendingPoints().empty(); ++guard) {
            harness->tap(pointing->convertToWorldSpace(pointing->getPendingPoints().front()));
            runFor(0.1f);
        }
        runFor(0.5f);
        ASSERT_EQ(guide(battle), nullptr) << "the tutorial's first tower is built";
    }
    void press(GameLayer* battle, int tag) {
        ZyButton* button = battle->getHudButton(tag);
        ASSERT_NE(button, nullptr) << tag;
        guidetest::tapNode(*harness, button);
        runFrames(2);
    }

    std::int64_t steady = 0;
    int draw = 0;
};

TEST_F(NewcomerAdsTest, TheTutorialsBattlePausesWithoutAFullScreenAd) {
    // The first start shows no splash over the logo screen.
    Zy_Utils::getInstance()->showAD("splash", false);
    kelno::ad::ADManager::openAd("splash");
    EXPECT_EQ(opensAt("splash"), 0);

    // Five minutes after the start the newcomer is in level 101's battle, past its first tower,
    // and pauses it with the pause button, then opens the battle's menu.
    Zy_Utils::getInstance()->setCurLevel(101);
    ASSERT_EQ(LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_BATTLE, -1), 1);
    auto* battle = dynamic_cast<GameLayer*>(LayerManager::getInstance()->getCurrentLayer());
    ASSERT_NE(battle, nullptr);
    playTheFirstSteps(battle);
    steady = 5 * 60 * SECOND;
    press(battle, GameLayer::PAUSE_BUTTON_TAG);
    EXPECT_TRUE(Zy_Utils::getInstance()->isUnlockPause()) << "the battle is paused";
    press(battle, GameLayer::RESUME_BUTTON_TAG);
    press(battle, GameLayer::MENU_BUTTON_TAG);
    EXPECT_EQ(opensAt("pause"), 0);
    EXPECT_EQ(opensAt("pause_menu"), 0);
    for (const auto& entry : manager()->getOpenList()) {
        EXPECT_NE(entry->position->type, "plaque") << entry->position->name << " opened a full-screen ad";
    }
}

TEST_F(NewcomerAdsTest, LaterFullScreenAdsOpenByTheirChanceAndVideosAlways) {
    steady = 60 * 60 * SECOND; // an hour into the game: every delay has passed
    for (const auto& position : manager()->getPositions()) {
        SCOPED_TRACE(position->name);
        if (position->type == "plaque") {
            // A modest chance, and none in a newcomer's first minutes.
            EXPECT_GT(position->rate, 0);
            EXPECT_LE(position->rate, 33);
            EXPECT_GE(position->delaytime, 5 * 60);
            // One open for each chance draw 0 to 99: exactly `rate` of them go ahead.
            int opened = 0;
            for (draw = 0; draw < 100; ++draw) {
                const int before = opensAt(position->name);
                kelno::ad::ADManager::openAd(position->name);
                opened += opensAt(position->name) > before ? 1 : 0;
                manager()->closeAd(position->name);
                runFor(1.1f); // the network loads the next one
            }
            draw = 0;
            EXPECT_EQ(opened, position->rate);
        } else if (position->type == "video") {
            EXPECT_EQ(position->rate, 100) << "a video the player asks for must open";
            EXPECT_EQ(position->delaytime, 0);
        }
    }
}

} // namespace
