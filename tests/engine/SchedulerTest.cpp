#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineTestSupport.h"

USING_NS_CC;
using namespace enginetest;

namespace {

/** A node with a selector timer that counts its calls and remembers the frame of each. */
class TimerNode : public Node {
public:
    CREATE_FUNC(TimerNode);
    void tick(float dt) {
        ++calls;
        dts.push_back(dt);
        if (stopAfter > 0 && calls == stopAfter)
            unschedule(CC_SCHEDULE_SELECTOR(TimerNode::tick));
    }
    void update(float dt) override {
        ++updates;
        lastUpdateDt = dt;
    }
    int calls = 0;
    int stopAfter = 0;
    std::vector<float> dts;
    int updates = 0;
    float lastUpdateDt = 0;
};

/** A once-timer that arms itself again inside its own callback, as a breathing loop does. */
class RearmingNode : public Node {
public:
    CREATE_FUNC(RearmingNode);
    void breathe(float) {
        ++calls;
        if (unscheduleFirst)
            unschedule(CC_SCHEDULE_SELECTOR(RearmingNode::breathe));
        scheduleOnce(CC_SCHEDULE_SELECTOR(RearmingNode::breathe), 0.25f);
    }
    int calls = 0;
    bool unscheduleFirst = true;
};

struct Running : RunningScene {
    TimerNode* addTimerNode() {
        auto node = TimerNode::create();
        scene->addChild(node);
        return node;
    }
};

struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    float dt;
    int frames;
    int expectedCalls;
};

class TimerTable : public ::testing::TestWithParam<TimerCase> {};

} // namespace

// The first update after scheduling only starts the clock; after that the timer fires once per
// whole interval of time owed, several times in one frame when the frame is longer.
TEST_P(TimerTable, CountsCallsOverFrames) {
    const TimerCase& c = GetParam();
    Running run;
    auto node = run.addTimerNode();
    node->schedule(CC_SCHEDULE_SELECTOR(TimerNode::tick), c.interval, c.repeat, c.delay);
    run.harness.runFrames(c.frames, c.dt);
    EXPECT_EQ(node->calls, c.expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(Scheduler, TimerTable,
                         ::testing::Values(
                             // name, interval, repeat, delay, dt, frames, calls
                             TimerCase{"FirstFrameOnlyStartsClock", 0.125f, CC_REPEAT_FOREVER, 0, kDt64, 8, 0},
                             TimerCase{"FiresWhenIntervalOwed", 0.125f, CC_REPEAT_FOREVER, 0, kDt64, 9, 1},
                             TimerCase{"CatchUpFourPerFrame", kDt64, CC_REPEAT_FOREVER, 0, kDt16, 3, 8},
                             TimerCase{"IntervalZeroOncePerFrame", 0, CC_REPEAT_FOREVER, 0, kDt16, 5, 4},
                             TimerCase{"RepeatCountsExtraCalls", 0.25f, 2, 0, kDt16, 100, 3},
                             TimerCase{"DelayBeforeFirstCall", 0.25f, 2, 0.5f, kDt16, 9, 1},
                             TimerCase{"DelayThenIntervals", 0.25f, 2, 0.5f, kDt16, 17, 3},
                             TimerCase{"OnceAfterDelay", 0, 0, 0.5f, kDt16, 100, 1},
                             TimerCase{"BattleTickAt60Fps", 0.02f, CC_REPEAT_FOREVER, 0, 1.0f / 60, 61, 50}),
                         [](const ::testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

TEST(Scheduler, ScheduleOnceFiresOnceAfterItsDelay) {
    Running run;
    auto node = run.addTimerNode();
    node->scheduleOnce(CC_SCHEDULE_SELECTOR(TimerNode::tick), 0.5f);
    run.harness.runFrames(8, kDt16); // clock start + 7/16 s
    EXPECT_EQ(node->calls, 0);
    run.harness.step(kDt16); // 8/16 s
    EXPECT_EQ(node->calls, 1);
    run.harness.runFrames(50, kDt16);
    EXPECT_EQ(node->calls, 1);
    EXPECT_FALSE(node->isScheduled(CC_SCHEDULE_SELECTOR(TimerNode::tick)));
}

TEST(Scheduler, TimeScaleAppliesToTimersUpdatesAndActions) {
    Running run;
    auto node = run.addTimerNode();
    node->schedule(CC_SCHEDULE_SELECTOR(TimerNode::tick), 0.125f);
    node->scheduleUpdate();
    node->runAction(MoveBy::create(0.5f, Vec2(64, 0)));
    run.harness.director()->getScheduler()->setTimeScale(2.0f);
    run.harness.runFrames(9, kDt64); // clock start, then 8 frames of 2/64 s
    EXPECT_EQ(node->calls, 2);
    EXPECT_FLOAT_EQ(node->lastUpdateDt, 2 * kDt64);
    EXPECT_FLOAT_EQ(node->getPositionX(), 32);                      // half way after 0.25 s scaled
    EXPECT_FLOAT_EQ(run.harness.director()->getDeltaTime(), kDt64); // the Director reports real time
}

TEST(Scheduler, UnscheduleInsideCallbackStopsFurtherTriggersThatFrame) {
    Running run;
    auto node = run.addTimerNode();
    node->stopAfter = 2;
    node->schedule(CC_SCHEDULE_SELECTOR(TimerNode::tick), kDt64);
    run.harness.step(kDt16); // clock start
    run.harness.step(kDt16); // four owed, stops after the second
    EXPECT_EQ(node->calls, 2);
    run.harness.runFrames(5, kDt16);
    EXPECT_EQ(node->calls, 2);
}

TEST(Scheduler, LambdaTimerUnscheduledByKeyInsideItself) {
    Running run;
    auto node = Node::create();
    run.scene->addChild(node);
    int calls = 0;
    node->schedule(
        [&](float) {
            if (++calls == 3)
                node->unschedule("k");
        },
        kDt64, "k");
    run.harness.runFrames(10, kDt16);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(node->isScheduled("k"));
}

TEST(Scheduler, UnschedulingUnknownTimersIsHarmless) {
    Running run;
    auto node = run.addTimerNode();
    node->unschedule(CC_SCHEDULE_SELECTOR(TimerNode::tick));
    node->unschedule("nothing");
    node->unscheduleUpdate();
    run.harness.runFrames(3);
    EXPECT_EQ(node->calls, 0);
}

TEST(Scheduler, SchedulingALiveSelectorAgainOnlyChangesItsInterval) {
    Running run;
    auto node = run.addTimerNode();
    node->schedule(CC_SCHEDULE_SELECTOR(TimerNode::tick), 1.0f);
    run.harness.runFrames(5, kDt16); // clock start + 4/16 s
    node->schedule(CC_SCHEDULE_SELECTOR(TimerNode::tick), 0.25f);
    run.harness.step(kDt16); // the clock kept its 4/16 and now owes one interval
    EXPECT_EQ(node->calls, 1);
}

// Unscheduled and armed again inside its own callback, a once-timer starts a new clock in that same
// pass and fires one delay later, every time. Armed again without the unschedule, the live timer
// only takes the new interval and still ends after its one call.
TEST(Scheduler, OnceTimerArmedAgainInsideItsOwnCallback) {
    Running run;
    auto looping = RearmingNode::create();
    auto stopping = RearmingNode::create();
    stopping->unscheduleFirst = false;
    for (auto node : {looping, stopping}) {
        run.scene->addChild(node);
        node->scheduleOnce(CC_SCHEDULE_SELECTOR(RearmingNode::breathe), 0.25f);
    }
    run.harness.runFrames(1 + 3 * 4, kDt16); // clock start, then three delays of four frames
    EXPECT_EQ(looping->calls, 3);
    EXPECT_EQ(stopping->calls, 1);
    EXPECT_FALSE(stopping->isScheduled(CC_SCHEDULE_SELECTOR(RearmingNode::breathe)));
    run.harness.runFrames(8, kDt16);
    EXPECT_EQ(looping->calls, 5);
    EXPECT_EQ(stopping->calls, 1);
}

TEST(Scheduler, TimersOfANodeOutsideTheSceneWaitUntilItEnters) {
    Running run;
    auto node = TimerNode::create();
    node->retain(); // outside the tree nothing else holds it past the frame's pool drain
    node->schedule(CC_SCHEDULE_SELECTOR(TimerNode::tick), kDt16);
    run.harness.runFrames(10, kDt16);
    EXPECT_EQ(node->calls, 0);
    run.scene->addChild(node);
    run.harness.runFrames(3, kDt16); // clock start, then two calls
    EXPECT_EQ(node->calls, 2);

    node->removeFromParentAndCleanup(false); // exit pauses
    run.harness.runFrames(5, kDt16);
    EXPECT_EQ(node->calls, 2);
    run.scene->addChild(node);
    run.harness.step(kDt16);
    EXPECT_EQ(node->calls, 3);
    node->removeFromParent(); // cleanup drops the timer
    EXPECT_FALSE(node->isScheduled(CC_SCHEDULE_SELECTOR(TimerNode::tick)));
    node->release();
}

TEST(Scheduler, OrderWithinAFrame) {
    Running run;
    std::vector<std::string> log;
    auto node = Node::create();
    run.scene->addChild(node);
    auto scheduler = run.harness.director()->getScheduler();

    // Timers (interval 0 fire every frame after their first), updates by priority, then functions.
    node->schedule([&](float) { log.push_back("timer"); }, "timer");
    struct Updater : Ref {
        std::vector<std::string>* log;
        std::string name;
        void update(float) { log->push_back(name); }
    };
    auto makeUpdater = [&](const std::string& name, int priority) {
        auto* u = new Updater();
        u->log = &log;
        u->name = name;
        scheduler->scheduleUpdate(u, priority, false);
        return u;
    };
    Updater* late = makeUpdater("update+5", 5);
    Updater* zeroA = makeUpdater("update0a", 0);
    Updater* zeroB = makeUpdater("update0b", 0);
    Updater* early = makeUpdater("update-5", -5);
    node->runAction(
        Sequence::create(DelayTime::create(0), CallFunc::create([&] { log.push_back("action"); }), nullptr));
    scheduler->performFunctionInCocosThread([&] { log.push_back("function"); });

    run.harness.step(kDt64); // timer clock start
    log.clear();
    node->runAction(CallFunc::create([&] { log.push_back("action"); }));
    scheduler->performFunctionInCocosThread([&] { log.push_back("function"); });
    run.harness.step(kDt64);
    EXPECT_EQ(
        log, (std::vector<std::string>{"action", "update-5", "update0a", "update0b", "update+5", "timer", "function"}));
    for (Updater* u : {late, zeroA, zeroB, early}) {
        scheduler->unscheduleUpdate(u);
        u->release();
    }
}

TEST(Scheduler, FunctionsQueuedWhileTheQueueRunsWaitForTheNextFrame) {
    Running run;
    auto scheduler = run.harness.director()->getScheduler();
    std::vector<std::string> log;
    scheduler->performFunctionInCocosThread([&] {
        log.push_back("first");
        scheduler->performFunctionInCocosThread([&] { log.push_back("second"); });
    });
    run.harness.step();
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    run.harness.step();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST(Scheduler, FunctionQueuedFromATimerRunsInTheSameFrame) {
    Running run;
    auto node = Node::create();
    run.scene->addChild(node);
    int ran = 0;
    unsigned long frameOfRun = 0;
    node->scheduleOnce(
        [&](float) {
            Director::getInstance()->getScheduler()->performFunctionInCocosThread([&] {
                ++ran;
                frameOfRun = run.harness.director()->getTotalFrames();
            });
        },
        kDt64, "once");
    run.harness.step(kDt64); // clock start
    unsigned long frameBefore = run.harness.director()->getTotalFrames();
    run.harness.step(kDt64); // fires and drains in this frame
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(frameOfRun, frameBefore); // drained before the frame was counted as drawn
}

TEST(Scheduler, PerformFunctionInCocosThreadIsThreadSafe) {
    Running run;
    auto scheduler = run.harness.director()->getScheduler();
    std::atomic<int> posted{0};
    int ran = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                scheduler->performFunctionInCocosThread([&ran] { ++ran; });
                ++posted;
            }
        });
    }
    while (posted < 2000)
        run.harness.step();
    for (auto& w : workers)
        w.join();
    run.harness.step();
    EXPECT_EQ(ran, 2000);
}

TEST(Scheduler, PausedTargetsResumeWhereTheyStopped) {
    Running run;
    auto node = run.addTimerNode();
    node->schedule(CC_SCHEDULE_SELECTOR(TimerNode::tick), kDt16);
    run.harness.runFrames(3, kDt16);
    EXPECT_EQ(node->calls, 2);
    node->pause();
    run.harness.runFrames(10, kDt16);
    EXPECT_EQ(node->calls, 2);
    node->resume();
    run.harness.step(kDt16);
    EXPECT_EQ(node->calls, 3);
}

TEST(Scheduler, NodeRemovedInsideItsOwnTimerLivesUntilTheCallbackReturns) {
    Running run;
    int destroyed = 0;
    std::vector<std::string> log;
    auto node = TraceNode::create("n", &log);
    node->countDestructionIn(&destroyed);
    run.scene->addChild(node);
    bool aliveAfterRemoval = false;
    node->schedule(
        [&, node](float) {
            node->removeFromParent();
            aliveAfterRemoval = destroyed == 0;
            node->setTag(7); // still a valid object here
        },
        kDt64, "die");
    run.harness.runFrames(3, kDt64);
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_EQ(destroyed, 1);
}
