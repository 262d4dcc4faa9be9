#pragma once
// Base of the event listeners. A listener is registered either with a node's scene-graph
// priority (paused while the node is not running, ordered front-most first) or with a fixed
// priority (negative: before the scene graph, positive: after it).

#include <functional>
#include <string>

#include "base/Ref.h"
#include "base/ccMacros.h"

namespace cocos2d {

class Event;
class Node;

class EventListener : public Ref {
public:
    enum class Type {
        UNKNOWN,
        TOUCH_ONE_BY_ONE,
        TOUCH_ALL_AT_ONCE,
        KEYBOARD,
        MOUSE,
        ACCELERATION,
        FOCUS,
        GAME_CONTROLLER,
        CUSTOM
    };

    typedef std::string ListenerID;

    virtual bool checkAvailable() = 0;
    virtual EventListener* clone() = 0;

    /** A disabled listener receives nothing (unlike pausing, this is the owner's switch). */
    void setEnabled(bool enabled) { _isEnabled = enabled; }
    bool isEnabled() const { return _isEnabled; }

    CC_CONSTRUCTOR_ACCESS : EventListener();
    bool init(Type t, const ListenerID& listenerID, const std::function<void(Event*)>& callback);
    virtual ~EventListener();

protected:
    void setPaused(bool paused) { _paused = paused; }
    bool isPaused() const { return _paused; }
    void setRegistered(bool registered) { _isRegistered = registered; }
    bool isRegistered() const { return _isRegistered; }
    Type getType() const { return _type; }
    const ListenerID& getListenerID() const { return _listenerID; }
    void setFixedPriority(int fixedPriority) { _fixedPriority = fixedPriority; }
    int getFixedPriority() const { return _fixedPriority; }
    void setAssociatedNode(Node* node) { _node = node; }
    Node* getAssociatedNode() const { return _node; }

    std::function<void(Event*)> _onEvent;
    Type _type;
    ListenerID _listenerID;
    bool _isRegistered;
    int _fixedPriority; // 0 for scene-graph listeners
    Node* _node;        // not retained; the node removes its listeners when it is destroyed
    bool _paused;
    bool _isEnabled;

    friend class EventDispatcher;
};

} // namespace cocos2d
