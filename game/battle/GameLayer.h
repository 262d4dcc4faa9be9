// The battle screen (screen id 4). The battle objects call it for tips, the wave counter, the hero
// bar, guides and hero ultimates; each of those calls is safe on a battle that runs without a scene
// (headless tests and the battle simulator build the map alone, and the manager then has no battle
// layer). The scene build, the HUD, the schedules, the countdown and the result flow grow here.
#pragma once

#include "BaseLayer.h"
#include "ConfigRecords.h"

#include "cocos2d.h"

class MapLayer;

// Battle tips shown by showTip.
enum BattleTip {
    TIP_GOLD_LOW = 1,
    TIP_GOLD_MUCH = 2,
    TIP_HAND_GUIDE = 3,
    TIP_BARRIERS_CLEARED = 4,
    TIP_PROTEGE_UNHURT = 5,
    TIP_HAND_POINTER = 7,
    TIP_BOSS_HAND = 8,
    TIP_DROP_WARNING = 9,
};

class GameLayer : public BaseLayer {
public:
    GameLayer();
    ~GameLayer() override;

    void onMessage(int id) override;
    virtual int getResult() { return _result; }
    virtual void setResult(int result) { _result = result; }
    virtual bool isHeroButtonsEnabled() { return _heroButtonsEnabled; }
    virtual void setHeroButtonsEnabled(bool enabled) { _heroButtonsEnabled = enabled; }

    void showTip(int type, const cocos2d::Vec2& point);
    // The wave counter: total and current wave, the next wave's icon flag and the final-wave flag.
    void updateMonsterInfo(int totalWaves, int currentWave, int iconFlag, int finalWave);
    void addHeroButton(int type);
    void updateHeroEnergy(int type, float ratio);
    void addPickedCoins(int n) { _coinsPicked += n; }
    void addPickedKeys(int n) { _keysPicked += n; }
    int getPickedCoins() const { return _coinsPicked; }
    int getPickedKeys() const { return _keysPicked; }
    bool hasGuideLayer();
    void showGuide(int step);
    void delayShowGuide();
    void buildPresetTowers();
    void deselectHeroButton();
    void playHeroSkill(int type);

    MapLayer* getMap() const { return _map; }
    void setMap(MapLayer* map) { _map = map; }
    const LevelInfo& getLevelInfo() const { return _levelInfo; }
    // The last tip asked for and the wave counter's values (what the HUD shows).
    int getLastTip() const { return _lastTip; }
    int getShownTotalWaves() const { return _shownTotalWaves; }
    int getShownCurrentWave() const { return _shownCurrentWave; }

protected:
    int _result;
    bool _heroButtonsEnabled;
    MapLayer* _map;
    LevelInfo _levelInfo;
    int _keysPicked;
    int _coinsPicked;
    int _lastTip;
    int _shownTotalWaves;
    int _shownCurrentWave;
};
