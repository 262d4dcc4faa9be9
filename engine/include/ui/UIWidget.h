#pragma once
// The base of the ui widgets: a node with its own renderers kept apart (ProtectedNode), a size
// (custom or following its renderer), enabled/bright/highlighted states, and touch handling.
//
// Touch. setTouchEnabled(true) registers a one-by-one listener at scene-graph priority that
// swallows by default. A touch begins on the widget when the widget and all its ancestors are
// visible, the widget and its widget ancestors are enabled, the point lies in its content
// rectangle and inside every clipping Layout above it. Then: BEGAN; MOVED with the highlight
// following whether the point is still inside; ENDED (and the click callback) when released
// inside, CANCELED when released outside. The widget is kept alive while its callbacks run.

#include <functional>
#include <string>

#include "base/Vector.h"
#include "math/Vec3.h"
#include "ui/UILayoutParameter.h"
#include "ui/UIProtectedNode.h"

namespace cocos2d {

class Camera;
class EventListenerTouchOneByOne;
class Touch;
class Event;

namespace ui {

class Layout;

/** The touch events of the first ui versions (deprecated callbacks). */
typedef enum { TOUCH_EVENT_BEGAN, TOUCH_EVENT_MOVED, TOUCH_EVENT_ENDED, TOUCH_EVENT_CANCELED } TouchEventType;
typedef void (Ref::*SEL_TouchEvent)(Ref*, TouchEventType);
#define toucheventselector(_SELECTOR) (cocos2d::ui::SEL_TouchEvent)(&_SELECTOR)

class Widget : public ProtectedNode {
public:
    enum class FocusDirection { LEFT, RIGHT, UP, DOWN };
    enum class PositionType { ABSOLUTE, PERCENT };
    enum class SizeType { ABSOLUTE, PERCENT };
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle { NONE = -1, NORMAL, HIGHLIGHT };

    typedef std::function<void(Ref*, Widget::TouchEventType)> ccWidgetTouchCallback;
    typedef std::function<void(Ref*)> ccWidgetClickCallback;
    typedef std::function<void(Ref*, int)> ccWidgetEventCallback;

    static Widget* create();

    /** A disabled widget takes no touches and (bright follows) shows its disabled look. */
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setBrightStyle(BrightStyle style);
    bool isHighlighted() const { return _highlight; }
    void setHighlighted(bool highlight);

    float getLeftBoundary() const;
    float getBottomBoundary() const;
    float getRightBoundary() const;
    float getTopBoundary() const;

    using ProtectedNode::setPosition;
    virtual void setPosition(const Vec2& pos) override;
    void setPositionPercent(const Vec2& percent);
    const Vec2& getPositionPercent();
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return _positionType; }

    virtual void setFlippedX(bool flippedX);
    bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flippedY);
    bool isFlippedY() const { return _flippedY; }
    CC_DEPRECATED_ATTRIBUTE void setFlipX(bool flipX) { setFlippedX(flipX); }
    CC_DEPRECATED_ATTRIBUTE void setFlipY(bool flipY) { setFlippedY(flipY); }

    /** Whether the point (world) lies inside every clipping Layout above this widget. */
    virtual bool isClippingParentContainsPoint(const Vec2& pt);
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    virtual void setSizePercent(const Vec2& percent);
    void setSizeType(SizeType type);
    SizeType getSizeType() const { return _sizeType; }
    const Size& getCustomSize() const { return _customSize; }
    virtual const Size& getLayoutSize() { return _contentSize; }
    const Vec2& getSizePercent() { return _sizePercent; }
    virtual void setContentSize(const Size& contentSize) override;
    /** Follows the parent widget's size (percent sizes and positions). */
    void updateSizeAndPosition();
    void updateSizeAndPosition(const Size& parentSize);

    /** Whether the world point lies in the content rectangle. */
    virtual bool hitTest(const Vec2& pt, const Camera* camera, Vec3* p) const;
    bool hitTest(const Vec2& pt) const { return hitTest(pt, nullptr, nullptr); }

    virtual bool onTouchBegan(Touch* touch, Event* unusedEvent);
    virtual void onTouchMoved(Touch* touch, Event* unusedEvent);
    virtual void onTouchEnded(Touch* touch, Event* unusedEvent);
    virtual void onTouchCancelled(Touch* touch, Event* unusedEvent);

    void addTouchEventListener(const ccWidgetTouchCallback& callback);
    CC_DEPRECATED_ATTRIBUTE void addTouchEventListener(Ref* target, SEL_TouchEvent selector);
    void addClickEventListener(const ccWidgetClickCallback& callback);
    virtual void addCCSEventListener(const ccWidgetEventCallback& callback);

    /** With ignore, the size follows the renderer (the picture); otherwise the custom size. */
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    Vec2 getWorldPosition() const;
    virtual Node* getVirtualRenderer() { return this; }
    virtual Size getVirtualRendererSize() const { return _contentSize; }

    /** A copy of the widget with its children (callbacks are not copied). */
    Widget* clone();

    void setActionTag(int tag) { _actionTag = tag; }
    int getActionTag() const { return _actionTag; }
    void setPropagateTouchEvents(bool isPropagate) { _propagateTouchEvents = isPropagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    bool isFocused() const { return _focused; }
    void setFocused(bool focus) { _focused = focus; }
    bool isFocusEnabled() const { return _focusEnabled; }
    void setFocusEnabled(bool enable) { _focusEnabled = enable; }
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const { return _layoutParameter; }
    void setCallbackName(const std::string& callbackName) { _callbackName = callbackName; }
    const std::string& getCallbackName() const { return _callbackName; }
    void setCallbackType(const std::string& callbackType) { _callbackType = callbackType; }
    const std::string& getCallbackType() const { return _callbackType; }
    void setUnifySizeEnabled(bool enable) { _unifySize = enable; }
    bool isUnifySizeEnabled() const { return _unifySize; }
    void setLayoutComponentEnabled(bool enable) { _usingLayoutComponent = enable; }
    bool isLayoutComponentEnabled() const { return _usingLayoutComponent; }

    /** A child widget's touch passes through its widget ancestors (scroll views take drags). */
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    Widget* getWidgetParent();

    virtual std::string getDescription() const override;
    virtual void onEnter() override;
    virtual void onExit() override;

    CC_CONSTRUCTOR_ACCESS : Widget();
    virtual ~Widget();
    virtual bool init() override;

protected:
    virtual void initRenderer() {}
    // A picture loaded while the widget follows its picture's size: that size becomes the widget's own
    // size too, which it keeps once nine slicing stops following the picture.
    void updateContentSizeWithTextureSize(const Size& size);
    virtual void onSizeChanged();
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    virtual void adaptRenderers() {}
    void pushDownEvent();
    void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    bool isAncestorsEnabled();
    bool isAncestorsVisible(Node* node);
    void cleanupWidget();

    virtual Widget* createCloneInstance();
    virtual void copySpecialProperties(Widget* model);
    virtual void copyClonedWidgetChildren(Widget* model);
    void copyProperties(Widget* model);
    Size getNormalTextureSize() const;

    bool _usingLayoutComponent;
    bool _unifySize;
    bool _enabled;
    bool _bright;
    bool _touchEnabled;
    bool _highlight;
    bool _affectByClipping;
    bool _ignoreSize;
    bool _propagateTouchEvents;
    bool _swallowTouches;
    bool _flippedX;
    bool _flippedY;
    bool _focused;
    bool _focusEnabled;
    BrightStyle _brightStyle;
    SizeType _sizeType;
    PositionType _positionType;
    int _actionTag;
    Size _customSize;
    Vec2 _sizePercent;
    Vec2 _positionPercent;
    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    bool _hitted;
    EventListenerTouchOneByOne* _touchListener;
    LayoutParameter* _layoutParameter;
    std::string _callbackName;
    std::string _callbackType;

    ccWidgetTouchCallback _touchEventCallback;
    ccWidgetClickCallback _clickEventListener;
    ccWidgetEventCallback _ccEventCallback;
    Ref* _touchEventListener;
    SEL_TouchEvent _touchEventSelector;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Widget);
};

} // namespace ui
} // namespace cocos2d
