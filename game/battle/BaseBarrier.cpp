/*
 * Builds a barrier over tower spots from its config row and the current level, then wears down its
 * float life until it is destroyed. init copies the rewards from the row and scales the row's life
 * by the level's barrier scale. hurt shows the blood bar on each blow, and at zero it calls
 * onDestroyed. onDestroyed removes the tile sprites registered through addTileSprite, pays battle
 * gold, drops the diamond and key pickups and plays the puff. init makes no blood bar; the bar
 * comes from setHitRect.
 */
#include "BaseBarrier.h"

#include "ConfigData.h"
#include "CsvReader.h"
#include "GameManager.h"
#include "KeyTooL.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

USING_NS_CC;

BaseBarrier* BaseBarrier::create(int id) {
    return createAutoreleased<BaseBarrier>(id);
}

BaseBarrier::BaseBarrier()
    : _keyHolder(false), _life(0), _barrierId(0), _maxLife(0), _goldReward(0), _diamondReward(0), _keptValue(0) {
    _kind = ITEM_KIND_BARRIER;
}

BaseBarrier::~BaseBarrier() = default;

bool BaseBarrier::init(int id) {
    if (!Sprite::init()) {
        return false;
    }
    _kind = ITEM_KIND_BARRIER;
    const BarrierInfo row = ConfigData::getInstance()->getBarrierInfo(id);
    _barrierId = row.id;
    _name = row.name;
    _goldReward = row.value3;
    _diamondReward = row.value4;
    _keptValue = row.value5;
    const LevelInfo level = ConfigData::getInstance()->getLevelInfo(Zy_Utils::getInstance()->getCurLevel());
    // The maximum is truncated after scaling: a row life of 75 with scale 1.5 gives 112.5, stored
    // as 112. Current life stays a float, so fractional damage adds up, and it starts at that
    // truncated maximum.
    _maxLife = truncatedToInt(static_cast<float>(row.life) * level.barrierScale);
    _tileSprites.clear();
    _life = static_cast<float>(_maxLife);
    return true;
}

void BaseBarrier::setAlive(bool alive) {
    BaseItems::setAlive(alive);
}

Vec2 BaseBarrier::getHitPoint() {
    return getPosition() + Vec2(_hitRect.size.width / 2, _hitRect.size.height);
}

void BaseBarrier::setHitRect(const Rect& rect) {
    BaseItems::setHitRect(rect);
    // Each new rectangle drops the barrier's own bar and makes a fresh hidden one.
    remakeBloodBar();
}

void BaseBarrier::addTileSprite(Node* sprite) {
    if (sprite != nullptr) {
        _tileSprites.push_back(sprite);
    }
}

int BaseBarrier::hurt(float damage) {
    // Two blows of one step can both reach it: the second must not pay the rewards again.
    if (!_alive) {
        return 0;
    }
    // Damage accumulates in float: 112 life hit by 0.4 three times leaves 110.8.
    _life -= damage;
    if (_life <= 0) {
        _life = 0;
        hideBloodBar();
        onDestroyed();
    } else {
        // The ratio is a fraction of the bar's full width: with max 150, a barrier at 90 life
        // shows 0.6 of the bar.
        setBloodRatio(_maxLife > 0 ? _life / static_cast<float>(_maxLife) : 0.0f);
    }
    return 0;
}

void BaseBarrier::onDestroyed() {
    // The tile sprites leave the map at once, while the barrier itself waits for setAlive's
    // delayed removal.
    for (Node* tile : _tileSprites) {
        tile->removeFromParent();
    }
    _tileSprites.clear();
    unselect();
    setAlive(false);
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (_goldReward > 0) {
        utils->addBattleGold(_goldReward);
    }
    if (_diamondReward > 0) {
        dropPickup(KEY_TOOL_DIAMOND, _diamondReward);
    }
    utils->playEffect("sound/mp3/battle/BarrierDestroy.mp3", 1, false, 10, 3);
    setVisible(true);
    showDeathPuff(153);
    if (_keyHolder) {
        dropPickup(KEY_TOOL_KEY, 1);
    }
}

bool BaseBarrier::onTouchBegan(Touch* touch, Event* event) {
    (void)touch;
    (void)event;
    // The touch position is not tested here, so every touch reaching this listener toggles a live
    // barrier.
    if (!_alive) {
        return false;
    }
    if (_selected) {
        unselect();
    } else {
        setSelected();
        Zy_Utils::getInstance()->playEffect("sound/mp3/battle/Target.mp3", 1, false, 10, 3);
    }
    return true;
}
