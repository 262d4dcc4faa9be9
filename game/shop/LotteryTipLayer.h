// The reward pop-up: a picture of what was just received with a turning glow behind it, a line
// with the amount and an OK button. It shows and grants nothing: the caller grants and saves first.
// Type 10 (a hero has joined) leads, once closed, into the hero unlock dialog; type 4 (a puzzle
// piece) hands the piece back to the lottery wheel that opened it; type 11 closes by itself.
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

#include "cocos2d.h"

#include <functional>

class ZyButton;

class LotteryTipLayer : public BaseDialogLayer, public TouchListener {
public:
    enum Type {
        GEMS = 1,
        KING = 2,
        POWER = 3,
        PUZZLE_PIECE = 4,
        HERO_OBTAINED = 5,
        PIG_COINS = 6,
        KEYS = 7,
        HERO_JOINED = 10,
        TOWER_PREVIEW_CLOSING = 11,
        TOWER_PREVIEW = 12,
    };
    static constexpr int OK_TAG = 200;
    static constexpr int GLOW_TAG = 888;

    static LotteryTipLayer* create(int type, int value, int extra);

    LotteryTipLayer();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void setCallFuncAfterClose(std::function<void()> callback) override;
    virtual bool init(int type, int value, int extra);
    virtual void onButton(ZyButton* sender);

    int getType() const { return m_type; }
    int getExtra() const { return m_extra; }

private:
    cocos2d::Node* createPicture(int type, int extra);
    void addAmountRow(int type, int value);
    void addTextLine(const std::string& text, float y, bool withBackground);
    void closeItselfAfter(float seconds);
    void openUnlockDialog();

    int m_type;
    int m_extra;
    std::function<void()> m_heroCallback;
};
