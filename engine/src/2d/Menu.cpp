/*
 * Implements a layer that holds menu items, turns single touches into select, unselect and
 * activate calls on them, and lays the items out. initWithArray sizes the menu to the window, adds
 * the items with rising z order and registers a swallowing one-by-one touch listener bound to the
 * four touch handlers. Touch handling is a two-state machine: onTouchBegan moves from WAITING to
 * TRACKING_TOUCH only when a visible, enabled item is under the touch, onTouchMoved swaps the
 * highlighted item, and onTouchEnded or onTouchCancelled return to WAITING. removeChild and onExit
 * reset that state so a removed or departing item is not left tracked, and the align methods only
 * set child positions around the menu's origin.
 */
#include "2d/Menu.h"

#include <algorithm>

#include "2d/MenuItem.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouch.h"
#include "base/Touch.h"

namespace cocos2d {

namespace {
// Gap in points between neighbouring items, used by the no-argument vertical and horizontal
// alignments and by every row of the column layout.
const float kDefaultPadding = 5.0f;
}

Menu* Menu::create() {
    return createWithArray(Vector<MenuItem*>());
}

Menu* Menu::create(MenuItem* item, ...) {
    va_list args;
    va_start(args, item);
    Menu* menu = createWithItems(item, args);
    va_end(args);
    return menu;
}

// On success the menu is autoreleased and returned; if allocation or init fails, the partly built
// menu is deleted (a no-op on nullptr) and nullptr is returned.
Menu* Menu::createWithArray(const Vector<MenuItem*>& arrayOfItems) {
    auto* menu = new (std::nothrow) Menu();
    if (menu && menu->initWithArray(arrayOfItems)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

Menu* Menu::createWithItem(MenuItem* item) {
    return create(item, nullptr);
}

// The argument list must end with nullptr: the loop stops at the first null pointer, so create(a,
// b, nullptr) gives the items [a, b].
Menu* Menu::createWithItems(MenuItem* firstItem, va_list args) {
    Vector<MenuItem*> items;
    for (MenuItem* item = firstItem; item; item = va_arg(args, MenuItem*))
        items.pushBack(item);
    return createWithArray(items);
}

bool Menu::init() {
    return initWithArray(Vector<MenuItem*>());
}

bool Menu::initWithArray(const Vector<MenuItem*>& arrayOfItems) {
    if (!Layer::init())
        return false;
    _enabled = true;
    Size winSize = Director::getInstance()->getWinSize();
    // Ignoring the anchor while it sits at the centre, and placing the menu at half the window
    // size, puts the menu's origin at the window centre; on a 960x640 window the position is (480,
    // 320), so an item at (0, 0) appears centred.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(winSize);
    setPosition(winSize.width / 2, winSize.height / 2);
    // z rises with array order, so later items are drawn above earlier ones and are tested first
    // by getItemForTouch, which walks children from the back.
    int z = 0;
    for (MenuItem* item : arrayOfItems)
        addChild(item, z++);
    _selectedItem = nullptr;
    _state = State::WAITING;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    auto* listener = EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan accepts by returning true is not passed on to listeners below this
    // menu.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = CC_CALLBACK_2(Menu::onTouchBegan, this);
    listener->onTouchMoved = CC_CALLBACK_2(Menu::onTouchMoved, this);
    listener->onTouchEnded = CC_CALLBACK_2(Menu::onTouchEnded, this);
    listener->onTouchCancelled = CC_CALLBACK_2(Menu::onTouchCancelled, this);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void Menu::addChild(Node* child, int zOrder, int tag) {
    // A child of another type is still added; getItemForTouch skips it because the cast fails
    // there too.
    if (!dynamic_cast<MenuItem*>(child))
        CCLOG("Menu: a child that is not a menu item cannot be pressed");
    Layer::addChild(child, zOrder, tag);
}

void Menu::addChild(Node* child, int zOrder, const std::string& name) {
    if (!dynamic_cast<MenuItem*>(child))
        CCLOG("Menu: a child that is not a menu item cannot be pressed");
    Layer::addChild(child, zOrder, name);
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgetting the tracked item before the base removal keeps the following touch events from
    // reaching it; the item is not sent unselected here.
    if (child && child == _selectedItem) {
        _selectedItem = nullptr;
        _state = State::WAITING;
    }
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    // Leaving the scene mid-touch unhighlights the item and returns to WAITING, otherwise the next
    // onTouchBegan would be refused by the state check.
    if (_state == State::TRACKING_TOUCH) {
        if (_selectedItem) {
            _selectedItem->unselected();
            _selectedItem = nullptr;
        }
        _state = State::WAITING;
    }
    Layer::onExit();
}

// ---------------------------------------------------------------------------------------------
// Touches

MenuItem* Menu::getItemForTouch(Touch* touch) {
    Vec2 location = touch->getLocation();
    // Walks from the last child to the first so that, where items overlap, the one listed later
    // wins; the signed index lets the loop end at -1 on an empty list.
    for (ssize_t i = _children.size() - 1; i >= 0; --i) {
        auto* item = dynamic_cast<MenuItem*>(_children.at(i));
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        // rect() is in the menu's space, so the touch is moved into the item's own space and
        // tested against (0, 0, width, height); for a 100x40 item a local point (50, 20) hits and
        // (-1, 20) misses.
        Vec2 local = item->convertToNodeSpace(location);
        Rect r = item->rect();
        r.origin = Vec2::ZERO;
        if (r.containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event* event) {
    CC_UNUSED_PARAM(event);
    if (_state != State::WAITING || !_visible || !_enabled)
        return false;
    // A hidden ancestor stops the menu from being drawn even though the menu's own flag says
    // visible, so the touch is refused and falls through to other listeners.
    for (Node* ancestor = _parent; ancestor; ancestor = ancestor->getParent()) {
        if (!ancestor->isVisible())
            return false;
    }
    _selectedItem = getItemForTouch(touch);
    if (!_selectedItem)
        return false;
    // State changes before selected() runs, so a second touch that begins meanwhile is refused.
    _state = State::TRACKING_TOUCH;
    _selectedItem->selected();
    return true;
}

void Menu::onTouchEnded(Touch* touch, Event* event) {
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    // The item's callback may remove the menu.
    retain();
    // The item is read into a local because its callback may call removeChild, which clears
    // _selectedItem; the state is reset first so the callback sees a WAITING menu.
    MenuItem* item = _selectedItem;
    _state = State::WAITING;
    if (item) {
        item->retain();
        item->unselected();
        item->activate();
        item->release();
    }
    // These member writes happen before the matching release, which may be the last reference if
    // the callback removed the menu.
    _selectedItem = nullptr;
    release();
}

void Menu::onTouchCancelled(Touch* touch, Event* event) {
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(event);
    // The retain/release pair keeps the menu alive while unselected runs and the members are
    // reset.
    retain();
    if (_selectedItem)
        _selectedItem->unselected();
    _selectedItem = nullptr;
    _state = State::WAITING;
    release();
}

void Menu::onTouchMoved(Touch* touch, Event* event) {
    CC_UNUSED_PARAM(event);
    // Moving off every item leaves nothing selected, and moving back reselects; onTouchEnded then
    // activates whatever is selected when the finger lifts, or nothing.
    MenuItem* current = getItemForTouch(touch);
    if (current == _selectedItem)
        return;
    if (_selectedItem)
        _selectedItem->unselected();
    _selectedItem = current;
    if (_selectedItem)
        _selectedItem->selected();
}

// ---------------------------------------------------------------------------------------------
// Alignment

void Menu::alignItemsVertically() {
    alignItemsVerticallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding gives n items n-1 gaps; for heights 40 and 60 with padding 5, height is
    // 105, the first centre is at 32.5 and the second at -22.5.
    float height = -padding;
    for (Node* child : _children)
        height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* child : _children) {
        float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, y - h / 2.0f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally() {
    alignItemsHorizontallyWithPadding(kDefaultPadding);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Same scheme across: with widths 40 and 60 and padding 5, x starts at -52.5 and the centres
    // land at -32.5 and 22.5.
    float width = -padding;
    for (Node* child : _children)
        width += child->getContentSize().width * child->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* child : _children) {
        float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(x + w / 2.0f, 0);
        x += w + padding;
    }
}

void Menu::alignItemsInColumns(int columns, ...) {
    va_list args;
    va_start(args, columns);
    ValueVector rows;
    // Column counts end at the first zero, so alignItemsInColumns(2, 3, 0) gives two rows of two
    // and three items.
    for (int count = columns; count; count = va_arg(args, int))
        rows.push_back(Value(count));
    va_end(args);
    alignItemsInColumnsWithArray(rows);
}

void Menu::alignItemsInColumnsWithArray(const ValueVector& rows) {
    // Heights of the rows: the tallest item of each.
    std::vector<float> rowHeights;
    size_t childIndex = 0;
    for (const Value& row : rows) {
        // Negative counts act as zero, rows past the last child get height zero, and children past
        // the sum of counts are left where they were; unlike the vertical alignment, heights here
        // ignore scale.
        int count = std::max(row.asInt(), 0);
        float tallest = 0;
        for (int i = 0; i < count && childIndex < static_cast<size_t>(_children.size()); ++i, ++childIndex)
            tallest = std::max(tallest, _children.at(static_cast<ssize_t>(childIndex))->getContentSize().height);
        rowHeights.push_back(tallest);
    }
    float height = -kDefaultPadding;
    for (float h : rowHeights)
        height += h + kDefaultPadding;
    Size winSize = Director::getInstance()->getWinSize();
    float y = height / 2.0f;
    childIndex = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        int count = std::max(rows[r].asInt(), 0);
        // Each row splits the window width into count + 1 equal parts and puts items on the
        // dividers; on a 960-wide window with count 3, x is 240, 480 and 720, shifted by -480 to
        // -240, 0 and 240.
        float columnWidth = count > 0 ? winSize.width / (1 + count) : 0;
        float x = columnWidth;
        for (int i = 0; i < count && childIndex < static_cast<size_t>(_children.size()); ++i, ++childIndex) {
            Node* child = _children.at(static_cast<ssize_t>(childIndex));
            child->setPosition(x - winSize.width / 2, y - rowHeights[r] / 2);
            x += columnWidth;
        }
        // The next row starts below this row's height plus the default padding.
        y -= rowHeights[r] + kDefaultPadding;
    }
}

std::string Menu::getDescription() const {
    return "<Menu | Tag = " + std::to_string(_tag) + ">";
}

} // namespace cocos2d
