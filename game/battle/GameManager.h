// The one battle world of the process. It holds the level's row and wave tables, the lists of every
// battle object, the boss, the escorted character, the player's selected target, the map and the
// battle layer it works with, and the timers of the spawner and the hero skills.
//
// The battle layer calls update every 0.02 s of scheduler time; each call is one fixed step of 31 ms
// of battle time. Nothing is added to or removed from the live lists inside a step: additions and
// removals are queued and applied at the start of the next step (spawned and dropped monsters and
// boxes on the road join their lists at once). The manager holds plain pointers and retains nothing:
// every object is a node of the map and lives by reference counting; a dead object stays a node for
// 2 s (BaseItems::setAlive), long after the next step has dropped it from the lists.
#pragma once

#include "ConfigRecords.h"

#include "cocos2d.h"

#include <optional>
#include <vector>

class BarrierOnPath;
class BaseBarrier;
class BaseBullet;
class BaseFort;
class BaseItems;
class BaseMonster;
class GameLayer;
class GiftBox;
class MapLayer;
class Protege;
class TiledDate;
class TiledObject;

class GameManager {
public:
    // Battle time of one step, in milliseconds.
    static constexpr int STEP_MS = 31;

    static GameManager* getInstance();

    virtual int getTotalWaves() { return _totalWaves; }
    virtual void setTotalWaves(int waves) { _totalWaves = waves; }
    virtual int getCurrentWave() { return _currentWave; }
    virtual void setCurrentWave(int wave) { _currentWave = wave; }

    // Called by the battle layer right before it makes the battle map: forgets everything.
    void reset();
    // Reads the current level's row and wave file (after reset and the map's loading).
    void loadLevel(MapLayer* map);
    // The same with a given row and wave tables (what loadLevel reads; tests and tools hand in their own).
    void loadLevel(MapLayer* map, const LevelInfo& row, const LevelWaves& waves);
    // Tools and tests: wave tables that loadLevel(map) uses in place of the level's wave file, until
    // cleared with none.
    void setWaveTablesOverride(std::optional<LevelWaves> waves) { _waveTablesOverride = std::move(waves); }
    bool hasWaveTablesOverride() const { return _waveTablesOverride.has_value(); }
    // One step: 0 while the battle runs (also while paused), 1 won, -1 the escorted character's life
    // is used up, -2 the boss reached it.
    int update();

    // List operations.
    // A spawned or dropped monster joins the monster list at once (it takes part in this very step).
    void addMonster(BaseMonster* monster);
    void addBullet(BaseBullet* bullet);
    void removeBullet(BaseBullet* bullet);
    void addTower(BaseFort* tower);
    void removeTower(BaseFort* tower);
    void addBarrier(BaseBarrier* barrier);
    void addPathBox(BarrierOnPath* box);
    // The manager owns the record (retained by it) from then on.
    void addDropGroup(TiledObject* group);
    void setProtege(Protege* protege) { _protege = protege; }
    Protege* getProtege() const { return _protege; }
    // A non-null boss is stored and marks a boss level; null clears the boss only.
    void setBoss(BaseMonster* boss);
    BaseMonster* getBoss() const { return _boss; }
    BaseFort* findHeroTower(int heroType);
    void reviveProtege(int life);
    void killAllMonsters();
    void collectGiftBoxes();
    // A gift box broken by the player (a bullet, the king, a hero's ultimate): it counts towards the
    // grade of a gift-box level the moment it breaks, whichever way it then leaves the lists. The
    // boxes still standing at the timed win are paid out and are not counted.
    void onGiftBoxBroken();

    // Creation helpers of the spawner and the map (null when the initialiser refuses).
    BaseMonster* createMonster(int id, float bloodScale, int balloon);
    GiftBox* createGiftBox(int id, float bloodScale);

    // Waves.
    int spawnWaves();
    std::vector<TiledDate*> pickGiftBoxTiles(int count);

    // Targeting, hits and area damage.
    BaseItems* findTarget(BaseFort* tower);
    int checkBulletHits(int ms);
    void splashDamage(BaseBullet* bullet);
    void killAll();
    void setSelectedTarget(BaseItems* item);
    void dropTarget(BaseItems* item);
    void dropTargetOnRemove(BaseItems* item);
    void dropBulletTarget(BaseItems* item);
    // Whether the item's hit rectangle meets the circle of the tower's range.
    bool isInRange(BaseFort* tower, BaseItems* item);

    // Hero energy, hero skills and the grade.
    void shareEnergy(int amount);
    void useHeroSkill(int heroType);
    void heroSkillBlast();
    void pickHeroSkillCell();
    int getGrade();
    void setHeroSkillTimer(int heroType, float ms);
    float getHeroSkillTimer(int heroType) const;
    TiledDate* getHeroSkillCell() const { return _heroSkillCell; }
    const cocos2d::Vec2& getHeroSkillPoint() const { return _heroSkillPoint; }

    // The parts of one step (also run alone by collectGiftBoxes and the win paths).
    void applyPendingLists();
    void updateBullets(int ms);
    void updateMonsters(int ms);
    void updateTowers(int ms);

    // What the other parts read.
    MapLayer* getMap() const { return _map; }
    GameLayer* getGameLayer() const { return _gameLayer; }
    int getResult() const { return _result; }
    const LevelInfo& getLevelInfo() const { return _levelInfo; }
    const std::vector<BaseMonster*>& getMonsters() const { return _monsters; }
    const std::vector<BaseBullet*>& getBullets() const { return _bullets; }
    const std::vector<BaseFort*>& getTowers() const { return _towers; }
    const std::vector<BaseBarrier*>& getBarriers() const { return _barriers; }
    const std::vector<BarrierOnPath*>& getPathBoxes() const { return _pathBoxes; }
    const std::vector<GiftBox*>& getGiftBoxes() const { return _giftBoxes; }
    const std::vector<BaseFort*>& getPendingTowers() const { return _pendingTowers; }
    const std::vector<BaseBullet*>& getPendingBullets() const { return _pendingBullets; }
    size_t getPendingGiftBoxCount() const { return _pendingGiftBoxes.size(); }
    const std::vector<TiledObject*>& getDropGroups() const { return _dropGroups; }
    BaseItems* getSelectedTarget() const { return _selectedTarget; }
    bool isGiftBoxMode() const { return _giftBoxMode; }
    bool isBossLevel() const { return _bossLevel; }
    bool isWalkingEscort() const { return _walkingEscort; }
    int getGiftBoxesFinished() const { return _giftBoxesFinished; }
    int getGiftBoxesSpawned() const { return _giftBoxesSpawned; }
    const WaveInfo& getRouteWave(int route) const { return route == 1 ? _route1Wave : _route2Wave; }
    const LevelWaves& getWaveTables() const { return _waves; }
    int getExtraWaveCount() const { return _extraWaveCount; }
    int getWaveClock() const { return _waveClock; }
    int getRouteElapsed(int route) const { return route == 1 ? _route1Elapsed : _route2Elapsed; }
    int getRouteInterval(int route) const { return route == 1 ? _route1Interval : _route2Interval; }
    float getRouteBloodScale(int route) const { return route == 1 ? _route1BloodScale : _route2BloodScale; }
    int getDropWarningWave() const { return _dropWarningWave; }
    int getBossHintTimer() const { return _bossHintTimer; }
    int getBoxHintTimer() const { return _boxHintTimer; }

    // The extra-wave blood factor of the n-th extra wave.
    static float extraWaveFactor(int n);

private:
    GameManager();

    void runHeroSkillTimers();
    // The queued additions and removals of each list, in this order.
    void applyMonsterRemovals();
    void applyBulletChanges();
    void applyTowerChanges();
    void applyGiftBoxChanges();
    void applyBarrierChanges();
    void removeOneEndedPathBox();
    void spawnOnRoute(int route);
    void startNextWave();
    void fireDropGroups();
    void fireDropGroup(TiledObject* group);
    int finishWaves();
    void spawnGiftBoxes();
    // The hit test of one bullet, pass by pass: the selected target (true when it was hit), the
    // monsters, the gift boxes, the boss, and for piercing bullets the obstacles of the road.
    void bulletHitPasses(BaseBullet* bullet, bool& bossHit, bool& boxHit);
    bool hitSelectedTarget(BaseBullet* bullet, float damage, bool piercing, bool& bossHit, bool& boxHit);
    void hitMonsters(BaseBullet* bullet, float damage, bool piercing);
    void hitMonster(BaseBullet* bullet, BaseMonster* monster, float damage, bool piercing);
    void hitGiftBoxes(BaseBullet* bullet, float damage, bool piercing);
    void hitRoadObstacles(BaseBullet* bullet, float damage, bool& boxHit);
    int protegeContacts();
    void sweepDead();
    void updateBossHint(int ms, bool bossHit);
    void updateBoxHint(int ms, bool boxHit);
    // A monster or boss killed by a blow: gold label and energy.
    void rewardKill(BaseMonster* monster, bool shareEnergyToo);
    // An item killed outside the hit test (king item, hero skills): reward, removal and energy.
    void collectKill(BaseMonster* monster);
    void collectKill(GiftBox* box);
    void showDamage(int dealt, BaseItems* item);
    void showBarrierGold(BaseBarrier* barrier);
    void dropTowerTargets(BaseItems* item);
    void queueMonsterRemoval(BaseMonster* monster);
    void queueGiftBoxRemoval(GiftBox* box);
    void showTip(int type, const cocos2d::Vec2& point);

    int _totalWaves;
    int _currentWave;
    int _result;
    LevelInfo _levelInfo;
    LevelWaves _waves;
    WaveInfo _route1Wave;
    WaveInfo _route2Wave;
    std::vector<BaseMonster*> _monsters;
    std::vector<BaseBullet*> _bullets;
    std::vector<BaseFort*> _towers;
    std::vector<BaseBarrier*> _barriers;
    int _route1Elapsed;
    int _route2Elapsed;
    int _waveClock;
    bool _giftBoxMode;
    bool _bossLevel;
    BaseMonster* _boss;
    bool _walkingEscort;
    float _extraWaveBaseBloodScale;
    int _extraWaveCount;
    float _route1BloodScale;
    float _route2BloodScale;
    int _route1LastMonster;
    int _route2LastMonster;
    int _route1Interval;
    int _route2Interval;
    Protege* _protege;
    MapLayer* _map;
    GameLayer* _gameLayer;
    BaseItems* _selectedTarget;
    std::vector<BaseBullet*> _pendingBullets;
    std::vector<BaseFort*> _pendingTowers;
    std::vector<BaseBarrier*> _pendingBarriers;
    std::vector<GiftBox*> _pendingGiftBoxes;
    std::vector<BaseMonster*> _removedMonsters;
    std::vector<BaseBullet*> _removedBullets;
    std::vector<BaseFort*> _removedTowers;
    std::vector<BaseBarrier*> _removedBarriers;
    std::vector<GiftBox*> _removedGiftBoxes;
    std::vector<BarrierOnPath*> _pathBoxes;
    std::vector<GiftBox*> _giftBoxes;
    // Boxes broken by the player and boxes dropped onto the map (not the ids of their waves, which
    // the multiplier of the boxes still standing turns into more or fewer boxes).
    int _giftBoxesFinished;
    int _giftBoxesSpawned;
    int _bossHintTimer;
    int _boxHintTimer;
    std::vector<TiledObject*> _dropGroups;
    int _dropWarningWave;
    // Hero-skill timers of the types 13, 12, 15 and 11, in that order.
    float _heroSkillTimers[4];
    cocos2d::Vec2 _heroSkillPoint;
    TiledDate* _heroSkillCell;
    std::optional<LevelWaves> _waveTablesOverride;
};
