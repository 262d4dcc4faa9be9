// Screen 1, the main menu. Its start button leads to the level choice only while the user
// agreement is accepted ("agree" not 0). On its first display in a run it marks the day's free
// lottery spin and the pending login award.
#pragma once

#include "TouchListener.h"

#include "cocos2d.h"

class MainLayer : public cocos2d::Layer, public TouchListener {
public:
    CREATE_FUNC(MainLayer);

    bool init() override;
    void onEnter() override;

    // The start button: 1 when the level choice was opened.
    int onStartPressed();
    // The agreement tick.
    void onAgreeToggled(bool ticked);

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // The next display counts as the first of the run again (tests).
    static void resetFirstDisplay();

private:
    void onFirstDisplay();

    static bool s_displayedThisRun;
};
