/*
 * Checks, on a headless harness, when the director switches scenes and in what order the scenes
 * get their enter, exit and cleanup calls, each scene logging those calls into a shared vector of
 * strings. A replace or push asked for during a frame takes effect at the next step, after that
 * frame's scheduler pass. A second replace before the switch drops the first. Further tests cover
 * ending the director, autorelease draining at frame end, window size and touch locations under
 * design-resolution policies, and stopping the old scene's pending actions and timers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineTestSupport.h"

USING_NS_CC;
using namespace enginetest;

namespace {

// A scene whose node ticks every frame, logging "<name>:tick".
TraceScene* tickingScene(const std::string& name, std::vector<std::string>* log) {
    auto scene = TraceScene::create(name, log);
    auto node = Node::create();
    scene->addChild(node);
    // The timer captures the log pointer and the name by value, so it keeps logging after
    // tickingScene returns.
    node->schedule([log, name](float) { log->push_back(name + ":tick"); }, "tick");
    return scene;
}

} // namespace

TEST(Director, FirstReplaceSceneActsLikeRunWithSceneAndEntersAtTheNextFrame) {
    std::vector<std::string> log; // outlives the harness, whose end still logs
    HeadlessHarness harness;
    auto a = TraceScene::create("A", &log);
    harness.director()->replaceScene(a);
    // Before any step the replacement is only pending, so no scene runs yet and A has not entered.
    EXPECT_EQ(harness.director()->getRunningScene(), nullptr);
    harness.step();
    EXPECT_EQ(harness.director()->getRunningScene(), a);
    // Only onEnter is logged: with no earlier scene there is nothing to exit or clean up.
    EXPECT_EQ(log, std::vector<std::string>{"A:onEnter"});
}

TEST(Director, ReplaceFromATimerSwitchesAtTheEndOfThatFramesSchedulerPass) {
    std::vector<std::string> log; // outlives the harness, whose end still logs
    HeadlessHarness harness;
    auto a = TraceScene::create("A", &log);
    auto node = Node::create();
    a->addChild(node);
    // Records which scene the director reports from inside the timer, right after replaceScene
    // returns.
    Scene* runningInside = nullptr;
    node->scheduleOnce(
        [&](float) {
            // The test logs B:created by hand so the expected order shows that A exits only after
            // the callback has returned.
            log.push_back("B:created");
            harness.director()->replaceScene(TraceScene::create("B", &log));
            runningInside = harness.director()->getRunningScene();
            log.push_back("replace returned");
        },
        kDt64, "switch");
    harness.runWithScene(a);
    harness.step(kDt64); // A enters after this frame's scheduler pass
    harness.step(kDt64); // the timer's clock starts
    // Clearing drops A:onEnter, leaving only the third frame's events, in which the one-shot timer
    // fires.
    log.clear();
    harness.step(kDt64);
    // Inside the callback A is still running: replaceScene only records the request.
    EXPECT_EQ(runningInside, a);
    EXPECT_EQ(log, (std::vector<std::string>{"B:created", "replace returned", "A:onExit", "A:cleanup", "B:onEnter"}));
    EXPECT_NE(harness.director()->getRunningScene(), a);
}

TEST(Director, ReplaceFromATouchHandlerLetsTheOldSceneRunOnceMore) {
    std::vector<std::string> log; // outlives the harness, whose end still logs
    HeadlessHarness harness;
    auto a = tickingScene("A", &log);
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        harness.director()->replaceScene(tickingScene("B", &log));
        return true;
    };
    // The listener is bound to A's scene graph, so the tap reaches it while A is in the tree.
    harness.director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, a);
    harness.runWithScene(a);
    harness.runFrames(2);
    log.clear();
    // The tap runs the handler, which calls replaceScene; nothing is logged yet because the switch
    // waits for the next step.
    harness.tap(Vec2(10, 10));
    EXPECT_TRUE(log.empty());
    harness.step();
    // In that step A's timer ticks once more before A exits, is cleaned up and B enters.
    EXPECT_EQ(log, (std::vector<std::string>{"A:tick", "A:onExit", "A:cleanup", "B:onEnter"}));
    log.clear();
    harness.runFrames(2); // B's timer: clock start, then a tick
    // B ticks once and A not at all, so A's timer stopped with its cleanup.
    EXPECT_EQ(log, std::vector<std::string>{"B:tick"});
}

TEST(Director, ASecondReplaceBeforeTheSwitchDropsTheFirst) {
    std::vector<std::string> log; // outlives the harness, whose end still logs
    HeadlessHarness harness;
    auto a = TraceScene::create("A", &log);
    harness.runWithScene(a);
    harness.step();
    log.clear();
    // B is queued but never entered.
    harness.director()->replaceScene(TraceScene::create("B", &log));
    auto c = TraceScene::create("C", &log);
    harness.director()->replaceScene(c);
    harness.step();
    // B is cleaned up without ever entering or exiting, and before A exits.
    EXPECT_EQ(log, (std::vector<std::string>{"B:cleanup", "A:onExit", "A:cleanup", "C:onEnter"}));
    EXPECT_EQ(harness.director()->getRunningScene(), c);
}

TEST(Director, PushKeepsTheOldSceneAndPopReturnsToIt) {
    std::vector<std::string> log; // outlives the harness, whose end still logs
    HeadlessHarness harness;
    auto a = tickingScene("A", &log);
    harness.runWithScene(a);
    harness.runFrames(2);
    harness.director()->pushScene(TraceScene::create("B", &log));
    harness.step(); // A ticks once more, then the switch
    log.clear();
    harness.runFrames(3);
    EXPECT_TRUE(log.empty()); // A is paused, not cleaned up
    harness.director()->popScene();
    harness.step();
    // Popping cleans up B but only re-enters A; A gets no cleanup because the push kept it.
    EXPECT_EQ(log, (std::vector<std::string>{"B:onExit", "B:cleanup", "A:onEnter"}));
    log.clear();
    harness.step();
    // A's timer ticks on the very next frame after the pop, whereas B's fresh timer needed one
    // frame to start its clock.
    EXPECT_EQ(log, std::vector<std::string>{"A:tick"});
}

TEST(Director, EndingExitsAndCleansUpTheRunningScene) {
    std::vector<std::string> log;
    {
        // The harness is destroyed at the end of this block, which ends the director and makes A
        // exit and clean up.
        HeadlessHarness harness;
        harness.runWithScene(TraceScene::create("A", &log));
        harness.step();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"A:onEnter", "A:onExit", "A:cleanup"}));
    // Destroying the harness also destroys the director singleton.
    EXPECT_FALSE(Director::isCreated());
}

TEST(Director, AutoreleasedObjectsDieAtTheEndOfTheFrame) {
    HeadlessHarness harness;
    harness.runWithScene(Scene::create());
    int destroyed = 0;
    // With no parent and no log, the node is held only by the autorelease pool.
    auto orphan = TraceNode::create("orphan", nullptr);
    orphan->countDestructionIn(&destroyed);
    EXPECT_EQ(destroyed, 0);
    harness.step();
    // The step drains the pool at the end of the frame, which frees the orphan.
    EXPECT_EQ(destroyed, 1);
}

// One resolution scenario: frame size in pixels, design size and policy, the expected win size,
// and where one window pixel lands as a touch.
struct ResolutionCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    Size expectedWin;
    Vec2 framePixel;    // a window position (origin top left)
    Vec2 expectedTouch; // where it lands in design points (origin bottom left)
};

class Resolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(Resolution, WinSizeVisibleSizeAndTouchLocations) {
    const auto& c = GetParam();
    HeadlessHarness::Config config;
    config.frameSize = c.frame;
    config.designSize = c.design;
    config.policy = c.policy;
    HeadlessHarness harness(config);
    auto scene = Scene::create();
    harness.runWithScene(scene);
    harness.step();

    auto director = harness.director();
    EXPECT_EQ(director->getWinSize(), c.expectedWin);
    // In every case here the visible area is the whole win size with its origin at zero.
    EXPECT_EQ(director->getVisibleSize(), c.expectedWin);
    EXPECT_EQ(director->getVisibleOrigin(), Vec2::ZERO);
    EXPECT_EQ(scene->getContentSize(), c.expectedWin);
    // A Layer created while the scene runs takes the win size as its content size.
    EXPECT_EQ(Layer::create()->getContentSize(), c.expectedWin);

    Vec2 seen(-1, -1);
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen = t->getLocation();
        // Returning false leaves the touch unclaimed; only the location seen at touch begin is
        // checked.
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    // One touch with id 1; the view reads parallel arrays of ids and coordinates for the given
    // count.
    intptr_t id = 1;
    float x = c.framePixel.x, y = c.framePixel.y;
    harness.view()->handleTouchesBegin(1, &id, &x, &y);
    EXPECT_NEAR(seen.x, c.expectedTouch.x, 1e-3f);
    EXPECT_NEAR(seen.y, c.expectedTouch.y, 1e-3f);
    harness.view()->handleTouchesEnd(1, &id, &x, &y);
}

// Each case is named by its name field. In PhoneFixedHeight the top-left pixel (0, 0) becomes
// design point (0, 640) as the y axis flips; in TabletExactFit the frame centre (512, 384) scales
// to the design centre (480, 320).
INSTANTIATE_TEST_SUITE_P(
    Director, Resolution,
    ::testing::Values(
        ResolutionCase{"PhoneFixedHeight", Size(1136, 640), Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT,
                       Size(1136, 640), Vec2(0, 0), Vec2(0, 640)},
        // 1920 / (1080 / 640) = 1137.8 points, rounded up to 1138; the view port overhangs by 0.1875 px a side.
        ResolutionCase{"WideFrameFixedHeight", Size(1920, 1080), Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT,
                       Size(1138, 640), Vec2(1080, 540), Vec2((1080 + 0.1875f) / 1.6875f, 320)},
        ResolutionCase{"NarrowFrameFixedHeight", Size(960, 640), Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT,
                       Size(960, 640), Vec2(480, 640), Vec2(480, 0)},
        ResolutionCase{"TabletExactFit", Size(1024, 768), Size(960, 640), ResolutionPolicy::EXACT_FIT, Size(960, 640),
                       Vec2(512, 384), Vec2(480, 320)},
        ResolutionCase{"RetinaTabletExactFit", Size(2048, 1536), Size(960, 640), ResolutionPolicy::EXACT_FIT,
                       Size(960, 640), Vec2(2048, 0), Vec2(960, 640)}),
    [](const ::testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

// The old scene's cleanup stops what its nodes still had pending (a delayed removal, a timer, an
// armature-like update): nothing of it runs after the switch, and the nodes are freed with the scene.
TEST(Director, ReplacedSceneStopsItsPendingActionsAndTimers) {
    std::vector<std::string> log; // outlives the harness, whose end still logs
    HeadlessHarness harness;
    auto a = TraceScene::create("A", &log);
    int nodeGone = 0;
    auto node = TraceNode::create("n", &log);
    node->countDestructionIn(&nodeGone);
    a->addChild(node);
    harness.runWithScene(a);
    // A enters on this step, so the action and timer below are added while A is running.
    harness.step(kDt64);
    // After 0.25 s the action would log and then remove the node; the timer below would log every
    // 0.25 s.
    node->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { log.push_back("late action"); }),
                                     RemoveSelf::create(), nullptr));
    node->schedule([&](float) { log.push_back("late timer"); }, 0.25f, "late");
    harness.runFrames(4, kDt64);
    harness.director()->replaceScene(TraceScene::create("B", &log));
    // Forty more frames give both delays time to elapse if they were still running.
    harness.runFrames(40, kDt64);
    EXPECT_EQ(std::count(log.begin(), log.end(), "late action"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "late timer"), 0);
    // The node is cleaned up exactly once and freed together with scene A.
    EXPECT_EQ(std::count(log.begin(), log.end(), "n:cleanup"), 1);
    EXPECT_EQ(nodeGone, 1);
}
