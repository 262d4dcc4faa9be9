// The hero screen: a bar of the heroes at the bottom and, for the selected hero, its name, a live
// preview, three property bars, its research upgrades for pig coins, the special ability of the
// partner form, and the unlock of the hero or its partner form by a rewarded video. Each hero id
// (11 to 15) and its partner form (id + 100) have their own owned flag, research level and row of
// "Config/TowerUpgrade.csv". The level choice, the result screen and the upgrade menu add it over
// themselves; it removes itself when closed. It also runs the hero part of the tutorial ("k6").
#pragma once

#include "BaseLayer.h"
#include "ConfigRecords.h"
#include "ScreenHelpers.h"

#include <vector>

class BaseFort;
class HeroUpgradePropertySprite;
class ZyButton;

class HeroDetailLayer : public BaseLayer {
public:
    // Tags: the hero bar on the screen, the red point on a hero button, the close button; the other
    // buttons are an id plus one of the offsets (hero buttons carry the hero id itself).
    static constexpr int HERO_BAR_TAG = 123;
    static constexpr int RED_POINT_TAG = screens::RED_POINT_TAG;
    static constexpr int CLOSE_TAG = 222;
    static constexpr int UNLOCK_OFFSET = 1000;
    static constexpr int LOOK_OFFSET = 2000;
    static constexpr int UPGRADE_OFFSET = 3000;
    static constexpr int ABILITY_OFFSET = 4000;
    static constexpr int PARTNER_OFFSET = 100;
    static constexpr int TUTORIAL_Z = 160;
    static constexpr int REWARD_Z = 100;

    static HeroDetailLayer* create();

    HeroDetailLayer();

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onMessage(int id) override;
    void onButton(ZyButton* sender);

    void showHero(int hero, bool transformed);
    void refreshAfterUpgrade(int hero, bool transformed);
    ZyButton* createUnlockButton(int hero);
    void unlockHero();
    void onVideoResult(int status, int result);
    void refreshUpgradeMarks();

    int getSelectedHero() const { return m_selectedHero; }
    int getUnlockId() const { return m_unlockId; }
    cocos2d::Node* getHeroPanel() const { return m_heroPanel; }
    BaseFort* getPreview() const { return m_preview; }
    cocos2d::Node* getSelectionFrame() const { return m_selectionFrame; }

    // The figures of the property bars: attack, speed and range of the hero's look at a research
    // level (attack with the research bonus).
    struct Figures {
        int attack;
        float speed;
        float range;
    };
    static Figures figuresOf(int hero, bool transformed, int level);

private:
    void buildHeroBar();
    void addUpgradeRows(int shownId, int level);
    HeroUpgradePropertySprite* addUpgradeRow(const std::vector<float>& bonus, int level, float y, const char* name);
    void addUpgradeButton(int shownId, int level);
    void showUpgradePrice(cocos2d::Node* button, const std::vector<int>& costs, int level);
    void addUnownedText(int hero);
    void addAbility(int shownId);
    void addFoundAtLabel(int shownId);
    void upgrade(int id);
    void playPreviewUltimate();
    void playAttack(cocos2d::Ref* sender);

    cocos2d::Sprite* m_mainPanel;
    cocos2d::Node* m_heroPanel;
    BaseFort* m_preview;
    cocos2d::Sprite* m_selectionFrame;
    int m_selectedHero;
    int m_unlockId;
    HeroUpgradePropertySprite* m_attackRow;
    HeroUpgradePropertySprite* m_effectRow;
    std::vector<TowerInfo> m_heroes;
    bool m_leaving;
};
