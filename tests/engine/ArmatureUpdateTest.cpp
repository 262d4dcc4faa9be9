// Armature updates leave a bone alone while nothing it is made from changes (its keyframes hold
// still); these tests change each of those inputs from outside while the keyframes hold and check
// that the change shows at the next update as it would if every bone were recomputed every frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "ArmatureTestSupport.h"

USING_NS_CC;
using namespace cocostudio;
using namespace enginetest;

namespace {

constexpr float kFrame = 1.0f / 60;

// The bone's position in the armature's space (offset not included).
Vec2 armaturePosition(Bone* bone) {
    const Mat4 m = bone->getNodeToArmatureTransform();
    return Vec2(m.m[12], m.m[13]);
}

// "hero" playing "attack" without blend-in: the body holds still for the whole movement (two equal
// keyframes), the arm (the body's child) holds still from frame 8 to 12.
struct HoldingHero {
    HoldingHero() {
        world.load();
        hero = world.make("hero");
        hero->getAnimation()->play("attack", 0);
        world.harness.step(kFrame * 9);
        body = hero->getBone("body");
        arm = hero->getBone("arm");
    }
    void frame() { world.harness.step(kFrame); }

    ArmatureWorld world;
    Armature* hero = nullptr;
    Bone* body = nullptr;
    Bone* arm = nullptr;
};

} // namespace

TEST(ArmatureUpdate, ChildBonesFollowAMovingParentWhileTheirOwnKeyframesHold) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("idle"); // the body bobs up to y + 5 at frame 15, the arm holds still
    Bone* body = hero->getBone("body");
    Bone* arm = hero->getBone("arm");
    float highest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        world.harness.step(kFrame);
        SCOPED_TRACE(frame);
        const Vec2 bodyAt = armaturePosition(body);
        EXPECT_EQ(armaturePosition(arm), bodyAt + Vec2(20, 30));
        highest = std::max(highest, bodyAt.y);
    }
    EXPECT_GT(highest, 54.5f);
}

TEST(ArmatureUpdate, NodeTransformsSetOnABoneShowAtTheNextUpdate) {
    HoldingHero h;
    const Vec2 bodyAt = armaturePosition(h.body);
    const Vec2 armAt = armaturePosition(h.arm);
    h.body->setPosition(10, -4);
    h.frame();
    EXPECT_EQ(armaturePosition(h.body), bodyAt + Vec2(10, -4));
    EXPECT_EQ(armaturePosition(h.arm), armAt + Vec2(10, -4)); // the child follows its parent

    h.body->setRotation(90); // clockwise: the arm's (20, 30) turns to (30, -20)
    h.frame();
    EXPECT_NEAR(armaturePosition(h.arm).x, bodyAt.x + 10 + 30, 1e-4f);
    EXPECT_NEAR(armaturePosition(h.arm).y, bodyAt.y - 4 - 20, 1e-4f);

    h.body->setRotation(0);
    h.body->setPosition(0, 0);
    h.arm->setScale(2);
    h.frame();
    EXPECT_EQ(armaturePosition(h.body), bodyAt);
    EXPECT_NEAR(armaturePosition(h.arm).x, armAt.x, 1e-4f);
    EXPECT_NEAR(h.arm->getNodeToArmatureTransform().m[5], 2 * std::cos(1.0f), 1e-4f);
}

struct SetterCase {
    const char* name;
    std::function<void(Bone*)> change;
};

// Whatever changes the node transform of a bone whose keyframes hold still, the next update leaves
// the transform a full recompute gives (and not the old one).
TEST(ArmatureUpdate, EveryNodeTransformSetterOnAHoldingBoneShows) {
    const SetterCase cases[] = {
        {"setPosition", [](Bone* b) { b->setPosition(Vec2(3, 4)); }},
        {"setPositionX", [](Bone* b) { b->setPositionX(3); }},
        {"setPositionY", [](Bone* b) { b->setPositionY(4); }},
        {"setScale", [](Bone* b) { b->setScale(1.5f); }},
        {"setScale xy", [](Bone* b) { b->setScale(1.5f, 0.5f); }},
        {"setScaleX", [](Bone* b) { b->setScaleX(-1); }},
        {"setScaleY", [](Bone* b) { b->setScaleY(2); }},
        {"setRotation", [](Bone* b) { b->setRotation(30); }},
        {"setRotationSkewX", [](Bone* b) { b->setRotationSkewX(30); }},
        {"setRotationSkewY", [](Bone* b) { b->setRotationSkewY(30); }},
        {"setRotation3D", [](Bone* b) { b->setRotation3D(Vec3(0, 0, 45)); }},
        {"an action", [](Bone* b) { b->runAction(MoveBy::create(0, Vec2(5, 0))); }},
    };
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        HoldingHero h;
        const Mat4 before = h.body->getNodeToArmatureTransform();
        c.change(h.body);
        h.frame();
        const Mat4 after = h.body->getNodeToArmatureTransform();
        h.body->updateWorldTransform();
        EXPECT_EQ(after, h.body->getNodeToArmatureTransform());
        EXPECT_NE(after, before);
    }
}

TEST(ArmatureUpdate, KeyframesWinAgainOverValuesSetFromOutside) {
    HoldingHero h;
    const Vec2 bodyAt = armaturePosition(h.body);

    h.body->getTweenData()->x = 100; // overwritten by the keyframe at the next update
    h.body->setColor(Color3B::RED);
    h.body->setOpacity(10);
    h.body->setLocalZOrder(7);
    h.frame();
    EXPECT_EQ(armaturePosition(h.body), bodyAt);
    EXPECT_EQ(h.body->getColor(), Color3B::WHITE);
    EXPECT_EQ(h.body->getOpacity(), 255);
    EXPECT_EQ(h.body->getLocalZOrder(), 0);

    // A display chosen without force gives way to the keyframe's; a forced one holds until the
    // force is lifted.
    DisplayManager* displays = h.body->getDisplayManager();
    h.body->changeDisplayWithIndex(1, false);
    h.frame();
    EXPECT_EQ(displays->getCurrentDisplayIndex(), 0);
    h.body->changeDisplayWithIndex(1, true);
    h.frame();
    EXPECT_EQ(displays->getCurrentDisplayIndex(), 1);
    displays->setForceChangeDisplay(false);
    h.frame();
    EXPECT_EQ(displays->getCurrentDisplayIndex(), 0);
}

TEST(ArmatureUpdate, AnIgnoredBoneKeepsItsPoseAndFollowsTheMovementAgainWhenLetGo) {
    HoldingHero h;
    const Vec2 bodyAt = armaturePosition(h.body);
    h.body->setIgnoreMovementBoneData(true);
    h.body->getTweenData()->y = 12;
    h.frame();
    EXPECT_EQ(armaturePosition(h.body), bodyAt + Vec2(0, 12));
    h.frame();
    EXPECT_EQ(armaturePosition(h.body), bodyAt + Vec2(0, 12));
    h.body->setIgnoreMovementBoneData(false);
    h.frame();
    EXPECT_EQ(armaturePosition(h.body), bodyAt);
}

TEST(ArmatureUpdate, ABoneOutsideTheMovementKeepsTweenDataSetFromOutside) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("idle"); // "fx" has no keyframes in it
    world.harness.step(kFrame);
    Bone* fx = hero->getBone("fx");
    const Vec2 before = armaturePosition(fx);
    fx->getTweenData()->x = 7;
    world.harness.step(kFrame);
    EXPECT_EQ(armaturePosition(fx), before + Vec2(7, 0));
    world.harness.step(kFrame);
    EXPECT_EQ(armaturePosition(fx), before + Vec2(7, 0));
}

TEST(ArmatureUpdate, AnArmatureDisplayAddedLaterIsUpdatedByItsOwner) {
    ArmatureWorld world;
    world.load();
    Armature* owner = world.make("sword"); // no armature displays of its own
    Armature* inner = Armature::create("sword");
    ASSERT_NE(inner, nullptr);
    std::vector<std::string> clangs;
    inner->getAnimation()->setFrameEventCallFunc(
        [&clangs](Bone*, const std::string& name, int, int) { clangs.push_back(name); });
    inner->getAnimation()->play("swing");
    Bone* blade = owner->getBone("blade");
    blade->addDisplay(inner, 1);
    blade->changeDisplayWithIndex(1, true);
    world.harness.step(kFrame * 5); // swing: "clang" at its end, 4 frames in
    EXPECT_EQ(clangs, std::vector<std::string>{"clang"});
}
