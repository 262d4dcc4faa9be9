#pragma once
// Play state shared by armature animations: playing, paused, complete, and the process scale
// (speed). ArmatureAnimation builds its timing on it.

#include "base/Ref.h"

namespace cocostudio {

enum AnimationType {
    SINGLE_FRAME = -4,
    ANIMATION_NO_LOOP,
    ANIMATION_TO_LOOP_FRONT,
    ANIMATION_TO_LOOP_BACK,
    ANIMATION_LOOP_FRONT,
    ANIMATION_LOOP_BACK,
    ANIMATION_MAX,
};

class ProcessBase : public cocos2d::Ref {
public:
    ProcessBase();
    virtual ~ProcessBase();

    /** Freezes the play position. */
    virtual void pause();
    /** Continues from the frozen position. */
    virtual void resume();
    /** Stops playing; play() starts again. */
    virtual void stop();

    virtual void setProcessScale(float processScale) { _processScale = processScale; }
    virtual float getProcessScale() const { return _processScale; }
    virtual bool isPause() const { return _isPause; }
    virtual bool isComplete() const { return _isComplete; }
    virtual bool isPlaying() const { return _isPlaying; }
    /** The data frame shown now. */
    virtual int getCurrentFrameIndex();
    /** Length of the current movement in data frames. */
    virtual int getRawDuration() const { return _rawDuration; }
    virtual float getCurrentPercent() const { return _currentPercent; }

protected:
    float _processScale;
    bool _isComplete;
    bool _isPlaying;
    bool _isPause;
    float _currentPercent;
    int _rawDuration;
    int _loopType;
    int _curFrameIndex;
    float _currentFrame;
};

} // namespace cocostudio
