// The dialog that opens a chapter (2 to 5) of the level choice. Behind a layer of clouds it offers,
// when the chapter before is cleared, three ways in: enough stars in total (free), enough play time
// (a countdown that opens it by itself), or a purchase (pay id 8); otherwise it shows a notice.
// Opening plays a lock animation, then the clouds part and the dialog removes itself. The level
// choice opens it over itself while the chapter-intro switch is on.
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

#include "cocostudio/CocoStudio.h"

class ZyButton;

class UnlockLevelLayer : public BaseDialogLayer, public TouchListener {
public:
    // Button tags.
    static constexpr int BUY_TAG = 1;
    static constexpr int BACK_TAG = 2;
    static constexpr int FREE_TAG = 3;
    static constexpr int PAY_ID = 8;
    static constexpr float READY_SECONDS = 1.2f;
    // A swipe to the right longer than this closes the dialog like the back button.
    static constexpr float SWIPE_DISTANCE = 300;

    static UnlockLevelLayer* create(int chapter);

    UnlockLevelLayer();
    ~UnlockLevelLayer() override;

    void onEnter() override;
    void onExit() override;
    virtual bool initWithChapter(int chapter);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void onButton(ZyButton* sender);
    void onPayResult(int result, int tag, int payType);
    void animationEvent(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                        const std::string& movement);
    void tickCountdown(float dt);

    // Whether every level of the chapter of the highest unlocked level has a star (the first level
    // of a chapter not yet played and not bought counts for the chapter before).
    static bool isChapterCleared();

    int getChapter() const { return m_chapter; }
    int getRemainingSeconds() const { return m_remaining; }
    bool isReady() const { return m_ready; }
    bool isUnlocked() const { return m_unlocked; }
    cocos2d::Label* getCountdownLabel() const { return m_countdownLabel; }

private:
    void buildUnlockPanel();
    void showNotice();
    void unlock();
    void goBack();
    void onLockOpened();

    cocos2d::Label* m_countdownLabel;
    int m_remaining;
    int m_chapter;
    bool m_ready;
    cocostudio::Armature* m_clouds;
    float m_touchBeganX;
    cocos2d::LayerColor* m_overlay;
    cocos2d::Sprite* m_lock;
    bool m_unlocked;
};
