// What callbacks may do to the scheduler, the action manager and the event dispatcher while these
// are walking their lists: stop, pause, resume, free or re-register other targets and themselves.
// Each case checks who runs in the frame of the change and after it; under a sanitizer build they
// also catch use of a freed target or record.

#include <gtest/gtest.h>

#include <map>

#include "EngineTestSupport.h"

USING_NS_CC;
using namespace enginetest;

namespace {

using Running = RunningScene;

/** A node whose update() calls are counted per frame, and which runs a hook at a chosen frame. */
class CountingNode : public TraceNode {
public:
    static CountingNode* create(std::map<std::string, int>* calls, const std::string& name) {
        auto* node = new CountingNode();
        node->init();
        node->autorelease();
        node->_calls = calls;
        node->_name = name;
        return node;
    }
    void update(float) override {
        ++(*_calls)[_name];
        if (hook) {
            auto run = hook;
            hook = nullptr;
            run(this);
        }
    }
    std::function<void(CountingNode*)> hook;

private:
    std::map<std::string, int>* _calls = nullptr;
    std::string _name;
};

} // namespace

// Node a's timer removes node b (held by nothing but its parent) and, later, pauses and resumes node c.
// Targets after the caller see the change in the same pass; b is freed and never fires again.
TEST(Reentrancy, TimerCallbacksStopPauseAndResumeLaterTargetsInTheSamePass) {
    Running run;
    std::map<std::string, int> fired;
    int bDestroyed = 0;
    std::vector<std::string> log;
    auto a = Node::create();
    auto b = TraceNode::create("b", &log);
    auto c = Node::create();
    b->countDestructionIn(&bDestroyed);
    for (Node* node : {a, static_cast<Node*>(b), c})
        run.scene->addChild(node);
    int frame = 0;
    a->schedule(
        [&](float) {
            ++frame;
            ++fired["a"];
            if (frame == 3)
                b->removeFromParent();
            if (frame == 4)
                c->pause();
            if (frame == 6)
                c->resume();
        },
        0, "a");
    b->schedule([&](float) { ++fired["b"]; }, 0, "b");
    c->schedule([&](float) { ++fired["c"]; }, 0, "c");

    // The first pass starts the clocks; then a fires in frames 1..7.
    run.harness.runFrames(8, kDt64);
    EXPECT_EQ(fired["a"], 7);
    EXPECT_EQ(fired["b"], 2);     // frames 1 and 2
    EXPECT_EQ(bDestroyed, 1);     // gone with its timer, not at scene end
    EXPECT_EQ(fired["c"], 7 - 2); // not in frames 4 and 5
}

// The same for per-frame updates, and a node that removes itself in update() while it also has timers.
TEST(Reentrancy, UpdateCallbacksStopPauseAndResumeTargetsAndThemselves) {
    Running run;
    std::map<std::string, int> calls;
    int selfDestroyed = 0;
    auto a = CountingNode::create(&calls, "a");
    auto b = CountingNode::create(&calls, "b");
    auto self = CountingNode::create(&calls, "self");
    self->countDestructionIn(&selfDestroyed);
    for (Node* node : {static_cast<Node*>(a), static_cast<Node*>(self), static_cast<Node*>(b)}) {
        run.scene->addChild(node);
        node->scheduleUpdate();
    }
    int selfTimer = 0;
    self->schedule([&](float) { ++selfTimer; }, 0, "t");
    run.harness.step(kDt64); // updates: 1 each; timer clock starts

    a->hook = [&](CountingNode*) { b->pause(); };
    run.harness.step(kDt64);
    EXPECT_EQ(calls["b"], 1);

    a->hook = [&](CountingNode*) { b->resume(); };
    self->hook = [&](CountingNode* node) {
        node->removeFromParent();
        EXPECT_EQ(selfDestroyed, 0); // kept alive until its update returns
    };
    run.harness.step(kDt64);
    EXPECT_EQ(calls["b"], 2);
    EXPECT_EQ(calls["self"], 3);
    EXPECT_EQ(selfTimer, 1); // fired in the second frame only: cleanup stopped it before the timers ran
    EXPECT_EQ(selfDestroyed, 1);

    run.harness.runFrames(2, kDt64);
    EXPECT_EQ(calls["a"], 5);
    EXPECT_EQ(calls["b"], 4);
}

// Unscheduling and scheduling again inside one's own update() keeps one call per frame: the entry
// that already ran this pass is reused instead of a second one being queued behind it.
TEST(Reentrancy, RescheduledInsideItsOwnUpdateRunsOncePerFrame) {
    Running run;
    std::map<std::string, int> calls;
    auto node = CountingNode::create(&calls, "n");
    auto later = CountingNode::create(&calls, "later");
    run.scene->addChild(node);
    run.scene->addChild(later);
    node->scheduleUpdate();
    later->scheduleUpdate();
    run.harness.step(kDt64);
    node->hook = [](CountingNode* self) {
        self->unscheduleUpdate();
        self->scheduleUpdate();
    };
    run.harness.step(kDt64);
    EXPECT_EQ(calls["n"], 2);
    run.harness.step(kDt64);
    EXPECT_EQ(calls["n"], 3);
    EXPECT_EQ(calls["later"], 3);
}

// A timer that unschedules everything of its target and schedules a new timer: the old timers stop
// at once, the new one survives the end of the pass and then fires every frame.
TEST(Reentrancy, TimerReplacingAllTimersOfItsTarget) {
    Running run;
    auto node = Node::create();
    run.scene->addChild(node);
    std::map<std::string, int> fired;
    node->schedule(
        [&, node](float) {
            ++fired["first"];
            node->unscheduleAllCallbacks();
            node->schedule([&](float) { ++fired["new"]; }, 0, "new");
        },
        0, "first");
    node->schedule([&](float) { ++fired["second"]; }, 0, "second");
    run.harness.runFrames(2, kDt64); // clocks start, then first fires and replaces everything
    EXPECT_EQ(fired["first"], 1);
    EXPECT_EQ(fired["second"], 0);
    EXPECT_TRUE(node->isScheduled("new"));
    EXPECT_FALSE(node->isScheduled("first"));
    const int before = fired["new"];
    run.harness.runFrames(4, kDt64);
    EXPECT_EQ(fired["new"], before + 4);
    EXPECT_EQ(fired["first"], 1);
    EXPECT_EQ(fired["second"], 0);
}

// Node a's action removes node b (running actions, held only by its parent and the action manager):
// b's actions do not step again and b is freed.
TEST(Reentrancy, ActionFreeingAnotherRunningTargetMidPass) {
    Running run;
    int bDestroyed = 0;
    std::vector<std::string> log;
    auto a = Node::create();
    auto b = TraceNode::create("b", &log);
    b->countDestructionIn(&bDestroyed);
    run.scene->addChild(a);
    run.scene->addChild(b);
    int bSteps = 0;
    b->runAction(RepeatForever::create(Sequence::create(DelayTime::create(kDt64), CallFunc::create([&] { ++bSteps; }),
                                                        nullptr)));
    a->runAction(Sequence::create(DelayTime::create(3 * kDt64), CallFunc::create([&] { b->removeFromParent(); }),
                                  nullptr));
    run.harness.runFrames(6, kDt64);
    EXPECT_EQ(bDestroyed, 1);
    const int stepsAtRemoval = bSteps;
    EXPECT_GE(stepsAtRemoval, 2);
    EXPECT_LE(stepsAtRemoval, 3);
    run.harness.runFrames(3, kDt64);
    EXPECT_EQ(bSteps, stepsAtRemoval);
    EXPECT_EQ(run.harness.director()->getActionManager()->getNumberOfRunningActionsInTarget(a), 0);
}

// Many targets stopped and freed between frames; new nodes (often at the freed addresses) start
// fresh: their actions and timers run, paused or not as the new node is, never as the old one was.
TEST(Reentrancy, NewTargetsAtFreedAddressesStartFresh) {
    Running run;
    auto* actions = run.harness.director()->getActionManager();
    std::vector<Node*> old;
    for (int i = 0; i < 200; ++i) {
        auto node = Node::create(); // never added: its actions and timers wait paused
        node->retain();
        node->runAction(DelayTime::create(10));
        node->schedule([](float) {}, 0, "t");
        old.push_back(node);
    }
    run.harness.step(kDt64);
    for (Node* node : old) {
        node->stopAllActions();
        node->release(); // freed: the records leave in a batch
    }
    run.harness.step(kDt64);

    int timerCalls = 0;
    int actionCalls = 0;
    std::vector<Node*> fresh;
    for (int i = 0; i < 200; ++i) {
        auto node = Node::create();
        run.scene->addChild(node);
        node->runAction(RepeatForever::create(
            Sequence::create(DelayTime::create(kDt64), CallFunc::create([&] { ++actionCalls; }), nullptr)));
        node->schedule([&](float) { ++timerCalls; }, 0, "t");
        EXPECT_FALSE(run.harness.director()->getScheduler()->isTargetPaused(node));
        fresh.push_back(node);
    }
    run.harness.runFrames(3, kDt64);
    EXPECT_EQ(timerCalls, 200 * 2); // the first pass starts the clocks
    EXPECT_GE(actionCalls, 200 * 2);
    for (Node* node : fresh)
        EXPECT_EQ(actions->getNumberOfRunningActionsInTarget(node), 1);
}

// A touch listener that removes itself and registers again inside its own handler stays attached
// to its node: it still gets touches afterwards, and leaves with the node.
TEST(Reentrancy, ListenerRegisteredAgainDuringADispatchKeepsItsNode) {
    Running run;
    auto node = Node::create();
    run.scene->addChild(node);
    auto* dispatcher = node->getEventDispatcher();
    auto listener = EventListenerTouchOneByOne::create();
    listener->retain();
    int began = 0;
    listener->onTouchBegan = [&](Touch*, Event*) {
        if (++began == 1) {
            dispatcher->removeEventListener(listener);
            dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        }
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    run.harness.step(kDt64); // the autorelease pool lets go of the node
    run.harness.tap(Vec2(5, 5));
    run.harness.tap(Vec2(5, 5));
    EXPECT_EQ(began, 2);

    node->removeFromParent(); // cleanup takes the node's listeners
    run.harness.tap(Vec2(5, 5));
    EXPECT_EQ(began, 2);
    listener->release();
}

// A began handler frees a node whose listener comes later in the same dispatch: it is skipped.
TEST(Reentrancy, ListenerOfANodeFreedEarlierInTheSameDispatchIsSkipped) {
    Running run;
    int backDestroyed = 0;
    std::vector<std::string> log;
    auto back = TraceNode::create("back", &log);
    back->countDestructionIn(&backDestroyed);
    auto front = Node::create();
    run.scene->addChild(back);
    run.scene->addChild(front);
    int backBegan = 0;
    run.harness.step(kDt64); // the autorelease pool lets go of the new nodes
    auto backListener = EventListenerTouchOneByOne::create();
    backListener->onTouchBegan = [&](Touch*, Event*) { return ++backBegan > 0; };
    back->getEventDispatcher()->addEventListenerWithSceneGraphPriority(backListener, back);
    auto frontListener = EventListenerTouchOneByOne::create();
    frontListener->onTouchBegan = [&](Touch*, Event*) {
        back->removeFromParent();
        return false;
    };
    front->getEventDispatcher()->addEventListenerWithSceneGraphPriority(frontListener, front);
    run.harness.tap(Vec2(5, 5));
    EXPECT_EQ(backBegan, 0);
    EXPECT_EQ(backDestroyed, 1);
}
