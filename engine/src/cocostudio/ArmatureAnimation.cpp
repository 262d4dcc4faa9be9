/*
 * Plays one movement of an armature's animation data at a time, or a list of them in turn. play
 * and its variants choose a movement and start a blend-in phase; update turns seconds into frames,
 * finishes the blend, then advances play time through the movement, wrapping when looping, while
 * queueing keyframe and movement events. updatePose turns the current frame and blend weight into
 * bone poses, skipping tweens whose output cannot have changed, and dispatchEvents, which the
 * armature calls after posing, hands the queue to the listeners. Queued frame events hold a
 * retained bone, released after dispatch or when the queue is cleared.
 */
#include "cocostudio/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "base/ccMacros.h"
#include "cocostudio/Armature.h"
#include "cocostudio/ArmatureDefine.h"
#include "cocostudio/Bone.h"
#include "cocostudio/Tween.h"

namespace cocostudio {

namespace {
// A loop passes at most this many times per update; beyond it the position is skipped ahead.
constexpr int kMaxPassesPerUpdate = 10000;
} // namespace

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    auto* animation = new (std::nothrow) ArmatureAnimation();
    if (animation && animation->init(armature)) {
        animation->autorelease();
        return animation;
    }
    delete animation;
    return nullptr;
}

// Play duration starts at 1 so position math never divides by zero; a list blend time of -1 means
// each movement uses its own.
ArmatureAnimation::ArmatureAnimation()
    : _armature(nullptr), _animationData(nullptr), _movementData(nullptr), _speedScale(1), _userObject(nullptr),
      _ignoreFrameEvent(false), _phase(Phase::IDLE), _loop(false), _durationTo(0), _blendElapsed(0), _playDuration(1),
      _playTime(0), _atPassStart(true), _movementListLoop(false), _movementListDurationTo(-1), _movementIndex(0),
      _onMovementList(false), _movementEventTarget(nullptr), _frameEventTarget(nullptr) {}

// Clearing the queue releases the bones that queued frame events still retain.
ArmatureAnimation::~ArmatureAnimation() {
    clearQueue();
    CC_SAFE_RELEASE(_animationData);
    CC_SAFE_RELEASE(_movementData);
    CC_SAFE_RELEASE(_userObject);
}

// The armature is stored without a retain; the armature clears this pointer with init(nullptr)
// when it is destroyed.
bool ArmatureAnimation::init(Armature* armature) {
    _armature = armature;
    return true;
}

void ArmatureAnimation::setAnimationData(AnimationData* data) {
    if (data)
        data->retain();
    CC_SAFE_RELEASE(_animationData);
    _animationData = data;
}

void ArmatureAnimation::setUserObject(cocos2d::Ref* userObject) {
    if (userObject)
        userObject->retain();
    CC_SAFE_RELEASE(_userObject);
    _userObject = userObject;
}

void ArmatureAnimation::setSpeedScale(float speedScale) {
    _speedScale = speedScale;
    _processScale = _movementData ? _speedScale * _movementData->scale : _speedScale;
}

ssize_t ArmatureAnimation::getMovementCount() const {
    return _animationData ? static_cast<ssize_t>(_animationData->movementNames.size()) : 0;
}

// Playing ---------------------------------------------------------------------------------------

void ArmatureAnimation::play(const std::string& animationName, int durationTo, int loop) {
    MovementData* movement = _animationData ? _animationData->getMovement(animationName) : nullptr;
    if (!movement) {
        CCLOG("Armature \"%s\": no movement \"%s\"", _armature ? _armature->getName().c_str() : "",
              animationName.c_str());
        return;
    }
    _onMovementList = false;
    startMovement(movement, durationTo, loop);
}

void ArmatureAnimation::playWithIndex(int animationIndex, int durationTo, int loop) {
    if (!_animationData || animationIndex < 0 ||
        animationIndex >= static_cast<int>(_animationData->movementNames.size())) {
        CCLOG("Armature \"%s\": no movement at index %d", _armature ? _armature->getName().c_str() : "",
              animationIndex);
        return;
    }
    play(_animationData->movementNames[animationIndex], durationTo, loop);
}

// Names without a movement are dropped; when none remain nothing starts, though the previous list
// is already cleared.
void ArmatureAnimation::playWithNames(const std::vector<std::string>& movementNames, int durationTo, bool loop) {
    _movementList.clear();
    for (const std::string& name : movementNames)
        if (_animationData && _animationData->getMovement(name))
            _movementList.push_back(name);
    if (_movementList.empty())
        return;
    _movementListLoop = loop;
    _movementListDurationTo = durationTo;
    _movementIndex = 0;
    _onMovementList = true;
    playNextInList();
}

// Out-of-range indexes are dropped before the rest play as a list.
void ArmatureAnimation::playWithIndexes(const std::vector<int>& movementIndexes, int durationTo, bool loop) {
    std::vector<std::string> names;
    for (int index : movementIndexes)
        if (_animationData && index >= 0 && index < static_cast<int>(_animationData->movementNames.size()))
            names.push_back(_animationData->movementNames[index]);
    playWithNames(names, durationTo, loop);
}

// Past the last entry the list either ends or starts over. Each entry starts with loop 0, so it
// never loops by itself and its completion moves the list on; a name that no longer finds a
// movement starts nothing.
void ArmatureAnimation::playNextInList() {
    if (_movementIndex >= _movementList.size()) {
        if (!_movementListLoop) {
            _onMovementList = false;
            return;
        }
        _movementIndex = 0;
    }
    MovementData* movement = _animationData->getMovement(_movementList[_movementIndex++]);
    if (movement)
        startMovement(movement, _movementListDurationTo, 0);
}

// A negative durationTo or loop means the movement's own value; a positive loop forces looping and
// zero forbids it. Play length is the tween duration when set, else the frame count but at least
// 1, so a movement of 0 frames plays over 1.
void ArmatureAnimation::startMovement(MovementData* movementData, int durationTo, int loop) {
    movementData->retain();
    CC_SAFE_RELEASE(_movementData);
    _movementData = movementData;
    _movementID = movementData->name;
    _rawDuration = movementData->duration;
    _loop = loop < 0 ? movementData->loop : loop > 0;
    _loopType = _loop ? ANIMATION_TO_LOOP_FRONT : ANIMATION_NO_LOOP;
    _durationTo = static_cast<float>(durationTo < 0 ? movementData->durationTo : durationTo);
    _playDuration = static_cast<float>(movementData->durationTween > 0 ? movementData->durationTween
                                                                       : std::max(1, movementData->duration));
    _processScale = _speedScale * movementData->scale;
    _phase = Phase::BLEND;
    _blendElapsed = 0;
    _playTime = 0;
    _atPassStart = true;
    _isPlaying = true;
    _isPause = false;
    _isComplete = false;
    _currentPercent = 0;
    _currentFrame = 0;
    _curFrameIndex = 0;

    if (_armature) {
        for (Bone* bone : _armature->getBoneList()) {
            // A bone with an empty frame list counts as absent from the movement; bones flagged to
            // ignore movement data keep their current tween and display.
            MovementBoneData* boneData = movementData->getMovementBoneData(bone->getName());
            if (boneData && boneData->frameList.empty())
                boneData = nullptr;
            if (bone->isIgnoreMovementBoneData())
                continue;
            bone->getTween()->play(boneData);
            if (!boneData && !bone->getDisplayManager()->isForceChangeDisplay())
                bone->changeDisplayWithIndex(-1, false); // not in this movement: shows nothing
        }
        // The movement's first keyframe shows at once (or, with a blend-in, its displays), so that
        // a box measured right after play() is the movement's.
        _armature->updateBones();
    }
    // Runs after the tweens receive their movement bone data, because the event list is read back
    // from each tween.
    buildEventList();
}

// Skips any blend-in and queues no START; the index is clamped at 0 and mapped through eventTime,
// so a frame past the end lands at the end, and events at the new position are included on the
// next update.
void ArmatureAnimation::gotoAndPlay(int frameIndex) {
    if (!_movementData)
        return;
    _phase = Phase::PLAY;
    _playTime = std::min(eventTime(std::max(0, frameIndex)), _playDuration);
    _atPassStart = true;
    _isPlaying = true;
    _isPause = false;
    _isComplete = false;
    updatePlayPosition();
}

// Poses at once instead of waiting for the next update, so the paused frame shows right away.
void ArmatureAnimation::gotoAndPause(int frameIndex) {
    gotoAndPlay(frameIndex);
    pause();
    updatePose();
}

void ArmatureAnimation::pause() {
    ProcessBase::pause();
}

// Only lifts the pause; a completed or never-started movement stays stopped.
void ArmatureAnimation::resume() {
    _isPause = false;
    _isPlaying = !_isComplete && _phase != Phase::IDLE;
}

void ArmatureAnimation::stop() {
    ProcessBase::stop();
    _phase = Phase::IDLE;
    _onMovementList = false;
}

// Events ----------------------------------------------------------------------------------------

float ArmatureAnimation::eventTime(int keyFrame) const {
    if (_rawDuration <= 1 || keyFrame <= 0)
        return 0;
    if (keyFrame >= _rawDuration - 1)
        return _playDuration;
    return static_cast<float>(keyFrame) * _playDuration / static_cast<float>(_rawDuration - 1);
}

// Collects each keyframe that names an event on a playing bone, then sorts by time, bone list
// position and keyframe position, so events at one time go out in a fixed order.
void ArmatureAnimation::buildEventList() {
    _events.clear();
    if (!_armature || !_movementData)
        return;
    int boneOrder = 0;
    for (Bone* bone : _armature->getBoneList()) {
        MovementBoneData* data = bone->getTween()->getMovementBoneData();
        ++boneOrder;
        if (!data)
            continue;
        int keyOrder = 0;
        for (FrameData* frame : data->frameList) {
            ++keyOrder;
            if (frame->strEvent.empty())
                continue;
            _events.push_back({eventTime(frame->frameID), frame->frameID, boneOrder, keyOrder, bone, frame->strEvent});
        }
    }
    std::stable_sort(_events.begin(), _events.end(), [](const KeyEvent& a, const KeyEvent& b) {
        if (a.time != b.time)
            return a.time < b.time;
        if (a.boneOrder != b.boneOrder)
            return a.boneOrder < b.boneOrder;
        return a.keyOrder < b.keyOrder;
    });
}

// Queued events keep their own reference to the bone; this only stops later collection from naming
// it.
void ArmatureAnimation::onBoneRemoved(Bone* bone) {
    _events.erase(std::remove_if(_events.begin(), _events.end(), [bone](const KeyEvent& e) { return e.bone == bone; }),
                  _events.end());
}

// Takes events with time from from through to, including from only at the start of a pass, so a
// boundary event fires once: with an event at 10, a step from 5 to 10 fires it and the next from
// 10 to 15 skips it. The sorted list lets the scan stop at the first later event.
void ArmatureAnimation::collectFrameEvents(float from, float to, bool includeFrom) {
    for (const KeyEvent& e : _events) {
        if (e.time > to)
            break;
        if (e.time < from || (e.time == from && !includeFrom))
            continue;
        e.bone->retain();
        _queue.push_back({true, MovementEventType::START, e.name, _movementID, e.bone, e.keyFrame, 0});
    }
}

void ArmatureAnimation::queueMovementEvent(MovementEventType type) {
    _queue.push_back({false, type, std::string(), _movementID, nullptr, 0, 0});
}

void ArmatureAnimation::clearQueue() {
    for (QueuedEvent& e : _queue)
        if (e.bone)
            e.bone->release();
    _queue.clear();
}

// Time ------------------------------------------------------------------------------------------

void ArmatureAnimation::update(float dt) {
    if (!_movementData || _phase == Phase::IDLE || _phase == Phase::DONE || _isPause || !_isPlaying)
        return;
    float frames = dt * ARMATURE_FRAME_RATE * _processScale;
    if (!(frames > 0))
        return;
    const size_t queuedBefore = _queue.size();

    // The blend consumes frames until durationTo is reached and the rest carries into play, which
    // is when START is queued. Example: durationTo 10, 8 elapsed and a step of 5 leave 3 frames,
    // so play reaches 3.
    if (_phase == Phase::BLEND) {
        const float remaining = _durationTo - _blendElapsed;
        if (frames < remaining) {
            _blendElapsed += frames;
            return;
        }
        frames -= remaining;
        _blendElapsed = _durationTo;
        _phase = Phase::PLAY;
        _playTime = 0;
        _atPassStart = true;
        queueMovementEvent(MovementEventType::START);
    }

    // Example: duration 20, play time 18 and a step of 5 collect 18 to 20, then when looping queue
    // LOOP_COMPLETE and collect 0 to 3 with an event at 0 included; without looping play stops at
    // 20 and COMPLETE is queued.
    for (int passes = 0;; ++passes) {
        const float end = _playTime + frames;
        if (end < _playDuration) {
            collectFrameEvents(_playTime, end, _atPassStart);
            _playTime = end;
            _atPassStart = false;
            break;
        }
        collectFrameEvents(_playTime, _playDuration, _atPassStart);
        frames = end - _playDuration;
        if (!_loop) {
            _playTime = _playDuration;
            _atPassStart = false;
            _phase = Phase::DONE;
            _isComplete = true;
            _isPlaying = false;
            queueMovementEvent(MovementEventType::COMPLETE);
            break;
        }
        queueMovementEvent(MovementEventType::LOOP_COMPLETE);
        _playTime = 0;
        _atPassStart = true;
        // After the pass limit only the remainder within one loop is kept, and no events are
        // queued for the loops passed over.
        if (passes >= kMaxPassesPerUpdate) {
            CCLOG("Armature movement \"%s\": %d loops in one update; the rest is skipped", _movementID.c_str(), passes);
            _playTime = std::fmod(frames, _playDuration);
            _atPassStart = false;
            break;
        }
    }
    updatePlayPosition();

    // Every event queued in this update carries the frame index where the update ended, not where
    // its keyframe lay.
    const int current = _curFrameIndex;
    for (size_t i = queuedBefore; i < _queue.size(); ++i)
        _queue[i].currentFrameIndex = current;

    // The finished movement's COMPLETE already holds its own ID, so starting the next list entry
    // here does not relabel it.
    if (_phase == Phase::DONE && _onMovementList)
        playNextInList();
}

// Example: play time 10 of 20 with 11 frames gives 50 percent, frame 5.0 and index 5; the index
// truncates.
void ArmatureAnimation::updatePlayPosition() {
    _currentPercent = _playDuration > 0 ? _playTime / _playDuration : 1.0f;
    _currentFrame = _rawDuration > 1 ? _currentPercent * static_cast<float>(_rawDuration - 1) : 0.0f;
    _curFrameIndex = static_cast<int>(_currentFrame);
}

// During blend-in every tween is posed at frame 0 with weight elapsed over durationTo; a
// durationTo of 0 gives full weight.
void ArmatureAnimation::updatePose() {
    if (!_armature || !_movementData || _phase == Phase::IDLE)
        return;
    float blend = 1.0f;
    float frame = _currentFrame;
    if (_phase == Phase::BLEND) {
        blend = _durationTo > 0 ? _blendElapsed / _durationTo : 1.0f;
        frame = 0;
    }
    // Tweens whose keyframe holds still at this frame are passed by (see Tween::getHoldUntil).
    Armature* armature = _armature;
    // Holds apply only at full weight. Each slot covers from the frame it was posed at to its
    // tween's hold limit; if the frame lies in every range nothing is posed, else only slots whose
    // range misses it are. Example: ranges 2 to 5 and 3 to 8 give frame 4 no work and frame 6 only
    // the first; a frame before a slot's start poses it again.
    const bool mayHold = blend >= 1.0f && armature->_tweenHoldsValid;
    if (mayHold && frame >= armature->_allHoldFrom && frame < armature->_allHoldUntil)
        return;
    armature->_tweenHoldsValid = true;
    float allFrom = -std::numeric_limits<float>::infinity();
    float allUntil = std::numeric_limits<float>::infinity();
    for (Armature::TweenSlot& slot : armature->_tweenSlots) {
        if (!mayHold || frame < slot.holdFrom || frame >= slot.holdUntil) {
            Tween* tween = slot.tween;
            slot.holdFrom = frame;
            // An ignored tween is never posed and holds at every later frame.
            if (tween->isIgnored()) {
                slot.holdUntil = std::numeric_limits<float>::infinity();
            } else {
                tween->updatePose(frame, blend);
                slot.holdUntil = tween->getHoldUntil();
            }
        }
        allFrom = std::max(allFrom, slot.holdFrom);
        allUntil = std::min(allUntil, slot.holdUntil);
    }
    armature->_allHoldFrom = allFrom;
    armature->_allHoldUntil = allUntil;
}

void ArmatureAnimation::dispatchEvents() {
    if (_queue.empty())
        return;
    // The whole queue is taken first, so events queued by callbacks wait for the next dispatch.
    std::vector<QueuedEvent> events;
    events.swap(_queue);
    Armature* armature = _armature;
    // Both stay alive while callbacks run, whatever the callbacks remove.
    retain();
    if (armature)
        armature->retain();
    const bool wasRunning = armature && armature->isRunning();
    // An update's frame events all go out before its movement events: a movement event may end
    // the armature's owner (a START that closes a countdown), and the keyframes passed in the same
    // update must still be heard.
    for (const bool framePass : {true, false}) {
        for (const QueuedEvent& e : events) {
            if (e.isFrameEvent != framePass)
                continue;
            if (wasRunning && !armature->isRunning())
                break; // removed from the scene by an earlier callback: its owner may be gone
            if (e.isFrameEvent) {
                if (_ignoreFrameEvent)
                    continue;
                // The listener is copied before the call, so a callback that replaces it does not
                // destroy the function while it runs.
                auto listener = _frameEventListener;
                if (listener)
                    listener(e.bone, e.name, e.originFrameIndex, e.currentFrameIndex);
            } else {
                auto listener = _movementEventListener;
                if (listener)
                    listener(armature, e.type, e.movementID);
            }
        }
    }
    // Bones are released only after every callback, so a listener can still use the bone it was
    // given.
    for (const QueuedEvent& e : events)
        if (e.bone)
            e.bone->release();
    if (armature)
        armature->release();
    release();
}

// Callbacks -------------------------------------------------------------------------------------

void ArmatureAnimation::setMovementEventCallFunc(cocos2d::Ref* target, SEL_MovementEventCallFunc callFunc) {
    _movementEventTarget = target;
    if (target && callFunc)
        _movementEventListener = [target, callFunc](Armature* a, MovementEventType type, const std::string& id) {
            (target->*callFunc)(a, type, id);
        };
    else
        _movementEventListener = nullptr;
}

void ArmatureAnimation::setFrameEventCallFunc(cocos2d::Ref* target, SEL_FrameEventCallFunc callFunc) {
    _frameEventTarget = target;
    if (target && callFunc)
        _frameEventListener = [target, callFunc](Bone* bone, const std::string& name, int origin, int current) {
            (target->*callFunc)(bone, name, origin, current);
        };
    else
        _frameEventListener = nullptr;
}

// Replaces the listener without touching the stored target.
void ArmatureAnimation::setMovementEventCallFunc(
    std::function<void(Armature*, MovementEventType, const std::string&)> listener) {
    _movementEventListener = std::move(listener);
}

void ArmatureAnimation::setFrameEventCallFunc(std::function<void(Bone*, const std::string&, int, int)> listener) {
    _frameEventListener = std::move(listener);
}

} // namespace cocostudio
