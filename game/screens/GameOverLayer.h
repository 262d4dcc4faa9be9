// The result screen (screen 6), alone in a scene of its own after a battle. After a win it grades
// the level with one to three stars, saves the stars, unlocks the next level, sets the level reward
// that the level choice pays out, and when the stars have landed continues the tutorial or offers a
// gift pack; after a loss it takes a point of power and points the player at tower research and the
// hero screen. It leaves only through its buttons.
#pragma once

#include "BaseLayer.h"

#include "cocostudio/CocoStudio.h"

#include <string>

class ZyButton;

class GameOverLayer : public BaseLayer {
public:
    enum Tag {
        TAG_BACK = 1,
        TAG_NEXT = 2,
        TAG_RETRY = 3,
        TAG_RESEARCH = 4,
        TAG_HEROES = 5,
        TAG_GOAL_ROW = 14, // + goal 1 to 3
        TAG_RESEARCH_TIP = 100,
        TAG_HERO_TIP = 101,
        TAG_TOUCH_SHADE = 1111,
        TAG_HERO_POPUP = 1112,
    };
    // The result screen's id at the screen switcher.
    static constexpr int SCREEN_RESULT = 6;
    // The last level of the game.
    static constexpr int LAST_LEVEL = 614;
    static constexpr int SCREEN_DIALOG_Z = 22;
    static constexpr int GIFT_Z = 222;
    static constexpr float TIP_HAND_SECONDS = 3;
    // Where the tick of a met goal lands on its row, and half its size.
    static inline const cocos2d::Vec2 TICK_PLACE{250, 20};
    static constexpr float TICK_HALF_SIZE = 30;

    // result: 0 lost, 1 to 4 the grade of a win; text: "0", "%d_%d" (keys and monsters of a
    // gift-box level) or "%d-%d" (lost: wave reached and waves).
    static GameOverLayer* create(int result, const std::string& text);

    GameOverLayer();
    ~GameOverLayer() override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual bool init(int result, const std::string& text);
    virtual void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originFrame, int currentFrame);
    void onMovementEvent(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                         const std::string& movement);

    void onButton(ZyButton* button);
    void pointAtTip();
    void showStars();
    void playStarSound(float dt);
    void showHeroTip();
    void onHeroTipClosed();
    void showGiftOffer();

    int getResult() const { return m_result; }
    int getStars() const { return m_stars; }

private:
    using BaseLayer::init;

    void buildCommon(int levelId);
    void buildLoss(int levelId, int mode);
    void buildWin(int playedLevel, const std::string& text);
    void addBannerTip();
    void addTipPanel(int tag, float x, const char* picture, const char* textKey, int buttonTag);
    void addGoalRows(bool giftBoxLevel, int amount);
    void fillGoalRow(cocos2d::Sprite* row, const std::string& icon, const std::string& title, const std::string& detail);
    void addRewardLine(float y, const char* icon, const std::string& count, const char* textKey);
    void addTick(int row);
    ZyButton* addButton(const char* frame, int tag, const cocos2d::Vec2& position, const char* icon,
                        const char* label);
    bool continueTutorial();

    int m_stars;
    int m_result;
};
