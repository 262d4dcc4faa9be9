// The hero unlock dialog: one offer for a rewarded video. Kinds 12 to 15 unlock that hero, 111 to
// 115 the transformation of hero kind - 100, and -10, -5 and -3 give one king item (ten videos a
// day). A hero or transformation already owned gets no dialog.
#pragma once

#include "BaseDialogLayer.h"
#include "ShopKit.h"
#include "TouchListener.h"

#include "cocos2d.h"

class ZyButton;

class UnlockHeroTowerLayer : public BaseDialogLayer, public TouchListener {
public:
    static constexpr int HERO_TAG = 2;
    static constexpr int CLOSE_TAG = 3;
    static const char* const HERO_VIDEO_POSITION;
    static const char* const KING_VIDEO_POSITION;
    static const char* const KING_COUNTER_KEY;

    static UnlockHeroTowerLayer* create(int kind);

    UnlockHeroTowerLayer();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual bool init(int kind) override;
    virtual void onButton(ZyButton* sender);

    void checkVideoReady(float dt);
    void onHeroVideoResult(int status, int result);
    void onKingVideoResult(int status, int result);
    void unlockHero();

    int getKind() const { return m_kind; }
    ZyButton* getActionButton() const { return m_actionButton; }

private:
    bool isKingGift() const;
    const char* videoPosition() const;
    void buildKingGift(cocos2d::Node* cover);
    void buildHeroOffer(cocos2d::Node* cover);
    void addToCover(cocos2d::Node* cover, cocos2d::Sprite* sprite, const cocos2d::Vec2& position, int z = 0);

    int m_kind;
    ZyButton* m_actionButton;
    shopkit::ClickGate m_clickGate;
};
