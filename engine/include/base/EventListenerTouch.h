#pragma once
// One-by-one touch listener: began decides whether the listener claims the touch; only a
// claimant receives moved, ended and cancelled. With swallowing on, a claimed touch goes to
// no listener behind it.

#include <functional>
#include <vector>

#include "base/EventListener.h"

namespace cocos2d {

class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static const std::string LISTENER_ID;

    static EventListenerTouchOneByOne* create();

    virtual ~EventListenerTouchOneByOne();

    void setSwallowTouches(bool needSwallow) { _needSwallow = needSwallow; }
    bool isSwallowTouches() { return _needSwallow; }

    virtual EventListenerTouchOneByOne* clone() override;
    virtual bool checkAvailable() override;

    typedef std::function<bool(Touch*, Event*)> ccTouchBeganCallback;
    typedef std::function<void(Touch*, Event*)> ccTouchCallback;

    ccTouchBeganCallback onTouchBegan;
    ccTouchCallback onTouchMoved;
    ccTouchCallback onTouchEnded;
    ccTouchCallback onTouchCancelled;

    CC_CONSTRUCTOR_ACCESS : EventListenerTouchOneByOne();
    bool init();

private:
    std::vector<Touch*> _claimedTouches;
    bool _needSwallow;

    friend class EventDispatcher;
};

/** Listener that receives all touches of an event at once. */
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const std::string LISTENER_ID;

    static EventListenerTouchAllAtOnce* create();
    virtual ~EventListenerTouchAllAtOnce();

    virtual EventListenerTouchAllAtOnce* clone() override;
    virtual bool checkAvailable() override;

    typedef std::function<void(const std::vector<Touch*>&, Event*)> ccTouchesCallback;

    ccTouchesCallback onTouchesBegan;
    ccTouchesCallback onTouchesMoved;
    ccTouchesCallback onTouchesEnded;
    ccTouchesCallback onTouchesCancelled;

    CC_CONSTRUCTOR_ACCESS : EventListenerTouchAllAtOnce();
    bool init();

    friend class EventDispatcher;
};

} // namespace cocos2d
