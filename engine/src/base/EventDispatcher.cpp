/*
 * Routes events to registered listeners and holds one reference to each listener in its lists.
 * Adds and removals made while a dispatch runs (tracked by the nesting counter _inDispatch) go to
 * pending lists instead. Those lists are merged and dropped when the outermost dispatch returns,
 * so the main list keeps its shape under a running dispatch. Each dispatch builds a fresh order
 * for one listener ID: negative fixed priorities, then scene-graph listeners topmost first, then
 * positive priorities. Touches go first to one-by-one listeners, which claim and may swallow
 * single touches; what is left goes to all-at-once listeners. A per-node listener count lets
 * target-based pause, resume and removal skip nodes that have none.
 */
#include "base/EventDispatcher.h"

#include <algorithm>

#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/Director.h"
#include "base/EventCustom.h"
#include "base/EventListenerCustom.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerTouch.h"
#include "base/EventTouch.h"

namespace cocos2d {

namespace {

// Scene-graph order of the running scene: the index each node gets in a drawing walk (children
// with negative z, the node, the other children), invisible nodes included.
void visitInDrawingOrder(Node* node, std::unordered_map<Node*, int>& order, int& next) {
    // Sorting first puts the children in z order, so the split at z 0 matches drawing.
    node->sortAllChildren();
    auto& children = node->getChildren();
    ssize_t i = 0;
    for (; i < children.size(); ++i) {
        Node* child = children.at(i);
        if (child->getLocalZOrder() >= 0)
            break;
        visitInDrawingOrder(child, order, next);
    }
    // Example with leaf children at z -1, 0 and 2: child(-1) gets 0, the node 1, child(0) 2 and
    // child(2) 3; a higher number is drawn later and so sits on top.
    order[node] = next++;
    for (; i < children.size(); ++i)
        visitInDrawingOrder(children.at(i), order, next);
}

// Keeps an object alive for the length of a callback.
struct RetainGuard {
    explicit RetainGuard(Ref* ref) : _ref(ref) {
        // A null ref, as for a fixed-priority listener's missing node, is neither retained nor
        // released.
        if (_ref)
            _ref->retain();
    }
    ~RetainGuard() {
        if (_ref)
            _ref->release();
    }
    RetainGuard(const RetainGuard&) = delete;
    RetainGuard& operator=(const RetainGuard&) = delete;
    Ref* _ref;
};

// Raises the nesting count for one scope; the destructor also runs on an early return, so the
// count cannot stay raised.
struct DispatchGuard {
    explicit DispatchGuard(int& count) : _count(count) { ++_count; }
    ~DispatchGuard() { --_count; }
    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;
    int& _count;
};

} // namespace

EventDispatcher::EventDispatcher() : _inDispatch(0), _isEnabled(true) {}

EventDispatcher::~EventDispatcher() {
    // Forced to zero so the removals below take effect at once instead of being queued for the end
    // of a dispatch.
    _inDispatch = 0;
    removeAllEventListeners();
}

void EventDispatcher::addListener(EventListener* listener) {
    // One reference per list entry; removeListenerNow or the pending-list removal in
    // removeEventListener gives it back.
    listener->retain();
    listener->setRegistered(true);
    // During a dispatch the listener waits in _toAddedListeners and joins _listeners when the
    // outermost dispatch ends.
    if (_inDispatch > 0)
        _toAddedListeners.push_back(listener);
    else
        _listeners.push_back(listener);
    // Counted at once, even while pending, so target-based lookups find the node while its
    // listener waits.
    if (Node* node = listener->getAssociatedNode())
        ++_nodeListenerCount[node];
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (listener == nullptr || node == nullptr) {
        CCLOG("EventDispatcher: listener and node must not be null");
        return;
    }
    if (listener->isRegistered()) {
        CCLOG("EventDispatcher: the listener has been added already");
        return;
    }
    // checkAvailable refuses listeners that lack the callbacks their type needs; nothing is
    // registered then.
    if (!listener->checkAvailable())
        return;
    listener->setAssociatedNode(node);
    // A node together with priority 0 marks a scene-graph listener; the ordering itself goes by
    // the node.
    listener->setFixedPriority(0);
    // A node that is not running yet starts its listener paused, so it hears nothing until it is
    // resumed for that node.
    listener->setPaused(!node->isRunning());
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (listener == nullptr) {
        CCLOG("EventDispatcher: the listener is null");
        return;
    }
    // 0 is refused because it is the scene graph's value; setPriority refuses it too.
    if (fixedPriority == 0) {
        CCLOG("EventDispatcher: 0 is the scene graph's priority; use a fixed priority other than 0");
        return;
    }
    if (listener->isRegistered()) {
        CCLOG("EventDispatcher: the listener has been added already");
        return;
    }
    if (!listener->checkAvailable())
        return;
    listener->setAssociatedNode(nullptr);
    listener->setFixedPriority(fixedPriority);
    listener->setPaused(false);
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    // Registered at priority 1, so it comes after every scene-graph listener; the result is the
    // autoreleased listener from create, or null when creation fails.
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (listener)
        addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeListenerNow(EventListener* listener) {
    // Only the first matching entry goes. When a listener stands in the list twice (its old place
    // plus a re-registration merged at the end), the old place is the one removed. A listener not
    // in the list is ignored and not released.
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    if (it != _listeners.end()) {
        _listeners.erase(it);
        listener->release();
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener == nullptr || !listener->isRegistered())
        return;
    // Cleared first: the dispatch loops skip unregistered listeners, so it is not called again,
    // even from an order built before this call.
    listener->setRegistered(false);
    if (Node* node = listener->getAssociatedNode()) {
        // When the count reaches zero the node is erased, which lets forEachNodeWithListeners skip
        // it.
        int* count = _nodeListenerCount.find(node);
        if (count && --*count <= 0)
            _nodeListenerCount.erase(node);
    }
    // Claims are dropped so that a listener registered again starts without touches from before.
    if (auto* touchListener = dynamic_cast<EventListenerTouchOneByOne*>(listener))
        touchListener->_claimedTouches.clear();

    auto added = std::find(_toAddedListeners.begin(), _toAddedListeners.end(), listener);
    // It was never merged, so it can leave at once without disturbing a dispatch; its reference is
    // given back here.
    if (added != _toAddedListeners.end()) {
        _toAddedListeners.erase(added);
        listener->setAssociatedNode(nullptr);
        listener->release();
        return;
    }
    if (_inDispatch > 0) {
        // Still referenced by the dispatch in progress: dropped when it ends.
        _toRemovedListeners.push_back(listener);
        return;
    }
    listener->setAssociatedNode(nullptr);
    removeListenerNow(listener);
}

// Collected first: removing a listener changes the lists being walked. Listeners already removed (still
// in the list until it is compacted) are left alone; those waiting to be added are removed too.
void EventDispatcher::removeListenersWhere(const std::function<bool(const EventListener*)>& matches) {
    std::vector<EventListener*> matching;
    for (auto* listener : _listeners) {
        if (listener->isRegistered() && matches(listener))
            matching.push_back(listener);
    }
    for (auto* listener : _toAddedListeners) {
        if (matches(listener))
            matching.push_back(listener);
    }
    for (auto* listener : matching)
        removeEventListener(listener);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type listenerType) {
    removeListenersWhere([listenerType](const EventListener* listener) { return listener->getType() == listenerType; });
}

// Pre-order: the target first, then each child's subtree.
void EventDispatcher::collectNodesForTarget(Node* target, bool recursive, std::vector<Node*>& out) {
    out.push_back(target);
    if (recursive) {
        for (const auto& child : target->getChildren())
            collectNodesForTarget(child, true, out);
    }
}

void EventDispatcher::forEachNodeWithListeners(Node* target, bool recursive, const std::function<void(Node*)>& action) {
    // No node has listeners, so there is nothing to walk, even for a large subtree.
    if (_nodeListenerCount.empty())
        return;
    if (!recursive) {
        // Every node asks when it enters, leaves and dies: no list for the one node.
        if (_nodeListenerCount.contains(target))
            action(target);
        return;
    }
    std::vector<Node*> nodes;
    collectNodesForTarget(target, recursive, nodes);
    for (Node* node : nodes) {
        if (_nodeListenerCount.contains(node))
            action(node);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (target == nullptr)
        return;
    forEachNodeWithListeners(target, recursive, [this](Node* node) {
        removeListenersWhere([node](const EventListener* listener) { return listener->getAssociatedNode() == node; });
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& customEventName) {
    removeListenersWhere(
        [&customEventName](const EventListener* listener) { return listener->getListenerID() == customEventName; });
}

void EventDispatcher::removeAllEventListeners() {
    removeListenersWhere([](const EventListener*) { return true; });
    // Outside a dispatch the removals above were immediate; any queued removals are also dropped
    // and the node counts emptied. Inside a dispatch the queued entries wait for its end.
    if (_inDispatch == 0) {
        dropRemovedListeners();
        _nodeListenerCount.clear();
    }
}

void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    // Pending listeners are included, so a listener paused here before the merge is still paused
    // after it.
    forEachNodeWithListeners(target, recursive, [this, paused](Node* node) {
        for (auto* listener : _listeners) {
            if (listener->getAssociatedNode() == node)
                listener->setPaused(paused);
        }
        for (auto* listener : _toAddedListeners) {
            if (listener->getAssociatedNode() == node)
                listener->setPaused(paused);
        }
    });
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    setPausedForTarget(target, recursive, false);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // Scene-graph listeners keep priority 0, and 0 is never given to a fixed-priority one; a new
    // value takes effect from the next dispatch, because the order is rebuilt each time.
    if (listener == nullptr || listener->getAssociatedNode() != nullptr || fixedPriority == 0)
        return;
    listener->setFixedPriority(fixedPriority);
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerID) const {
    for (auto* listener : _listeners) {
        // Entries left in _listeners after removal are unregistered and do not count.
        if (listener->isRegistered() && listener->getListenerID() == listenerID)
            return true;
    }
    for (auto* listener : _toAddedListeners) {
        if (listener->getListenerID() == listenerID)
            return true;
    }
    return false;
}

std::vector<EventListener*> EventDispatcher::listenersInOrder(const EventListener::ListenerID& listenerID) {
    // Example: fixed priorities 3, -1, -5 and 1 plus two scene-graph listeners come out as -5, -1,
    // the scene-graph pair, then 1 and 3.
    std::vector<EventListener*> below, sceneGraph, above;
    for (auto* listener : _listeners) {
        if (!listener->isRegistered() || listener->getListenerID() != listenerID)
            continue;
        if (listener->getAssociatedNode())
            sceneGraph.push_back(listener);
        else if (listener->getFixedPriority() < 0)
            below.push_back(listener);
        else
            above.push_back(listener);
    }
    auto byPriority = [](EventListener* a, EventListener* b) { return a->getFixedPriority() < b->getFixedPriority(); };
    // The stable sort keeps registration order among equal priorities, and merged listeners stand
    // at the end of the list.
    std::stable_sort(below.begin(), below.end(), byPriority);
    std::stable_sort(above.begin(), above.end(), byPriority);

    if (!sceneGraph.empty()) {
        std::unordered_map<Node*, int> order;
        int next = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene())
            visitInDrawingOrder(scene, order, next);
        // Listeners of nodes outside the running scene are paused; they keep their place last.
        auto rank = [&order](EventListener* l) {
            auto it = order.find(l->getAssociatedNode());
            // -1 ranks below every node the walk numbered, since those numbers start at 0.
            return it == order.end() ? -1 : it->second;
        };
        std::stable_sort(sceneGraph.begin(), sceneGraph.end(), [&](EventListener* a, EventListener* b) {
            float za = a->getAssociatedNode()->getGlobalZOrder();
            float zb = b->getAssociatedNode()->getGlobalZOrder();
            // Higher global z comes first; on a tie, the node later in the drawing walk, which is
            // drawn on top, comes first.
            if (za != zb)
                return za > zb;
            return rank(a) > rank(b);
        });
    }

    std::vector<EventListener*> ordered;
    ordered.reserve(below.size() + sceneGraph.size() + above.size());
    ordered.insert(ordered.end(), below.begin(), below.end());
    ordered.insert(ordered.end(), sceneGraph.begin(), sceneGraph.end());
    ordered.insert(ordered.end(), above.begin(), above.end());
    return ordered;
}

void EventDispatcher::mergeAddedListeners() {
    if (_toAddedListeners.empty())
        return;
    // Appended after the existing entries, so among equal priorities new listeners come last.
    _listeners.insert(_listeners.end(), _toAddedListeners.begin(), _toAddedListeners.end());
    _toAddedListeners.clear();
}

void EventDispatcher::dropRemovedListeners() {
    std::vector<EventListener*> removed;
    // Swapped into a local first, so the member queue is empty while the entries are released.
    removed.swap(_toRemovedListeners);
    for (auto* listener : removed) {
        // Registered again during the dispatch: the new registration (merged at the end of the
        // list, with its node) stays; only the old place goes.
        if (!listener->isRegistered())
            listener->setAssociatedNode(nullptr);
        removeListenerNow(listener);
    }
}

void EventDispatcher::dispatchToListeners(Event* event, const EventListener::ListenerID& listenerID,
                                          const std::function<bool(EventListener*)>& onEvent) {
    // The order is a snapshot: listeners that a callback removes or pauses are caught by the
    // checks below, and listeners added meanwhile are not in it.
    std::vector<EventListener*> ordered = listenersInOrder(listenerID);
    for (auto* listener : ordered) {
        if (!listener->isRegistered() || listener->isPaused() || !listener->isEnabled())
            continue;
        // Both stay alive even if the callback removes the listener or lets go of the node; a
        // fixed-priority listener has no node, and its guard does nothing.
        RetainGuard keepListener(listener);
        RetainGuard keepNode(listener->getAssociatedNode());
        event->setCurrentTarget(listener->getAssociatedNode());
        // onEvent returns true to stop the walk; the current target is reset afterwards either
        // way.
        if (onEvent(listener))
            break;
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!_isEnabled || event == nullptr)
        return;
    {
        // From here to the end of the block, any add or remove is deferred.
        DispatchGuard guard(_inDispatch);
        if (event->getType() == Event::Type::TOUCH) {
            dispatchTouchEvent(static_cast<EventTouch*>(event));
        } else {
            EventListener::ListenerID id;
            switch (event->getType()) {
            case Event::Type::KEYBOARD:
                id = EventListenerKeyboard::LISTENER_ID;
                break;
            case Event::Type::CUSTOM:
                // Custom listeners are registered under their event name, so the name selects
                // them.
                id = static_cast<EventCustom*>(event)->getEventName();
                break;
            default:
                // Other event types reach no listener; the guard still lowers the count on return.
                return;
            }
            dispatchToListeners(event, id, [event](EventListener* listener) {
                if (listener->_onEvent)
                    listener->_onEvent(event);
                return event->isStopped();
            });
        }
    }
    // Only the outermost dispatch applies deferred changes. Merging comes before dropping, so a
    // listener re-registered during the dispatch has both of its places in the list when the old
    // one is removed.
    if (_inDispatch == 0) {
        mergeAddedListeners();
        dropRemovedListeners();
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* optionalUserData) {
    // The event lives on the stack for this call only; the user data pointer is passed along as
    // given.
    EventCustom ev(eventName);
    ev.setUserData(optionalUserData);
    dispatchEvent(&ev);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const auto code = event->getEventCode();
    // A copy: swallowed touches are taken out of it, and the rest go to the all-at-once listeners.
    std::vector<Touch*> remaining = event->getTouches();

    // The order is built once and used for every touch of this event.
    std::vector<EventListener*> oneByOne = listenersInOrder(EventListenerTouchOneByOne::LISTENER_ID);
    if (!oneByOne.empty()) {
        for (auto touchIt = remaining.begin(); touchIt != remaining.end();) {
            Touch* touch = *touchIt;
            bool swallowed = false;
            if (code == EventTouch::EventCode::BEGAN) {
                // A touch that begins is nobody's yet. A claim on its address is left from an
                // earlier touch whose end its claimant did not hear (paused, or passed by a
                // swallowing listener after a reorder) and would take this touch's moves and end.
                for (auto* base : oneByOne) {
                    auto& claims = static_cast<EventListenerTouchOneByOne*>(base)->_claimedTouches;
                    claims.erase(std::remove(claims.begin(), claims.end(), touch), claims.end());
                }
            }
            for (auto* base : oneByOne) {
                auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
                if (!listener->isRegistered() || listener->isPaused() || !listener->isEnabled())
                    continue;
                RetainGuard keepListener(listener);
                RetainGuard keepNode(listener->getAssociatedNode());
                event->setCurrentTarget(listener->getAssociatedNode());

                bool claimed = false;
                auto& claimedTouches = listener->_claimedTouches;
                auto claimedIt = std::find(claimedTouches.begin(), claimedTouches.end(), touch);
                switch (code) {
                case EventTouch::EventCode::BEGAN:
                    if (listener->onTouchBegan) {
                        // The return value is the claim; it is recorded only if the callback left
                        // the listener registered.
                        claimed = listener->onTouchBegan(touch, event);
                        if (claimed && listener->isRegistered())
                            listener->_claimedTouches.push_back(touch);
                    }
                    break;
                case EventTouch::EventCode::MOVED:
                    // Moves, ends and cancels reach only a listener that claimed this touch when
                    // it began.
                    if (claimedIt != claimedTouches.end()) {
                        claimed = true;
                        if (listener->onTouchMoved)
                            listener->onTouchMoved(touch, event);
                    }
                    break;
                case EventTouch::EventCode::ENDED:
                case EventTouch::EventCode::CANCELLED:
                    if (claimedIt != claimedTouches.end()) {
                        claimed = true;
                        // The claim is removed before the callback runs.
                        claimedTouches.erase(claimedIt);
                        const auto& callback =
                            code == EventTouch::EventCode::ENDED ? listener->onTouchEnded : listener->onTouchCancelled;
                        if (callback)
                            callback(touch, event);
                    }
                    break;
                }
                // A stopped event ends the whole dispatch: later listeners, later touches and the
                // all-at-once listeners get nothing.
                if (event->isStopped()) {
                    event->setCurrentTarget(nullptr);
                    return;
                }
                // A swallowing listener that claimed the touch hides it from later listeners and
                // from the all-at-once ones; one that did not claim it passes it on.
                if (claimed && listener->_needSwallow) {
                    swallowed = true;
                    break;
                }
            }
            touchIt = swallowed ? remaining.erase(touchIt) : touchIt + 1;
        }
    }

    // Every touch was swallowed, or there were none, so no all-at-once listener is called.
    if (remaining.empty()) {
        event->setCurrentTarget(nullptr);
        return;
    }
    // Each all-at-once listener sees the same remaining touches and phase; a stop ends the walk.
    dispatchToListeners(event, EventListenerTouchAllAtOnce::LISTENER_ID, [&](EventListener* base) {
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
        switch (code) {
        case EventTouch::EventCode::BEGAN:
            if (listener->onTouchesBegan)
                listener->onTouchesBegan(remaining, event);
            break;
        case EventTouch::EventCode::MOVED:
            if (listener->onTouchesMoved)
                listener->onTouchesMoved(remaining, event);
            break;
        case EventTouch::EventCode::ENDED:
            if (listener->onTouchesEnded)
                listener->onTouchesEnded(remaining, event);
            break;
        case EventTouch::EventCode::CANCELLED:
            if (listener->onTouchesCancelled)
                listener->onTouchesCancelled(remaining, event);
            break;
        }
        return event->isStopped();
    });
}

} // namespace cocos2d
