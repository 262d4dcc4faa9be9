// One cell of the 13 x 7 battle grid: what stands on it (kind and occupant), which way the road
// leads out of it (road state), the route links that the map builds once at load time, a blocked
// flag and the cell's two selection sprites. Walkers move from cell to cell by these links and never
// search the grid themselves.
#pragma once

#include "cocos2d.h"

#include <vector>

class TiledItem;
class TiledObject;
class TouchListener;

// Cell kinds.
enum TileKind {
    TILE_KIND_GIFT_LANDED = -3, // a road cell on which a gift box has come down
    TILE_KIND_ROAD = -2,
    TILE_KIND_FREE = 0, // a free tower spot
    TILE_KIND_TOWER = 1,
    TILE_KIND_BARRIER = 2,
    TILE_KIND_START = 3,
    TILE_KIND_END = 4,         // the end cell with the standing escorted character
    TILE_KIND_BOX_WAITING = 6, // a road cell where the walking character raises a box
};

// Road state 15: straight on, away from the cell the route came from.
constexpr int ROAD_STATE_CROSSING = 15;

class TiledDate : public cocos2d::Ref {
public:
    // Not autoreleased: owned by the map's grid.
    static TiledDate* create(const cocos2d::Vec2& position);
    ~TiledDate() override;

    virtual int getKind();
    virtual void setKind(int kind);
    virtual int getRoadState();
    virtual void setRoadState(int state);
    // The occupant's answer; true when the cell has no occupant.
    virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event);
    virtual int getHiddenTower();
    virtual void setHiddenTower(int type);
    virtual TiledObject* getPendingObject();
    // Keeps (retains) the object; a previous one is released.
    virtual void setPendingObject(TiledObject* object);
    virtual bool isBlocked();
    virtual void setBlocked(bool blocked);

    // Keeps the item, makes the cell a road cell and sets its road state from the tile's GID.
    void setItem(TiledItem* item);
    TiledItem* getItem() const { return _item; }
    // The road state of a "Path" tile GID (0 for GIDs that are not road pieces).
    static int roadStateForGid(int gid);

    TouchListener* getOccupant() const { return _occupant; }
    void setOccupant(TouchListener* occupant) { _occupant = occupant; }

    // (column, row) as floats.
    const cocos2d::Vec2& getPosition() const { return _position; }
    // The cell centre in map coordinates.
    cocos2d::Vec2 getCentre() const;

    std::vector<TiledDate*> getSuccessors() const { return _successors; }
    std::vector<TiledDate*> getPredecessors() const { return _predecessors; }
    // Read without a copy (walkers ask on every cell).
    const std::vector<TiledDate*>& successors() const { return _successors; }
    const std::vector<TiledDate*>& predecessors() const { return _predecessors; }
    // The first successor, or null.
    TiledDate* getFirstSuccessor() const { return _successors.empty() ? nullptr : _successors.front(); }
    bool hasSuccessor(TiledDate* cell) const;
    // 0 when the cell already is a successor; otherwise links both ways and returns 1.
    int addSuccessor(TiledDate* cell);
    void clearSuccessors();
    void clearPredecessors();

    // The candidate next positions by the road state (never back towards a predecessor).
    std::vector<cocos2d::Vec2> getNextCells() const;

    void setSelectMark(cocos2d::Node* mark) { _selectMark = mark; }
    cocos2d::Node* getSelectMark() const { return _selectMark; }
    void showSelectMark();
    void hideSelectMark();
    void setSecondMark(cocos2d::Node* mark);
    cocos2d::Node* getSecondMark() const { return _secondMark; }
    void showSecondMark();
    void hideSecondMark();

private:
    explicit TiledDate(const cocos2d::Vec2& position);

    int _kind = 0;
    int _roadState = 0;
    int _hiddenTower = 0;
    TiledObject* _pendingObject = nullptr;
    bool _blocked = false;
    TouchListener* _occupant = nullptr;
    TiledItem* _item = nullptr;
    std::vector<TiledDate*> _successors;
    std::vector<TiledDate*> _predecessors;
    cocos2d::Vec2 _position;
    cocos2d::Node* _selectMark = nullptr;
    cocos2d::Node* _secondMark = nullptr;
};
