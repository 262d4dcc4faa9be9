#pragma once
// Pages (layouts) side by side, one shown at a time; a horizontal drag turns to the next or the
// previous page when it moves further than a third of the page width (or the threshold set).

#include <functional>

#include "ui/UILayout.h"

namespace cocos2d {
namespace ui {

class PageView : public Layout {
public:
    enum class EventType { TURNING };
    enum class TouchDirection { LEFT, RIGHT, UP, DOWN };
    typedef std::function<void(Ref*, EventType)> ccPageViewCallback;

    static PageView* create();

    void addWidgetToPage(Widget* widget, ssize_t pageIdx, bool forceCreate);
    void addPage(Layout* page);
    void insertPage(Layout* page, int idx);
    void removePage(Layout* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    /** Turns to the page over a short time. */
    void scrollToPage(ssize_t idx);
    /** Shows the page at once. */
    void setCurrentPageIndex(ssize_t index);
    ssize_t getCurrentPageIndex() const { return _curPageIdx; }
    CC_DEPRECATED_ATTRIBUTE ssize_t getCurPageIndex() const { return getCurrentPageIndex(); }
    Vector<Layout*>& getPages() { return _pages; }
    Layout* getPage(ssize_t index);
    void setCustomScrollThreshold(float threshold) { _customScrollThreshold = threshold; }
    float getCustomScrollThreshold() const { return _customScrollThreshold; }
    void addEventListener(const ccPageViewCallback& callback) { _eventCallback = callback; }

    virtual bool onTouchBegan(Touch* touch, Event* unusedEvent) override;
    virtual void onTouchMoved(Touch* touch, Event* unusedEvent) override;
    virtual void onTouchEnded(Touch* touch, Event* unusedEvent) override;
    virtual void onTouchCancelled(Touch* touch, Event* unusedEvent) override;
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    virtual void update(float dt) override;
    virtual void onEnter() override;
    virtual void doLayout() override;
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : PageView();
    virtual ~PageView();
    virtual bool init() override;

protected:
    virtual void onSizeChanged() override;
    void placePages();
    void endDrag();
    void pageTurningEvent();
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;
    virtual void copyClonedWidgetChildren(Widget* model) override;

    Vector<Layout*> _pages;
    ssize_t _curPageIdx;
    float _offset; // the pages' shift from the current page's place (drag, turning)
    float _targetOffset;
    bool _turning;
    bool _dragging;
    float _dragStartX;
    float _customScrollThreshold;
    ccPageViewCallback _eventCallback;
};

} // namespace ui
} // namespace cocos2d
