// The build ring: shown over the free tower spot the player tapped, one button per tower type the
// level offers (GameLevel.csv column 3), each with its build price. Buttons the battle gold cannot
// pay are greyed, and follow the gold (message 0, checked every 0.1 s). A touch on an affordable
// button builds that tower on the spot through the map and closes the ring; a touch on a greyed
// button leaves it open; a touch anywhere else closes it. While the tutorial was open when the
// ring was made, everything is affordable and nothing is charged.
#pragma once

#include "ConfigRecords.h"
#include "MessageDelegator.h"
#include "TouchListener.h"

#include "cocos2d.h"

#include <vector>

class MapLayer;

class TowerCreateItem : public cocos2d::Sprite, public TouchListener, public MessageDelegator {
public:
    // Width of one button slot; the ring is one slot high.
    static constexpr float SLOT = 70.0f;

    static TowerCreateItem* create(MapLayer* map);

    TowerCreateItem();
    virtual bool init(MapLayer* map, int arg);

    void onMessage(int id) override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onEnter() override;
    void onExit() override;

    // The ring's size: 70 points per offered tower, 70 high (the map places the ring by it).
    const cocos2d::Size& getSize() const { return _size; }
    // One state per button in button order: 1 affordable, 0 greyed.
    const std::vector<int>& getButtonStates() const { return _buttonStates; }
    const std::vector<cocos2d::Node*>& getButtons() const { return _buttons; }
    int getTouchResult() const { return _touchResult; }
    bool isTutorial() const { return _tutorial; }
    // Greys and ungreys the buttons by the battle gold.
    void refresh();
    // The choice of a button by its tower type, as a touch on it: an affordable one builds the
    // tower on the map's selected spot (charged unless in the tutorial); false for a greyed button
    // or a type the ring does not offer.
    bool chooseTower(int type);
    // A tower type's level-1 price (Tower.csv column 4 entry 0; 0 without a row).
    static int buildPriceOf(int type);

private:
    void checkDirty(float dt);
    // The choice of the button at the index: builds, or marks the touch as on a greyed button.
    void choose(size_t button);

    bool _tutorial;
    LevelInfo _levelInfo;
    MapLayer* _map;
    int _arg;
    int _mode;
    int _touchResult;
    cocos2d::Size _size;
    std::vector<int> _buttonStates;
    bool _dirty;
    std::vector<cocos2d::Node*> _buttons;
};
