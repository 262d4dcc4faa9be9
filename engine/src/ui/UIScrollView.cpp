/*
 * Scrolls a clipped inner container that holds every child added through the view. The container
 * is never smaller than the view, so its position on each axis stays within [view minus container,
 * 0], enforced by clampPosition. Every kind of motion (drags, timed scrolls, jumps and direct
 * positioning) goes through moveInnerContainer, which clamps, moves and dispatches the scroll and
 * edge events. Timed scrolls are stepped each frame by update, which is scheduled in onEnter.
 * Touches arrive either directly or intercepted from child widgets, and the child-management
 * overrides forward to the container.
 */
#include "ui/UIScrollView.h"

#include <algorithm>
#include <new>

#include "base/Touch.h"

namespace cocos2d {
namespace ui {

ScrollView* ScrollView::create() {
    auto* widget = new (std::nothrow) ScrollView();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

// Defaults: vertical scrolling, no timed scroll running, and a 5-unit move from the touch start
// before an intercepted touch on a child turns into a scroll.
ScrollView::ScrollView()
    : _innerContainer(nullptr), _direction(Direction::VERTICAL), _childFocusCancelOffset(5.0f), _bounceEnabled(false),
      _inertiaScrollEnabled(true), _scrollBarEnabled(true), _autoScrolling(false), _autoScrollAttenuate(true),
      _autoScrollDuration(0), _autoScrollElapsed(0), _dragging(false) {}

ScrollView::~ScrollView() {}

bool ScrollView::init() {
    if (!Layout::init())
        return false;
    setClippingEnabled(true);
    // The container is used here, so it has to exist by the time Layout::init returns;
    // initRenderer is where it is created.
    _innerContainer->setTouchEnabled(false);
    setTouchEnabled(true);
    return true;
}

void ScrollView::initRenderer() {
    Layout::initRenderer();
    _innerContainer = Layout::create();
    _innerContainer->setColor(Color3B::WHITE);
    _innerContainer->setOpacity(255);
    _innerContainer->setCascadeColorEnabled(true);
    _innerContainer->setCascadeOpacityEnabled(true);
    // The container is added as a protected child because addChild is overridden below to forward
    // into the container itself.
    addProtectedChild(_innerContainer, 1, 1);
}

std::string ScrollView::getDescription() const {
    return "<ScrollView | Tag = " + std::to_string(_tag) + ">";
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Scheduling update is what lets timed scrolls advance each frame.
    scheduleUpdate();
}

void ScrollView::setDirection(Direction dir) {
    // Only drags read the direction; timed scrolls and jumps move along whatever axes they are
    // given.
    _direction = dir;
}

void ScrollView::setLayoutType(Type type) {
    _innerContainer->setLayoutType(type);
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    const Size& inner = _innerContainer->getContentSize();
    // The container grows to at least the view size and is then pinned top-aligned: a view 300
    // high with a container 1000 high puts the container at y = -700, which shows its top.
    Size size(std::max(inner.width, _contentSize.width), std::max(inner.height, _contentSize.height));
    _innerContainer->setContentSize(size);
    _innerContainer->setPosition(clampPosition(Vec2(0, _contentSize.height - size.height)));
}

// Inner container ---------------------------------------------------------------------------------

void ScrollView::setInnerContainerSize(const Size& size) {
    // Clamping the container to at least the view size keeps minContainerX and minContainerY at
    // zero or below.
    Size inner(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    _innerContainer->setContentSize(inner);
    // Keep the top where it is in the view: the first rows stay shown.
    _innerContainer->setPosition(
        clampPosition(Vec2(_innerContainer->getPosition().x, _contentSize.height - inner.height)));
}

const Size& ScrollView::getInnerContainerSize() const {
    return _innerContainer->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& pos) {
    moveInnerContainer(pos);
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return _innerContainer->getPosition();
}

float ScrollView::minContainerX() const {
    // Zero or negative: a view 300 wide and a container 500 wide give -200, so x ranges over
    // [-200, 0].
    return _contentSize.width - _innerContainer->getContentSize().width;
}

float ScrollView::minContainerY() const {
    return _contentSize.height - _innerContainer->getContentSize().height;
}

Vec2 ScrollView::clampPosition(const Vec2& position) const {
    // y = 0 aligns the container's bottom with the view's bottom (the bottom end is shown); y =
    // minContainerY shows the top. The x axis works the same way, with 0 showing the left end.
    return Vec2(std::min(0.0f, std::max(minContainerX(), position.x)),
                std::min(0.0f, std::max(minContainerY(), position.y)));
}

void ScrollView::moveInnerContainer(const Vec2& position) {
    Vec2 target = clampPosition(position);
    const Vec2 before = _innerContainer->getPosition();
    // A move that clamps to the current position does nothing and fires no events.
    if (target.equals(before))
        return;
    _innerContainer->setPosition(target);
    retain(); // a listener may remove the view
    dispatchEvent(EventType::CONTAINER_MOVED);
    dispatchEvent(EventType::SCROLLING);
    // An edge event fires only when its axis actually moved and ended at a limit; holding at a
    // limit while the other axis moves fires nothing for this axis.
    if (target.y != before.y && target.y >= 0)
        dispatchEvent(EventType::SCROLL_TO_BOTTOM);
    if (target.y != before.y && target.y <= minContainerY())
        dispatchEvent(EventType::SCROLL_TO_TOP);
    if (target.x != before.x && target.x >= 0)
        dispatchEvent(EventType::SCROLL_TO_LEFT);
    if (target.x != before.x && target.x <= minContainerX())
        dispatchEvent(EventType::SCROLL_TO_RIGHT);
    release();
}

void ScrollView::dispatchEvent(EventType event) {
    // The callback is copied before the call, so a listener that replaces _eventCallback does not
    // destroy the function that is running. Each event goes to both the typed callback and the int
    // callback.
    auto callback = _eventCallback;
    if (callback)
        callback(this, event);
    if (_ccEventCallback)
        _ccEventCallback(this, static_cast<int>(event));
}

// Timed scrolls -----------------------------------------------------------------------------------

void ScrollView::startAutoScrollTo(const Vec2& destination, float timeInSec, bool attenuated) {
    // The destination is clamped once, at the start. A duration of zero or less moves at once and
    // cancels any running scroll, and no AUTOSCROLL_ENDED event follows.
    Vec2 target = clampPosition(destination);
    if (timeInSec <= 0) {
        _autoScrolling = false;
        moveInnerContainer(target);
        return;
    }
    _autoScrolling = true;
    _autoScrollAttenuate = attenuated;
    _autoScrollDuration = timeInSec;
    _autoScrollElapsed = 0;
    // The start is captured now, and update interpolates from here, so later drags are not part of
    // this path; a press stops the scroll anyway.
    _autoScrollStart = _innerContainer->getPosition();
    _autoScrollTarget = target;
}

void ScrollView::stopAutoScroll() {
    _autoScrolling = false;
}

void ScrollView::update(float dt) {
    if (!_autoScrolling)
        return;
    _autoScrollElapsed += dt;
    // The duration is positive here, because startAutoScrollTo never starts a scroll otherwise.
    float t = std::min(1.0f, _autoScrollElapsed / _autoScrollDuration);
    // The attenuated curve is 1 - (1 - t)^5: at t = 0.5 it reaches 0.96875, so most of the
    // distance is covered early.
    float eased = _autoScrollAttenuate ? 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t) * (1.0f - t) * (1.0f - t) : t;
    Vec2 position = _autoScrollStart + (_autoScrollTarget - _autoScrollStart) * eased;
    // At the end the position snaps exactly to the target, so rounding in the interpolation cannot
    // leave it short.
    if (t >= 1.0f) {
        _autoScrolling = false;
        position = _autoScrollTarget;
    }
    // Retained because a listener may remove the view during the move or the end event.
    retain();
    moveInnerContainer(position);
    if (!_autoScrolling)
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
    release();
}

void ScrollView::scrollToBottom(float timeInSec, bool attenuated) {
    startAutoScrollTo(Vec2(_innerContainer->getPosition().x, 0), timeInSec, attenuated);
}

void ScrollView::scrollToTop(float timeInSec, bool attenuated) {
    startAutoScrollTo(Vec2(_innerContainer->getPosition().x, minContainerY()), timeInSec, attenuated);
}

void ScrollView::scrollToLeft(float timeInSec, bool attenuated) {
    startAutoScrollTo(Vec2(0, _innerContainer->getPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToRight(float timeInSec, bool attenuated) {
    startAutoScrollTo(Vec2(minContainerX(), _innerContainer->getPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float timeInSec, bool attenuated) {
    const float minY = minContainerY();
    // 0% maps to minY (the top shown) and 100% to 0 (the bottom shown): with minY -700, 30% gives
    // -700 + 210 = -490.
    startAutoScrollTo(Vec2(_innerContainer->getPosition().x, minY - percent * minY / 100.0f), timeInSec, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated) {
    const float minX = minContainerX();
    // 0% maps to x = 0 (the left end) and 100% to minX (the right end).
    startAutoScrollTo(Vec2(percent * minX / 100.0f, _innerContainer->getPosition().y), timeInSec, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated) {
    const float minX = minContainerX();
    const float minY = minContainerY();
    startAutoScrollTo(Vec2(percent.x * minX / 100.0f, minY - percent.y * minY / 100.0f), timeInSec, attenuated);
}

void ScrollView::jumpToBottom() {
    // Each jump is the matching scroll with a zero duration, so it moves immediately and cancels
    // any running scroll.
    scrollToBottom(0, false);
}
void ScrollView::jumpToTop() {
    scrollToTop(0, false);
}
void ScrollView::jumpToLeft() {
    scrollToLeft(0, false);
}
void ScrollView::jumpToRight() {
    scrollToRight(0, false);
}
void ScrollView::jumpToPercentVertical(float percent) {
    scrollToPercentVertical(percent, 0, false);
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    scrollToPercentHorizontal(percent, 0, false);
}
void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    scrollToPercentBothDirection(percent, 0, false);
}

// Touch -------------------------------------------------------------------------------------------

void ScrollView::handlePressLogic(Touch* touch) {
    // A press stops any timed scroll and records the base point for the first move delta.
    _autoScrolling = false;
    _dragging = false;
    _touchPreviousLocation = touch->getLocation();
}

void ScrollView::handleMoveLogic(Touch* touch) {
    Vec2 location = touch->getLocation();
    Vec2 delta = location - _touchPreviousLocation;
    _touchPreviousLocation = location;
    // Deltas are in world space; the view may be scaled.
    Vec2 local = convertToNodeSpace(location) - convertToNodeSpace(location - delta);
    // NONE returns before SCROLLING_BEGAN, so the view fires nothing. Any direction without a case
    // keeps both axes.
    switch (_direction) {
    case Direction::VERTICAL:
        local.x = 0;
        break;
    case Direction::HORIZONTAL:
        local.y = 0;
        break;
    case Direction::NONE:
        return;
    default:
        break;
    }
    // SCROLLING_BEGAN fires once per press, on the first move that scrolls.
    if (!_dragging) {
        _dragging = true;
        dispatchEvent(EventType::SCROLLING_BEGAN);
    }
    moveInnerContainer(_innerContainer->getPosition() + local);
}

void ScrollView::handleReleaseLogic(Touch*) {
    // SCROLLING_ENDED is paired with SCROLLING_BEGAN: a press that never scrolled ends silently.
    if (_dragging)
        dispatchEvent(EventType::SCROLLING_ENDED);
    _dragging = false;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* unusedEvent) {
    // The base class decides whether the touch hits the view; tracking starts only if it does.
    if (!Layout::onTouchBegan(touch, unusedEvent))
        return false;
    handlePressLogic(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* unusedEvent) {
    Layout::onTouchMoved(touch, unusedEvent);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* unusedEvent) {
    Layout::onTouchEnded(touch, unusedEvent);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* unusedEvent) {
    Layout::onTouchCancelled(touch, unusedEvent);
    handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // The view's own touches are handled by the onTouch methods, so only touches on child widgets
    // are handled here.
    if (sender == this)
        return;
    switch (event) {
    case TouchEventType::BEGAN:
        handlePressLogic(touch);
        break;
    case TouchEventType::MOVED:
        // Within the threshold only the base point moves, so small jitter neither scrolls nor ends
        // up in the first real delta. A touch from (100, 100) to (103, 103) has moved about 4.24
        // and stays with the child.
        if (touch->getLocation().distance(touch->getStartLocation()) > _childFocusCancelOffset) {
            // Past the threshold the child loses its highlight and the touch drives the scroll.
            sender->setHighlighted(false);
            handleMoveLogic(touch);
        } else {
            _touchPreviousLocation = touch->getLocation();
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        handleReleaseLogic(touch);
        break;
    }
}

// Children ------------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder, int tag) {
    // Children go into the container, so they move with it when it scrolls.
    _innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _innerContainer->addChild(child, localZOrder, name);
}

void ScrollView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    _innerContainer->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // A child of the container is removed from it; any other child, such as a protected one, goes
    // through Layout.
    if (child && child->getParent() == _innerContainer)
        _innerContainer->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

Vector<Node*>& ScrollView::getChildren() {
    return _innerContainer->getChildren();
}

const Vector<Node*>& ScrollView::getChildren() const {
    return _innerContainer->getChildren();
}

ssize_t ScrollView::getChildrenCount() const {
    return _innerContainer->getChildrenCount();
}

Node* ScrollView::getChildByTag(int tag) const {
    return _innerContainer->getChildByTag(tag);
}

Node* ScrollView::getChildByName(const std::string& name) const {
    return _innerContainer->getChildByName(name);
}

void ScrollView::sortAllChildren() {
    _innerContainer->sortAllChildren();
}

// Cloning -----------------------------------------------------------------------------------------

Widget* ScrollView::createCloneInstance() {
    return ScrollView::create();
}

void ScrollView::copyClonedWidgetChildren(Widget* model) {
    Layout::copyClonedWidgetChildren(model);
}

void ScrollView::copySpecialProperties(Widget* widget) {
    // Properties are copied only from another ScrollView. The container size is copied, but its
    // position is not: setInnerContainerSize pins the copy top-aligned. Only the typed event
    // callback is copied.
    auto* view = dynamic_cast<ScrollView*>(widget);
    if (!view)
        return;
    Layout::copySpecialProperties(widget);
    setInnerContainerSize(view->getInnerContainerSize());
    setDirection(view->_direction);
    setBounceEnabled(view->_bounceEnabled);
    setInertiaScrollEnabled(view->_inertiaScrollEnabled);
    setScrollBarEnabled(view->_scrollBarEnabled);
    _eventCallback = view->_eventCallback;
}

} // namespace ui
} // namespace cocos2d
