#pragma once
// Base of the events the EventDispatcher delivers.

#include "base/Ref.h"

namespace cocos2d {

class Node;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE, FOCUS, GAME_CONTROLLER, CUSTOM };

    Type getType() const { return _type; }
    /** Stops delivery to the listeners after the current one. */
    void stopPropagation() { _isStopped = true; }
    bool isStopped() const { return _isStopped; }
    /** The node of the scene-graph listener being called, or null for fixed-priority listeners. */
    Node* getCurrentTarget() { return _currentTarget; }

    CC_CONSTRUCTOR_ACCESS : explicit Event(Type type);
    virtual ~Event();

protected:
    void setCurrentTarget(Node* target) { _currentTarget = target; }

    Type _type;
    bool _isStopped;
    Node* _currentTarget;

    friend class EventDispatcher;
};

} // namespace cocos2d
