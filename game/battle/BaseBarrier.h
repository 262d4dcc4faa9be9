// A barrier covering one or more tower spots: the player shoots it down to free the spots and earn
// its reward (battle gold, a diamond pickup, a key pickup).
#pragma once

#include "BaseItems.h"
#include "TouchListener.h"

#include <string>
#include <vector>

class BaseBarrier : public BaseItems, public TouchListener {
public:
    static BaseBarrier* create(int id);
    BaseBarrier();
    ~BaseBarrier() override;

    void setAlive(bool alive) override;
    // Position + (hit rectangle width / 2, hit rectangle height).
    cocos2d::Vec2 getHitPoint() override;
    void onDestroyed() override;
    // Returns 0 in every case.
    int hurt(float damage) override;
    void setHitRect(const cocos2d::Rect& rect) override;
    virtual bool init(int id);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    virtual bool isKeyHolder() { return _keyHolder; }
    virtual void setKeyHolder(bool keyHolder) { _keyHolder = keyHolder; }

    // A TMX tile sprite that pictures the barrier (taken off the map when it is destroyed).
    void addTileSprite(cocos2d::Node* sprite);
    float getLife() const { return _life; }
    int getMaxLife() const { return _maxLife; }
    int getBarrierId() const { return _barrierId; }
    int getGoldReward() const { return _goldReward; }
    int getDiamondReward() const { return _diamondReward; }
    // The energy shared when it is destroyed (Barrier.csv column 5).
    int getEnergyValue() const { return _keptValue; }

protected:
    bool _keyHolder;
    float _life;
    int _barrierId;
    int _maxLife;
    std::string _name;
    int _goldReward;
    int _diamondReward;
    int _keptValue;
    std::vector<cocos2d::Node*> _tileSprites;
};
