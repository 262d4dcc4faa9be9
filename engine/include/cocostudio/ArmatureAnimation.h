#pragma once
// Plays the movements of an armature.
//
// Timing. A movement of dr data frames takes drTW (or, when 0, dr) frames of 1/60 s at speed 1;
// the speed is setSpeedScale() times the movement's own "sc", applied to the scheduler's scaled
// dt. play() first blends from the current pose to the movement's first keyframe over "to" frames
// (durationTo), then START is raised and the movement runs; keyframes lie on 0 .. dr - 1 and the
// last one is reached when the movement's time is up. A movement that does not loop then raises
// COMPLETE and holds its last pose; a loop raises LOOP_COMPLETE at every wrap and goes on.
//
// Events. Every keyframe event ("evt") whose time lies between the previous and the current play
// position fires once, in time order (bones in armature order at equal times), also when one
// update spans several keyframes or several loops; a keyframe beyond the last frame fires at the
// end. Movement events are in the same time line: START before the first keyframe's events,
// LOOP_COMPLETE after the events of a loop's end and before those of the next loop's start,
// COMPLETE last. Nothing is called during the update itself: the events are queued and handed to
// the callbacks after the armature has updated its bones, with the armature kept alive, so a
// callback may play another movement or remove the armature. When a callback removes the armature
// from the running scene, the rest of that update's queue is dropped. Hidden armatures update and
// raise events like visible ones; an armature outside the running scene does not update.

#include <functional>
#include <string>
#include <vector>

#include "cocostudio/Datas.h"
#include "cocostudio/ProcessBase.h"

namespace cocostudio {

class Armature;
class Bone;
class Tween;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

typedef void (cocos2d::Ref::*SEL_MovementEventCallFunc)(Armature*, MovementEventType, const std::string&);
typedef void (cocos2d::Ref::*SEL_FrameEventCallFunc)(Bone*, const std::string&, int, int);

#define movementEvent_selector(_SELECTOR) (cocostudio::SEL_MovementEventCallFunc)(&_SELECTOR)
#define frameEvent_selector(_SELECTOR) (cocostudio::SEL_FrameEventCallFunc)(&_SELECTOR)

class ArmatureAnimation : public ProcessBase {
public:
    static ArmatureAnimation* create(Armature* armature);

    ArmatureAnimation();
    virtual ~ArmatureAnimation();
    virtual bool init(Armature* armature);

    /** Speed factor on top of the scheduler's time scale and the movement's own speed. */
    virtual void setSpeedScale(float speedScale);
    virtual float getSpeedScale() const { return _speedScale; }
    CC_DEPRECATED_ATTRIBUTE virtual void setAnimationScale(float animationScale) { setSpeedScale(animationScale); }
    CC_DEPRECATED_ATTRIBUTE virtual float getAnimationScale() const { return getSpeedScale(); }

    /**
     * Plays the movement from its start (also when it is the current one). durationTo -1: the
     * movement's blend-in frames; loop -1: the movement's loop flag, 0: once, >0: loop. An unknown
     * name is logged and changes nothing.
     */
    virtual void play(const std::string& animationName, int durationTo = -1, int loop = -1);
    /** Plays the movement at that position of the file's movement list. */
    virtual void playWithIndex(int animationIndex, int durationTo = -1, int loop = -1);
    CC_DEPRECATED_ATTRIBUTE virtual void playByIndex(int animationIndex, int durationTo = -1, int loop = -1) {
        playWithIndex(animationIndex, durationTo, loop);
    }
    /** Plays the movements one after another (each to its end), the list again when loop. */
    virtual void playWithNames(const std::vector<std::string>& movementNames, int durationTo = -1, bool loop = true);
    virtual void playWithIndexes(const std::vector<int>& movementIndexes, int durationTo = -1, bool loop = true);

    /** Jumps to a data frame of the current movement and plays on (no events for the jump). */
    virtual void gotoAndPlay(int frameIndex);
    virtual void gotoAndPause(int frameIndex);

    virtual void pause() override;
    virtual void resume() override;
    virtual void stop() override;

    ssize_t getMovementCount() const;
    /** The movement last played ("" before any). */
    std::string getCurrentMovementID() const { return _movementID; }
    MovementData* getCurrentMovementData() const { return _movementData; }

    void setMovementEventCallFunc(cocos2d::Ref* target, SEL_MovementEventCallFunc callFunc);
    void setFrameEventCallFunc(cocos2d::Ref* target, SEL_FrameEventCallFunc callFunc);
    void setMovementEventCallFunc(std::function<void(Armature*, MovementEventType, const std::string&)> listener);
    void setFrameEventCallFunc(std::function<void(Bone*, const std::string&, int, int)> listener);

    virtual void setAnimationData(AnimationData* data);
    virtual AnimationData* getAnimationData() const { return _animationData; }

    /** An object kept (retained) for the owner. */
    virtual cocos2d::Ref* getUserObject() { return _userObject; }
    virtual const cocos2d::Ref* getUserObject() const { return _userObject; }
    virtual void setUserObject(cocos2d::Ref* userObject);

    /** Whether frame events are left out (movement events still come). */
    bool isIgnoreFrameEvent() const { return _ignoreFrameEvent; }
    void setIgnoreFrameEvent(bool ignore) { _ignoreFrameEvent = ignore; }

    /**
     * Advances the play position by dt seconds (already scaled by the scheduler) and queues the
     * events passed. Called by the armature's update.
     */
    virtual void update(float dt);
    /** Poses the bones at the current position. */
    void updatePose();
    /** Hands the queued events to the callbacks (the armature calls it after its update). */
    void dispatchEvents();
    /** Events queued and not yet handed out. */
    size_t getQueuedEventCount() const { return _queue.size(); }

    /** The armature lost a bone: its keyframes stop counting. */
    void onBoneRemoved(Bone* bone);

    /** Data frames at the scale of a movement's time (for tests and tools). */
    float getCurrentFrame() const { return _currentFrame; }

protected:
    enum class Phase { IDLE, BLEND, PLAY, DONE };

    struct KeyEvent {
        float time; // in movement frames since START within a loop
        int keyFrame;
        int boneOrder;
        int keyOrder;
        Bone* bone;
        std::string name;
    };

    struct QueuedEvent {
        bool isFrameEvent;
        MovementEventType type;
        std::string name;
        std::string movementID;
        Bone* bone; // retained while queued
        int originFrameIndex;
        int currentFrameIndex;
    };

    void startMovement(MovementData* movementData, int durationTo, int loop);
    void buildEventList();
    float eventTime(int keyFrame) const;
    /** Queues the frame events with time in [from, to] (from excluded unless includeFrom). */
    void collectFrameEvents(float from, float to, bool includeFrom);
    void queueMovementEvent(MovementEventType type);
    void updatePlayPosition();
    void clearQueue();
    void playNextInList();

    Armature* _armature;
    AnimationData* _animationData;
    MovementData* _movementData;
    std::string _movementID;
    float _speedScale;
    cocos2d::Ref* _userObject;
    bool _ignoreFrameEvent;

    Phase _phase;
    bool _loop;
    float _durationTo;   // blend-in frames
    float _blendElapsed; // blend-in frames done
    float _playDuration; // frames one pass takes
    float _playTime;     // frames since START in the current pass
    bool _atPassStart;   // events at _playTime itself have not fired yet
    std::vector<KeyEvent> _events;
    std::vector<QueuedEvent> _queue;

    std::vector<std::string> _movementList;
    bool _movementListLoop;
    int _movementListDurationTo;
    size_t _movementIndex;
    bool _onMovementList;

    std::function<void(Armature*, MovementEventType, const std::string&)> _movementEventListener;
    std::function<void(Bone*, const std::string&, int, int)> _frameEventListener;
    cocos2d::Ref* _movementEventTarget;
    cocos2d::Ref* _frameEventTarget;
};

} // namespace cocostudio
