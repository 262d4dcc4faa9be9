/*
 * Plays sprite-frame animations and progress actions in a headless scene and checks which frame or
 * percentage shows after each step. Frames cuts its sprite frames from one white texture made in
 * memory, so no image files are needed. The first step counts no time and each kDt16 step adds
 * 1/16 s.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

USING_NS_CC;
using namespace enginetest;

namespace {

/** Four 1x1 frames cut from one small texture made in memory. */
struct Frames {
    Vector<SpriteFrame*> frames;
    explicit Frames(int count) {
        // 4x4 pixels of four bytes each, all 255: an opaque white RGBA image.
        std::vector<unsigned char> pixels(4 * 4 * 4, 255);
        auto image = new Image();
        image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 4, 4, 8);
        // The texture cache keeps the texture, so the Image can be released right after.
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, "animate-test");
        image->release();
        // Frame i is the 1x1 rectangle at column i, so count must stay within the texture width of
        // 4.
        for (int i = 0; i < count; ++i)
            frames.pushBack(SpriteFrame::createWithTexture(texture, Rect(static_cast<float>(i), 0, 1, 1)));
    }
};

using Running = RunningScene;

} // namespace

TEST(Animate, ShowsEachFrameAtItsShareOfTheDelay) {
    Running run;
    Frames f(4);
    auto sprite = Sprite::createWithSpriteFrame(f.frames.at(0));
    run.scene->addChild(sprite);
    auto animation = Animation::createWithSpriteFrames(f.frames, 0.125f);
    // Four frames at 0.125 s each: 4 * 0.125 = 0.5 s.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.5f);
    sprite->runAction(Animate::create(animation));
    run.harness.step(kDt16); // first step: frame 0
    EXPECT_EQ(sprite->getSpriteFrame(), f.frames.at(0));
    run.harness.runFrames(2, kDt16); // 0.125 s
    EXPECT_EQ(sprite->getSpriteFrame(), f.frames.at(1));
    run.harness.runFrames(3, kDt16); // 0.3125 s
    // 0.3125 s lies in frame 2's span of 0.25 to 0.375 s.
    EXPECT_EQ(sprite->getSpriteFrame(), f.frames.at(2));
    run.harness.runFrames(3, kDt16); // 0.5 s: the last frame stays
    EXPECT_EQ(sprite->getSpriteFrame(), f.frames.at(3));
    // At 0.5 s the last frame stays and the Animate has been removed.
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
}

TEST(Animate, LoopsAndRestoresTheOriginalFrameWhenAsked) {
    Running run;
    Frames f(3);
    // A frame that is not one of the animation's, so its restoring can be told apart.
    auto original = SpriteFrame::createWithTexture(f.frames.at(0)->getTexture(), Rect(3, 3, 1, 1));
    auto sprite = Sprite::createWithSpriteFrame(original);
    run.scene->addChild(sprite);
    // Three frames of 0.125 s played twice: 0.375 s a loop, 0.75 s in all.
    auto animation = Animation::createWithSpriteFrames(f.frames, 0.125f, 2);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    run.harness.step(kDt16);
    run.harness.runFrames(7, kDt16); // 0.4375 s: second loop, frame 0
    EXPECT_EQ(sprite->getSpriteFrame(), f.frames.at(0));
    run.harness.runFrames(5, kDt16); // 0.75 s: done
    EXPECT_EQ(sprite->getSpriteFrame(), original);
}

TEST(Animate, CachedAnimationPlaysOnceThenTheSpriteRemovesItself) {
    Running run;
    Frames f(2);
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(f.frames, 0.25f), "air0");
    // The second add under the same name replaces the first: the duration read back is 2 * 0.125,
    // not 2 * 0.25.
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(f.frames, 0.125f), "air0");
    EXPECT_FLOAT_EQ(AnimationCache::getInstance()->getAnimation("air0")->getDuration(), 0.25f); // replaced
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("missing"), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);

    auto puff = Sprite::createWithSpriteFrame(f.frames.at(0));
    run.scene->addChild(puff);
    puff->runAction(Sequence::create(Animate::create(AnimationCache::getInstance()->getAnimation("air0")),
                                     RemoveSelf::create(), nullptr));
    run.harness.step(kDt16);
    // At 0.25 s the animation ends and RemoveSelf runs in the same update, leaving the scene
    // empty.
    run.harness.runFrames(4, kDt16);
    EXPECT_EQ(run.scene->getChildrenCount(), 0);
}

TEST(Animate, FlipActionsFlipSprites) {
    Running run;
    Frames f(1);
    auto sprite = Sprite::createWithSpriteFrame(f.frames.at(0));
    run.scene->addChild(sprite);
    sprite->runAction(Sequence::create(FlipX::create(true), FlipY::create(true), nullptr));
    run.harness.step();
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
}

TEST(Animate, ProgressActionsDriveAProgressTimer) {
    Running run;
    auto timer = ProgressTimer::create(Sprite::create());
    ASSERT_NE(timer, nullptr);
    run.scene->addChild(timer);
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(0.5f, 100));
    run.harness.step(kDt16);
    run.harness.runFrames(4, kDt16);
    // At 0.25 s the 0.5 s action is halfway from 20 to 100: 20 + 80 * 0.5 = 60.
    EXPECT_FLOAT_EQ(timer->getPercentage(), 60);
    run.harness.runFrames(4, kDt16);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    timer->runAction(ProgressFromTo::create(0.25f, 0, 50));
    run.harness.step(kDt16);
    // ProgressFromTo sets its start value in the first step, overriding the 100 left behind.
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
    run.harness.runFrames(4, kDt16);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 50);
}
