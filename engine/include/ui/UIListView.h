/*
 * Declares a scroll view that keeps an ordered list of item widgets in _items. Items come either
 * as copies of the model widget or as widgets passed in directly, and can be inserted or removed
 * by index. Placement is deferred: requestRefreshView only sets _refreshViewDirty, while
 * refreshView and forceDoLayout place the items at once. interceptTouchEvent is overridden, and
 * _curSelectedIndex together with the two ON_SELECTED_ITEM events report selection through a
 * single stored callback.
 */
#pragma once
// A scroll view whose items stand in a column (vertical) or a row (horizontal), with a margin
// between them and a gravity across. The inner container grows to hold them.

#include <functional>

#include "ui/UIScrollView.h"

namespace cocos2d {
namespace ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    // The callback receives the sender and whether a selection has started or ended.
    typedef std::function<void(Ref*, EventType)> ccListViewCallback;

    static ListView* create();

    /** The widget that pushBackDefaultItem copies. */
    void setItemModel(Widget* model);
    void pushBackDefaultItem();
    // Indexes are signed ssize_t values, matching getIndex and getCurSelectedIndex.
    void insertDefaultItem(ssize_t index);
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeLastItem();
    void removeItem(ssize_t index);
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    // Returns a non-const reference to the item vector, and changing it through this reference
    // does not set _refreshViewDirty.
    Vector<Widget*>& getItems() { return _items; }
    ssize_t getIndex(Widget* item) const;
    void setGravity(Gravity gravity);
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }
    // Assignment keeps only the last callback; the using line brings ScrollView's addEventListener
    // overloads into scope, which would otherwise be hidden by this same-named function.
    void addEventListener(const ccListViewCallback& callback) { _listViewEventCallback = callback; }
    using ScrollView::addEventListener;

    virtual void setDirection(Direction dir) override;
    /** Places the items now. */
    void refreshView();
    // Only raises the flag; nothing is placed until a layout pass runs.
    void requestRefreshView() { _refreshViewDirty = true; }
    virtual void forceDoLayout() override;
    virtual void doLayout() override;

    using ScrollView::addChild;
    virtual void addChild(Node* child, int zOrder, int tag) override;
    virtual void addChild(Node* child, int zOrder, const std::string& name) override;
    virtual void removeAllChildren() override;
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;
    virtual void removeChild(Node* child, bool cleanup = true) override;
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : ListView();
    virtual ~ListView();
    virtual bool init() override;

protected:
    virtual void onSizeChanged() override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;
    virtual void copyClonedWidgetChildren(Widget* model) override;
    void remedyLayoutParameter(Widget* item);

    // The model widget copied by pushBackDefaultItem and insertDefaultItem.
    Widget* _model;
    Vector<Widget*> _items;
    Gravity _gravity;
    float _itemsMargin;
    ssize_t _curSelectedIndex;
    // Set by requestRefreshView to mark that the items need placing again.
    bool _refreshViewDirty;
    ccListViewCallback _listViewEventCallback;
};

} // namespace ui
} // namespace cocos2d
