/*
 * Provides a full-window layer with opt-in touch and keyboard input routed to overridable
 * handlers. setTouchEnabled builds one listener, either all-at-once or one-by-one depending on
 * _touchMode, binds its callbacks to this layer's handlers and registers it at scene-graph
 * priority. Changing the touch mode or swallowing while touch is enabled turns touch off and on,
 * so a fresh listener carries the new settings. setKeyboardEnabled follows the same pattern for
 * key presses. All default handlers ignore their input, except onTouchBegan, which returns true.
 */
#include "2d/Layer.h"

#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerKeyboard.h"
#include "base/EventListenerTouch.h"

namespace cocos2d {

Layer::Layer()
    : _touchEnabled(false), _accelerometerEnabled(false), _keyboardEnabled(false), _touchListener(nullptr),
      _keyboardListener(nullptr), _touchMode(TouchesMode::ALL_AT_ONCE), _swallowsTouches(true) {
    // The anchor is set to the centre, but this flag tells Node to ignore the anchor when placing
    // the layer by its position.
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer() {}

bool Layer::init() {
    // The layer is sized to the current window when it is initialised, not on later window
    // changes.
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() {
    Layer* ret = new (std::nothrow) Layer();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

std::string Layer::getDescription() const {
    return "<Layer | Tag = " + std::to_string(_tag) + ">";
}

bool Layer::onTouchBegan(Touch* touch, Event* unused_event) {
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(unused_event);
    // Returning true claims the touch in one-by-one mode, so the moved, ended and cancelled
    // handlers receive it.
    return true;
}

void Layer::onTouchMoved(Touch* touch, Event* unused_event) {
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(unused_event);
}

void Layer::onTouchEnded(Touch* touch, Event* unused_event) {
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(unused_event);
}

void Layer::onTouchCancelled(Touch* touch, Event* unused_event) {
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(unused_event);
}

void Layer::onTouchesBegan(const std::vector<Touch*>& touches, Event* unused_event) {
    CC_UNUSED_PARAM(touches);
    CC_UNUSED_PARAM(unused_event);
}

void Layer::onTouchesMoved(const std::vector<Touch*>& touches, Event* unused_event) {
    CC_UNUSED_PARAM(touches);
    CC_UNUSED_PARAM(unused_event);
}

void Layer::onTouchesEnded(const std::vector<Touch*>& touches, Event* unused_event) {
    CC_UNUSED_PARAM(touches);
    CC_UNUSED_PARAM(unused_event);
}

void Layer::onTouchesCancelled(const std::vector<Touch*>& touches, Event* unused_event) {
    CC_UNUSED_PARAM(touches);
    CC_UNUSED_PARAM(unused_event);
}

void Layer::onKeyPressed(EventKeyboard::KeyCode keyCode, Event* event) {
    CC_UNUSED_PARAM(keyCode);
    CC_UNUSED_PARAM(event);
}

void Layer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event* event) {
    CC_UNUSED_PARAM(keyCode);
    CC_UNUSED_PARAM(event);
}

void Layer::setTouchEnabled(bool enabled) {
    // Repeated calls with the same value do nothing, so no second listener is registered.
    if (_touchEnabled == enabled)
        return;
    _touchEnabled = enabled;
    if (enabled) {
        if (_touchListener != nullptr)
            return;
        // The mode is read only here, when the listener is built.
        if (_touchMode == TouchesMode::ALL_AT_ONCE) {
            auto listener = EventListenerTouchAllAtOnce::create();
            listener->onTouchesBegan = CC_CALLBACK_2(Layer::onTouchesBegan, this);
            listener->onTouchesMoved = CC_CALLBACK_2(Layer::onTouchesMoved, this);
            listener->onTouchesEnded = CC_CALLBACK_2(Layer::onTouchesEnded, this);
            listener->onTouchesCancelled = CC_CALLBACK_2(Layer::onTouchesCancelled, this);
            _touchListener = listener;
        } else {
            auto listener = EventListenerTouchOneByOne::create();
            // Swallowing is fixed when the listener is created, which is why setSwallowsTouches
            // rebuilds the listener.
            listener->setSwallowTouches(_swallowsTouches);
            listener->onTouchBegan = CC_CALLBACK_2(Layer::onTouchBegan, this);
            listener->onTouchMoved = CC_CALLBACK_2(Layer::onTouchMoved, this);
            listener->onTouchEnded = CC_CALLBACK_2(Layer::onTouchEnded, this);
            listener->onTouchCancelled = CC_CALLBACK_2(Layer::onTouchCancelled, this);
            _touchListener = listener;
        }
        // Scene-graph priority ties delivery to this node's place in the scene.
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else {
        _eventDispatcher->removeEventListener(_touchListener);
        // Nulling the pointer lets the next enable build a new listener instead of hitting the
        // guard above.
        _touchListener = nullptr;
    }
}

void Layer::setTouchMode(TouchesMode mode) {
    if (_touchMode == mode)
        return;
    _touchMode = mode;
    if (_touchEnabled) {
        // Turning touch off and on swaps in a listener of the new mode. When touch is disabled,
        // the mode simply takes effect at the next enable.
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setSwallowsTouches(bool swallowsTouches) {
    if (_swallowsTouches == swallowsTouches)
        return;
    _swallowsTouches = swallowsTouches;
    if (_touchEnabled) {
        setTouchEnabled(false);
        setTouchEnabled(true);
    }
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == _keyboardEnabled)
        return;
    _keyboardEnabled = enabled;
    // Any existing listener is dropped before a new one is made, so at most one keyboard listener
    // belongs to the layer.
    _eventDispatcher->removeEventListener(_keyboardListener);
    _keyboardListener = nullptr;
    if (enabled) {
        auto listener = EventListenerKeyboard::create();
        listener->onKeyPressed = CC_CALLBACK_2(Layer::onKeyPressed, this);
        listener->onKeyReleased = CC_CALLBACK_2(Layer::onKeyReleased, this);
        _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        _keyboardListener = listener;
    }
}

} // namespace cocos2d
