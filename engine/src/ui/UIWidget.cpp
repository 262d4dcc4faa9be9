/*
 * Base class of the UI widgets, built on ProtectedNode. It keeps the requested size in _customSize
 * and the applied size in _contentSize, which in ignore mode is the renderer's size. It also keeps
 * _sizePercent and _positionPercent relative to a parent, which updateSizeAndPosition reapplies on
 * enter and whenever a parent widget resizes. Touches arrive through a one-by-one listener created
 * by setTouchEnabled. Each phase updates the highlight, is offered up the widget parent chain,
 * then fires the user callbacks. Subclasses plug in through initRenderer, getVirtualRendererSize,
 * onSizeChanged, the press-state hooks, adaptRenderers, createCloneInstance and
 * copySpecialProperties.
 */
#include "ui/UIWidget.h"

#include <new>

#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Touch.h"
#include "base/ccMacros.h"
#include "math/AffineTransform.h"
#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {

Widget* Widget::create() {
    auto* widget = new (std::nothrow) Widget();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

// Widgets start enabled and bright, not touchable, with absolute size and position, and with touch
// propagation and swallowing on.
Widget::Widget()
    : _usingLayoutComponent(false), _unifySize(false), _enabled(true), _bright(true), _touchEnabled(false),
      _highlight(false), _affectByClipping(false), _ignoreSize(false), _propagateTouchEvents(true),
      _swallowTouches(true), _flippedX(false), _flippedY(false), _focused(false), _focusEnabled(true),
      _brightStyle(BrightStyle::NONE), _sizeType(SizeType::ABSOLUTE), _positionType(PositionType::ABSOLUTE),
      _actionTag(0), _hitted(false), _touchListener(nullptr), _layoutParameter(nullptr), _touchEventListener(nullptr),
      _touchEventSelector(nullptr) {}

Widget::~Widget() {
    cleanupWidget();
}

void Widget::cleanupWidget() {
    // The listener is removed from the dispatcher before its reference is dropped, so it sends no
    // more touches to this widget.
    if (_touchListener) {
        _eventDispatcher->removeEventListener(_touchListener);
        CC_SAFE_RELEASE_NULL(_touchListener);
    }
    CC_SAFE_RELEASE_NULL(_layoutParameter);
}

bool Widget::init() {
    if (!ProtectedNode::init())
        return false;
    // The renderer is created first because the steps below resize from getVirtualRendererSize and
    // call press-state hooks. Ignore mode starts on, so the content size follows the renderer.
    initRenderer();
    setBright(true);
    ignoreContentAdaptWithSize(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

std::string Widget::getDescription() const {
    return "<Widget | Tag = " + std::to_string(_tag) + ">";
}

void Widget::onEnter() {
    // Percent sizes and positions are resolved against the parent before the base class enters.
    updateSizeAndPosition();
    ProtectedNode::onEnter();
}

void Widget::onExit() {
    ProtectedNode::onExit();
}

// States ------------------------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    // Bright follows enabled, so disabling also shows the disabled look.
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    _bright = bright;
    if (_bright) {
        // _brightStyle is reset so the equality check in setBrightStyle cannot skip the NORMAL
        // hook.
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (_brightStyle == style)
        return;
    _brightStyle = style;
    switch (_brightStyle) {
    case BrightStyle::NORMAL:
        onPressStateChangedToNormal();
        break;
    case BrightStyle::HIGHLIGHT:
        onPressStateChangedToPressed();
        break;
    // NONE, and any other style, calls no hook.
    default:
        break;
    }
}

void Widget::setHighlighted(bool highlight) {
    if (highlight == _highlight)
        return;
    _highlight = highlight;
    // While the widget is not bright, a highlight change only reapplies the disabled look.
    if (_bright)
        setBrightStyle(_highlight ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    else
        onPressStateChangedToDisabled();
}

void Widget::setFlippedX(bool flippedX) {
    _flippedX = flippedX;
    adaptRenderers();
}

void Widget::setFlippedY(bool flippedY) {
    _flippedY = flippedY;
    adaptRenderers();
}

// Size and position -------------------------------------------------------------------------------

void Widget::setContentSize(const Size& contentSize) {
    Size previous = _contentSize;
    _customSize = contentSize;
    // Unify mode only records the request. Ignore mode keeps the renderer's size. Otherwise the
    // requested size is applied.
    if (_unifySize) {
        // the custom size is kept as it is
    } else if (_ignoreSize) {
        ProtectedNode::setContentSize(getVirtualRendererSize());
    } else {
        ProtectedNode::setContentSize(contentSize);
    }
    if (Widget* parent = getWidgetParent()) {
        const Size& parentSize = parent->getContentSize();
        // The percent comes from the requested size: 50x25 in a 200x100 parent gives (0.25, 0.25).
        // A zero parent dimension gives 0.
        _sizePercent.x = parentSize.width > 0 ? _customSize.width / parentSize.width : 0;
        _sizePercent.y = parentSize.height > 0 ? _customSize.height / parentSize.height : 0;
    }
    // Children are re-laid out when the size changed, and also whenever it is zero.
    if (!previous.equals(_contentSize) || _contentSize.equals(Size::ZERO))
        onSizeChanged();
}

void Widget::setSizePercent(const Vec2& percent) {
    _sizePercent = percent;
    Size size = _customSize;
    // Without a widget parent, the previous custom size is kept.
    if (Widget* parent = getWidgetParent())
        size = Size(parent->getContentSize().width * percent.x, parent->getContentSize().height * percent.y);
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    else
        ProtectedNode::setContentSize(size);
    _customSize = size;
    onSizeChanged();
}

void Widget::setSizeType(SizeType type) {
    _sizeType = type;
}

void Widget::updateSizeAndPosition() {
    Node* parent = getParent();
    // Any Node parent works here, not only a widget; with no parent, nothing happens.
    if (parent)
        updateSizeAndPosition(parent->getContentSize());
}

void Widget::updateSizeAndPosition(const Size& parentSize) {
    if (_sizeType == SizeType::PERCENT) {
        // Example: a 300x200 parent with percent (0.5, 0.25) gives 150x50. In ignore mode only
        // _customSize changes, but children are still updated.
        Size size(parentSize.width * _sizePercent.x, parentSize.height * _sizePercent.y);
        _customSize = size;
        if (!_ignoreSize)
            ProtectedNode::setContentSize(size);
        onSizeChanged();
    }
    // Percent positions are reapplied independently of the size type.
    if (_positionType == PositionType::PERCENT)
        ProtectedNode::setPosition(Vec2(parentSize.width * _positionPercent.x, parentSize.height * _positionPercent.y));
}

void Widget::onSizeChanged() {
    // Each widget child recomputes from this widget's content size, so changes cascade down the
    // tree.
    for (Node* child : getChildren())
        if (auto* widget = dynamic_cast<Widget*>(child))
            widget->updateSizeAndPosition(_contentSize);
}

void Widget::updateContentSizeWithTextureSize(const Size& size) {
    // Only in ignore mode does the texture size become both the custom and the content size.
    if (!_ignoreSize)
        return;
    _customSize = size;
    ProtectedNode::setContentSize(size);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    // In unify mode the flag is left as it is and the custom size is reapplied.
    if (_unifySize) {
        setContentSize(_customSize);
        return;
    }
    _ignoreSize = ignore;
    if (_ignoreSize)
        ProtectedNode::setContentSize(getVirtualRendererSize());
    else
        ProtectedNode::setContentSize(_customSize);
    onSizeChanged();
}

void Widget::setPosition(const Vec2& pos) {
    if (Widget* parent = getWidgetParent()) {
        const Size& parentSize = parent->getContentSize();
        // Stores the matching percent: x 50 in a 200-wide parent gives 0.25. Zero parent
        // dimensions give 0.
        _positionPercent = Vec2(parentSize.width > 0 ? pos.x / parentSize.width : 0,
                                parentSize.height > 0 ? pos.y / parentSize.height : 0);
    }
    ProtectedNode::setPosition(pos);
}

void Widget::setPositionPercent(const Vec2& percent) {
    _positionPercent = percent;
    // Without a widget parent the percent is only stored, for updateSizeAndPosition to apply later
    // under PERCENT.
    if (Widget* parent = getWidgetParent()) {
        const Size& parentSize = parent->getContentSize();
        ProtectedNode::setPosition(Vec2(parentSize.width * percent.x, parentSize.height * percent.y));
    }
}

const Vec2& Widget::getPositionPercent() {
    return _positionPercent;
}

void Widget::setPositionType(PositionType type) {
    _positionType = type;
}

float Widget::getLeftBoundary() const {
    // Example: x 100, anchor 0.5 and width 40 give a left edge of 80, and through getRightBoundary
    // a right edge of 120.
    return getPosition().x - getAnchorPoint().x * _contentSize.width;
}

float Widget::getBottomBoundary() const {
    return getPosition().y - getAnchorPoint().y * _contentSize.height;
}

float Widget::getRightBoundary() const {
    return getLeftBoundary() + _contentSize.width;
}

float Widget::getTopBoundary() const {
    return getBottomBoundary() + _contentSize.height;
}

Vec2 Widget::getWorldPosition() const {
    // Takes the anchor point in local coordinates and converts it to world space.
    return convertToWorldSpace(Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height));
}

Size Widget::getNormalTextureSize() const {
    return getVirtualRendererSize();
}

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    // Retaining first keeps the object alive when the same parameter is set again.
    CC_SAFE_RETAIN(parameter);
    CC_SAFE_RELEASE(_layoutParameter);
    _layoutParameter = parameter;
}

Widget* Widget::getWidgetParent() {
    return dynamic_cast<Widget*>(getParent());
}

// Touch -------------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    // Repeating the current value returns early, so a second listener is not created.
    if (enabled == _touchEnabled)
        return;
    _touchEnabled = enabled;
    if (_touchEnabled) {
        _touchListener = EventListenerTouchOneByOne::create();
        CC_SAFE_RETAIN(_touchListener);
        _touchListener->setSwallowTouches(_swallowTouches);
        // The handlers capture this; the listener is removed when touch is disabled and in
        // cleanupWidget.
        _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        // Scene-graph priority orders dispatch by this node's place in the scene graph.
        _eventDispatcher->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else {
        _eventDispatcher->removeEventListener(_touchListener);
        CC_SAFE_RELEASE_NULL(_touchListener);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    // Stored so that a listener created later by setTouchEnabled uses it.
    _swallowTouches = swallow;
    if (_touchListener)
        _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& pt, const Camera*, Vec3*) const {
    Vec2 local = convertToNodeSpace(pt);
    // The default hit area is the content rectangle in local space, from the origin to the content
    // size.
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& pt) {
    // Walks the ancestors, and the first clipping Layout whose clipping rect misses the point
    // rejects it. _affectByClipping records whether a clipping layout was met.
    _affectByClipping = false;
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout && layout->isClippingEnabled()) {
            _affectByClipping = true;
            if (!layout->getClippingRect().containsPoint(pt))
                return false;
        }
    }
    return true;
}

bool Widget::isAncestorsEnabled() {
    for (Node* parent = getParent(); parent; parent = parent->getParent())
        if (auto* widget = dynamic_cast<Widget*>(parent))
            if (!widget->isEnabled())
                return false;
    return true;
}

bool Widget::isAncestorsVisible(Node* node) {
    // Checks the node itself as well as each ancestor.
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible())
            return false;
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    _hitted = false;
    // A touch counts only for an enabled, visible widget whose ancestors are all enabled and
    // visible. It must also fall inside the hit area and inside every clipping parent.
    if (isEnabled() && isAncestorsEnabled() && isAncestorsVisible(this)) {
        _touchBeganPosition = touch->getLocation();
        if (hitTest(_touchBeganPosition) && isClippingParentContainsPoint(_touchBeganPosition))
            _hitted = true;
    }
    // Returning false leaves the touch unclaimed, so this listener gets no further phases of it.
    if (!_hitted)
        return false;
    setHighlighted(true);
    retain(); // the callbacks may remove this widget
    // Ancestors see the touch before the widget's own callbacks run.
    if (_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    _touchMovePosition = touch->getLocation();
    // The highlight follows whether the finger is still inside the widget.
    setHighlighted(hitTest(_touchMovePosition));
    retain();
    if (_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::MOVED, this, touch);
    moveEvent();
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    _touchEndPosition = touch->getLocation();
    retain();
    if (_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::ENDED, this, touch);
    // The highlight is read before it is cleared. A release inside fires ENDED and the click
    // callback; a release outside fires only CANCELED.
    const bool highlight = _highlight;
    setHighlighted(false);
    if (highlight)
        releaseUpEvent();
    else
        cancelUpEvent();
    release();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    retain();
    if (_propagateTouchEvents)
        propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    setHighlighted(false);
    cancelUpEvent();
    release();
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // Interception starts at the widget parent. The base interceptTouchEvent passes it further up,
    // so it climbs the widget ancestors.
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(event, sender, touch);
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent())
        parent->interceptTouchEvent(event, sender, touch);
}

void Widget::pushDownEvent() {
    retain();
    // The std::function callback runs before the target/selector pair, and each is skipped when
    // unset.
    if (_touchEventCallback)
        _touchEventCallback(this, TouchEventType::BEGAN);
    if (_touchEventListener && _touchEventSelector)
        (_touchEventListener->*_touchEventSelector)(this, TOUCH_EVENT_BEGAN);
    release();
}

void Widget::moveEvent() {
    retain();
    if (_touchEventCallback)
        _touchEventCallback(this, TouchEventType::MOVED);
    if (_touchEventListener && _touchEventSelector)
        (_touchEventListener->*_touchEventSelector)(this, TOUCH_EVENT_MOVED);
    release();
}

void Widget::releaseUpEvent() {
    retain();
    if (_touchEventCallback)
        _touchEventCallback(this, TouchEventType::ENDED);
    if (_touchEventListener && _touchEventSelector)
        (_touchEventListener->*_touchEventSelector)(this, TOUCH_EVENT_ENDED);
    // The click callback fires only here, after a release inside the widget.
    if (_clickEventListener)
        _clickEventListener(this);
    release();
}

void Widget::cancelUpEvent() {
    retain();
    if (_touchEventCallback)
        _touchEventCallback(this, TouchEventType::CANCELED);
    if (_touchEventListener && _touchEventSelector)
        (_touchEventListener->*_touchEventSelector)(this, TOUCH_EVENT_CANCELED);
    release();
}

void Widget::addTouchEventListener(const ccWidgetTouchCallback& callback) {
    _touchEventCallback = callback;
}

void Widget::addTouchEventListener(Ref* target, SEL_TouchEvent selector) {
    // The target is stored without being retained.
    _touchEventListener = target;
    _touchEventSelector = selector;
}

void Widget::addClickEventListener(const ccWidgetClickCallback& callback) {
    _clickEventListener = callback;
}

void Widget::addCCSEventListener(const ccWidgetEventCallback& callback) {
    _ccEventCallback = callback;
}

// Cloning -----------------------------------------------------------------------------------------

Widget* Widget::clone() {
    // createCloneInstance yields the right subclass. Properties are copied first; then widget
    // children are cloned recursively and added, and non-widget children are skipped.
    Widget* clone = createCloneInstance();
    clone->copyProperties(this);
    clone->copyClonedWidgetChildren(this);
    return clone;
}

Widget* Widget::createCloneInstance() {
    return Widget::create();
}

void Widget::copyClonedWidgetChildren(Widget* model) {
    for (Node* child : model->getChildren())
        if (auto* widget = dynamic_cast<Widget*>(child))
            addChild(widget->clone());
}

void Widget::copySpecialProperties(Widget*) {}

void Widget::copyProperties(Widget* widget) {
    setEnabled(widget->isEnabled());
    setVisible(widget->isVisible());
    setBright(widget->isBright());
    setTouchEnabled(widget->isTouchEnabled());
    setLocalZOrder(widget->getLocalZOrder());
    setTag(widget->getTag());
    setName(widget->getName());
    setActionTag(widget->getActionTag());
    // _ignoreSize is set directly before setContentSize, so that call takes the branch matching
    // the source's mode.
    _ignoreSize = widget->_ignoreSize;
    setContentSize(widget->_customSize);
    _customSize = widget->_customSize;
    // Subclass properties are copied after the size but before the percentages and position.
    copySpecialProperties(widget);
    _sizeType = widget->getSizeType();
    _sizePercent = widget->_sizePercent;
    _positionType = widget->_positionType;
    _positionPercent = widget->_positionPercent;
    // During clone() the fresh instance has no parent yet, so setPosition leaves the percent
    // copied above as it is.
    setPosition(widget->getPosition());
    setAnchorPoint(widget->getAnchorPoint());
    setScaleX(widget->getScaleX());
    setScaleY(widget->getScaleY());
    setRotation(widget->getRotation());
    setRotationSkewX(widget->getRotationSkewX());
    setRotationSkewY(widget->getRotationSkewY());
    setFlippedX(widget->isFlippedX());
    setFlippedY(widget->isFlippedY());
    setColor(widget->getColor());
    setOpacity(widget->getOpacity());
    setSwallowTouches(widget->isSwallowTouches());
    setPropagateTouchEvents(widget->isPropagateTouchEvents());
    // The layout parameter is cloned rather than shared.
    if (LayoutParameter* parameter = widget->getLayoutParameter())
        setLayoutParameter(parameter->clone());
    // Callbacks are copied by value, so both widgets call the same handlers.
    _touchEventCallback = widget->_touchEventCallback;
    _clickEventListener = widget->_clickEventListener;
    _ccEventCallback = widget->_ccEventCallback;
}

} // namespace ui
} // namespace cocos2d
