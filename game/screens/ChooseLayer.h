// Screen 3, the level choice, between the main menu and the battle. Entered with -1 (from the main
// menu, the pause or upgrade menu, or after a loss), 0 (back from a won level) or 1 (the result
// screen's next button). It holds the chapter pages with the level buttons, the power bar and its
// refill countdown, the currency counters, the hero, research and shop buttons, the lottery, gift,
// free-gems and level-reward buttons, the chapter arrows and the banner ad. Every dialog it opens
// stands on it at z 165 with tag 888889. Its buttons stay dead until the chapter pages report the
// end of their entry.
#pragma once

#include "BaseLayer.h"

#include <set>
#include <string>

class GameLevelLayer;
class LoadingLayer;
class ZyButton;

class ChooseLayer : public BaseLayer {
public:
    enum Tag {
        TAG_HERO = 1,
        TAG_POWER_COUNT = 1, // inside the power bar
        TAG_RESEARCH = 2,
        TAG_SHOP = 3,
        TAG_BACK = 4,
        TAG_POWER_BAR = 5,
        TAG_POWER_PLUS = 5, // inside the power bar
        TAG_LEFT_ARROW = 8,
        TAG_RIGHT_ARROW = 9,
        TAG_LOTTERY = 12,
        TAG_FREE_GEMS = 13,
        TAG_LEVEL_REWARD = 14,
        TAG_GIFT_BOX = 20, // + the box number 0, 2 or 3
        TAG_RED_POINT = 22, // inside a button
        TAG_SHADE = 2000,
        TAG_HAND_HINT = 888887,
        TAG_DIALOG = 888889,
    };
    static constexpr int DIALOG_Z = 165;
    static constexpr int BUTTON_Z = 10;
    static constexpr int SHADE_Z = 20;
    static constexpr int LOADING_Z = 22;
    static constexpr int HAND_HINT_Z = 11;
    static constexpr int CHAPTER_INTRO_Z = 265;
    static constexpr float CONTENT_DELAY = 0.5f;
    static constexpr float POWER_TICK_INTERVAL = 1.0f;
    static constexpr float HINT_TICK_INTERVAL = 1.0f;
    static constexpr float LOTTERY_POINT_INTERVAL = 0.2f;
    static constexpr float CHAPTER_INTRO_DELAY = 1.2f;
    static constexpr int FIRST_HINT_SECONDS = 5;
    static constexpr int LATER_HINT_SECONDS = 10;
    // An arrow that leads past the first or the last chapter stays in place but faded: a tap on it
    // turns no page.
    static constexpr GLubyte END_ARROW_OPACITY = 90;

    static ChooseLayer* create(int arg);

    ChooseLayer();
    ~ChooseLayer() override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onMessage(int id) override;
    virtual bool init(int arg);
    void onTouchCancelled(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual bool isTouchReady() { return m_touchReady; }
    virtual void setTouchReady(bool ready) { m_touchReady = ready; }

    void initContent();
    void onButton(ZyButton* button);
    void onPowerTick(float dt);
    void onHintTick(float dt);
    void onLotteryPointTick(float dt);
    void showGiftOffer();
    void hideArrows();
    void showArrows();
    // Fades the arrow that has no chapter beyond it (every frame: drags, arrows and the after-win
    // walk all turn pages).
    void refreshArrows(float dt);

    // The banner ad of the level choice; dialogs over the screen hide it while they are open.
    static void showBanner();
    static void hideBanner();
    // A panel that keeps the banner hidden while it is open over the level choice (a dialog, the hero
    // or the research screen) enters or leaves, over whichever screen. The banner comes back only
    // when the last panel open has left: a dialog that closes over another one (a quick shop over the
    // hero screen) must not put the banner over the panel still open, where it would take its taps.
    static void panelEntered(const cocos2d::Node* panel);
    static void panelLeft(const cocos2d::Node* panel);
    // The level-reward dialog's claim: drops the red point of the screen's level-reward button when
    // nothing is left to claim.
    static void refreshLevelRewardMark(cocos2d::Node* levelChoice);
    // Called when a time-limited gift's countdown reaches zero.
    static int onTimeLimitGiftEnd();
    // Frees the screen's touches at the end of the after-win animation.
    static void removeShade(cocos2d::Node* levelChoice);
    // A dialog opens over the screen: the hand hint, which points at a level behind it, goes.
    static void removeHandHint(cocos2d::Node* levelChoice);

    GameLevelLayer* getLevelLayer() const { return m_levelLayer; }
    int getEntryArg() const { return m_entryArg; }
    bool isPowerCountdownShown() const;
    std::string getPowerCountdownText() const;
    int getHintInterval() const { return m_hintInterval; }
    // Whether a dialog stands over the screen: one the screen opened (tag 888889), or a dialog on the
    // running scene (the start dialog the level rewards lead to, the currency counters' shops, the
    // shops a short spend opens).
    bool isDialogOpen() const;
    // Whether the player has touched the screen since it was entered (anywhere, whatever took the
    // touch): the offer that would open by itself then stays away, so that it neither covers what
    // the player opened nor takes a tap meant for a level.
    bool hasPlayerTouched() const { return m_playerTouched; }

private:
    using BaseLayer::init;

    void updateGiftCountdown();
    void refillPowerOnEntry();
    void refreshPowerBar();
    void refreshRedMarks();
    void runChapterIntro();
    void addPowerBar(float backY);
    void addGiftBoxes();
    void addFreeGemsButton();
    ZyButton* addButton(const char* frame, int tag, const cocos2d::Vec2& position, int z = BUTTON_Z);
    void addDialog(cocos2d::Node* dialog);
    void hidePowerCountdown();
    void showUnlimitedPower(ZyButton* bar, cocos2d::Node* count);

    GameLevelLayer* m_levelLayer;
    bool m_touchReady;
    LoadingLayer* m_loadingLayer;
    cocos2d::Label* m_powerCountdown;
    ZyButton* m_leftArrow;
    ZyButton* m_rightArrow;
    ZyButton* m_videoButton;
    int m_entryArg;
    int m_hintCount;
    int m_hintInterval;
    // Sees every touch before anything takes it, and takes none.
    cocos2d::EventListenerTouchOneByOne* m_touchWatch;
    bool m_playerTouched;

    // The first level choice of a run opens the notice page; later ones the level-choice ad.
    static bool s_firstEntry;
    static std::set<const cocos2d::Node*> s_panels;

public:
    // Back to the state at process start (tests).
    static void resetFirstEntry() {
        s_firstEntry = true;
        s_panels.clear();
    }
};
