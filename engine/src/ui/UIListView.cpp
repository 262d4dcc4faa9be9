/*
 * Keeps an ordered list of widget items inside a scroll view and stacks them along one axis, with
 * a margin between items. Adding, inserting or removing items, and changing gravity, margin,
 * direction or size, only set a dirty flag. doLayout later resizes the inner container to fit the
 * items and positions each one. Items can be cloned from a retained item model. A touch on any
 * descendant of an item is traced back to that item to report the start and end of a selection.
 */
#include "ui/UIListView.h"

#include <algorithm>
#include <new>

namespace cocos2d {
namespace ui {

ListView* ListView::create() {
    auto* widget = new (std::nothrow) ListView();
    if (widget && widget->init()) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

// A selection index of -1 means nothing is selected. The dirty flag starts set so that the first
// doLayout places the items.
ListView::ListView()
    : _model(nullptr), _gravity(Gravity::CENTER_VERTICAL), _itemsMargin(0), _curSelectedIndex(-1),
      _refreshViewDirty(true) {}

ListView::~ListView() {
    CC_SAFE_RELEASE(_model);
}

bool ListView::init() {
    if (!ScrollView::init())
        return false;
    setDirection(Direction::VERTICAL);
    return true;
}

std::string ListView::getDescription() const {
    return "<ListView | Tag = " + std::to_string(_tag) + ">";
}

// The new model is retained before the old one is released, so passing the current model again
// does not free it.
void ListView::setItemModel(Widget* model) {
    CC_SAFE_RETAIN(model);
    CC_SAFE_RELEASE(_model);
    _model = model;
}

void ListView::pushBackDefaultItem() {
    if (_model)
        pushBackCustomItem(_model->clone());
}

void ListView::insertDefaultItem(ssize_t index) {
    if (_model)
        insertCustomItem(_model->clone(), index);
}

// An item without a linear layout parameter gets a new one, which the layout code relies on.
void ListView::remedyLayoutParameter(Widget* item) {
    auto* parameter = dynamic_cast<LinearLayoutParameter*>(item->getLayoutParameter());
    if (!parameter) {
        parameter = LinearLayoutParameter::create();
        item->setLayoutParameter(parameter);
    }
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, _items.size());
}

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    if (!item)
        return;
    remedyLayoutParameter(item);
    // Clamps the index to 0 through the item count. With 3 items, -2 becomes 0 and 9 becomes 3,
    // which appends.
    index = std::max<ssize_t>(0, std::min(index, _items.size()));
    _items.insert(index, item);
    // Calls the ScrollView version directly so that this class's addChild override does not push
    // the item into _items a second time.
    ScrollView::addChild(item, item->getLocalZOrder(), item->getTag());
    _refreshViewDirty = true;
}

void ListView::removeItem(ssize_t index) {
    Widget* item = getItem(index);
    if (!item)
        return;
    removeChild(item, true);
}

void ListView::removeLastItem() {
    // On an empty list the index is -1, which getItem rejects, so nothing is removed.
    removeItem(_items.size() - 1);
}

void ListView::removeAllItems() {
    removeAllChildren();
}

Widget* ListView::getItem(ssize_t index) const {
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

ssize_t ListView::getIndex(Widget* item) const {
    return item ? _items.getIndex(item) : -1;
}

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    _refreshViewDirty = true;
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    _refreshViewDirty = true;
}

void ListView::setDirection(Direction dir) {
    if (dir == Direction::BOTH)
        dir = Direction::VERTICAL;
    ScrollView::setDirection(dir);
    // A gravity for the wrong axis is replaced by centring. Horizontal lists keep only TOP, BOTTOM
    // or CENTER_VERTICAL, and vertical lists keep only LEFT, RIGHT or CENTER_HORIZONTAL. BOTH has
    // already been turned into vertical.
    if (dir == Direction::HORIZONTAL &&
        (_gravity == Gravity::LEFT || _gravity == Gravity::RIGHT || _gravity == Gravity::CENTER_HORIZONTAL))
        _gravity = Gravity::CENTER_VERTICAL;
    if (dir == Direction::VERTICAL &&
        (_gravity == Gravity::TOP || _gravity == Gravity::BOTTOM || _gravity == Gravity::CENTER_VERTICAL))
        _gravity = Gravity::CENTER_HORIZONTAL;
    _refreshViewDirty = true;
}

void ListView::addChild(Node* child, int zOrder, int tag) {
    // A Widget added through the generic Node path is also appended to _items as a list item.
    // Other nodes are only attached.
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        remedyLayoutParameter(widget);
        _items.pushBack(widget);
        _refreshViewDirty = true;
    }
    ScrollView::addChild(child, zOrder, tag);
}

void ListView::addChild(Node* child, int zOrder, const std::string& name) {
    if (auto* widget = dynamic_cast<Widget*>(child)) {
        remedyLayoutParameter(widget);
        _items.pushBack(widget);
        _refreshViewDirty = true;
    }
    ScrollView::addChild(child, zOrder, name);
}

void ListView::removeChild(Node* child, bool cleanup) {
    if (auto* widget = dynamic_cast<Widget*>(child))
        _items.eraseObject(widget);
    ScrollView::removeChild(child, cleanup);
    _refreshViewDirty = true;
}

void ListView::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    _items.clear();
    _curSelectedIndex = -1;
    _refreshViewDirty = true;
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    _refreshViewDirty = true;
}

void ListView::forceDoLayout() {
    _refreshViewDirty = true;
    doLayout();
}

void ListView::refreshView() {
    forceDoLayout();
}

void ListView::doLayout() {
    Layout::doLayout();
    // Layout::doLayout runs on every call, but items are repositioned only after something has
    // marked the list dirty.
    if (!_refreshViewDirty)
        return;
    _refreshViewDirty = false;
    const bool vertical = _direction != Direction::HORIZONTAL;
    // The container's length: the items and the margins between them, at least the view's.
    float length = 0;
    for (ssize_t i = 0; i < _items.size(); ++i) {
        const Size& size = _items.at(i)->getContentSize();
        // For heights 40, 60 and 50 with a margin of 10, length = 40 + 70 + 60 = 170.
        length += (vertical ? size.height : size.width) + (i > 0 ? _itemsMargin : 0);
    }
    const Vec2 before = _innerContainer->getPosition();
    const Size before_size = _innerContainer->getContentSize();
    Size inner = vertical ? Size(_contentSize.width, std::max(length, _contentSize.height))
                          : Size(std::max(length, _contentSize.width), _contentSize.height);
    _innerContainer->setContentSize(inner);
    // When the container's size changes, its top edge is put at the view's top (y = view height -
    // container height) and the result goes through clampPosition. A horizontal list also returns
    // to x = 0.
    if (!inner.equals(before_size))
        _innerContainer->setPosition(clampPosition(Vec2(vertical ? before.x : 0, _contentSize.height - inner.height)));

    float cursor = vertical ? inner.height : 0;
    for (Widget* item : _items) {
        const Size& size = item->getContentSize();
        const Vec2& ap = item->getAnchorPoint();
        float x = 0;
        float y = 0;
        if (vertical) {
            // Puts the item's top edge at the cursor whatever its anchor. With cursor 170, height
            // 40 and anchor y 0.5, y = 170 - 0.5*40 = 150.
            y = cursor - (1.0f - ap.y) * size.height;
            switch (_gravity) {
            case Gravity::LEFT:
                x = ap.x * size.width;
                break;
            case Gravity::RIGHT:
                x = inner.width - (1.0f - ap.x) * size.width;
                break;
            default:
                // Centres the item across the list. With width 300, item width 100 and anchor x 0,
                // x = 150 - 50 = 100, so the item spans 100 to 200.
                x = inner.width / 2 - (0.5f - ap.x) * size.width;
                break;
            }
            cursor -= size.height + _itemsMargin;
        } else {
            x = cursor + ap.x * size.width;
            switch (_gravity) {
            case Gravity::TOP:
                y = inner.height - (1.0f - ap.y) * size.height;
                break;
            case Gravity::BOTTOM:
                y = ap.y * size.height;
                break;
            default:
                y = inner.height / 2 - (0.5f - ap.y) * size.height;
                break;
            }
            cursor += size.width + _itemsMargin;
        }
        item->setPosition(Vec2(x, y));
    }
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(event, sender, touch);
    // Only began and ended touches report a selection. Moves and cancels go to the scroll view
    // alone.
    if (event != TouchEventType::BEGAN && event != TouchEventType::ENDED)
        return;
    // The item is the child of the container that holds the touched widget.
    Widget* item = sender;
    // Climbs from the touched widget to a direct child of the inner container. A non-widget parent
    // or the root ends the climb with null, and then nothing is reported.
    while (item && item->getParent() != _innerContainer)
        item = dynamic_cast<Widget*>(item->getParent());
    if (!item)
        return;
    _curSelectedIndex = getIndex(item);
    auto callback = _listViewEventCallback;
    if (callback)
        callback(this,
                 event == TouchEventType::BEGAN ? EventType::ON_SELECTED_ITEM_START : EventType::ON_SELECTED_ITEM_END);
}

Widget* ListView::createCloneInstance() {
    return ListView::create();
}

void ListView::copyClonedWidgetChildren(Widget* model) {
    auto* list = dynamic_cast<ListView*>(model);
    if (!list)
        return;
    // Each item of the model list is cloned and appended, so the copy has its own item widgets.
    for (Widget* item : list->getItems())
        pushBackCustomItem(item->clone());
}

void ListView::copySpecialProperties(Widget* widget) {
    auto* list = dynamic_cast<ListView*>(widget);
    if (!list)
        return;
    ScrollView::copySpecialProperties(widget);
    // The item model is shared and retained, not cloned.
    setItemModel(list->_model);
    setItemsMargin(list->_itemsMargin);
    setGravity(list->_gravity);
    _listViewEventCallback = list->_listViewEventCallback;
}

} // namespace ui
} // namespace cocos2d
