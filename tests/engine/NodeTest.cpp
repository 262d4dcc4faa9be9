/*
 * Exercises Node in a headless harness: how children are ordered and found, when lifecycle hooks
 * fire as nodes join and leave a running scene, how points move between node and world space,
 * bounding boxes, opacity and colour cascading, the user object's reference count and rotation
 * conventions. The lifecycle tests run a scene and step one frame before adding nodes. The
 * coordinate cases form a parameterised table. Each row builds its own node chain under a fresh
 * scene and checks both conversions against one pair of points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestSupport.h"
#include "cocostudio/CocoStudio.h"

USING_NS_CC;
using namespace enginetest;

namespace {

// Compares each component within 1e-3, because chains of rotation and scale leave float rounding.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

std::vector<int> tagsInDrawingOrder(Node* parent) {
    // getChildren keeps insertion order until a sort, so sorting first makes the list follow local
    // z and then arrival, as drawing does.
    parent->sortAllChildren();
    std::vector<int> tags;
    for (auto child : parent->getChildren())
        tags.push_back(child->getTag());
    return tags;
}

} // namespace

TEST(Node, ChildrenByZThenArrivalAndLookups) {
    HeadlessHarness harness;
    auto parent = Node::create();
    parent->addChild(Node::create(), 5, 1);
    parent->addChild(Node::create(), -1, 2);
    parent->addChild(Node::create(), 5, 3);
    parent->addChild(Node::create(), 0, -40); // negative tags are ordinary tags
    // Sorted by z: -1 (tag 2), then 0 (tag -40), then the two z-5 children in arrival order, 1
    // before 3.
    EXPECT_EQ(tagsInDrawingOrder(parent), (std::vector<int>{2, -40, 1, 3}));

    parent->getChildByTag(1)->setLocalZOrder(5); // unchanged z keeps its place
    EXPECT_EQ(tagsInDrawingOrder(parent), (std::vector<int>{2, -40, 1, 3}));
    // Raising tag 1 to z 6 moves it past tag 3, which stays at 5.
    parent->getChildByTag(1)->setLocalZOrder(6);
    EXPECT_EQ(tagsInDrawingOrder(parent), (std::vector<int>{2, -40, 3, 1}));

    auto twin = Node::create();
    // The twin reuses tag 3 at a higher z, so it comes after the original in child order.
    parent->addChild(twin, 9, 3);
    EXPECT_NE(parent->getChildByTag(3), twin); // first match in child order
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
    twin->setTag(11);
    EXPECT_EQ(parent->getChildByTag(11), twin);

    parent->addChild(Node::create(), 0, "upgradeBtn");
    EXPECT_NE(parent->getChildByName("upgradeBtn"), nullptr);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);

    parent->removeChildByTag(-40);
    EXPECT_EQ(parent->getChildByTag(-40), nullptr);
    parent->removeChildByTag(12345); // unknown: nothing happens
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST(Node, AddingToARunningParentEntersSynchronously) {
    std::vector<std::string> log;
    HeadlessHarness harness;
    auto scene = Scene::create();
    harness.runWithScene(scene);
    // Steps a frame after runWithScene so the scene is running before the nodes below are added.
    harness.step();
    auto parent = TraceNode::create("parent", &log);
    parent->addChild(TraceNode::create("child", &log));
    EXPECT_TRUE(log.empty()); // nothing runs outside the scene
    scene->addChild(parent);
    // Entering uses the same base-first order as exiting, so the child's line comes before the
    // parent's.
    EXPECT_EQ(log, (std::vector<std::string>{"child:onEnter", "parent:onEnter"}));
    EXPECT_TRUE(parent->isRunning());
    log.clear();
    parent->removeFromParentAndCleanup(true);
    // TraceNode logs after the base call, which handles the children first.
    EXPECT_EQ(log, (std::vector<std::string>{"child:onExit", "parent:onExit", "child:cleanup", "parent:cleanup"}));
}

TEST(Node, LifeCycleCallbacksRunWhenSetAndAreEmptyOtherwise) {
    std::vector<std::string> log;
    HeadlessHarness harness;
    auto scene = Scene::create();
    harness.runWithScene(scene);
    harness.step();
    auto plain = Node::create();
    // A fresh node's callbacks are empty std::functions, which test false; adding and removing it
    // must work with them unset.
    EXPECT_FALSE(plain->getOnEnterCallback());
    EXPECT_FALSE(plain->getOnExitCallback());
    scene->addChild(plain);
    plain->removeFromParent();

    auto node = Node::create();
    node->setOnEnterCallback([&log] { log.push_back("enter"); });
    node->setonEnterTransitionDidFinishCallback([&log] { log.push_back("entered"); });
    node->setonExitTransitionDidStartCallback([&log] { log.push_back("leaving"); });
    node->setOnExitCallback([&log] { log.push_back("exit"); });
    EXPECT_TRUE(node->getOnEnterCallback());
    // Adding to the running scene fires enter and then the transition-finished callback. Removal
    // fires transition-start before exit, giving the four entries in order.
    scene->addChild(node);
    node->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "entered", "leaving", "exit"}));
}

// One table row: a suffix for the test name, a builder that attaches nodes to the given scene, and
// a point in the innermost node's space with its expected world position.
struct SpaceCase {
    const char* name;
    std::function<Node*(Node* scene)> build; // gives the innermost node
    Vec2 nodePoint;
    Vec2 worldPoint;
};

class Spaces : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(Spaces, ConvertBothWays) {
    HeadlessHarness harness;
    auto scene = Scene::create();
    Node* node = GetParam().build(scene);
    expectNear(node->convertToWorldSpace(GetParam().nodePoint), GetParam().worldPoint);
    expectNear(node->convertToNodeSpace(GetParam().worldPoint), GetParam().nodePoint);
}

// The last argument names each instance after its row, for example
// Node/Spaces.ConvertBothWays/Translated.
INSTANTIATE_TEST_SUITE_P(
    Node, Spaces,
    ::testing::Values(SpaceCase{"Translated",
                                [](Node* s) {
                                    auto n = Node::create();
                                    n->setPosition(10, 20);
                                    s->addChild(n);
                                    return n;
                                },
                                Vec2(1, 2), Vec2(11, 22)},
                      // The battle map: 910 x 490, anchored in its middle at (W/2, 320) on a 1136-wide screen.
                      SpaceCase{"MapAnchoredInTheMiddle",
                                [](Node* s) {
                                    auto n = Node::create();
                                    n->setContentSize(Size(910, 490));
                                    n->setAnchorPoint(Vec2(0.5f, 0.5f));
                                    // The anchor sits at (455, 245) of the content, so the node's
                                    // origin lands at 568 - 455 = 113 and 320 - 245 = 75.
                                    n->setPosition(568, 320);
                                    s->addChild(n);
                                    return n;
                                },
                                Vec2(0, 0), Vec2((1136 - 910) / 2.0f, 75)},
                      SpaceCase{"ScaledAboutTheAnchor",
                                [](Node* s) {
                                    auto n = Node::create();
                                    n->setContentSize(Size(100, 100));
                                    n->setAnchorPoint(Vec2(0.5f, 0.5f));
                                    n->setPosition(200, 200);
                                    // Scaling is about the anchor (50, 50). The point (100, 100)
                                    // lies 50 away on each axis; doubled, that becomes 100, so it
                                    // lands at 200 + 100 = 300.
                                    n->setScale(2);
                                    s->addChild(n);
                                    return n;
                                },
                                Vec2(100, 100), Vec2(300, 300)},
                      SpaceCase{"RotatedClockwise",
                                [](Node* s) {
                                    auto n = Node::create();
                                    n->setPosition(100, 100);
                                    // Positive rotation is clockwise: (10, 0) becomes (0, -10),
                                    // then shifts by the position to (100, 90). With no content
                                    // size, the anchor adds no offset.
                                    n->setRotation(90);
                                    s->addChild(n);
                                    return n;
                                },
                                Vec2(10, 0), Vec2(100, 90)},
                      SpaceCase{"LayerIgnoresItsAnchor",
                                [](Node* s) {
                                    auto layer = Layer::create();
                                    layer->setPosition(0, 660);
                                    s->addChild(layer);
                                    return static_cast<Node*>(layer);
                                },
                                Vec2(5, 5), Vec2(5, 665)},
                      SpaceCase{"NestedScaleAndRotation",
                                [](Node* s) {
                                    auto outer = Node::create();
                                    outer->setPosition(100, 0);
                                    // The inner scale 0.2 and rotation 30 undo the outer scale 5
                                    // and rotation -30. Only the outer translation is left, so (7,
                                    // 3) becomes (107, 3).
                                    outer->setScale(5);
                                    outer->setRotation(-30);
                                    s->addChild(outer);
                                    auto inner = Node::create();
                                    inner->setScale(0.2f);
                                    inner->setRotation(30);
                                    outer->addChild(inner);
                                    return inner;
                                },
                                Vec2(7, 3), Vec2(107, 3)},
                      SpaceCase{"MirroredByNegativeScale",
                                [](Node* s) {
                                    auto n = Node::create();
                                    n->setPosition(50, 0);
                                    // A negative x scale mirrors about the origin: (10, 4) becomes
                                    // (-10, 4), then moves 50 to the right to (40, 4).
                                    n->setScaleX(-1);
                                    s->addChild(n);
                                    return n;
                                },
                                Vec2(10, 4), Vec2(40, 4)}),
    [](const ::testing::TestParamInfo<SpaceCase>& info) { return std::string(info.param.name); });

TEST(Node, BoundingBoxAndNodeToParentTransform) {
    HeadlessHarness harness;
    auto n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    n->setScale(2);
    Rect box = n->getBoundingBox();
    // Scale 2 makes the box 80 x 40. The centred anchor puts its corner at 100 - 40 = 60 and 100 -
    // 20 = 80.
    EXPECT_EQ(box, Rect(60, 80, 80, 40));
    EXPECT_TRUE(box.containsPoint(Vec2(60, 80))); // edges count
    n->setRotation(90);
    box = n->getBoundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-3f);
    EXPECT_NEAR(box.size.height, 80, 1e-3f);
    // (20, 10) is the anchor in content points. The node-to-parent transform maps it onto the
    // position whatever the rotation and scale.
    expectNear(PointApplyAffineTransform(Vec2(20, 10), n->getNodeToParentAffineTransform()), Vec2(100, 100));
}

TEST(Node, OpacityAndColourCascadeOnlyWhereEnabled) {
    HeadlessHarness harness;
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255); // nodes do not cascade by default
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getOpacity(), 255); // own opacity unchanged
    child->setOpacity(128);
    // Displayed opacity multiplies down the chain: 128 * 128 / 255 = 64.25, stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    auto late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    auto shade = LayerColor::create(Color4B(0, 0, 0, 200));
    EXPECT_EQ(shade->getOpacity(), 200);
    // LayerColor::create without a size takes the window size, here 1136 x 640.
    EXPECT_EQ(shade->getContentSize(), Size(1136, 640));
    EXPECT_FALSE(shade->isCascadeOpacityEnabled());
}

TEST(Node, UserObjectIsRetainedAndVirtualSetPositionSeesEveryPath) {
    HeadlessHarness harness;
    struct Watcher : Node {
        int calls = 0;
        void setPosition(float x, float y) override {
            ++calls;
            Node::setPosition(x, y);
        }
        // The Vec2 overload forwards to the float one, so each path is counted once whichever
        // overload the base calls.
        void setPosition(const Vec2& p) override { setPosition(p.x, p.y); }
    };
    auto w = new Watcher();
    w->init();
    w->autorelease();
    w->setPositionY(4);
    w->setPositionX(3);
    w->setPosition3D(Vec3(1, 2, 0));
    // setPositionY, setPositionX and setPosition3D each reach the overridden setPosition once,
    // three calls in all.
    EXPECT_EQ(w->calls, 3);

    auto text = __String::create("1");
    w->setUserObject(text);
    // One reference comes from create's autorelease and one is taken by setUserObject.
    EXPECT_EQ(text->getReferenceCount(), 2u);
    EXPECT_EQ(static_cast<__String*>(w->getUserObject())->compare("1"), 0);
    EXPECT_EQ(__String::createWithFormat("%d", 250)->intValue(), 250);
}

// Which classes pass their opacity and colour to their children without being asked: menus, menu
// items and armatures do; plain nodes, layers, sprites and labels wait until the game turns it on.
TEST(Node, CascadeDefaultsByClass) {
    HeadlessHarness harness;
    struct Case {
        const char* name;
        Node* node;
        bool cascades;
    };
    const Case cases[] = {
        {"Node", Node::create(), false},
        {"Layer", Layer::create(), false},
        {"LayerColor", LayerColor::create(Color4B::BLACK), false},
        {"Sprite", Sprite::create(), false},
        {"Label", Label::create(), false},
        {"Menu", Menu::create(), true},
        {"MenuItemSprite", MenuItemSprite::create(Sprite::create(), Sprite::create()), true},
        {"MenuItemLabel", MenuItemLabel::create(Label::create()), true},
        {"Armature", cocostudio::Armature::create(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.node, nullptr);
        EXPECT_EQ(c.node->isCascadeOpacityEnabled(), c.cascades);
        auto child = Node::create();
        c.node->addChild(child);
        c.node->setOpacity(100);
        // The child was added before setOpacity, so only the cascade can carry the 100 down to it.
        EXPECT_EQ(child->getDisplayedOpacity(), c.cascades ? 100 : 255);
        EXPECT_EQ(c.node->getOpacity(), 100); // the node's own value, not a product
    }
}

// Vec2 rotations turn counter-clockwise in radians, node rotations clockwise in degrees: both are
// used together to lay out pieces around a centre.
TEST(Node, VectorAndNodeRotationConventions) {
    HeadlessHarness harness;
    expectNear(Vec2(10, 0).rotateByAngle(Vec2::ZERO, static_cast<float>(M_PI / 2)), Vec2(0, 10));
    // Around the pivot (2, 2), the offset (10, 0) turned by -π/2 becomes (0, -10), ending at (2,
    // -8).
    expectNear(Vec2(12, 2).rotateByAngle(Vec2(2, 2), static_cast<float>(-M_PI / 2)), Vec2(2, -8));
    expectNear(Vec2::forAngle(static_cast<float>(M_PI / 3)), Vec2(0.5f, std::sqrt(3.0f) / 2));
    auto node = Node::create();
    node->setRotation(60);
    // A node turned by +60 degrees carries its local x axis to where rotateByAngle(-60 degrees) does.
    Vec2 axis = PointApplyAffineTransform(Vec2(10, 0), node->getNodeToParentAffineTransform());
    // Node rotation 60 sends (10, 0) to about (5, -8.66), the same place the vector reaches when
    // turned by -60 degrees.
    expectNear(axis, Vec2(10, 0).rotateByAngle(Vec2::ZERO, CC_DEGREES_TO_RADIANS(-60)));
}
