/*
 * Carries one touch phase and the touches it concerns. setEventCode and setTouches fill it before
 * dispatch, and listeners read it back through the getters.
 */
#pragma once
// A touch event: the phase and the touches it concerns.

#include <vector>

#include "base/Event.h"
#include "base/Touch.h"

namespace cocos2d {

class EventTouch : public Event {
public:
    static const int MAX_TOUCHES = 15;

    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch();

    EventCode getEventCode() const { return _eventCode; }
    const std::vector<Touch*>& getTouches() const { return _touches; }
    void setEventCode(EventCode eventCode) { _eventCode = eventCode; }
    void setTouches(const std::vector<Touch*>& touches) { _touches = touches; }

private:
    EventCode _eventCode;
    // Holds the Touch pointers as given. setTouches copies the vector of pointers, not the
    // touches, and takes no reference on them.
    std::vector<Touch*> _touches;
};

} // namespace cocos2d
