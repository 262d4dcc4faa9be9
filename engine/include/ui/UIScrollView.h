#pragma once
// A scrolling view: its children live in an inner container that a drag (or a timed scroll) moves
// inside the view, which clips them. The container's top starts at the view's top. Every move of
// the container reports SCROLLING (4), also during timed scrolls; reaching an edge reports
// SCROLL_TO_TOP/BOTTOM/LEFT/RIGHT. Child widgets keep their own touches; a drag that starts on one
// and moves further than a few points scrolls the view and takes the child's highlight away.

#include <functional>

#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    typedef std::function<void(Ref*, EventType)> ccScrollViewCallback;

    static ScrollView* create();

    virtual void setDirection(Direction dir);
    Direction getDirection() const { return _direction; }
    Layout* getInnerContainer() const { return _innerContainer; }

    /** Grows to at least the view's size; the container's top stays at the view's top. */
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& pos);
    const Vec2& getInnerContainerPosition() const;

    void scrollToBottom(float timeInSec, bool attenuated);
    void scrollToTop(float timeInSec, bool attenuated);
    void scrollToLeft(float timeInSec, bool attenuated);
    void scrollToRight(float timeInSec, bool attenuated);
    /** percent 0 shows the top of the container, 100 its bottom. */
    void scrollToPercentVertical(float percent, float timeInSec, bool attenuated);
    void scrollToPercentHorizontal(float percent, float timeInSec, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float timeInSec, bool attenuated);
    void jumpToBottom();
    void jumpToTop();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    void stopAutoScroll();
    bool isAutoScrolling() const { return _autoScrolling; }

    void addEventListener(const ccScrollViewCallback& callback) { _eventCallback = callback; }

    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaScrollEnabled; }
    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }

    // Children are the inner container's.
    using Layout::addChild;
    virtual void addChild(Node* child, int localZOrder, int tag) override;
    virtual void addChild(Node* child, int localZOrder, const std::string& name) override;
    virtual void removeAllChildren() override;
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;
    virtual void removeChild(Node* child, bool cleanup = true) override;
    virtual Vector<Node*>& getChildren() override;
    virtual const Vector<Node*>& getChildren() const override;
    virtual ssize_t getChildrenCount() const override;
    using Layout::getChildByName;
    using Layout::getChildByTag;
    virtual Node* getChildByTag(int tag) const override;
    virtual Node* getChildByName(const std::string& name) const override;
    virtual void sortAllChildren() override;

    virtual bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    virtual void onTouchMoved(Touch* touch, Event* unusedEvent) override;
    virtual void onTouchEnded(Touch* touch, Event* unusedEvent) override;
    virtual void onTouchCancelled(Touch* touch, Event* unusedEvent) override;
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    virtual void update(float dt) override;
    virtual void onEnter() override;
    virtual void setLayoutType(Type type) override;
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : ScrollView();
    virtual ~ScrollView();
    virtual bool init() override;

protected:
    virtual void initRenderer() override;
    virtual void onSizeChanged() override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;
    virtual void copyClonedWidgetChildren(Widget* model) override;

    float minContainerX() const;
    float minContainerY() const;
    Vec2 clampPosition(const Vec2& position) const;
    /** Moves the container (clamped), reporting SCROLLING and edges. */
    void moveInnerContainer(const Vec2& position);
    void startAutoScrollTo(const Vec2& destination, float timeInSec, bool attenuated);
    void dispatchEvent(EventType event);
    void handlePressLogic(Touch* touch);
    void handleMoveLogic(Touch* touch);
    void handleReleaseLogic(Touch* touch);

    Layout* _innerContainer;
    Direction _direction;
    float _childFocusCancelOffset;
    bool _bounceEnabled;
    bool _inertiaScrollEnabled;
    bool _scrollBarEnabled;
    bool _autoScrolling;
    bool _autoScrollAttenuate;
    float _autoScrollDuration;
    float _autoScrollElapsed;
    Vec2 _autoScrollStart;
    Vec2 _autoScrollTarget;
    bool _dragging;
    Vec2 _touchPreviousLocation;
    ccScrollViewCallback _eventCallback;
};

} // namespace ui
} // namespace cocos2d
