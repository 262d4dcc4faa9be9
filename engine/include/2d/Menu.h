#pragma once
// A layer of menu items with one swallowing touch listener at its scene-graph priority. A touch
// is taken only when it lands on a visible, enabled item while the menu is enabled and the menu
// and all its ancestors are visible. Ignores its anchor for position, fills the window and sits
// at the window's centre by default, so items are placed relative to the centre.

#include <cstdarg>

#include "2d/Layer.h"
#include "base/Value.h"
#include "base/Vector.h"

namespace cocos2d {

class MenuItem;

class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    static Menu* create();
    static Menu* create(MenuItem* item, ...) CC_REQUIRES_NULL_TERMINATION;
    static Menu* createWithArray(const Vector<MenuItem*>& arrayOfItems);
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithItems(MenuItem* firstItem, va_list args);

    void alignItemsVertically();
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally();
    void alignItemsHorizontallyWithPadding(float padding);
    /** Rows holding the given numbers of items, top to bottom, centred; the list ends with 0. */
    void alignItemsInColumns(int columns, ...) CC_REQUIRES_NULL_TERMINATION;
    void alignItemsInColumnsWithArray(const ValueVector& rows);

    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool value) { _enabled = value; }
    State getState() const { return _state; }

    virtual bool onTouchBegan(Touch* touch, Event* event) override;
    virtual void onTouchEnded(Touch* touch, Event* event) override;
    virtual void onTouchCancelled(Touch* touch, Event* event) override;
    virtual void onTouchMoved(Touch* touch, Event* event) override;

    using Layer::addChild;
    virtual void addChild(Node* child, int zOrder, int tag) override;
    virtual void addChild(Node* child, int zOrder, const std::string& name) override;
    virtual void removeChild(Node* child, bool cleanup = true) override;
    virtual void onExit() override;
    virtual void setOpacityModifyRGB(bool value) override { CC_UNUSED_PARAM(value); }
    virtual bool isOpacityModifyRGB() const override { return false; }
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : Menu() : _enabled(false), _state(State::WAITING), _selectedItem(nullptr) {}
    virtual ~Menu() {}
    virtual bool init() override;
    bool initWithArray(const Vector<MenuItem*>& arrayOfItems);

protected:
    /** The front-most visible, enabled item under the touch, or null. */
    MenuItem* getItemForTouch(Touch* touch);

    bool _enabled;
    State _state;
    MenuItem* _selectedItem;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Menu);
};

} // namespace cocos2d
