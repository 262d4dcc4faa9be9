// Animate and the sprite flips: the actions that need a Sprite as their target.
#include <cmath>

#include "2d/ActionInstant.h"
#include "2d/ActionInterval.h"
#include "2d/Animation.h"
#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"

namespace cocos2d {

namespace {
// Dispatched whenever a displayed frame carries user info.
const char* kFrameDisplayedEvent = "CCAnimationFrameDisplayedNotification";
}

Animate* Animate::create(Animation* animation) {
    if (animation == nullptr) {
        CCLOG("Animate::create: no animation");
        return nullptr;
    }
    Animate* animate = new (std::nothrow) Animate();
    if (animate && animate->initWithAnimation(animation)) {
        animate->autorelease();
        return animate;
    }
    delete animate;
    return nullptr;
}

// _splitTimes is owned here and deleted in the destructor.
Animate::Animate()
    : _splitTimes(new std::vector<float>), _nextFrame(0), _origFrame(nullptr), _currFrameIndex(0), _executedLoops(0),
      _animation(nullptr) {}

Animate::~Animate() {
    CC_SAFE_RELEASE(_animation);
    CC_SAFE_RELEASE(_origFrame);
    delete _splitTimes;
}

// Each frame starts at the share of the loop's delay units that come before it.
bool Animate::initWithAnimation(Animation* animation) {
    if (animation == nullptr)
        return false;
    float singleDuration = animation->getDuration();
    // The whole action lasts one loop's duration times the loop count: 1 s with 3 loops gives 3 s.
    if (!ActionInterval::initWithDuration(singleDuration * animation->getLoops()))
        return false;
    _nextFrame = 0;
    setAnimation(animation);
    _origFrame = nullptr;
    _executedLoops = 0;
    _splitTimes->clear();
    _splitTimes->reserve(animation->getFrames().size());
    float accumUnits = 0;
    float totalUnits = animation->getTotalDelayUnits();
    for (auto& frame : animation->getFrames()) {
        // With delay units 1, 2, 1 (total 4) the split times are 0, 0.25, 0.75. A zero total gives
        // all zeros, so every frame is shown at the start of each loop.
        _splitTimes->push_back(totalUnits > 0 ? accumUnits / totalUnits : 0.0f);
        accumUnits += frame->getDelayUnits();
    }
    return true;
}

void Animate::setAnimation(Animation* animation) {
    if (_animation != animation) {
        CC_SAFE_RETAIN(animation);
        CC_SAFE_RELEASE(_animation);
        _animation = animation;
    }
}

Animate* Animate::clone() const {
    // The copy is built from a clone of the animation, not from the same Animation object.
    return Animate::create(_animation->clone());
}

Animate* Animate::reverse() const {
    auto& oldArray = _animation->getFrames();
    Vector<AnimationFrame*> newArray(oldArray.size());
    for (auto iter = oldArray.crbegin(); iter != oldArray.crend(); ++iter)
        newArray.pushBack((*iter)->clone());
    // The frames are cloned in reverse order; the delay per unit, loop count and restore flag are
    // kept.
    Animation* newAnim = Animation::create(newArray, _animation->getDelayPerUnit(), _animation->getLoops());
    newAnim->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return Animate::create(newAnim);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    Sprite* sprite = dynamic_cast<Sprite*>(target);
    // Any frame saved by an earlier run is dropped; a new one is saved only when the animation
    // restores its original frame.
    CC_SAFE_RELEASE_NULL(_origFrame);
    if (sprite && _animation->getRestoreOriginalFrame()) {
        _origFrame = sprite->getSpriteFrame();
        CC_SAFE_RETAIN(_origFrame);
    }
    _nextFrame = 0;
    _executedLoops = 0;
}

void Animate::stop() {
    Sprite* sprite = dynamic_cast<Sprite*>(_target);
    // Puts back the frame saved at start, if one was saved.
    if (sprite && _animation->getRestoreOriginalFrame() && _origFrame)
        sprite->setSpriteFrame(_origFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    Sprite* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite)
        return;
    // Which loop t falls in; a new loop starts again from the first frame.
    if (t < 1.0f) {
        // With 3 loops, t = 0.5 becomes 1.5: loop 1 is past the 0 executed so far, so frames
        // restart, and the local t is 0.5. At t = 1 no scaling happens, so the rest of the current
        // loop's frames are shown.
        t *= _animation->getLoops();
        unsigned int loopNumber = static_cast<unsigned int>(t);
        if (loopNumber > _executedLoops) {
            _nextFrame = 0;
            _executedLoops++;
        }
        t = std::fmod(t, 1.0f);
    }
    auto& frames = _animation->getFrames();
    int numberOfFrames = static_cast<int>(frames.size());
    // Starting at _nextFrame shows each frame once per loop. Every frame whose split time has
    // passed is shown in turn, so one large step can run through several frames, setting and
    // dispatching each.
    for (int i = _nextFrame; i < numberOfFrames; i++) {
        if ((*_splitTimes)[i] > t)
            break;
        _currFrameIndex = i;
        AnimationFrame* frame = frames.at(_currFrameIndex);
        if (frame->getSpriteFrame())
            sprite->setSpriteFrame(frame->getSpriteFrame());
        const ValueMap& dict = frame->getUserInfo();
        if (!dict.empty()) {
            // info points at the frame's dictionary and lives on the stack, so it is valid only
            // during this dispatch.
            AnimationFrame::DisplayedEventInfo info{_target, &dict};
            EventCustom event(kFrameDisplayedEvent);
            event.setUserData(&info);
            sprite->getEventDispatcher()->dispatchEvent(&event);
        }
        _nextFrame = i + 1;
    }
}

// FlipX, FlipY ----------------------------------------------------------------------------------

FlipX* FlipX::create(bool x) {
    FlipX* ret = new (std::nothrow) FlipX();
    ret->initWithFlipX(x);
    ret->autorelease();
    return ret;
}

bool FlipX::initWithFlipX(bool x) {
    _flipX = x;
    return true;
}

void FlipX::update(float time) {
    CC_UNUSED_PARAM(time);
    // A flip takes effect in one update call; a target that is not a Sprite is left unchanged.
    if (auto sprite = dynamic_cast<Sprite*>(_target))
        sprite->setFlippedX(_flipX);
}

FlipX* FlipX::reverse() const {
    // The reverse sets the opposite flip value.
    return FlipX::create(!_flipX);
}

FlipX* FlipX::clone() const {
    return FlipX::create(_flipX);
}

FlipY* FlipY::create(bool y) {
    FlipY* ret = new (std::nothrow) FlipY();
    ret->initWithFlipY(y);
    ret->autorelease();
    return ret;
}

bool FlipY::initWithFlipY(bool y) {
    _flipY = y;
    return true;
}

void FlipY::update(float time) {
    CC_UNUSED_PARAM(time);
    // As with FlipX, only a Sprite target is flipped.
    if (auto sprite = dynamic_cast<Sprite*>(_target))
        sprite->setFlippedY(_flipY);
}

FlipY* FlipY::reverse() const {
    return FlipY::create(!_flipY);
}

FlipY* FlipY::clone() const {
    return FlipY::create(_flipY);
}

} // namespace cocos2d
