// The balance counter with an add button that screens place in a corner (GemWidget, PigCoinWidget):
// it shows its balance, counts the shown number towards the new balance whenever the currency's
// message arrives, and opens the currency's quick shop when pressed. Layout 0 is the level choice's
// look, layout 1 that of the tower research and hero detail screens.
#pragma once

#include "BaseLayer.h"
#include "ShopKit.h"

#include "cocos2d.h"

class ZyButton;

class CurrencyWidget : public BaseLayer {
public:
    static constexpr int FRAME_TAG = 6;
    static constexpr int NUMBER_TAG = 1;
    static constexpr int QUICK_SHOP_Z = 165;

    void onMessage(int id) override;
    void onAddButton(ZyButton* sender);
    void tickCount(float dt);

    int getDisplayedNumber() const { return m_number.getShown(); }

protected:
    // What tells the two currencies apart.
    struct Look {
        const char* frameImage; // layout 0
        const char* icon;
        cocos2d::Vec2 iconOffset;    // layout 0: from (0, frame middle)
        cocos2d::Vec2 addIconOffset; // layout 0: from (0, frame middle); x only when it follows the icon
        bool addIconFollowsIcon;     // layout 0: the add icon takes the icon's height
        bool numberFollowsIcon;      // layout 0: the number takes the icon's height, else the add icon's
    };

    CurrencyWidget() = default;
    bool initWithLayout(int layout, const Look& look);

    virtual int getBalance() = 0;
    virtual int getMessageId() const = 0;
    virtual bool countsInProportion() const = 0;
    virtual cocos2d::Node* createQuickShop() = 0;

private:
    using cocos2d::Layer::init;
    void restartCounting();
    cocos2d::Label* findNumberLabel();

    shopkit::CountingNumber m_number;
};
