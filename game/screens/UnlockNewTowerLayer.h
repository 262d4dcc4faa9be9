// The presentation of a tower type that a level brings for the first time (the battle or the
// before-battle dialog adds it at z 160 with the unlock pause on): picture, name, description,
// build price, attack, range and speed bars and single or several targets, with a short show. Its
// button marks the type introduced and lets the battle go on.
#pragma once

#include "TouchListener.h"

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

class ZyButton;
struct TowerInfo;

class UnlockNewTowerLayer : public cocos2d::Layer, public TouchListener {
public:
    static constexpr int TAG_TAKE = 2;

    // The bar fractions of a tower's figures (not cut to 0..1).
    struct Figures {
        int price = 0;
        float attack = 0;
        float range = 0;
        float speed = 0;
        bool severalTargets = false;
    };
    static Figures figuresOf(const TowerInfo& tower);

    static UnlockNewTowerLayer* create(int type);

    UnlockNewTowerLayer();

    void onEnter() override;
    void onExit() override;
    virtual bool init(int type);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onButton(ZyButton* button);

    int getTowerType() const { return m_towerType; }
    cocos2d::Sprite* getPanel() const { return m_panel; }

private:
    using cocos2d::Layer::init;

    void addFigures(const TowerInfo& tower);
    void playShow();
    void land();

    int m_towerType;
    cocos2d::Sprite* m_panel;
    cocos2d::Sprite* m_picture;
    cocostudio::Armature* m_backLight;
    cocostudio::Armature* m_landingLoop;
    cocostudio::Armature* m_landingFlash;
    bool m_taken;
};
