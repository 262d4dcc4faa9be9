// One tutorial step over a screen: the battle pause, forced touch points that let the touch through
// to the control below, story bars that wait until they show, the voice switch, chains that open the
// next step in the same place, the hint frame's button and the progress keys.
#include "framework/FrameworkFixture.h"

#include "GuideData.h"
#include "GuideLayer.h"
#include "GuideTestSupport.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "SimpleAudioEngine.h"
#include "cocostudio/CocoStudio.h"

#include <gtest/gtest.h>

USING_NS_CC;

namespace {

const char* const GUIDE_XML = R"(<?xml version="1.0" encoding="UTF-8"?>
<guide>
  <guideOperates>
    <o id="10" operatePos="100,100|300,100" nextGuide="1"/>
    <o id="12" operatePos="400,200"/>
    <o id="20" forceFlag="0" operatePos="500,300"/>
    <o id="30" position="600,400" picId="9" message="m30" nextGuide="1"/>
    <o id="32" position="789,344" picId="2" message="m32"/>
    <o id="303"/>
    <o id="506"/>
  </guideOperates>
  <storyLines>
    <s id="11" message="m11"/>
    <s id="21" heroId="1" message="voice21"/>
    <s id="31" message="m31"/>
    <s id="41" heroId="3" nextGuide="1"/>
    <s id="42"/>
    <s id="50" nextGuide="1"/>
    <s id="51"/>
    <s id="60" forceFlag="0" message="m60"/>
    <s id="201"/><s id="105"/><s id="202"/><s id="416"/><s id="307"/><s id="508"/>
  </storyLines>
</guide>)";

class GuideLayerTest : public fwtest::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        bundleFile("Config/guide.xml", GUIDE_XML);
        utils = Zy_Utils::getInstance();
        scene = runEmptyScene();
        probe = guidetest::TouchProbe::create();
        scene->addChild(probe, 0);
        screen = Node::create();
        scene->addChild(screen, 1);
    }

    // The step on the screen as the battle adds it (z 5, tag 1111).
    GuideLayer* open(int step) {
        GuideLayer* guide = GuideLayer::create(step);
        if (guide != nullptr) {
            screen->addChild(guide, 5, 1111);
        }
        return guide;
    }

    // The ids of the steps on the screen, each checked to stand at z 5 with tag 1111.
    std::vector<int> stepsShown() {
        std::vector<int> ids;
        for (Node* child : screen->getChildren()) {
            if (auto* guide = dynamic_cast<GuideLayer*>(child)) {
                EXPECT_EQ(guide->getLocalZOrder(), 5);
                EXPECT_EQ(guide->getTag(), 1111);
                ids.push_back(guide->getGuide()->getId());
            }
        }
        return ids;
    }

    Zy_Utils* utils = nullptr;
    Scene* scene = nullptr;
    guidetest::TouchProbe* probe = nullptr;
    Node* screen = nullptr;
};

TEST_F(GuideLayerTest, CreatingAStepPausesTheBattleAndARefusedOneLeavesThePauseAsItWas) {
    for (bool before : {false, true}) {
        utils->setBattlePause(before);
        EXPECT_EQ(GuideLayer::create(999), nullptr);
        EXPECT_EQ(utils->isBattlePause(), before);
    }
    utils->setBattlePause(false);
    GuideLayer* guide = GuideLayer::create(11);
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(utils->isBattlePause());
    EXPECT_EQ(guide->getParent(), nullptr) << "the caller adds the step";
}

TEST_F(GuideLayerTest, AForcedPointerLetsTouchesAtItsPointsThroughAndOpensTheNextStepAfterTheLast) {
    const bool haveHand = loadFromBuiltBundle([]() {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(
            "animation/UI_animation3/UI_animation3.ExportJson");
    });
    utils->setBattlePause(false);
    GuideLayer* guide = open(10);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getPointState(), 1);
    EXPECT_TRUE(guide->getSpotlight()->isVisible());
    EXPECT_EQ(guide->getSpotlight()->getPosition(), Vec2(100, 100));
    if (haveHand) {
        ASSERT_NE(guide->getHand(), nullptr);
        EXPECT_EQ(guide->getHand()->getPosition(), Vec2(100, 100));
        EXPECT_FALSE(guide->getHand()->isVisible()) << "the hand waits until the step is ready";
    }

    harness->step();
    harness->tap(Vec2(100, 100));
    EXPECT_EQ(probe->began, 0) << "before the step is ready every touch is held";
    EXPECT_EQ(guide->getPendingPoints().size(), 2u);

    runFor(0.35f);
    EXPECT_EQ(guide->getMask()->getOpacity(), 100);
    harness->tap(Vec2(132, 100));
    EXPECT_EQ(probe->began, 0) << "32 points away is outside the point";
    EXPECT_EQ(guide->getPendingPoints().size(), 2u);

    harness->tap(Vec2(131, 100));
    EXPECT_EQ(probe->began, 1) << "the player really operates the control below";
    ASSERT_EQ(guide->getPendingPoints().size(), 1u);
    EXPECT_EQ(guide->getSpotlight()->getPosition(), Vec2(300, 100));
    if (haveHand) {
        EXPECT_TRUE(guide->getHand()->isVisible());
        EXPECT_EQ(guide->getHand()->getPosition(), Vec2(300, 100));
    }
    EXPECT_TRUE(utils->isBattlePause());

    harness->tap(Vec2(300, 100));
    EXPECT_EQ(probe->began, 2);
    EXPECT_EQ(stepsShown(), std::vector<int>{11}) << "the next step takes its place at once";
    EXPECT_TRUE(utils->isBattlePause()) << "and holds the battle in turn";

    // The last point of a step without a next one lets the battle go on.
    screen->removeAllChildren();
    guide = open(12);
    runFor(0.35f);
    harness->tap(Vec2(400, 200));
    EXPECT_FALSE(utils->isBattlePause());
    EXPECT_EQ(probe->began, 3);
    runFor(0.15f);
    EXPECT_TRUE(stepsShown().empty());
}

TEST_F(GuideLayerTest, APointerThatDoesNotHoldTheTouchLeavesByItself) {
    GuideLayer* guide = open(20);
    ASSERT_NE(guide, nullptr);
    runFrames(1);
    harness->tap(Vec2(500, 300));
    harness->tap(Vec2(10, 10));
    EXPECT_EQ(probe->began, 2) << "a step without forceFlag never sees a touch";
    runFor(3.1f);
    EXPECT_EQ(stepsShown(), std::vector<int>{20});
    runFor(0.2f);
    EXPECT_TRUE(stepsShown().empty());
    EXPECT_FALSE(utils->isBattlePause()) << "nothing follows the step: the battle goes on";
}

// A narrator's line that does not hold the screen lets every touch beside its bar through; the tap
// on the bar closes the line and ends there, so that it does not act on the screen below.
TEST_F(GuideLayerTest, ANarratorsLineThatDoesNotHoldTheScreenTakesOnlyTheTapsOnItsBar) {
    guidetest::addPlainFrame("guide_frame_0.png", 900, 150);
    utils->setBattlePause(false);
    GuideLayer* guide = open(60);
    ASSERT_NE(guide, nullptr);
    runFor(0.3f); // risen into place
    const Vec2 onBar = guide->convertToWorldSpace(guide->getChildByTag(GuideLayer::BAR_TAG)->getPosition());
    harness->tap(Vec2(onBar.x, 500));
    EXPECT_EQ(probe->began, 1) << "a tap beside the bar reaches the screen below";
    EXPECT_EQ(stepsShown(), std::vector<int>{60});

    harness->tap(onBar);
    EXPECT_EQ(probe->began, 1) << "the tap on the bar ends there";
    EXPECT_FALSE(utils->isBattlePause());
    runFor(0.1f);
    EXPECT_TRUE(stepsShown().empty()) << "and closes the line";
}

// A narrator's line that does not hold the screen never takes the tap meant for a button it stands
// over (a dialog's start button under the bar): the button answers and the line stays. A button that
// does not answer touches (disabled, hidden) gives the bar its tap as anywhere else on it.
TEST_F(GuideLayerTest, ATapOnAButtonUnderANarratorsLineReachesTheButton) {
    struct Receiver : Ref {
        void onClick(ZyButton*) { ++clicks; }
        int clicks = 0;
    };
    struct Case {
        const char* button;
        bool touchEnabled;
        bool visible;
        bool reachesButton;
    };
    guidetest::addPlainFrame("guide_frame_0.png", 900, 150);
    guidetest::addPlainFrame("test_button.png", 200, 60);
    for (const Case& c : {Case{"answering", true, true, true}, Case{"touch off", false, true, false},
                          Case{"hidden", true, false, false}}) {
        SCOPED_TRACE(c.button);
        screen->removeAllChildren();
        probe->began = 0;
        utils->setBattlePause(false);
        Receiver receiver;
        GuideLayer* guide = open(60);
        ASSERT_NE(guide, nullptr);
        runFor(0.3f); // risen into place
        const Vec2 onBar = guide->convertToWorldSpace(guide->getChildByTag(GuideLayer::BAR_TAG)->getPosition());
        ZyButton* button = ZyButton::createWithSpriteFrameName("test_button.png", nullptr);
        ASSERT_NE(button, nullptr);
        button->setCallback(&receiver, zybutton_selector(Receiver::onClick));
        button->setPosition(onBar + Vec2(150, 0)); // under the bar, beside its middle
        button->setTouchEnabled(c.touchEnabled);
        button->setVisible(c.visible);
        screen->addChild(button, 1); // below the line (z 5), as a dialog's button
        runFrames(1);

        harness->tap(button->getPosition());
        runFor(0.1f);
        EXPECT_EQ(receiver.clicks, c.reachesButton ? 1 : 0);
        EXPECT_EQ(stepsShown().empty(), !c.reachesButton) << "the line closes only when its bar takes the tap";
        EXPECT_EQ(probe->began, 0) << "nothing reaches the screen below the button";
    }
}

TEST_F(GuideLayerTest, ASpeechBarTakesTapsOnceItShowsAndSpeaksThroughTheVoiceSwitch) {
    for (int voices : {1, 0}) {
        utils->setIntegerForKey("k4", voices);
        CocosDenshion::SimpleAudioEngine::getInstance()->clearCallRecord();
        GuideLayer* guide = open(21);
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->getPositionX(), -30);
        runFor(0.2f);
        harness->tap(Vec2(600, 300));
        EXPECT_EQ(stepsShown(), std::vector<int>{21}) << "the bar is still fading in";
        EXPECT_TRUE(utils->isBattlePause());
        EXPECT_EQ(probe->began, 0);

        runFor(0.3f);
        const std::vector<std::string> voice = {"sound/mp3/guide/voice21.mp3"};
        EXPECT_EQ(guidetest::playedSounds(), voices ? voice : std::vector<std::string>{}) << "voices " << voices;
        EXPECT_EQ(guide->getMask()->getOpacity(), 51);
        harness->tap(Vec2(600, 300));
        EXPECT_FALSE(utils->isBattlePause());
        runFor(0.1f);
        EXPECT_TRUE(stepsShown().empty());
    }
    // Effects keep their own switch.
    EXPECT_NE(utils->playEffect("sound/mp3/main/Button.mp3", 1, false, 10, 3), -1);
}

TEST_F(GuideLayerTest, ANarratorBarOpensItsNextStepOnceWhetherTappedOrTimedOut) {
    GuideLayer* guide = open(50);
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->getSpotlight()->isVisible()) << "a story line darkens the whole screen";
    runFor(3.3f);
    EXPECT_EQ(stepsShown(), std::vector<int>{51});
    EXPECT_TRUE(utils->isBattlePause()) << "the next step holds the battle";
    runFor(3.5f);
    EXPECT_TRUE(stepsShown().empty());
    EXPECT_FALSE(utils->isBattlePause()) << "the last narrator's bar lets the battle go on when it leaves";

    screen->removeAllChildren();
    ASSERT_NE(open(50), nullptr);
    // A tap just before the bar's wait runs out: the step leaves while its wait would end.
    runFor(3.22f);
    harness->tap(Vec2(600, 300));
    runFor(0.2f);
    EXPECT_EQ(stepsShown(), std::vector<int>{51});
}

// The narrator's layer rises into place and its mask with it: the mask covers the whole screen at
// every frame of the way, the bottom edge included.
TEST_F(GuideLayerTest, ANarratorsMaskCoversTheWholeScreenWhileItsBarRises) {
    GuideLayer* guide = open(50);
    ASSERT_NE(guide, nullptr);
    const Size screen = Director::getInstance()->getWinSize();
    for (int frame = 0; frame < 30; ++frame) {
        LayerColor* mask = guide->getMask();
        const Vec2 low = mask->convertToWorldSpace(Vec2::ZERO);
        const Vec2 high = mask->convertToWorldSpace(Vec2(mask->getContentSize()));
        EXPECT_TRUE(low.x <= 0 && low.y <= 0 && high.x >= screen.width && high.y >= screen.height)
            << "frame " << frame << ": the mask covers (" << low.x << ", " << low.y << ") to (" << high.x << ", "
            << high.y << ")";
        harness->step();
    }
    EXPECT_EQ(guide->getMask()->getOpacity(), 150) << "as dark as behind a hint frame";
}

TEST_F(GuideLayerTest, TheHintFrameButtonCallsTheCloseCallbackAndATapClosesItTheUsualWay) {
    guidetest::addPlainFrame("guide_frame1.png", 500, 480);
    guidetest::addPlainFrame("guide_button.png", 120, 50);
    int closed = 0;
    GuideLayer* guide = open(30);
    ASSERT_NE(guide, nullptr);
    guide->setCallFuncAfterClose([&closed]() { ++closed; });
    guide->setCallFuncAfterClose(nullptr);
    EXPECT_EQ(guide->getPositionY(), 660) << "the frame drops in from above";
    EXPECT_FALSE(guide->isTouchActive());
    runFor(0.7f);
    EXPECT_EQ(guide->getPosition(), Vec2::ZERO);
    EXPECT_TRUE(guide->isTouchActive());

    ZyButton* button = guidetest::findDescendant<ZyButton>(guide);
    ASSERT_NE(button, nullptr);
    const Vec2 centre = button->convertToWorldSpace(Vec2(60, 25));
    EXPECT_FLOAT_EQ(centre.x, 568) << "a frame with a button stands in the middle";
    harness->tap(centre);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(utils->isBattlePause());
    EXPECT_TRUE(stepsShown().empty()) << "the button does not open the next step";

    guide = open(30);
    guide->setCallFuncAfterClose([&closed]() { ++closed; });
    runFor(0.7f);
    harness->tap(Vec2(50, 600));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(stepsShown(), (std::vector<int>{30, 31}));
    runFor(0.45f);
    EXPECT_EQ(stepsShown(), std::vector<int>{31});
}

// A hint frame anchored near the right edge has its teacher lean out of it: on the phone's and the
// tablet's screen she stands inside the screen, her staff whole.
TEST_F(GuideLayerTest, TheHintFramesTeacherStandsInsideTheScreenAtBothWidths) {
    for (float width : {1136.0f, 960.0f}) {
        SCOPED_TRACE(width);
        harness.reset();
        HeadlessHarness::Config config;
        config.frameSize = config.designSize = Size(width, 640);
        config.policy = ResolutionPolicy::EXACT_FIT;
        harness = std::make_unique<HeadlessHarness>(config);
        GuideData::destroyInstance(); // the points are anchored to the width when the steps are read
        scene = runEmptyScene();
        guidetest::addPlainFrame("guide_frame1.png", 552, 480);
        guidetest::addPlainFrame("guide_teacher.png", 130, 160);
        GuideLayer* guide = GuideLayer::create(32);
        ASSERT_NE(guide, nullptr);
        scene->addChild(guide, 5, 1111);
        runFor(1.0f); // the frame has dropped into place
        // The teacher is the frame's one picture at z 2 (a frame without a button).
        Node* teacher = nullptr;
        for (Node* child : guide->getChildren()) {
            if (child->getContentSize().equals(Size(552, 480))) {
                for (Node* picture : child->getChildren()) {
                    teacher = picture->getLocalZOrder() == 2 ? picture : teacher;
                }
            }
        }
        ASSERT_NE(teacher, nullptr);
        const Vec2 left = teacher->convertToWorldSpace(Vec2::ZERO);
        const Vec2 right = teacher->convertToWorldSpace(Vec2(teacher->getContentSize()));
        EXPECT_GE(left.x, 0);
        EXPECT_LE(right.x, width) << "her right edge";
        Node* frame = teacher->getParent();
        EXPECT_GT(right.x, frame->convertToWorldSpace(Vec2(frame->getContentSize())).x)
            << "she still leans out of the frame";
    }
}

TEST_F(GuideLayerTest, Step41OpensStep42OnlyWhileTowerOneCanStillBeResearched) {
    bundleFile("Config/GameConfig_ios.csv", "c0,c1,c2\n0.1|0.2,1,5|6\n");
    struct Case {
        int research;
        std::vector<int> shownAfterTap;
    };
    const Case cases[] = {{1, {42}}, {2, {}}};
    for (const Case& c : cases) {
        screen->removeAllChildren();
        utils->setTowerLevel(1, c.research);
        ASSERT_NE(open(41), nullptr);
        runFor(0.6f);
        harness->tap(Vec2(600, 300));
        runFor(0.1f);
        EXPECT_EQ(stepsShown(), c.shownAfterTap) << "research level " << c.research;
    }
}

TEST_F(GuideLayerTest, StepsWriteTheTutorialProgressKeys) {
    struct Case {
        int step;
        const char* key;
        int value;
        bool onBuild; // else when the step leaves
    };
    const Case cases[] = {
        {303, "k7", 2, true},  {307, "k7", 4, true},  {506, "k9", 3, true},  {508, "k9", 4, true},
        {201, "k6", 2, false}, {105, "k5", 1, false}, {202, "k6", 4, false}, {416, "k8", 15, false},
    };
    for (const Case& c : cases) {
        utils->setIntegerForKey(c.key, 0);
        GuideLayer* guide = open(c.step);
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(utils->getIntegerForKey(c.key, 0), c.onBuild ? c.value : 0) << "step " << c.step << " built";
        guide->removeFromParent();
        EXPECT_EQ(utils->getIntegerForKey(c.key, 0), c.value) << "step " << c.step << " left";
    }
}

} // namespace
