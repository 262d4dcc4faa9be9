// A box on the road in the way of the walking escorted character: a wooden box stops it until shot
// to pieces; a monkey throws a banana that trips or slows it when it passes.
#pragma once

#include "BaseItems.h"
#include "TouchListener.h"

class TiledDate;

// Box types (the TMX barrierId).
enum PathBoxType {
    PATH_BOX_MONKEY = 1,
    PATH_BOX_WOODEN = 2,
};

class BarrierOnPath : public BaseItems, public TouchListener {
public:
    static BarrierOnPath* create(int type, int effect, int life);
    BarrierOnPath();
    ~BarrierOnPath() override;

    void onEnter() override;
    void onExit() override;
    int hurt(float damage) override;
    // A wooden box answers its hit quad, a monkey the base box.
    CollisionQuad* getHitBox() override;
    virtual bool init(int type, int effect, int life);
    virtual int getType() { return _type; }
    virtual void setType(int type) { _type = type; }
    virtual int getEffect() { return _effect; }
    virtual void setEffect(int effect) { _effect = effect; }
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    void setTile(TiledDate* cell) { _tile = cell; }
    TiledDate* getTile() const { return _tile; }
    // 1 a monkey waiting for the character, 2 a wooden box that blocks it; 0 once spent or broken.
    int getState();
    int getHazardType() { return _effect; }
    // Cells from the box to the end along first successors (the box hint's ranking).
    int getCellsToEnd(TiledDate* endCell);
    int getRoadDistance();
    int getLife() const { return _life; }
    int getMaxLife() const { return _maxLife; }
    int getLook() const { return _look; }

protected:
    int _type;
    int _effect;
    int _life;
    int _maxLife;
    int _cellsToEnd;
    int _look;
    TiledDate* _tile;
};
