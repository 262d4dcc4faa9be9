/*
 * Sends touches and other input through a headless harness and checks which listeners hear them.
 * One-by-one listeners are called front-most first. A listener that returns true from began claims
 * the touch and alone gets its moves, end or cancel, and swallowing stops the others only after
 * such a claim. TouchWorld builds a running scene, attaches a logging listener to each named node
 * and keeps the listeners by name so tests can swap handlers; began() sends one whole touch and
 * returns only what began logged. Further tests cover changes made during dispatch, paused and
 * off-scene targets, fixed priorities, coordinates, custom events and the back key.
 */
#include <gtest/gtest.h>

#include <map>

#include "EngineTestSupport.h"

USING_NS_CC;
using namespace enginetest;

namespace {

/** A scene with named nodes, each with a recording one-by-one listener. */
struct TouchWorld {
    std::vector<std::string> log;
    HeadlessHarness harness;
    // Points at the scene handed to the harness; nodes added with a null parent go under it.
    Scene* scene;
    // Keyed by node name; listening twice under one name leaves only the later listener reachable
    // here.
    std::map<std::string, EventListenerTouchOneByOne*> listeners;

    TouchWorld() {
        scene = Scene::create();
        harness.runWithScene(scene);
        // One step makes the scene the running one, so listeners on its nodes are not paused.
        harness.step();
    }
    // claims is what onTouchBegan returns, so false lets every listener see began while none of
    // them gets moves or an end.
    Node* add(const std::string& name, Node* parent, int z, bool claims = true, bool swallow = false) {
        auto node = Node::create();
        node->setName(name);
        (parent ? parent : scene)->addChild(node, z);
        listen(name, node, claims, swallow);
        return node;
    }
    EventListenerTouchOneByOne* listen(const std::string& name, Node* node, bool claims, bool swallow) {
        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // name and claims are copied into the closure, while this is captured, so a TouchWorld
        // must outlive any dispatch to these listeners.
        listener->onTouchBegan = [this, name, claims](Touch*, Event*) {
            log.push_back(name + ":began");
            return claims;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        listeners[name] = listener;
        return listener;
    }
    // Ends the touch before returning so no claim carries over to the next call, and clears the
    // log again so the ended lines do not leak into later checks.
    std::vector<std::string> began() {
        log.clear();
        harness.touchBegan(Vec2(5, 5));
        auto result = log;
        harness.touchEnded(Vec2(5, 5));
        log.clear();
        return result;
    }
};

struct OrderCase {
    const char* name;
    // name, parent ("" = scene), z: added in this order
    std::vector<std::tuple<std::string, std::string, int>> tree;
    std::vector<std::string> expected;
};

class DispatchOrder : public ::testing::TestWithParam<OrderCase> {};

} // namespace

// Front-most first: the reverse of the drawing order (children above their parent, later siblings
// above earlier ones, higher z above lower, negative z below the parent).
TEST_P(DispatchOrder, FrontMostFirst) {
    TouchWorld world;
    std::map<std::string, Node*> nodes;
    for (const auto& [name, parent, z] : GetParam().tree)
        nodes[name] = world.add(name, parent.empty() ? nullptr : nodes[parent], z, false);
    std::vector<std::string> expected;
    for (const auto& name : GetParam().expected)
        expected.push_back(name + ":began");
    EXPECT_EQ(world.began(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Touch, DispatchOrder,
    ::testing::Values(
        OrderCase{"LaterSiblingFirst", {{"a", "", 0}, {"b", "", 0}}, {"b", "a"}},
        OrderCase{"HigherZFirst", {{"a", "", 5}, {"b", "", 0}}, {"a", "b"}},
        OrderCase{"ChildBeforeParent", {{"map", "", 2}, {"monster", "map", 0}}, {"monster", "map"}},
        OrderCase{
            "NegativeZChildAfterParent", {{"p", "", 0}, {"under", "p", -1}, {"over", "p", 1}}, {"over", "p", "under"}},
        OrderCase{"DepthAndZ",
                  {{"map", "", 2}, {"monster", "map", 30}, {"ring", "map", 158}, {"hud", "", 3}, {"bg", "", 1}},
                  {"hud", "ring", "monster", "map", "bg"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(Touch, OrderFollowsZOrderChanges) {
    TouchWorld world;
    auto a = world.add("a", nullptr, 0, false);
    world.add("b", nullptr, 0, false);
    EXPECT_EQ(world.began(), (std::vector<std::string>{"b:began", "a:began"}));
    // With equal z the later sibling b was first; raising a to z 1 puts it in front.
    a->setLocalZOrder(1);
    EXPECT_EQ(world.began(), (std::vector<std::string>{"a:began", "b:began"}));
}

TEST(Touch, SwallowingOnlyAfterAClaimedBegan) {
    TouchWorld world;
    world.add("back", nullptr, 0, true, false);
    world.add("front", nullptr, 1, false, true); // swallows, but does not claim
    // front swallows but returned false, so back still gets began.
    EXPECT_EQ(world.began(), (std::vector<std::string>{"front:began", "back:began"}));

    TouchWorld world2;
    world2.add("back", nullptr, 0, true, false);
    world2.add("front", nullptr, 1, true, true);
    // Here front claims as well, so its swallowing keeps back from hearing began at all.
    EXPECT_EQ(world2.began(), (std::vector<std::string>{"front:began"}));
}

TEST(Touch, MovedEndedAndCancelledGoOnlyToClaimants) {
    TouchWorld world;
    world.add("claims", nullptr, 0, true);
    world.add("declines", nullptr, 1, false);
    world.harness.touchBegan(Vec2(1, 1));
    world.harness.touchMoved(Vec2(2, 2));
    world.harness.touchEnded(Vec2(3, 3));
    // declines is front-most and hears began, but because it returned false it gets nothing after
    // that.
    EXPECT_EQ(world.log, (std::vector<std::string>{"declines:began", "claims:began", "claims:moved", "claims:ended"}));
    world.log.clear();
    world.harness.touchBegan(Vec2(1, 1));
    world.harness.touchCancelled(Vec2(1, 1));
    EXPECT_EQ(world.log, (std::vector<std::string>{"declines:began", "claims:began", "claims:cancelled"}));
}

TEST(Touch, ClaimedMovesAreSwallowedToo) {
    TouchWorld world;
    world.add("back", nullptr, 0, true, false);
    world.add("front", nullptr, 1, true, false);
    // Switched on after creation through the stored listener, which still takes effect for the
    // next touch.
    world.listeners["front"]->setSwallowTouches(true);
    world.harness.touchBegan(Vec2(1, 1));
    world.harness.touchMoved(Vec2(2, 2));
    world.harness.touchEnded(Vec2(2, 2));
    // back never hears began, so it has no claim and no move or end reaches it.
    EXPECT_EQ(world.log, (std::vector<std::string>{"front:began", "front:moved", "front:ended"}));
}

TEST(Touch, ListenerAddedDuringDispatchWaitsForTheNextTouch) {
    TouchWorld world;
    auto back = world.add("back", nullptr, 0, false);
    auto front = world.add("front", nullptr, 1, false);
    world.listeners["front"]->onTouchBegan = [&](Touch*, Event*) {
        world.log.push_back("front:began");
        // The guard adds late only once, on the first touch, instead of once on every later touch.
        if (!world.listeners.count("late"))
            world.listen("late", back, false, false);
        return false;
    };
    // late was added to back during this dispatch and is left out until the next touch.
    EXPECT_EQ(world.began(), (std::vector<std::string>{"front:began", "back:began"}));
    // Listeners of one node keep the order they were added in.
    EXPECT_EQ(world.began(), (std::vector<std::string>{"front:began", "back:began", "late:began"}));
    (void)front;
}

TEST(Touch, ListenerRemovedDuringDispatchGetsNothingMore) {
    TouchWorld world;
    world.add("back", nullptr, 0, true);
    world.add("front", nullptr, 1, false);
    world.listeners["front"]->onTouchBegan = [&](Touch*, Event*) {
        world.log.push_back("front:began");
        // back would have claimed and heard began next; it is removed before its turn comes.
        world.scene->getEventDispatcher()->removeEventListener(world.listeners["back"]);
        return false;
    };
    // Braces are not needed here because the vector has a single element, so no comma splits the
    // macro argument.
    EXPECT_EQ(world.began(), std::vector<std::string>{"front:began"});
}

TEST(Touch, ClaimantRemovingItselfInEndedIsSafe) {
    TouchWorld world;
    auto ring = world.add("ring", nullptr, 0, true);
    world.listeners["ring"]->onTouchEnded = [&](Touch*, Event*) {
        world.log.push_back("ring:ended");
        ring->getEventDispatcher()->removeEventListener(world.listeners["ring"]);
    };
    world.harness.tap(Vec2(1, 1));
    world.harness.tap(Vec2(1, 1));
    // The second tap logs nothing because the listener removed itself in the first tap's ended.
    EXPECT_EQ(world.log, (std::vector<std::string>{"ring:began", "ring:ended"}));
}

TEST(Touch, NodeRemovedInItsOwnBeganLivesUntilTheHandlerReturns) {
    TouchWorld world;
    int destroyed = 0;
    auto ring = TraceNode::create("ring", nullptr);
    ring->countDestructionIn(&destroyed);
    world.scene->addChild(ring);
    bool aliveAfterRemoval = false;
    auto listener = EventListenerTouchOneByOne::create();
    // ring is captured by value, and setTag after removeFromParent shows the node is still usable
    // while the handler runs.
    listener->onTouchBegan = [&, ring](Touch*, Event*) {
        ring->removeFromParent();
        aliveAfterRemoval = destroyed == 0;
        ring->setTag(1);
        return true;
    };
    listener->onTouchEnded = [&](Touch*, Event*) { world.log.push_back("ended after removal"); };
    ring->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, ring);
    world.harness.tap(Vec2(1, 1));
    EXPECT_TRUE(aliveAfterRemoval);
    EXPECT_TRUE(world.log.empty()); // a paused (exited) claimant gets no ended
    world.harness.step();           // the frame's pool drain releases the creation reference
    EXPECT_EQ(destroyed, 1);
    world.harness.tap(Vec2(1, 1)); // its listener went with it
    EXPECT_TRUE(world.log.empty());
}

// A claimant paused before its touch ends gets no ended, and its claim ends with the touch: the next
// touch (often at the same address) is not taken for the old one, so its moves and its end go to
// the listener that claimed it, not to the paused one.
TEST(Touch, AClaimEndsWithItsTouchEvenWhileTheClaimantIsPaused) {
    TouchWorld world;
    world.add("back", nullptr, 0, true, true);
    Node* front = world.add("front", nullptr, 1, true, true);
    bool frontClaims = true;
    world.listeners["front"]->onTouchBegan = [&](Touch*, Event*) {
        world.log.push_back("front:began");
        return frontClaims;
    };
    auto* dispatcher = front->getEventDispatcher();
    // setTouchInfo gives it id 0 at (5, 5). The same pointer is sent in every event, so the
    // dispatcher cannot tell the touches apart by address.
    auto* touch = new Touch(); // one object for both touches, as a reused allocation would be
    touch->setTouchInfo(0, 5, 5);
    auto send = [&](EventTouch::EventCode code) {
        EventTouch event;
        event.setTouches({touch});
        event.setEventCode(code);
        dispatcher->dispatchEvent(&event);
    };
    send(EventTouch::EventCode::BEGAN);
    front->pause();
    // front is paused while holding its claim, so neither the move nor the end reaches it, and
    // swallowing still keeps back out.
    send(EventTouch::EventCode::MOVED);
    send(EventTouch::EventCode::ENDED);
    EXPECT_EQ(world.log, std::vector<std::string>{"front:began"});
    world.log.clear();

    front->resume();
    frontClaims = false;
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::MOVED);
    send(EventTouch::EventCode::ENDED);
    // After resume front declines, and back claims this new touch. The moves and the end go to
    // back, showing that front's earlier claim did not survive its touch.
    EXPECT_EQ(world.log, (std::vector<std::string>{"front:began", "back:began", "back:moved", "back:ended"}));
    world.log.clear();

    // A claimant that misses its end because a swallowing claimant moved in front of it.
    world.add("top", nullptr, 2, true, false);
    frontClaims = true;
    send(EventTouch::EventCode::BEGAN); // top claims and passes it on, front claims and swallows
    front->setLocalZOrder(3);
    send(EventTouch::EventCode::ENDED); // front ends first and swallows: top hears no end
    EXPECT_EQ(world.log, (std::vector<std::string>{"top:began", "front:began", "front:ended"}));
    world.log.clear();
    world.listeners["top"]->onTouchBegan = [&](Touch*, Event*) {
        world.log.push_back("top:began");
        return false;
    };
    frontClaims = false;
    send(EventTouch::EventCode::BEGAN);
    send(EventTouch::EventCode::ENDED);
    // Order after the z change is front (3), top (2), back (0). top and front decline, so back
    // claims and gets the end, and neither earlier claim lingers.
    EXPECT_EQ(world.log, (std::vector<std::string>{"front:began", "top:began", "back:began", "back:ended"}));
    // Balances the new above; the events only borrowed the touch.
    touch->release();
}

TEST(Touch, ListenersOfNodesOutsideTheRunningSceneArePaused) {
    TouchWorld world;
    auto outside = Node::create();
    // Retained so the node survives while it is outside the scene and after
    // removeFromParentAndCleanup.
    outside->retain();
    world.listen("outside", outside, true, false);
    auto inside = world.add("inside", nullptr, 0, false);
    EXPECT_EQ(world.began(), std::vector<std::string>{"inside:began"});
    world.scene->addChild(outside);
    // Added later with equal z, outside sits in front of inside and its listener is now live.
    EXPECT_EQ(world.began(), (std::vector<std::string>{"outside:began", "inside:began"}));
    // Passing false keeps the listener registered, but it is paused again once the node leaves the
    // running scene.
    outside->removeFromParentAndCleanup(false);
    EXPECT_EQ(world.began(), std::vector<std::string>{"inside:began"});
    inside->setVisible(false); // no visibility filter
    EXPECT_EQ(world.began(), std::vector<std::string>{"inside:began"});
    outside->release();
}

TEST(Touch, FixedPrioritiesSurroundTheSceneGraph) {
    TouchWorld world;
    world.add("graph", nullptr, 0, false);
    auto dispatcher = world.scene->getEventDispatcher();
    for (int priority : {5, -5, -10}) {
        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&world, priority](Touch*, Event*) {
            world.log.push_back("fixed" + std::to_string(priority));
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
    }
    // Negative fixed priorities come before the scene graph and positive ones after it, each in
    // ascending order: -10, -5, the graph, then 5.
    EXPECT_EQ(world.began(), (std::vector<std::string>{"fixed-10", "fixed-5", "graph:began", "fixed5"}));
}

TEST(Touch, LocationsAreDesignPointsWithYUp) {
    TouchWorld world;
    auto node = world.add("n", nullptr, 0, true);
    Vec2 location, inView, local;
    world.listeners["n"]->onTouchBegan = [&](Touch* t, Event*) {
        location = t->getLocation();
        inView = t->getLocationInView();
        local = node->convertTouchToNodeSpace(t);
        return true;
    };
    node->setPosition(100, 50);
    world.harness.touchBegan(Vec2(130, 70));
    EXPECT_EQ(location, Vec2(130, 70));
    // View coordinates have y pointing down; by this expectation the view is 640 points high, so
    // 70 becomes 570.
    EXPECT_EQ(inView, Vec2(130, 640 - 70));
    // Traced: 130 - 100 = 30 and 70 - 50 = 20 for a node placed at (100, 50).
    EXPECT_EQ(local, Vec2(30, 20));
    world.harness.touchEnded(Vec2(130, 70));
}

TEST(Events, CustomEventsReachEveryListenerAndSurviveRemovalDuringDispatch) {
    std::vector<std::string> log;
    HeadlessHarness harness;
    auto dispatcher = harness.director()->getEventDispatcher();
    EventListenerCustom* second = nullptr;
    dispatcher->addCustomEventListener("QUICK_SHOP_LAYER_CLOSE", [&](EventCustom*) {
        log.push_back("first");
        // second is removed before its turn in the first dispatch, so it never logs, even once.
        dispatcher->removeEventListener(second);
    });
    second =
        dispatcher->addCustomEventListener("QUICK_SHOP_LAYER_CLOSE", [&](EventCustom*) { log.push_back("second"); });
    dispatcher->addCustomEventListener("other", [&](EventCustom*) { log.push_back("other"); });
    dispatcher->dispatchCustomEvent("QUICK_SHOP_LAYER_CLOSE");
    dispatcher->dispatchCustomEvent("QUICK_SHOP_LAYER_CLOSE");
    // The other listener's event name is never dispatched, so it logs nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

TEST(Events, BackKeyReachesKeyboardListenersAndLayers) {
    std::vector<std::string> log;
    HeadlessHarness harness;
    auto scene = Scene::create();
    struct BackLayer : Layer {
        std::vector<std::string>* log;
        void onKeyReleased(EventKeyboard::KeyCode code, Event*) override {
            if (code == EventKeyboard::KeyCode::KEY_BACK)
                log->push_back("layer back");
        }
    };
    // Built by hand because BackLayer has no create; the log pointer is set before keyboard input
    // is enabled.
    auto layer = new BackLayer();
    layer->init();
    layer->autorelease();
    layer->log = &log;
    layer->setKeyboardEnabled(true);
    scene->addChild(layer);
    harness.runWithScene(scene);
    harness.step();
    harness.keyPressed(EventKeyboard::KeyCode::KEY_ESCAPE);
    // The harness sends Escape, and the layer receives it as KEY_BACK on release.
    harness.keyReleased(EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_EQ(log, std::vector<std::string>{"layer back"});
    // Pins the enum's numeric value, so a renumbering of the key codes fails here.
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
}
