// Armature geometry without GL: content size and anchor from the setup pose, bounding boxes of the
// current pose from bone transforms and sheet frame sizes (trimmed, rotated, missing frames),
// removed bones, display changes, nested armatures, colour and opacity cascade.

#include <gtest/gtest.h>

#include "ArmatureTestSupport.h"

USING_NS_CC;
using namespace cocostudio;
using namespace enginetest;

namespace {

void expectRect(const Rect& actual, float x, float y, float w, float h) {
    EXPECT_NEAR(actual.origin.x, x, 1e-3f);
    EXPECT_NEAR(actual.origin.y, y, 1e-3f);
    EXPECT_NEAR(actual.size.width, w, 1e-3f);
    EXPECT_NEAR(actual.size.height, h, 1e-3f);
}

float framesToSeconds(float frames) {
    return frames / 60.0f;
}

} // namespace

// Setup pose of "hero": body 40x100 centred on (0, 50), arm 30x10 from (20, 80) with its pivot at
// its left middle, the other bones show nothing: the box (-20, 0) .. (50, 100).
TEST(ArmatureGeometry, ContentSizeAndAnchorComeFromTheSetupPose) {
    ArmatureWorld world;
    world.load();
    Armature* hero = Armature::create("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->getContentSize().width, 70);
    EXPECT_FLOAT_EQ(hero->getContentSize().height, 100);
    EXPECT_NEAR(hero->getAnchorPoint().x, 20.0f / 70, 1e-6f);
    EXPECT_FLOAT_EQ(hero->getAnchorPoint().y, 0);
    // The origin stays at the position: the box is the setup box moved there.
    hero->setPosition(100, 200);
    expectRect(hero->getBoundingBox(), 80, 200, 70, 100);
}

struct TransformCase {
    const char* name;
    float scaleX, scaleY;
    float x, y, w, h; // expected box with the armature at (100, 200)
};

TEST(ArmatureGeometry, BoundingBoxFollowsTheNodeTransform) {
    const TransformCase cases[] = {
        {"scale 2", 2, 2, 60, 200, 140, 200},
        {"mirrored", -1, 1, 50, 200, 70, 100},
        {"scale 0.5", 0.5f, 0.5f, 90, 200, 35, 50},
    };
    ArmatureWorld world;
    world.load();
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        Armature* hero = Armature::create("hero");
        hero->setPosition(100, 200);
        hero->setScaleX(c.scaleX);
        hero->setScaleY(c.scaleY);
        expectRect(hero->getBoundingBox(), c.x, c.y, c.w, c.h);
    }
}

TEST(ArmatureGeometry, PlayingMeasuresTheCurrentPoseButKeepsContentSize) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("turned");
    // The first keyframe shows at once: the body shows its trimmed 60x100 picture turned 90
    // degrees clockwise round (0, 50); the bones outside the movement show nothing.
    expectRect(hero->getBoundingBox(), -50, 20, 100, 60);
    world.harness.step(framesToSeconds(1));
    expectRect(hero->getBoundingBox(), -50, 20, 100, 60);
    EXPECT_FLOAT_EQ(hero->getContentSize().width, 70);
    EXPECT_FLOAT_EQ(hero->getContentSize().height, 100);
    EXPECT_EQ(hero->getBone("body")->getDisplayManager()->getCurrentDisplayIndex(), 1);
    EXPECT_EQ(hero->getBone("arm")->getDisplayRenderNode(), nullptr);
}

TEST(ArmatureGeometry, SkinSizesAreTheFramesOriginalSizes) {
    ArmatureWorld world;
    world.load();
    Armature* hero = Armature::create("hero");
    auto sizeOf = [hero](const char* bone, int display) {
        return hero->getBone(bone)
            ->getDisplayManager()
            ->getDecorativeDisplayByIndex(display)
            ->getDisplay()
            ->getContentSize();
    };
    EXPECT_EQ(sizeOf("body", 0), Size(40, 100));
    EXPECT_EQ(sizeOf("body", 1), Size(60, 100)); // trimmed to 50x90 in the sheet
    EXPECT_EQ(sizeOf("arm", 0), Size(30, 10));   // stored rotated in the sheet
    EXPECT_EQ(sizeOf("fx", 0), Size(12, 12));    // the frame, not texture_data's 10x10
    auto* skin = dynamic_cast<Skin*>(hero->getBone("arm")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->isTextureRectRotated());
    EXPECT_EQ(skin->getAnchorPoint(), Vec2(0, 0.5f));
}

TEST(ArmatureGeometry, RemovedBonesAndChangedDisplaysChangeTheBox) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    Bone* body = hero->getBone("body");
    body->changeDisplayWithIndex(1, true); // the 60x100 picture
    expectRect(hero->getBoundingBox(), -30, 0, 80, 100);
    // A forced display holds against the keyframes (idle shows display 0).
    hero->getAnimation()->play("idle");
    world.harness.step(framesToSeconds(2));
    EXPECT_EQ(body->getDisplayManager()->getCurrentDisplayIndex(), 1);
    body->changeDisplayWithIndex(0, false);
    world.harness.step(framesToSeconds(2));
    EXPECT_EQ(body->getDisplayManager()->getCurrentDisplayIndex(), 0);

    hero->removeBone(hero->getBone("arm"), true);
    EXPECT_EQ(hero->getBone("arm"), nullptr);
    EXPECT_EQ(hero->getBone("weapon"), nullptr); // the arm's child went with it
    Rect box = hero->getBoundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-3f);
    EXPECT_NEAR(box.origin.x, -20, 1e-3f);
    // Keyframe events of a removed bone stop ("mid" sits on the arm).
    world.take();
    world.harness.step(framesToSeconds(40));
    for (const std::string& e : world.take())
        EXPECT_EQ(e.find("arm:"), std::string::npos) << e;
}

TEST(ArmatureGeometry, NestedArmatureDisplayCountsAndPlaysItsOwnMovement) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("wield");
    world.harness.step(framesToSeconds(1));
    Armature* sword = hero->getBone("weapon")->getChildArmature();
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->getAnimation()->getCurrentMovementID(), "swing"); // the keyframe's "mov"
    // The blade has no frame in the sheet: its texture_data size (20x4) stands in. It lies 10
    // points out from the weapon bone at (50, 80).
    expectRect(hero->getBoundingBox(), -20, 0, 100, 100);

    std::vector<std::string> clangs;
    sword->getAnimation()->setFrameEventCallFunc(
        [&clangs](Bone*, const std::string& name, int, int) { clangs.push_back(name); });
    world.harness.step(framesToSeconds(2)); // swing: 4 frames, "clang" at its end
    EXPECT_TRUE(clangs.empty());
    world.harness.step(framesToSeconds(2));
    EXPECT_EQ(clangs, std::vector<std::string>{"clang"}); // updated once per frame, by its owner
    world.harness.step(framesToSeconds(20));
    EXPECT_EQ(clangs.size(), 1u);
}

TEST(ArmatureGeometry, OpacityAndColourCascadeThroughBonesWithKeyframeColours) {
    ArmatureWorld world;
    world.load();
    Armature* hero = world.make("hero");
    hero->getAnimation()->play("attack", 0);
    world.harness.step(framesToSeconds(9)); // fx shows (alpha 128, colour 255/200/100) from frame 8
    Node* fx = hero->getBone("fx")->getDisplayRenderNode();
    Node* body = hero->getBone("body")->getDisplayRenderNode();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->getDisplayedOpacity(), 128);
    EXPECT_EQ(fx->getDisplayedColor(), Color3B(255, 200, 100));

    hero->runAction(FadeTo::create(0, 128));
    hero->runAction(TintTo::create(0, 255, 128, 255));
    world.harness.step(framesToSeconds(1));
    EXPECT_EQ(body->getDisplayedOpacity(), 128);
    EXPECT_EQ(fx->getDisplayedOpacity(), 64);
    EXPECT_EQ(body->getDisplayedColor(), Color3B(255, 128, 255));
    EXPECT_EQ(fx->getDisplayedColor(), Color3B(255, 100, 100));
    EXPECT_EQ(hero->getOpacity(), 128); // the node's own value
}
