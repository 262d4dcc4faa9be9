/*
 * Holds the playback flags that animation processes share. pause, resume and stop only change the
 * complete, playing and paused flags. A new instance starts complete and paused, at frame zero.
 */
#include "cocostudio/ProcessBase.h"

namespace cocostudio {

ProcessBase::ProcessBase()
    : _processScale(1), _isComplete(true), _isPlaying(false), _isPause(true), _currentPercent(0), _rawDuration(0),
      _loopType(ANIMATION_LOOP_BACK), _curFrameIndex(0), _currentFrame(0) {}

ProcessBase::~ProcessBase() {}

void ProcessBase::pause() {
    _isPause = true;
    _isPlaying = false;
}

void ProcessBase::resume() {
    _isPause = false;
    // Resuming a finished process leaves it not playing, because playing requires that it is not
    // complete.
    _isPlaying = !_isComplete;
}

void ProcessBase::stop() {
    _isComplete = true;
    _isPlaying = false;
}

int ProcessBase::getCurrentFrameIndex() {
    return _curFrameIndex;
}

} // namespace cocostudio
