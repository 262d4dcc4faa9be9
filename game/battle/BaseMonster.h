// Every enemy of a battle: the walkers of the waves, the monsters dropped on balloons, the
// three-stage monster and the boss that wakes as the waves advance. Created from its Monster.csv row
// with a blood scale; walks the road cells one at a time in 31 ms steps; carries the status effects
// (stun, two slows, lift, burn, freeze, vines); pays its gold into the battle gold when killed.
#pragma once

#include "BaseItems.h"
#include "ConfigRecords.h"
#include "TouchListener.h"

#include "cocostudio/CocoStudio.h"

#include <string>

class TiledDate;

// Monster kinds (Monster.csv column 3).
enum MonsterKind {
    MONSTER_KIND_LARGE = 3,
    MONSTER_KIND_STAGED = 4,
    MONSTER_KIND_BOSS = 5,
};

// Monster states: 1 walking; the boss -2 dormant, -1 changing form, 2 awake.
enum MonsterState {
    MONSTER_STATE_DORMANT = -2,
    MONSTER_STATE_CHANGING = -1,
    MONSTER_STATE_WALKING = 1,
    MONSTER_STATE_AWAKE = 2,
};

class BaseMonster : public BaseItems, public TouchListener {
public:
    BaseMonster();
    ~BaseMonster() override;

    void onEnter() override;
    void onExit() override;
    int hurt(float damage) override;
    CollisionQuad* getHitBox() override;
    void setSelected() override;
    // One battle step: timers, then the walk (or the balloon descent, or the boss phases). Returns 1.
    virtual int updateState(int ms);
    virtual bool init(int id, float bloodScale, int balloonFlag);
    // Position plus the aim offset (10, 20).
    virtual cocos2d::Vec2 getAimPoint();
    virtual void onDestory(bool byKill);
    virtual void stun(float chance, float ms);
    virtual void slow(float factor, float ms);
    virtual void chill(float factor, float ms);
    virtual void setKeptValue(int value) { _setOnlyValue = value; }
    virtual void liftUp(float ms);
    virtual int getRoadSteps() { return _roadSteps; }
    virtual void setRoadSteps(int steps) { _roadSteps = steps; }
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex);
    virtual void onMovementEvent(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                                 const std::string& movement);
    virtual float getTargetWaves() { return _targetWaves; }
    virtual void setTargetWaves(float waves) { _targetWaves = waves; }
    virtual int getKeptInteger() { return _keptInteger; }
    virtual void setKeptInteger(int value) { _keptInteger = value; }

    // Placement on its first cell (the boss keeps the place the map gave it).
    void setTile(TiledDate* start, TiledDate* end);
    // On arrival at a cell: choose the next one and head for its centre.
    void moveToNextTile();
    // The cell moveToNextTile would choose after the target cell; the target cell when none follows.
    TiledDate* getNextTile();
    // Squared length of the movement done since the last cell was entered.
    float getWalkedDistanceSq() const { return _walked.x * _walked.x + _walked.y * _walked.y; }
    // The boss jump, scheduled every 0.03 s.
    void jumpStep(float dt);

    void applyHeroSkill(int towerType);
    void advanceBossForm(int count);
    void setBossBar(cocos2d::Node* barNode, float fullWidth);
    MonsterInfo getMonsterInfo() const { return _info; }
    const MonsterInfo& monsterInfo() const { return _info; }
    void setAnimationSpeed(float speed);

    int getLife() const { return _life; }
    int getMaxLife() const { return _maxLife; }
    int getState() const { return _state; }
    bool isOnBalloon() const { return _onBalloon; }
    TiledDate* getTargetTile() const { return _targetTile; }
    TiledDate* getPreviousTile() const { return _previousTile; }
    TiledDate* getEndTile() const { return _endTile; }
    const cocos2d::Vec2& getVelocity() const { return _velocity; }
    const cocos2d::Vec2& getTargetPoint() const { return _targetPoint; }
    float getSpeedFactor() const;
    float getSlowFactor() const { return _slowFactor; }
    float getChillFactor() const { return _chillFactor; }
    float getStageSpeedFactor() const { return _stageSpeedFactor; }
    float getStunTime() const { return _stunTime; }
    float getLiftHeight() const { return _liftHeight; }
    float getLiftTime() const { return _liftTime; }
    float getFreezeDamageBonus() const { return _freezeDamageBonus; }
    float getBossWakingLevel() const { return _bossWakingLevel; }
    cocostudio::Armature* getMainArmature() const { return _mainArmature; }

protected:
    // The monster's step after its timers; false when a status effect holds it.
    void walkStep();
    void balloonStep();
    void bossPhaseStep(int ms);
    void startBossJump();
    // The status effects' timers of one step; true when one of them holds the monster in place.
    bool runTimers(int ms);
    void endSlowsAfter(float ms);
    bool liftStep(int ms);
    bool stunStep(int ms);
    // Vines and burn hurt once per step while they last; false when the monster died of them.
    bool damageOverTimeStep(int ms);
    bool freezeStep(int ms);
    bool buildStageArmatures();
    bool buildMainArmature(int balloonFlag);
    void takeHitRectFromArmature();
    void setStage(int stage);
    // The cell the walk continues to from the target cell; null when the road ends there or a
    // crossing has no cell straight across.
    TiledDate* chooseNextTile() const;
    void showEscortHint();
    float resistedSlowFactor(float factor) const;
    void showStunEffect();
    void listenToFrameEvents(cocostudio::Armature* armature);
    void setArmatureSpeedScale(float scale);
    cocostudio::Armature* showEffect(cocostudio::Armature*& slot, const char* movement, cocos2d::Node* parent, int z,
                                     float y, float scale);
    void hideEffect(cocostudio::Armature* effect);
    void faceVelocity();

    int _roadSteps;
    float _targetWaves;
    int _keptInteger;
    float _animationSpeed;
    MonsterInfo _info;
    int _life;
    int _maxLife;
    cocos2d::Vec2 _velocity;
    cocos2d::Vec2 _targetPoint;
    cocos2d::Vec2 _walked;
    TiledDate* _targetTile;
    TiledDate* _endTile;
    TiledDate* _previousTile;
    cocostudio::Armature* _mainArmature;
    float _slowFactor;
    float _chillFactor;
    float _stageSpeedFactor;
    int _setOnlyValue;
    float _slowTime;
    float _chillTime;
    float _stunTime;
    unsigned int _stunElapsed;
    float _liftTime;
    unsigned int _liftElapsed;
    cocos2d::Vec2 _aimOffset;
    cocostudio::Armature* _stunArmature;
    cocostudio::Armature* _slowArmature;
    cocostudio::Armature* _chillArmature;
    cocostudio::Armature* _stageArmatures[3];
    float _liftHeight;
    float _liftAcceleration;
    float _liftSpeed;
    bool _onBalloon;
    float _balloonFall;
    cocostudio::Armature* _balloonArmature;
    int _state;
    float _jumpGravity;
    float _jumpStepX;
    int _jumpCounter;
    cocos2d::Node* _bossBar;
    float _bossBarFullWidth;
    int _bossPhaseFlag;
    unsigned int _bossPhaseElapsed;
    float _bossWakingLevel;
    float _freezeTime;
    float _burnTime;
    float _vinesTime;
    float _vinesSpeedFactor;
    unsigned int _freezeElapsed;
    unsigned int _burnElapsed;
    unsigned int _vinesElapsed;
    float _burnDamage;
    float _vinesDamage;
    float _freezeDamageBonus;
    cocostudio::Armature* _burnArmature;
    cocostudio::Armature* _iceArmature;
    cocostudio::Armature* _vinesArmature;
    // The hit box of a monster hanging on a balloon: all four corners at the origin.
    CollisionQuad _emptyHitBox;
};
