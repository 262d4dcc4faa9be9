#pragma once
// A full-window node that positions by its bottom-left corner. It declares the engine's touch and
// key handlers as virtuals, so one override in a subclass also answers a mixin with the same
// signatures; setTouchEnabled / setKeyboardEnabled bind them to listeners.

#include "2d/Node.h"
#include "base/EventKeyboard.h"
#include "base/Touch.h"

namespace cocos2d {

class Event;
class EventListener;

class Layer : public Node {
public:
    enum class TouchesMode { ALL_AT_ONCE, ONE_BY_ONE };

    static Layer* create();

    virtual bool onTouchBegan(Touch* touch, Event* unused_event);
    virtual void onTouchMoved(Touch* touch, Event* unused_event);
    virtual void onTouchEnded(Touch* touch, Event* unused_event);
    virtual void onTouchCancelled(Touch* touch, Event* unused_event);
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* unused_event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* unused_event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* unused_event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* unused_event);

    virtual void onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event);
    virtual void onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event);

    // The 2.x-style switches; the listeners use this layer's scene-graph priority.
    virtual bool isTouchEnabled() const { return _touchEnabled; }
    virtual void setTouchEnabled(bool value);
    virtual void setTouchMode(TouchesMode mode);
    virtual TouchesMode getTouchMode() const { return _touchMode; }
    virtual void setSwallowsTouches(bool swallowsTouches);
    virtual bool isSwallowsTouches() const { return _swallowsTouches; }
    virtual bool isKeyboardEnabled() const { return _keyboardEnabled; }
    virtual void setKeyboardEnabled(bool value);

    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : Layer();
    virtual ~Layer();
    virtual bool init() override;

protected:
    bool _touchEnabled;
    bool _accelerometerEnabled;
    bool _keyboardEnabled;
    EventListener* _touchListener;
    EventListener* _keyboardListener;
    TouchesMode _touchMode;
    bool _swallowsTouches;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Layer);
};

} // namespace cocos2d
