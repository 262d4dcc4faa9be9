// The family of small dialogs that give currency quickly (QuickShopLayer, QuickPigCoinShopLayer,
// FreeCoin): a layout, a free button that plays a rewarded video for a fixed grant a few times a
// day, and for the two quick shops one priced item reached from the layout's buy control (tag 5).
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

#include "cocos2d.h"

#include <string>

class ZyButton;

class BaseQuickShopLayer : public BaseDialogLayer, public TouchListener {
public:
    // Dispatched when a quick dialog closes by its close button or after a purchase.
    static const char* const CLOSE_EVENT;
    static constexpr int LAYOUT_TAG = 123;
    static constexpr int CLOSE_TAG = 3;
    static constexpr int FREE_TAG = 4;
    static constexpr int BUY_TAG = 5;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void onButton(ZyButton* sender);
    void onVideoResult(int status, int result);
    void onPayResult(int result, int tag, int payType);
    void checkVideoReady(float dt);

    cocos2d::Node* getLayoutRoot() const { return m_layoutRoot; }
    ZyButton* getFreeButton() const { return m_freeButton; }

protected:
    // What tells the three dialogs apart.
    struct Offer {
        const char* layoutFile;
        const char* counterKey;
        const char* videoPosition;
        int rewardType;  // reward pop-up type: 1 gems, 6 pig coins
        int videoAmount; // granted by a finished video
        cocos2d::Vec2 freeButtonPosition;
        bool showsCountInLayout; // the quick shops; FreeCoin shows a number of its own
        int payId;               // 0: no priced item; what it gives is in PurchaseGoods
    };

    BaseQuickShopLayer();
    bool initWithOffer(const Offer& offer);
    // FreeCoin replaces a layout label by its own count.
    virtual void decorateLayout(int count);

private:
    void handleTag(int tag);
    void grant(int amount, int source);
    void closeAndAnnounce();

    const Offer* m_offer;

protected:
    cocos2d::Node* m_layoutRoot;
    ZyButton* m_freeButton;
};
