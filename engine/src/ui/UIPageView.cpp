/*
 * Shows a row of full-size pages side by side and moves between them by dragging or scrolling.
 * Page i sits at x = (i - current) * width - _offset, so the current page fills the view when
 * _offset is 0. A drag sets _offset from the finger. On release the target page is chosen and
 * _turning is set, after which update moves _offset toward 0 at a fixed speed. A horizontal move
 * of more than 5 points over a child widget is taken over as a page drag. A change of current page
 * fires the turning callbacks.
 */
#include "ui/UIPageView.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Touch.h"

namespace cocos2d {
namespace ui {

namespace {
const float kTurnSpeed = 2400.0f; // points per second
}

PageView* PageView::create() {
    auto* widget = new (std::nothrow) PageView();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

PageView::PageView()
    : _curPageIdx(-1), _offset(0), _targetOffset(0), _turning(false), _dragging(false), _dragStartX(0),
      _customScrollThreshold(0) {}

PageView::~PageView() {}

bool PageView::init() {
    if (!Layout::init())
        return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

std::string PageView::getDescription() const {
    return "<PageView | Tag = " + std::to_string(_tag) + ">";
}

void PageView::onEnter() {
    Layout::onEnter();
    // update only moves _offset while a turn runs, and it is scheduled once the view enters the
    // scene.
    scheduleUpdate();
}

// Pages -------------------------------------------------------------------------------------------

void PageView::addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate) {
    if (!widget || pageIdx < 0)
        return;
    // An existing page receives the widget. A missing index gets a new page only when forceCreate
    // is set, and that page is appended at the end, not at pageIdx.
    if (Layout* page = getPage(pageIdx)) {
        page->addChild(widget);
    } else if (forceCreate) {
        Layout* newPage = Layout::create();
        newPage->setContentSize(_contentSize);
        newPage->addChild(widget);
        addPage(newPage);
    }
}

void PageView::addPage(Layout* page) {
    insertPage(page, static_cast<int>(_pages.size()));
}

void PageView::insertPage(Layout* page, int idx) {
    // Null and duplicate pages are ignored, and the index is clamped to 0 through the page count.
    // The first page added makes index 0 current.
    if (!page || _pages.contains(page))
        return;
    idx = std::max(0, std::min(idx, static_cast<int>(_pages.size())));
    _pages.insert(idx, page);
    Layout::addChild(page, page->getLocalZOrder(), page->getTag());
    if (_curPageIdx < 0)
        _curPageIdx = 0;
    placePages();
}

void PageView::removePage(Layout* page) {
    if (!page || !_pages.contains(page))
        return;
    Layout::removeChild(page, true);
    _pages.eraseObject(page);
    // Keeps the current index in range. Removing the last of 3 pages while on index 2 moves it to
    // 1, and removing the only page leaves -1.
    if (_curPageIdx >= _pages.size())
        _curPageIdx = _pages.size() - 1;
    placePages();
}

void PageView::removePageAtIndex(ssize_t index) {
    removePage(getPage(index));
}

void PageView::removeAllPages() {
    for (Layout* page : Vector<Layout*>(_pages))
        Layout::removeChild(page, true);
    _pages.clear();
    _curPageIdx = -1;
}

Layout* PageView::getPage(ssize_t index) {
    return index >= 0 && index < _pages.size() ? _pages.at(index) : nullptr;
}

void PageView::setCurrentPageIndex(ssize_t index) {
    if (index < 0 || index >= _pages.size())
        return;
    const bool changed = index != _curPageIdx;
    _curPageIdx = index;
    // Jumps straight to the page with no animation.
    _offset = _targetOffset = 0;
    _turning = false;
    placePages();
    if (changed)
        pageTurningEvent();
}

void PageView::scrollToPage(ssize_t idx) {
    if (idx < 0 || idx >= _pages.size())
        return;
    // Keep what is shown where it is while the turn runs from there.
    _offset -= static_cast<float>(idx - _curPageIdx) * _contentSize.width;
    const bool changed = idx != _curPageIdx;
    _curPageIdx = idx;
    _targetOffset = 0;
    _turning = _offset != 0;
    placePages();
    if (changed)
        pageTurningEvent();
}

void PageView::placePages() {
    for (ssize_t i = 0; i < _pages.size(); ++i) {
        Layout* page = _pages.at(i);
        page->setContentSize(_contentSize);
        page->setAnchorPoint(Vec2::ZERO);
        page->setPosition(Vec2(static_cast<float>(i - _curPageIdx) * _contentSize.width - _offset, 0));
    }
}

void PageView::onSizeChanged() {
    Layout::onSizeChanged();
    placePages();
}

void PageView::doLayout() {
    Layout::doLayout();
    placePages();
}

void PageView::update(float dt) {
    if (!_turning)
        return;
    const float step = kTurnSpeed * dt;
    // Snaps to the target once the remaining distance fits in one step. At 60 frames a step is 40
    // points.
    if (std::fabs(_offset - _targetOffset) <= step) {
        _offset = _targetOffset;
        _turning = false;
    } else {
        _offset += _offset > _targetOffset ? -step : step;
    }
    placePages();
}

void PageView::pageTurningEvent() {
    // The view is retained across the callbacks, so a handler that releases or removes it does not
    // free it mid-call.
    retain();
    auto callback = _eventCallback;
    if (callback)
        callback(this, EventType::TURNING);
    if (_ccEventCallback)
        _ccEventCallback(this, static_cast<int>(EventType::TURNING));
    release();
}

// Touch -------------------------------------------------------------------------------------------

bool PageView::onTouchBegan(Touch* touch, Event* unusedEvent) {
    if (!Layout::onTouchBegan(touch, unusedEvent))
        return false;
    _dragging = true;
    _turning = false;
    // Adds the current offset to the start point so that the first move continues from the current
    // offset instead of jumping.
    _dragStartX = touch->getLocation().x + _offset;
    return true;
}

void PageView::onTouchMoved(Touch* touch, Event* unusedEvent) {
    Layout::onTouchMoved(touch, unusedEvent);
    if (!_dragging)
        return;
    _offset = _dragStartX - touch->getLocation().x;
    placePages();
}

void PageView::onTouchEnded(Touch* touch, Event* unusedEvent) {
    Layout::onTouchEnded(touch, unusedEvent);
    endDrag();
}

void PageView::onTouchCancelled(Touch* touch, Event* unusedEvent) {
    Layout::onTouchCancelled(touch, unusedEvent);
    endDrag();
}

void PageView::endDrag() {
    if (!_dragging)
        return;
    _dragging = false;
    // Without a custom threshold, a third of the width is needed. On a 300-wide view, moving the
    // finger 120 points left passes 100 and turns to the next page, unless the view is already on
    // the last page.
    const float threshold = _customScrollThreshold > 0 ? _customScrollThreshold : _contentSize.width / 3;
    ssize_t target = _curPageIdx;
    if (_offset > threshold && _curPageIdx + 1 < _pages.size())
        target = _curPageIdx + 1;
    else if (_offset < -threshold && _curPageIdx > 0)
        target = _curPageIdx - 1;
    scrollToPage(target);
    _turning = _offset != _targetOffset;
}

void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    // Touches on the view itself are handled by its own touch methods.
    if (sender == this)
        return;
    switch (event) {
    case TouchEventType::BEGAN:
        _dragging = false;
        _dragStartX = touch->getLocation().x + _offset;
        break;
    case TouchEventType::MOVED:
        // A child's touch becomes a page drag only after it moves more than 5 points horizontally
        // from where it started. At that point the child's highlight is cleared.
        if (std::fabs(touch->getLocation().x - touch->getStartLocation().x) > 5.0f) {
            sender->setHighlighted(false);
            _dragging = true;
            _turning = false;
            _offset = _dragStartX - touch->getLocation().x;
            placePages();
        }
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        endDrag();
        break;
    }
}

// Cloning -----------------------------------------------------------------------------------------

Widget* PageView::createCloneInstance() {
    return PageView::create();
}

void PageView::copyClonedWidgetChildren(Widget* model) {
    auto* view = dynamic_cast<PageView*>(model);
    if (!view)
        return;
    // Each page is cloned and appended, so the copy has its own pages.
    for (Layout* page : view->getPages())
        addPage(static_cast<Layout*>(page->clone()));
}

void PageView::copySpecialProperties(Widget* widget) {
    auto* view = dynamic_cast<PageView*>(widget);
    if (!view)
        return;
    Layout::copySpecialProperties(widget);
    _customScrollThreshold = view->_customScrollThreshold;
    _eventCallback = view->_eventCallback;
}

} // namespace ui
} // namespace cocos2d
