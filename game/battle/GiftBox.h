// The target of the gift-box levels (mode 3): a box that floats down on a balloon onto a road cell,
// is shot at by the towers and, when destroyed, pays a pickup (key or diamond) or battle gold.
#pragma once

#include "BaseItems.h"
#include "ConfigRecords.h"
#include "TouchListener.h"

#include "cocostudio/CocoStudio.h"

#include <vector>

class TiledDate;

class GiftBox : public BaseItems, public TouchListener {
public:
    GiftBox();
    ~GiftBox() override;

    void onEnter() override;
    void onExit() override;
    void setAlive(bool alive) override;
    void onDestroyed() override;
    int hurt(float damage) override;
    void setHitRect(const cocos2d::Rect& rect) override;
    CollisionQuad* getHitBox() override;
    void setSelected() override;
    virtual bool init(int id, float bloodScale);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    // One battle step: the descent while falling.
    virtual void updateState(int ms);
    virtual cocos2d::Vec2 getAimPoint();
    virtual std::vector<float> getRewardWeights() { return _rewardWeights; }
    virtual void setRewardWeights(const std::vector<float>& weights) { _rewardWeights = weights; }

    // Comes down onto the cell (which becomes kind -3).
    void setTile(TiledDate* cell);
    TiledDate* getTile() const { return _tile; }
    // The win of a gift-box level: a flower pickup for a box still standing.
    void payOut();
    void applyHeroSkill(int towerType);
    bool isFalling() const { return _falling; }
    bool isPaid() const { return _paid; }
    float getLife() const { return _life; }
    int getMaxLife() const { return _maxLife; }
    MonsterInfo getMonsterInfo() const { return _info; }
    const MonsterInfo& monsterInfo() const { return _info; }

protected:
    // The pickup type of a destroyed box that was not paid out (0: its gold is paid instead).
    int drawReward();
    void payGold();

    std::vector<float> _rewardWeights;
    float _life;
    int _maxLife;
    MonsterInfo _info;
    cocos2d::Vec2 _aimOffset;
    TiledDate* _tile;
    bool _falling;
    float _fallPerStep;
    cocostudio::Armature* _balloonArmature;
    cocos2d::Sprite* _boxSprite;
    bool _paid;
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
    // The hit box of a falling box: all four corners at the origin.
    CollisionQuad _emptyHitBox;
};
