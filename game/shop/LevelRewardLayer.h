// The chapter-progress rewards: each row of "Config/LevelReward.csv" is a goal of a chapter (stars
// collected over its fourteen levels, or its boss level won) that can be claimed once for gems or
// pig coins; an open goal offers a button to its chapter on the level choice.
#pragma once

#include "BaseDialogLayer.h"
#include "ConfigRecords.h"
#include "TouchListener.h"

#include "cocos2d.h"
#include "ui/CocosGUI.h"

#include <vector>

class ZyButton;

class LevelRewardLayer : public BaseDialogLayer, public TouchListener {
public:
    static constexpr int CLOSE_TAG = 3;
    static constexpr int CLAIM_TAG = 100;
    static constexpr int GO_TAG = 200;

    static LevelRewardLayer* create();
    // Whether some goal is reached and not yet claimed (the level choice's red mark).
    static bool hasRewardToClaim();
    // The first level of the chapter with fewer than 3 stars; its first level when all have 3. A chapter
    // the game does not have (a damaged table row) answers level 101.
    static int getFirstLevelToImprove(int chapter);

    LevelRewardLayer();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    bool init() override;

    void onButton(ZyButton* sender);
    void onScroll(cocos2d::Ref* sender, cocos2d::ui::ScrollView::EventType type);
    void buildRows(cocos2d::ui::ScrollView* view);

    int getClaimedCount() const { return m_claimed; }
    cocos2d::ui::ScrollView* getScrollView() const { return m_scrollView; }
    cocos2d::Label* getGroupTitle() const { return m_groupTitle; }
    cocos2d::Label* getClaimedLabel() const { return m_claimedLabel; }

private:
    void showClaimedCount();
    // Grants the row's reward and marks it claimed; false, with nothing changed, when the row is
    // claimed already or does not read.
    bool claim(int row);
    void goToChapter(int row);

    cocos2d::ui::ScrollView* m_scrollView;
    cocos2d::Sprite* m_marker;
    cocos2d::Label* m_groupTitle;
    std::vector<LevelRewardInfo> m_rows;
    cocos2d::Sprite* m_topBar;
    int m_claimed;
    cocos2d::Label* m_claimedLabel;
};
