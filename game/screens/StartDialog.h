// The start dialog of the current level, opened from the level choice: the chapter picture with a
// miniature of the level's map, the running level number, the three star goals with the stars won,
// the tower types the level offers and the start button, which asks the screen switcher for the
// battle (the entry rule there may refuse; then the dialog stays).
#pragma once

#include "BaseDialogLayer.h"
#include "TouchListener.h"

class ZyButton;

class StartDialog : public BaseDialogLayer, public TouchListener {
public:
    enum ButtonTag { TAG_CLOSE = 1, TAG_START = 2 };

    static StartDialog* create();

    StartDialog();

    void onEnter() override;
    void onExit() override;
    virtual bool init();
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void onButton(ZyButton* button);

    cocos2d::Sprite* getBackground() const { return m_background; }

private:
    bool init(int unused) override;

    void addChapterPicture(int levelId, const std::string& mapFile);
    void addTowers(const std::vector<int>& towers);
    void addGoals(int stars, bool giftBoxLevel);
    void addStartButton(bool paidEntry, int price);

    cocos2d::Sprite* m_background;
};
