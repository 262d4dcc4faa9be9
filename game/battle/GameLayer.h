// The battle screen (screen id 4). It copies the level's row, shows a loading cover and 0.1 s later
// builds the scene: the head-up display (gold, speed, pause, menu, the mode's counters, the hero bar
// and the king button), the battle map and the battle manager's level, and the dialogs before the
// countdown. Its schedules then drive the battle: the countdown once the unlock pause is off, one
// 31 ms battle step every 0.02 s of scheduler time, the idle-hero hint; its result goes on to the
// result screen. The battle objects call it back for tips, the wave counter, the hero bar, guides,
// pickups and hero ultimates; every such call is safe on a battle whose manager has no scene.
#pragma once

#include "BaseLayer.h"
#include "ConfigRecords.h"

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

#include <functional>
#include <string>
#include <vector>

class GuideLayer;
class MapLayer;
class ShadeLayer;
class ZyButton;

// Battle tips shown by showTip.
enum BattleTip {
    TIP_GOLD_LOW = 1,
    TIP_GOLD_MUCH = 2,
    TIP_HAND_GUIDE = 3,
    TIP_BARRIERS_CLEARED = 4,
    TIP_PROTEGE_UNHURT = 5,
    TIP_FINAL_WAVE = 6,
    TIP_HAND_POINTER = 7,
    TIP_BOSS_HAND = 8,
    TIP_DROP_WARNING = 9,
};

class GameLayer : public BaseLayer {
public:
    // Tags and z orders of the scene's children that other screens and tests look for.
    static constexpr int TITLE_BAR_TAG = 1;
    static constexpr int FOOT_BAR_TAG = 2;
    static constexpr int BACKGROUND_TAG = 111;
    static constexpr int LOADING_TAG = 123;
    static constexpr int LOADING_EXTRA_TAG = 124;
    static constexpr int GUIDE_TAG = 1111;
    static constexpr int GUIDE_Z = 5;
    static constexpr int DIALOG_Z = 160;
    static constexpr int TOP_DIALOG_Z = 165;
    static constexpr int KING_TAG = 222;
    // The hint hand that points at a hero button or a monster.
    static constexpr int HINT_HAND_TAG = 11111;
    // Title bar children.
    static constexpr int GOLD_LABEL_TAG = 100;
    static constexpr int WAVE_ICON_TAG = 101;
    static constexpr int WAVE_TEXT_TAG = 102;
    static constexpr int WAVE_LABEL_TAG = 103;
    // The minus sign of a battle gold below 0 (the gold font has none).
    static constexpr int GOLD_MINUS_TAG = 104;
    static constexpr int SPEED_HOLE_TAG = 110;
    static constexpr int PAUSED_PICTURE_TAG = 223;
    static constexpr int CLOCK_TAG = 300;
    static constexpr int CLOCK_DIGIT_TAG = 301;
    static constexpr int COINS_PICKED_TAG = 500;
    static constexpr int KEYS_PICKED_TAG = 501;
    // HUD buttons (tags of onTouchButton).
    static constexpr int SPEED_BUTTON_TAG = 1;
    static constexpr int PAUSE_BUTTON_TAG = 2;
    static constexpr int RESUME_BUTTON_TAG = 3;
    static constexpr int MENU_BUTTON_TAG = 4;
    static constexpr int DOUBLE_SPEED_BUTTON_TAG = 7;
    static constexpr int SPEED_SIGN_TAG = 10;
    static constexpr int SPEED_SIGN_DOUBLE_TAG = 11;
    static constexpr int KING_BUTTON_TAG = 18;
    static constexpr int KING_GLOW_TAG = 19;
    static constexpr int KING_BAR_TAG = 20;
    // Hero buttons carry their hero type (11 to 15) as tag; these are their children.
    static constexpr int HERO_PRICE_LABEL_TAG = 3;
    static constexpr int HERO_ENERGY_BAR_TAG = 4;
    static constexpr int HERO_ON_MAP_TAG = 5;
    static constexpr int HERO_READY_TAG = 6;
    // The schedules of the battle flow, in seconds.
    static constexpr float BUILD_DELAY = 0.1f;
    static constexpr float START_CHECK_INTERVAL = 0.15f;
    static constexpr float TICK_INTERVAL = 0.02f;
    static constexpr float IDLE_HERO_INTERVAL = 1.0f;
    // The longest the king item's attack waits for its armature's strike and end, in seconds.
    static constexpr float KING_EVENT_LIMIT = 3.0f;
    static constexpr int KING_LIMIT_ACTION_TAG = 2221;
    // The time level's clock, in milliseconds.
    static constexpr int TIME_LEVEL_MS = 180000;

    static GameLayer* create();

    GameLayer();
    ~GameLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Virtual operations added by the battle scene, in this slot order.
    void onMessage(int id) override;
    virtual void buildScene();
    virtual void onKingFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex);
    virtual int getResult() { return _result; }
    virtual void setResult(int result) { _result = result; }
    virtual bool isHeroButtonsEnabled() { return _heroButtonsEnabled; }
    virtual void setHeroButtonsEnabled(bool enabled) { _heroButtonsEnabled = enabled; }

    // The HUD.
    void onTouchButton(ZyButton* button);
    void useKing();
    void onKingBought();
    void showTip(int type, const cocos2d::Vec2& point);
    void addHeroButton(int type);
    void updateHeroEnergy(int type, float ratio);
    void addPickedCoins(int n);
    void addPickedKeys(int n);
    bool hasGuideLayer();

    // The flow.
    void waitAndCountDown(float dt);
    void onBattleTick(float dt);
    void checkIdleHeroes(float dt);
    void startLevel();
    void gameOver(int result);
    void showWinLayer(float dt);
    void showLoseLayer();
    void updateTimeMode();
    // The wave counter: total and current wave, the next wave's icon flag and the final-wave flag.
    void updateMonsterInfo(int totalWaves, int currentWave, int iconFlag, int finalWave);
    void showFinalWave();
    // Opens the tutorial step at z 5 with tag 1111, or keeps it until its moment (openGuide).
    // False when the tutorial has no such step.
    bool showGuide(int step);
    // A lesson opens between the player's actions: a step asked for while the player is choosing on
    // the map (a ring open, a hero waiting for its spot), or before the tower it teaches about
    // stands, waits and opens once that has changed, at the z order and tag given. A step that would
    // point at an obstacle already destroyed is left out for the step after it. True when a step
    // opened or waits.
    bool openGuide(int step, int z, int tag);
    // Whether a step asked for now would wait.
    bool isGuideWaiting(int step);
    void delayShowGuide();
    void buildPresetTowers();
    void transformHero(int type);
    void deselectHeroButton();
    // Whether a hero placed on a spot now costs nothing: the hero the first level's lesson gives
    // (its button asks no price) however the lesson's steps stand at the tap, and any hero placed
    // while a tutorial step is shown.
    bool isHeroPlacementFree(int type);
    // A hero the battle gold cannot pay stays off the map: its button is deselected and the low-gold
    // tip shows at it.
    void refuseHeroPlacement(int type);
    void onHeroUnlocked(int id);
    void playHeroSkill(int type);
    // True once the battle has ended (a win or a loss, not while the escort-failure dialog decides).
    bool isBattleOver() const { return _battleOver; }

    MapLayer* getMap() const { return _map; }
    const LevelInfo& getLevelInfo() const { return _levelInfo; }
    int getTimeLeft() const { return _timeLeft; }
    int getPickedCoins() const { return _coinsPicked; }
    int getPickedKeys() const { return _keysPicked; }
    int getGrade() const { return _grade; }
    // The text handed to the result screen with the grade ("0", "%d_%d" or "%d-%d"); empty before.
    const std::string& getResultText() const { return _resultText; }
    // Whether the scene has been built (0.1 s after init) and the countdown has started the level.
    bool isBuilt() const { return _built; }
    bool isLevelStarted() const { return _levelStarted; }
    // Battle ticks since the level started (each one battle step, also while a pause holds it).
    int getTickCount() const { return _tickCount; }
    // A HUD button by its tag (title bar buttons, hero buttons, the king button); null when absent.
    ZyButton* getHudButton(int tag) const;
    // The back key: the pause menu, as the menu button opens it.
    void onBackKey();
    // The title bar shows the player's pause as it stands (the resume button showing): the paused
    // picture in place of the wave label, or the wave label alone.
    void showPauseState();
    // Tools that drive a battle hear its step's non-zero result as it comes, before the scene reacts
    // (a loss replaces the scene at once).
    void setResultListener(std::function<void(int result)> listener) { _resultListener = std::move(listener); }

protected:
    void createTitleBar();
    void createModeCounters();
    void createFootBar();
    void createHeroButton(cocos2d::Node* footBar, int type, float x);
    void createKingButton(cocos2d::Node* footBar);
    void createMap();
    void openFirstDialog();
    void preloadResources();
    void onSpeedButton(ZyButton* button, bool toDouble);
    void onPauseButton(bool pause);
    void openPauseMenu();
    void onHeroButton(ZyButton* button);
    void selectHeroButton(ZyButton* button);
    void showHeroSelectionMark(ZyButton* button);
    void showHandPointer(const cocos2d::Vec2& point, int tag);
    void removeHintHands();
    void fadeTip(cocos2d::Node* tip, const cocos2d::Vec2& point);
    void refreshGoldLabel();
    void showGoldAmount(cocos2d::LabelAtlas* label, int gold);
    void stopBattleTick();
    void setResultAndTell(int result);
    void showResultScreen(int grade, const std::string& text);
    void startTutorialOrPresetTowers();
    void openWaitingGuides(float dt);
    bool openGuideNow(int step, int z, int tag);
    // Whether the step points at a cell whose obstacle has been destroyed since the level began.
    bool pointsAtAGoneObstacle(int step);
    GuideLayer* addGuide(int step, int z, int tag);
    void addKeyListener();
    cocos2d::Node* getTitleBar() const;
    cocos2d::Node* getFootBar() const;
    int heroButtonPrice(ZyButton* button) const;
    // The hero the first level's lesson gives for free until the lesson is done.
    bool isTutorialHero(int type) const;
    // The tutorial of level 101 lets no hero be placed before it shows how.
    bool heroPlacementLocked() const;

    int _result;
    bool _heroButtonsEnabled;
    MapLayer* _map;
    bool _goldDirty;
    int _goldThousandsShown;
    cocostudio::Armature* _kingGlow;
    int _grade;
    LevelInfo _levelInfo;
    ZyButton* _pendingHeroButton;
    ZyButton* _selectedHeroButton;
    cocos2d::Sprite* _heroSelectionMark;
    ShadeLayer* _kingShade;
    int _timeLeft;
    int _keysPicked;
    int _coinsPicked;
    int _idleHeroCalls;
    bool _kingStrikeDone;
    bool _kingShakeDone;
    bool _built;
    bool _levelStarted;
    bool _battleOver;
    bool _resultShown;
    std::string _resultText;
    int _tickCount;
    cocos2d::EventListenerKeyboard* _keyListener;
    std::function<void(int)> _resultListener;
    struct WaitingGuide {
        int step;
        int z;
        int tag;
    };
    std::vector<WaitingGuide> _waitingGuides;
};
