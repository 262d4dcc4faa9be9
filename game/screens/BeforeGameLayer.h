// The before-battle offers (from level 105 on, outside gift-box levels; the battle adds the dialog
// at z 5 while it sets the level up): extra battle gold, extra life for the escorted character and
// a strengthening of every tower, each for a rewarded video and once per dialog. The unlock pause
// holds the countdown while it is open; its start button lets the battle begin, first presenting the
// level's new tower type when there is one.
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

#include <vector>

class ZyButton;

class BeforeGameLayer : public BaseDialogLayer, public TouchListener {
public:
    enum ButtonTag { TAG_START = 0, TAG_GOLD = 1, TAG_LIFE = 2, TAG_STRENGTH = 3 };
    static constexpr int NO_OFFER = -1;
    // Where the new-tower dialog goes on the battle layer.
    static constexpr int NEW_TOWER_DIALOG_Z = 160;
    static constexpr const char* VIDEO_POSITION = "strong_mfzs";

    static BeforeGameLayer* create();

    BeforeGameLayer();
    ~BeforeGameLayer() override;

    void onEnter() override;
    void onExit() override;
    virtual bool init();
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void onButton(ZyButton* button);
    void onVideoResult(int status, int result);

    int getChosenOffer() const { return m_chosenOffer; }

private:
    bool init(int unused) override;

    int amount(std::size_t index) const;
    void grant(int offer, const cocos2d::Vec2& place);

    std::vector<int> m_amounts;
    int m_chosenOffer;
};
