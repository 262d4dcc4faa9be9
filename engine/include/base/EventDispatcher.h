#pragma once
// Delivers events to listeners.
//
// Order for one event type: fixed-priority listeners below 0 (ascending), then scene-graph
// listeners front-most first (the reverse of the drawing order: later siblings and higher local z
// before earlier ones, children before their parent, negative-z children after it; recomputed
// at each dispatch), then fixed priorities above 0. Listeners of nodes that are not running are
// paused. Listeners added during a dispatch join after it (they do not get the current event);
// listeners removed during a dispatch get nothing more and are dropped after it.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/EventListener.h"
#include "base/PointerMap.h"
#include "base/Ref.h"

namespace cocos2d {

class Event;
class EventCustom;
class EventListenerCustom;
class EventTouch;
class Node;

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher();

    /** Adds listener for node; the dispatcher takes a reference. */
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /** Adds listener with a fixed priority (not 0). */
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForType(EventListener::Type listenerType);
    /** Removes the listeners of target (and of its children when recursive). */
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& customEventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void setPriority(EventListener* listener, int fixedPriority);
    void setEnabled(bool isEnabled) { _isEnabled = isEnabled; }
    bool isEnabled() const { return _isEnabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* optionalUserData = nullptr);
    bool hasEventListener(const EventListener::ListenerID& listenerID) const;

    /** Marks the scene-graph order dirty (kept for the engine's API; the order is always recomputed). */
    void setDirtyForNode(Node* node) { CC_UNUSED_PARAM(node); }

private:
    void addListener(EventListener* listener);
    void removeListenerNow(EventListener* listener);
    void mergeAddedListeners();
    void dropRemovedListeners();
    std::vector<EventListener*> listenersInOrder(const EventListener::ListenerID& listenerID);
    void dispatchTouchEvent(EventTouch* event);
    void dispatchToListeners(Event* event, const EventListener::ListenerID& listenerID,
                             const std::function<bool(EventListener*)>& onEvent);
    void collectNodesForTarget(Node* target, bool recursive, std::vector<Node*>& out);
    /** Calls action for target (and with recursive its descendants) where listeners are attached. */
    void forEachNodeWithListeners(Node* target, bool recursive, const std::function<void(Node*)>& action);
    void removeListenersWhere(const std::function<bool(const EventListener*)>& matches);
    void setPausedForTarget(Node* target, bool recursive, bool paused);

    std::vector<EventListener*> _listeners;        // registered, each retained
    std::vector<EventListener*> _toAddedListeners; // added during a dispatch, each retained
    std::vector<EventListener*> _toRemovedListeners;
    /** Listeners attached per node (nodes without any are not in it). */
    PointerMap<int> _nodeListenerCount;
    int _inDispatch;
    bool _isEnabled;
};

} // namespace cocos2d
