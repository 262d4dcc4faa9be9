/*
 * Listener for the custom events of one name. create builds it from the name and a callback that
 * takes EventCustom. The EventDispatcher's addCustomEventListener returns this type.
 */
#pragma once
// Listener for the custom events of one name.

#include <functional>

#include "base/EventListener.h"

namespace cocos2d {

class EventCustom;

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    virtual bool checkAvailable() override;
    virtual EventListenerCustom* clone() override;

    CC_CONSTRUCTOR_ACCESS : EventListenerCustom();
    bool init(const ListenerID& listenerId, const std::function<void(EventCustom*)>& callback);

protected:
    // The callback given to create or init. It takes EventCustom rather than the plain Event of
    // the base's _onEvent.
    std::function<void(EventCustom*)> _onCustomEvent;

    friend class LuaEventListenerCustom;
};

} // namespace cocos2d
