// One headless frame of a 10,000-node tree with 2,000 running actions: the scheduler pass (actions
// and timers), the scene visit with its transforms, and the end-of-frame pool drain.
#include <benchmark/benchmark.h>

#include "cocos2d.h"

USING_NS_CC;

namespace {

constexpr int kGroups = 100;
constexpr int kChildrenPerGroup = 99; // 100 groups + 9,900 children = 10,000 nodes
// The caps and the filter agree: each group's children with c % 5 == 0 are c = 0, 5, …, 95, twenty
// of them, so 100 groups give exactly 2,000 actions and the cap never cuts one off.
constexpr int kActions = 2000;

Scene* buildScene() {
    auto scene = Scene::create();
    int actions = 0;
    for (int g = 0; g < kGroups; ++g) {
        auto group = Node::create();
        group->setPosition(static_cast<float>(g % 10) * 100, static_cast<float>(g / 10) * 60);
        // Local z g % 7 runs 0..6, so siblings are not in insertion order and each visit has to
        // order them by z.
        scene->addChild(group, g % 7);
        for (int c = 0; c < kChildrenPerGroup; ++c) {
            auto child = Node::create();
            child->setContentSize(Size(20, 20));
            child->setAnchorPoint(Vec2(0.5f, 0.5f));
            child->setPosition(static_cast<float>(c % 11) * 8, static_cast<float>(c / 11) * 6);
            // Local z (c * 7) % 13 - 6 spans -6..6; for c = 1 it is 1, for c = 2 it is -5, so
            // children fall on both sides of their group in the visit order.
            group->addChild(child, (c * 7) % 13 - 6);
            if (actions < kActions && c % 5 == 0) {
                auto move = MoveBy::create(0.5f + 0.01f * (c % 10), Vec2(10, 0));
                auto loop = RepeatForever::create(Sequence::create(move, move->reverse(), nullptr));
                // Even-numbered actions are the move there and back, odd ones a rotation, so 1,000
                // of each kind run.
                child->runAction(actions % 2 == 0 ? static_cast<Action*>(loop)
                                                  : RepeatForever::create(RotateBy::create(1.0f, 90)));
                ++actions;
            }
        }
    }
    return scene;
}

void BM_EngineFrame(benchmark::State& state) {
    HeadlessHarness harness;
    harness.runWithScene(buildScene());
    harness.runFrames(2); // enter the scene, start every action
    for (auto _ : state)
        harness.step();
    // Worked out from the constants, not counted from the built tree.
    state.counters["nodes"] = kGroups * (kChildrenPerGroup + 1);
    // Read from the action manager after the timed frames, so it shows how many actions were still
    // running then.
    state.counters["actions"] =
        static_cast<double>(harness.director()->getActionManager()->getNumberOfRunningActions());
    state.SetLabel("time per iteration = nanoseconds per frame");
}

} // namespace

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
