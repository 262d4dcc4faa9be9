// The upgrade ring: shown over an ordinary tower the player tapped, with the tower's range drawn
// around it, the upgrade button with the next level's price (greyed while the battle gold cannot
// pay it, "max" at level 3) and the sale button with the refund. A press that is released on its
// button upgrades or sells and closes the ring; a touch on nothing closes it; a touch on a greyed
// button leaves it open. While the tutorial was open when the ring was made, upgrades are free.
//
// Button tags share one integer space: the upgrade button's tag is the next price (negated while
// unaffordable, 0 at level 3), the sale button's 1000 + the refund, the range circle's 9999.
// Hero towers open no ring: their change of form and ultimate are the hero buttons' of the battle.
#pragma once

#include "MessageDelegator.h"
#include "TouchListener.h"

#include "cocos2d.h"

class BaseFort;

class TowerGradeItem : public cocos2d::Sprite, public TouchListener, public MessageDelegator {
public:
    static constexpr int RING_Z_ORDER = 158;
    static constexpr int RANGE_TAG = 9999;
    static constexpr int SALE_TAG_BASE = 1000;
    // The range picture's radius at scale 1.
    static constexpr float RANGE_ART_RADIUS = 105.0f;

    static TowerGradeItem* create(BaseFort* tower);

    TowerGradeItem();
    ~TowerGradeItem() override;
    virtual bool init(BaseFort* tower);

    void onMessage(int id) override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onEnter() override;
    void onExit() override;

    // The click on a button by its tag: upgrade, sale, or nothing.
    void onItemClicked(cocos2d::Node* button);
    // The upgrade button's tag by the battle gold: its look follows.
    void refresh();
    // A click on the upgrade (or sale) button, as a press released on it; false when the button
    // does nothing (greyed, level 3) or is missing.
    bool clickUpgrade();
    bool clickSale();

    BaseFort* getTower() const { return _tower; }
    int getRange() const { return _range; }
    int getTouchResult() const { return _touchResult; }
    cocos2d::Node* getPressedButton() const { return _pressedButton; }
    // The upgrade button's tag for the current gold and level (0 at level 3).
    int upgradeTag() const;

private:
    // Where a button stands: beside the tower in the top and bottom rows, else above or below.
    cocos2d::Vec2 buttonPlace(bool upgrade) const;
    void addUpgradeButton();
    void addSaleButton();

    BaseFort* _tower;
    int _range;
    bool _tutorial;
    cocos2d::Node* _pressedButton;
    int _touchResult;
};
