/*
 * Builds frame-based animations: each AnimationFrame holds a retained sprite frame, a delay
 * measured in units and a user-info map, and an Animation keeps an ordered list of them with a
 * per-unit delay and a loop count. The factory functions allocate, initialise and autorelease, so
 * a caller that wants to keep the result must retain it. Frames made from sprite frames each weigh
 * one unit, while prebuilt AnimationFrames bring their own units. The running sum in
 * _totalDelayUnits times _delayPerUnit gives the duration.
 */
#include "2d/Animation.h"

#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/Director.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// AnimationFrame -------------------------------------------------------------------------------

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    // The object is autoreleased only after init succeeds; otherwise it is deleted here and null
    // is returned.
    auto ret = new (std::nothrow) AnimationFrame();
    if (ret && ret->initWithSpriteFrame(spriteFrame, delayUnits, userInfo)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

AnimationFrame::AnimationFrame() : _spriteFrame(nullptr), _delayUnits(0.0f) {}

AnimationFrame::~AnimationFrame() {
    CC_SAFE_RELEASE(_spriteFrame);
}

bool AnimationFrame::initWithSpriteFrame(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    setSpriteFrame(spriteFrame);
    setDelayUnits(delayUnits);
    setUserInfo(userInfo);
    return true;
}

// Retains the new frame before releasing the old one, so this frame always holds exactly one
// reference to whichever sprite frame it keeps; null is accepted on either side.
void AnimationFrame::setSpriteFrame(SpriteFrame* frame) {
    if (_spriteFrame != frame) {
        CC_SAFE_RETAIN(frame);
        CC_SAFE_RELEASE(_spriteFrame);
        _spriteFrame = frame;
    }
}

AnimationFrame* AnimationFrame::clone() const {
    auto frame = new (std::nothrow) AnimationFrame();
    // The sprite frame is cloned too, so the copy does not share it; the delay units and user info
    // are carried over.
    frame->initWithSpriteFrame(_spriteFrame ? _spriteFrame->clone() : nullptr, _delayUnits, _userInfo);
    frame->autorelease();
    return frame;
}

// Animation -----------------------------------------------------------------------------------

Animation* Animation::create() {
    Animation* animation = new (std::nothrow) Animation();
    animation->init();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    Animation* animation = new (std::nothrow) Animation();
    animation->initWithSpriteFrames(frames, delay, loops);
    animation->autorelease();
    return animation;
}

Animation* Animation::create(const Vector<AnimationFrame*>& arrayOfAnimationFrameNames, float delayPerUnit,
                             unsigned int loops) {
    Animation* animation = new (std::nothrow) Animation();
    animation->initWithAnimationFrames(arrayOfAnimationFrameNames, delayPerUnit, loops);
    animation->autorelease();
    return animation;
}

Animation::Animation()
    : _totalDelayUnits(0.0f), _delayPerUnit(0.0f), _duration(0.0f), _restoreOriginalFrame(false), _loops(0) {}

Animation::~Animation() {}

bool Animation::init() {
    _loops = 1;
    _delayPerUnit = 0.0f;
    return true;
}

bool Animation::initWithSpriteFrames(const Vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    _delayPerUnit = delay;
    _loops = loops;
    for (auto& spriteFrame : frames) {
        auto animFrame = AnimationFrame::create(spriteFrame, 1, ValueMap());
        _frames.pushBack(animFrame);
        _totalDelayUnits++;
    }
    return true;
}

bool Animation::initWithAnimationFrames(const Vector<AnimationFrame*>& arrayOfAnimationFrames, float delayPerUnit,
                                        unsigned int loops) {
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    setFrames(arrayOfAnimationFrames);
    // Sums each frame's own units: frames weighing 1, 2 and 1 give 4 units.
    for (auto& animFrame : _frames)
        _totalDelayUnits += animFrame->getDelayUnits();
    return true;
}

void Animation::setFrames(const Vector<AnimationFrame*>& frames) {
    _frames = frames;
}

void Animation::addSpriteFrame(SpriteFrame* spriteFrame) {
    AnimationFrame* animFrame = AnimationFrame::create(spriteFrame, 1.0f, ValueMap());
    _frames.pushBack(animFrame);
    _totalDelayUnits++;
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    // The whole texture becomes one frame, with the rect at the origin and the texture's content
    // size; a file that fails to load adds nothing.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture)
        return;
    Rect rect = Rect::ZERO;
    rect.size = texture->getContentSize();
    addSpriteFrame(SpriteFrame::createWithTexture(texture, rect));
}

void Animation::addSpriteFrameWithTexture(Texture2D* pobTexture, const Rect& rect) {
    addSpriteFrame(SpriteFrame::createWithTexture(pobTexture, rect));
}

float Animation::getDuration() const {
    // Derived on each call rather than stored, so a change to the per-unit delay or to the frames
    // shows up at once.
    return _totalDelayUnits * _delayPerUnit;
}

Animation* Animation::clone() const {
    auto a = new (std::nothrow) Animation();
    // The new animation gets the same AnimationFrame objects, not copies, along with the per-unit
    // delay, loop count and restore flag.
    a->initWithAnimationFrames(_frames, _delayPerUnit, _loops);
    a->setRestoreOriginalFrame(_restoreOriginalFrame);
    a->autorelease();
    return a;
}

} // namespace cocos2d
