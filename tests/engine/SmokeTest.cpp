/*
 * Smoke test: a headless harness runs a scene long enough for a schedule timer, a one-second
 * MoveBy and a touch listener to act, then sends one tap.
 */
#include <gtest/gtest.h>

#include "cocos2d.h"

USING_NS_CC;

TEST(EngineSmoke, SceneRunsTimersActionsAndTouches) {
    HeadlessHarness harness;
    auto scene = Scene::create();
    auto node = Node::create();
    node->setContentSize(Size(100, 100));
    node->setPosition(50, 50);
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    bool touched = false;
    auto listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        touched = true;
        return true;
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    harness.runWithScene(scene);
    // The checks below need at least one simulated second to have passed.
    harness.runFrames(62);
    EXPECT_EQ(harness.director()->getRunningScene(), scene);
    // 50 + 100 from the finished MoveBy.
    EXPECT_FLOAT_EQ(node->getPositionX(), 150);
    // A 0.1 s timer over at least one second fires at least nine times once the first frame has
    // started its clock.
    EXPECT_GE(ticks, 9);
    // onTouchBegan does no bounds check here, so the tap point need not lie over the node.
    harness.tap(Vec2(10, 10));
    EXPECT_TRUE(touched);
}
