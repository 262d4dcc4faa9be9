// The battlefield of one level: the level's TMX tile map, the 13 x 7 cell grid built from its tile
// layers and object groups, the objects the map places itself (barriers on tower spots, boxes on the
// road, the escorted character, the boss, start and end markers, preset towers), the marks of the
// tower spots, tower placement with its z order, and the hooks through which the battle manager
// reports a destroyed barrier or a removed tower.
//
// Map coordinates have their origin at the map's bottom-left, y up; cell (x, y) (column from the
// left, row from the top) has its centre at ((x + 0.5) * 70, (7 - y - 0.5) * 70).
#pragma once

#include "ConfigRecords.h"
#include "HitEffectPool.h"
#include "TileGrid.h"
#include "TouchListener.h"

#include "2d/TMXTiledMap.h"
#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

#include <string>
#include <vector>

class BaseBarrier;
class BaseFort;
class GameLayer;
class TiledObject;

class MapLayer : public cocos2d::TMXTiledMap, public TouchListener {
public:
    static constexpr float MAP_WIDTH = 910.0f;
    static constexpr float MAP_HEIGHT = 490.0f;

    // New, init, autorelease; null when the TMX file cannot be read. The scene may be null.
    static MapLayer* create(GameLayer* scene, LevelInfo row);
    ~MapLayer() override;

    virtual bool init(GameLayer* scene, const LevelInfo& row);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual void onUltimateFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex,
                                      int currentIndex);
    virtual void onUltimateMovementEvent(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                                         const std::string& movement);
    void onEnter() override;
    void onExit() override;

    TiledDate* getFirstStart() const { return _grid.getFirstStart(); }
    TiledDate* getSecondStart() const { return _grid.getSecondStart(); }
    TiledDate* getEndTile() const { return _grid.getEndTile(); }
    // The grid cell; null outside 0..12 x 0..6.
    TiledDate* getTile(int x, int y) const { return _grid.getTile(x, y); }
    // Every road cell (kind -2), column by column.
    std::vector<TiledDate*> getRoadTiles() const { return _grid.getRoadTiles(); }
    const TileGrid& getGrid() const { return _grid; }
    TileGrid& getGrid() { return _grid; }
    GameLayer* getBattleScene() const { return _scene; }
    const LevelInfo& getLevelInfo() const { return _levelInfo; }
    // The map's bottom-left on the screen, as the scene places it.
    const cocos2d::Vec2& getScreenOffset() const { return _screenOffset; }
    // The centre of cell (x, y) in map coordinates.
    static cocos2d::Vec2 cellCentre(int x, int y);

    // A barrier of the "Tile" layer: its kind, the cells it covers (offsets from its tile), where it
    // stands relative to that tile and its hit rectangle.
    struct BarrierShape {
        int kind;
        std::vector<cocos2d::Vec2> covers;
        cocos2d::Vec2 offset;
        cocos2d::Rect hitRect;
    };
    // False for a GID of the "Tile" layer that places no barrier.
    static bool barrierShapeForGid(int gid, BarrierShape& shape);
    // The cells of the grid that the barrier a "Tile" layer GID places at tile (x, y) covers (a
    // barrier reaching over the grid's edge covers only the cells inside it); none for a GID that
    // places no barrier.
    static std::vector<TiledDate*> barrierCells(const TileGrid& grid, int x, int y, int gid);

    // Builds a tower of the type on cell (x, y) (column, row from the top). pay 1 takes its level-1
    // price from the battle gold, and a price the gold cannot pay builds nothing; preset 1 skips the
    // build animation. Returns the tower or null.
    BaseFort* buildTower(const cocos2d::Vec2& cell, int type, int pay, int preset);
    void addPresetTower(TiledObject* object, int preset);
    // Builds the preset towers that waited for the level start (heroes, towers on barrier cells).
    void buildPresetTowers();
    // A sold tower leaves: its cells become free spots again.
    void removeTower(BaseFort* tower);
    // A destroyed barrier frees its cells and builds the hidden towers under it free of charge.
    void onBarrierDestroyed(BaseBarrier* barrier);

    // Map interaction used by the rings and the battle scene.
    void buildTowerOnSelectedTile(int type, int pay, int preset);
    void setSelectedHero(int type);
    int getSelectedHero() const { return _selectedHero; }
    void hideTowerSelection(bool removeRing);
    // Whether the player is in the middle of an action on the map, whose next tap is meant for it: a
    // build or upgrade ring is open, or a hero picked from the foot bar waits for its spot.
    bool isPlayerChoosing() const;
    // Whether a tower that opens the upgrade ring (not a hero) stands on the map.
    bool hasUpgradableTower() const;
    // Whether the point (map coordinates) lies on a cell that an obstacle covered when the level
    // began and that no standing obstacle covers now: the obstacle there has been destroyed.
    bool isObstacleGoneAt(const cocos2d::Vec2& point) const;
    void showSpotMarks(int mode);
    void hideSpotMarks(int mode);
    int getSpotHighlightState() const { return _spotState; }
    TiledDate* getSelectedTile() const { return _selectedTile; }
    void setSelectedTile(TiledDate* cell) { _selectedTile = cell; }
    // The coin reward that flies up where a reward is earned (nothing below 1 coin).
    void showGoldDrop(int coins, const cocos2d::Vec2& point);
    // The damage-label hook: it shows nothing.
    void showDamage(int damage, const cocos2d::Vec2& point);
    void playHeroUltimate(int type);
    void stopHeroUltimate(int type);

    // The hit-effect armatures of this battle, kept for reuse while the map lives.
    HitEffectPool& getHitEffects() { return _hitEffects; }
    // The node leaves its parent after the seconds of scheduler time (a dead battle object): one list
    // that the map walks every frame, instead of an action each.
    void removeLater(cocos2d::Node* node, float seconds);
    void update(float dt) override;

    int getPendingPresetTowerCount() const { return static_cast<int>(_pendingPresetTowers.size()); }

private:
    MapLayer();

    void registerAnimations();
    void loadObjects();
    void loadPathLayer();
    void loadTileLayer();
    void loadObjectGroups();
    void loadBossLayer();
    void handleObject(TiledObject* object);
    void placeStart(TiledDate* cell, bool second, int z);
    void placeEnd(TiledDate* cell, int z);
    void placeBarrier(int x, int y, int gid);
    void createCellMarks();
    void showForbidden(const cocos2d::Vec2& point);
    void showBuildRing(TiledDate* cell);

    TileGrid _grid;
    cocos2d::Vec2 _screenOffset;
    LevelInfo _levelInfo;
    TiledDate* _selectedTile;
    int _selectedHero;
    GameLayer* _scene;
    int _spotState;
    std::vector<TiledObject*> _pendingPresetTowers;
    // The cells the obstacles covered when the level began (cells of the grid, which outlives them).
    std::vector<TiledDate*> _obstacleCells;
    HitEffectPool _hitEffects;
    struct Removal {
        cocos2d::Node* node; // retained while it waits
        float seconds;
    };
    std::vector<Removal> _removals;
};
