// The shop: three pages shown one at a time (gems, pig coins, and a discount page of king items).
// Each shows its balance, a free button that plays a rewarded video for a small grant five times a
// day, buttons to the other pages, and the page layout's buy controls, whose purchases go through
// Zy_Utils::pay and are granted when the store answers.
#pragma once

#include "BaseDialogLayer.h"
#include "ShopKit.h"
#include "TouchListener.h"

#include "cocos2d.h"

class ZyButton;

class ShopLayer : public BaseDialogLayer, public TouchListener {
public:
    enum PageTag {
        PIG_COIN_PAGE_TAG = 0,
        DISCOUNT_PAGE_TAG = 1,
        GEM_PAGE_TAG = 2,
        CLOSE_TAG = 3,
    };
    static constexpr int GEM_FREE_TAG = 100001;
    static constexpr int DISCOUNT_FREE_TAG = 100002;
    static constexpr int PIG_COIN_FREE_TAG = 100003;

    static ShopLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void showGemPage();
    void showPigCoinPage();
    void showDiscountPage();

    void onButton(ZyButton* sender);
    void onVideoResult(int status, int result);
    void onPayResult(int result, int tag, int payType);
    void onVideoReadyTick(float dt);
    void tickGemLabel(float dt);
    void tickPigLabel(float dt);

    // The page shown: one of the page tags that build it (gems 2, pig coins 0, discount 1).
    int getShownPage() const { return m_shownPage; }
    cocos2d::Node* getPageRoot() const { return m_pageRoot; }
    ZyButton* getFreeButton() const { return m_freeButton; }
    cocos2d::Label* getGemLabel() const { return m_gemLabel; }
    cocos2d::Label* getPigCoinLabel() const { return m_pigLabel; }
    int getDisplayedGems() const { return m_displayedGems.getShown(); }
    int getDisplayedPigCoins() const { return m_displayedPigCoins.getShown(); }

    struct Page;

private:
    void handleTag(int tag);
    void showPage(const Page& page);
    void removePage();
    // A page button ends the count of the label on the page it leaves.
    void endCountingOnShownPage();
    void startFreeVideo(const Page& page);
    void grantPurchase(int tag, int payType);
    void restartLabelCounting();

    cocos2d::Node* m_pageRoot;
    int m_shownPage;
    cocos2d::Label* m_gemLabel;
    cocos2d::Label* m_pigLabel;
    shopkit::CountingNumber m_displayedGems;
    shopkit::CountingNumber m_displayedPigCoins;
    ZyButton* m_freeButton;
    int m_pendingVideoTag;
};
