/*
 * Constructs the event types and the listener types that the dispatcher registers. Each listener's
 * create and clone follow one pattern: nothrow new, then init, then autorelease on success, or
 * delete and null otherwise. Keyboard and custom listeners wrap their typed callbacks in the
 * generic _onEvent handler. The touch listeners leave _onEvent null and keep separate callbacks
 * that the dispatcher calls itself. checkAvailable decides whether the dispatcher accepts a
 * listener.
 */
#include "base/Event.h"
#include "base/EventCustom.h"
#include "base/EventKeyboard.h"
#include "base/EventListener.h"
#include "base/EventListenerCustom.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerTouch.h"
#include "base/EventTouch.h"

#include <algorithm>

namespace cocos2d {

// Events start unstopped and with no current target; the dispatcher sets the target per listener.
Event::Event(Type type) : _type(type), _isStopped(false), _currentTarget(nullptr) {}

Event::~Event() {}

EventTouch::EventTouch() : Event(Type::TOUCH), _eventCode(EventCode::BEGAN) {
    // Room for MAX_TOUCHES is reserved up front, so filling the touch list up to that count needs
    // no reallocation.
    _touches.reserve(MAX_TOUCHES);
}

EventCustom::EventCustom(const std::string& eventName)
    : Event(Type::CUSTOM), _userData(nullptr), _eventName(eventName) {}

EventKeyboard::EventKeyboard(KeyCode keyCode, bool isPressed)
    : Event(Type::KEYBOARD), _keyCode(keyCode), _isPressed(isPressed) {}

// ---------------------------------------------------------------------------------------------

EventListener::EventListener()
    : _type(Type::UNKNOWN), _isRegistered(false), _fixedPriority(0), _node(nullptr), _paused(true), _isEnabled(true) {}

EventListener::~EventListener() {}

// Resets registration and starts paused and enabled; the dispatcher sets the paused state when it
// adds the listener, so a listener is silent until registered.
bool EventListener::init(Type t, const ListenerID& listenerID, const std::function<void(Event*)>& callback) {
    _onEvent = callback;
    _type = t;
    _listenerID = listenerID;
    _isRegistered = false;
    _paused = true;
    _isEnabled = true;
    return true;
}

// ---------------------------------------------------------------------------------------------

const std::string EventListenerTouchOneByOne::LISTENER_ID = "__cc_touch_one_by_one";

EventListenerTouchOneByOne::EventListenerTouchOneByOne() : _needSwallow(false) {}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() {}

bool EventListenerTouchOneByOne::init() {
    // No generic handler: the dispatcher calls the touch callbacks directly.
    return EventListener::init(Type::TOUCH_ONE_BY_ONE, LISTENER_ID, nullptr);
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto ret = new (std::nothrow) EventListenerTouchOneByOne();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    // Deleting null does nothing, so this covers both a failed allocation and a failed init.
    delete ret;
    return nullptr;
}

bool EventListenerTouchOneByOne::checkAvailable() {
    // Only the began callback is required, since claims come from it; without a claim the other
    // callbacks are never reached.
    if (onTouchBegan == nullptr) {
        CCLOG("EventListenerTouchOneByOne: a touch-began callback is required");
        return false;
    }
    return true;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() {
    // The clone is new and unregistered, with no node, priority or claims; only the callbacks and
    // the swallow flag are copied.
    auto ret = new (std::nothrow) EventListenerTouchOneByOne();
    if (ret && ret->init()) {
        ret->autorelease();
        ret->onTouchBegan = onTouchBegan;
        ret->onTouchMoved = onTouchMoved;
        ret->onTouchEnded = onTouchEnded;
        ret->onTouchCancelled = onTouchCancelled;
        ret->_needSwallow = _needSwallow;
        return ret;
    }
    delete ret;
    return nullptr;
}

const std::string EventListenerTouchAllAtOnce::LISTENER_ID = "__cc_touch_all_at_once";

EventListenerTouchAllAtOnce::EventListenerTouchAllAtOnce() {}

EventListenerTouchAllAtOnce::~EventListenerTouchAllAtOnce() {}

bool EventListenerTouchAllAtOnce::init() {
    return EventListener::init(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr);
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto ret = new (std::nothrow) EventListenerTouchAllAtOnce();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerTouchAllAtOnce::checkAvailable() {
    // Any one callback is enough, since each phase is called on its own.
    if (!onTouchesBegan && !onTouchesMoved && !onTouchesEnded && !onTouchesCancelled) {
        CCLOG("EventListenerTouchAllAtOnce: at least one callback is required");
        return false;
    }
    return true;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() {
    auto ret = new (std::nothrow) EventListenerTouchAllAtOnce();
    if (ret && ret->init()) {
        ret->autorelease();
        ret->onTouchesBegan = onTouchesBegan;
        ret->onTouchesMoved = onTouchesMoved;
        ret->onTouchesEnded = onTouchesEnded;
        ret->onTouchesCancelled = onTouchesCancelled;
        return ret;
    }
    delete ret;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------

EventListenerCustom::EventListenerCustom() : _onCustomEvent(nullptr) {}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* ret = new (std::nothrow) EventListenerCustom();
    if (ret && ret->init(eventName, callback)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerCustom::init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback) {
    _onCustomEvent = callback;
    // The handler captures this, so a clone built through init calls its own _onCustomEvent.
    auto listener = [this](Event* event) {
        if (_onCustomEvent != nullptr)
            _onCustomEvent(static_cast<EventCustom*>(event));
    };
    return EventListener::init(EventListener::Type::CUSTOM, listenerId, listener);
}

EventListenerCustom* EventListenerCustom::clone() {
    EventListenerCustom* ret = new (std::nothrow) EventListenerCustom();
    // The clone takes the event name and callback and registers nothing.
    if (ret && ret->init(_listenerID, _onCustomEvent)) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerCustom::checkAvailable() {
    // A refusal here is silent: the dispatcher just returns without a log.
    return _onCustomEvent != nullptr;
}

// ---------------------------------------------------------------------------------------------

const std::string EventListenerKeyboard::LISTENER_ID = "__cc_keyboard";

EventListenerKeyboard::EventListenerKeyboard() : onKeyPressed(nullptr), onKeyReleased(nullptr) {}

bool EventListenerKeyboard::checkAvailable() {
    if (onKeyPressed == nullptr && onKeyReleased == nullptr) {
        CCLOG("EventListenerKeyboard: a pressed or released callback is required");
        return false;
    }
    return true;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto ret = new (std::nothrow) EventListenerKeyboard();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

EventListenerKeyboard* EventListenerKeyboard::clone() {
    auto ret = new (std::nothrow) EventListenerKeyboard();
    if (ret && ret->init()) {
        // Callbacks are copied after init, but the handler reads them through this when an event
        // arrives, so the order does not matter.
        ret->autorelease();
        ret->onKeyPressed = onKeyPressed;
        ret->onKeyReleased = onKeyReleased;
        return ret;
    }
    delete ret;
    return nullptr;
}

bool EventListenerKeyboard::init() {
    auto listener = [this](Event* event) {
        auto keyboardEvent = static_cast<EventKeyboard*>(event);
        // The pressed flag picks the callback; if that callback is missing, the event is heard and
        // ignored.
        if (keyboardEvent->_isPressed) {
            if (onKeyPressed != nullptr)
                onKeyPressed(keyboardEvent->_keyCode, event);
        } else {
            if (onKeyReleased != nullptr)
                onKeyReleased(keyboardEvent->_keyCode, event);
        }
    };
    return EventListener::init(Type::KEYBOARD, LISTENER_ID, listener);
}

} // namespace cocos2d
