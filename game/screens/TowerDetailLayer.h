// The tower research screen: the towers the player has met in a grid of nine slots, and for the
// selected one its picture, description, attack figure and research state. Research raises a
// tower's level ("t%d") step by step for pig coins, and at the two grade steps (levels 3 and 7) for
// gems; the grade (0 below level 4, 1 for 4 to 7, 2 from 8) picks the tower's button picture and the
// preview's breathing. The level choice, the result screen and the upgrade menu add it over
// themselves; it removes itself when closed. It also starts the research part of the tutorial.
#pragma once

#include "BaseLayer.h"
#include "ConfigRecords.h"
#include "ScreenHelpers.h"

#include <vector>

class BaseFort;
class ZyButton;

class TowerDetailLayer : public BaseLayer {
public:
    // Tags: tower buttons carry their type and their slot labels the type + SLOT_LABEL_OFFSET.
    static constexpr int SLOT_LABEL_OFFSET = 10;
    static constexpr int RED_POINT_TAG = screens::RED_POINT_TAG;
    static constexpr int CLOSE_TAG = 222;
    static constexpr int PIG_COIN_RESEARCH_TAG = 333;
    static constexpr int GEM_RESEARCH_TAG = 444;
    static constexpr int TUTORIAL_Z = 160;
    // The grade steps are bought with gems (the first and second gem price of the tower's research
    // row) at these research levels; every other level with pig coins.
    static constexpr int FIRST_GRADE_STEP = 3;
    static constexpr int SECOND_GRADE_STEP = 7;

    static TowerDetailLayer* create();

    TowerDetailLayer();

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onMessage(int id) override;
    void onButton(ZyButton* button);

    // Rebuilds the detail panel of the tower; effect 1 plays the research flash, 2 the grade flash.
    void showTowerDetail(int type, int effect);
    void refreshRedPoints();

    // The towers of the list: those the levels introduce, in level order.
    static std::vector<TowerInfo> towerList();
    // The attack figure of the detail panel at a research level.
    static float attackFigure(const TowerInfo& tower, int level);

    int getSelectedType() const { return m_selected.id; }
    cocos2d::Node* getDetail() const { return m_detail; }
    BaseFort* getPreview() const { return m_preview; }
    cocos2d::Node* getSelectionFrame() const { return m_selectionFrame; }

private:
    void buildTowerList();
    void addBonusLine(const std::vector<float>& bonus, int level, cocos2d::Node* stage);
    void addResearchButton(int type, int level);
    void research(int tag);
    void showSlotLabelsBut(int selectedType);

    cocos2d::Sprite* m_selectionFrame;
    BaseFort* m_preview;
    cocos2d::Node* m_detail;
    TowerInfo m_selected;
    std::vector<TowerInfo> m_towers;
};
