/*
 * Implements a destructible gift box. init rolls its life from the monster table, setTile parks it
 * high above a cell, and updateState lowers it each step until it reaches the cell centre, where
 * it lands and becomes a normal target. While falling it has an empty hit box and ignores all but
 * huge blows. Once landed, hurt drains its life, and hero skills add timed burn, vine and freeze
 * effects that updateState ticks. At zero life onDestroyed frees the cell and pays a flower (after
 * payOut), or a key or diamond from drawReward, or the monster's gold.
 */
#include "GiftBox.h"

#include "ConfigData.h"
#include "CsvReader.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "KeyTooL.h"
#include "MapLayer.h"
#include "SaveKeys.h"
#include "TiledDate.h"
#include "Zy_Utils.h"

#include <cmath>

USING_NS_CC;
using cocostudio::Armature;

namespace {

// Tag of the landing shadow, so onDestroyed can remove it without keeping a pointer.
constexpr int SHADOW_TAG = 10;

} // namespace

GiftBox::GiftBox()
    : _life(0), _maxLife(0), _aimOffset(10, 20), _tile(nullptr), _falling(true), _fallPerStep(-8),
      _balloonArmature(nullptr), _boxSprite(nullptr), _paid(false), _freezeTime(0), _burnTime(0), _vinesTime(0),
      _vinesSpeedFactor(1.0f), _freezeElapsed(0), _burnElapsed(0), _vinesElapsed(0), _burnDamage(0), _vinesDamage(0),
      _freezeDamageBonus(0) {
    _kind = ITEM_KIND_GIFT_BOX;
}

GiftBox::~GiftBox() = default;

bool GiftBox::init(int id, float bloodScale) {
    if (!Sprite::init()) {
        return false;
    }
    _kind = ITEM_KIND_GIFT_BOX;
    // With no weights set, drawReward pads them to zeros, so the key and diamond thresholds are 0
    // and the box pays its gold.
    _rewardWeights.clear();
    _falling = true;
    _fallPerStep = -8;
    _info = ConfigData::getInstance()->getMonsterInfo(id);
    // (r*2-1)*15/100 maps r = 0 to -0.15 and r = 1 to +0.15. For example, r = 0.25 gives -0.075,
    // so bloodScale 1 and blood 200 yield a _maxLife of 185.
    const double spread = (randomUnit() * 2 - 1) * 15 / 100;
    _maxLife = truncatedToInt(bloodScale * _info.blood * (1 + spread));
    _life = static_cast<float>(_maxLife);
    _boxSprite = Sprite::create("images/gamelayer/game_gift.png");
    // Falling back to an empty sprite keeps _boxSprite non-null, since the content size,
    // visibility and selection code below all use it.
    if (_boxSprite == nullptr) {
        _boxSprite = Sprite::create();
    }
    _boxSprite->setPositionY(17);
    addChild(_boxSprite);
    _balloonArmature = Armature::create("tongyong");
    if (_balloonArmature != nullptr) {
        // The balloon sits at z -1, behind the box sprite.
        addChild(_balloonArmature, -1);
        _balloonArmature->getAnimation()->play("qiqiu_piao");
    }
    _aimOffset = Vec2(10, 20);
    const Size size = _boxSprite->getContentSize();
    // The rectangle is centred on the node and sized to the box image; through the override below
    // this also rebuilds the blood bar.
    setHitRect(Rect(-size.width / 2, -size.height / 2, size.width, size.height));
    _markNode = _boxSprite;
    return true;
}

void GiftBox::setHitRect(const Rect& rect) {
    BaseItems::setHitRect(rect);
    // The bar is made again from scratch whenever the hit rectangle changes.
    remakeBloodBar();
}

void GiftBox::onEnter() {
    BaseItems::onEnter();
    addTouchListener(this, 0, true);
}

void GiftBox::onExit() {
    BaseItems::onExit();
    removeTouchListener(this);
}

void GiftBox::setAlive(bool alive) {
    BaseItems::setAlive(alive);
}

CollisionQuad* GiftBox::getHitBox() {
    // A falling box answers with the degenerate quad instead of its real collision shape; the real
    // one applies once _falling is cleared on landing.
    return _falling ? &_emptyHitBox : BaseItems::getHitBox();
}

Vec2 GiftBox::getAimPoint() {
    return getPosition() + _aimOffset;
}

void GiftBox::setTile(TiledDate* cell) {
    // A null cell is ignored and the box keeps its current position and leaves no tile kind set.
    if (cell == nullptr) {
        return;
    }
    _tile = cell;
    cell->setKind(TILE_KIND_GIFT_LANDED);
    setPosition(cell->getCentre());
    // The box starts 640 to 940 points above the cell centre. At 8 points per step, the minimum
    // 640 takes 80 steps to come down.
    setPositionY(getPositionY() + 640.0f + static_cast<float>(randomUnit() * 300.0));
}

void GiftBox::updateState(int ms) {
    if (_falling) {
        // _fallPerStep is negative, so y shrinks each step. The box lands on the first step whose
        // new y would be at or below the ground.
        const float y = getPositionY() + _fallPerStep;
        // Without a tile the ground is y = 0.
        const float ground = _tile != nullptr ? _tile->getCentre().y : 0.0f;
        if (y > ground) {
            setPositionY(y);
            return;
        }
        setPositionY(ground);
        if (_balloonArmature != nullptr) {
            _balloonArmature->getAnimation()->play("qiqiu_boom");
        }
        Zy_Utils::getInstance()->playEffect("sound/mp3/battle/Balloon.mp3", 1, false, 10, 3);
        if (Sprite* shadow = Sprite::create("images/gamelayer/game_gift_shadow.png")) {
            addChild(shadow, -1, SHADOW_TAG);
        }
        if (_tile != nullptr) {
            const Vec2 p = _tile->getPosition();
            // The z order is column + 13 * row + 5, the same row-major scheme the map uses, so
            // boxes on lower rows draw over those above.
            setLocalZOrder(static_cast<int>(p.x) + static_cast<int>(p.y) * 13 + 5);
        }
        // Cleared only after landing. From here getHitBox returns the real box, touches are
        // accepted and hurt takes normal damage.
        _falling = false;
        return;
    }
    // Vine and burn damage is applied once per call, not scaled by ms. The effect ends on the
    // first step its accumulated ms exceed the duration set by applyHeroSkill.
    if (_vinesTime != 0) {
        _vinesElapsed += static_cast<unsigned int>(ms);
        hurt(_vinesDamage);
        if (static_cast<float>(_vinesElapsed) > _vinesTime) {
            _vinesSpeedFactor = 1.0f;
            _vinesElapsed = 0;
            _vinesTime = 0;
            _vinesDamage = 0;
            // This ends the red tint loop started for tower 15, but it also stops any other action
            // running on the box.
            stopAllActions();
        }
    }
    if (_burnTime != 0) {
        _burnElapsed += static_cast<unsigned int>(ms);
        hurt(_burnDamage);
        if (static_cast<float>(_burnElapsed) > _burnTime) {
            _burnElapsed = 0;
            _burnTime = 0;
            _burnDamage = 0;
        }
    }
    // Freeze is ticked last, so its damage bonus still multiplies the vine and burn damage of the
    // step in which it expires.
    if (_freezeTime != 0) {
        _freezeElapsed += static_cast<unsigned int>(ms);
        if (static_cast<float>(_freezeElapsed) > _freezeTime) {
            _freezeElapsed = 0;
            _freezeTime = 0;
            _freezeDamageBonus = 0;
        }
    }
}

int GiftBox::hurt(float damage) {
    if (!_alive) {
        return 0;
    }
    // The freeze bonus scales every hit. For example, bonus 0.5 and damage 40 give 60.
    const float e = damage * (1 + _freezeDamageBonus);
    // While falling, only a blow of at least _maxLife + 999 counts; anything smaller returns 0 and
    // changes nothing.
    if (_falling && e < static_cast<float>(_maxLife) + 999) {
        return 0;
    }
    // A killing blow returns the life that was left, not the damage dealt. For example, life 30
    // against 60 damage returns 30.
    if (_life - e <= 0) {
        const float before = _life;
        _life = 0;
        if (_falling && _balloonArmature != nullptr) {
            _balloonArmature->setVisible(false);
        }
        onDestroyed();
        return truncatedToInt(before);
    }
    _life -= e;
    // The ratio is guarded so a box with _maxLife 0 shows an empty bar instead of dividing by
    // zero.
    setBloodRatio(_maxLife > 0 ? _life / static_cast<float>(_maxLife) : 0.0f);
    return truncatedToInt(e);
}

void GiftBox::onDestroyed() {
    if (_tile != nullptr) {
        _tile->setKind(TILE_KIND_ROAD);
    }
    // _alive is cleared first so that any hurt arriving during the destruction returns 0.
    _alive = false;
    setAlive(false);
    removeChildByTag(SHADOW_TAG);
    if (_boxSprite != nullptr) {
        _boxSprite->setVisible(false);
    }
    if (_falling && _balloonArmature != nullptr) {
        _balloonArmature->setVisible(false);
    }
    hideBloodBar();
    // The node itself stays visible with its box sprite hidden, so the death puff added as a child
    // still shows.
    setVisible(true);
    showDeathPuff(getLocalZOrder() + 2);
    // Only boxes destroyed by damage notify the manager; a paid-out box does not.
    if (!_paid) {
        GameManager::getInstance()->onGiftBoxBroken();
    }
    // A return of 0 from drawReward means the gold was already paid inside it, so nothing drops.
    const int pickupType = _paid ? KEY_TOOL_FLOWER : drawReward();
    if (pickupType != 0) {
        dropPickup(pickupType, 1);
    }
}

int GiftBox::drawReward() {
    // The key and diamond chances halve with every play of the level today after the first.
    std::vector<float> w = _rewardWeights;
    // Padding to three entries makes w[0] and w[1] readable even when fewer weights were set.
    w.resize(std::max<size_t>(w.size(), 3), 0.0f);
    const double r = randomUnit();
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int plays = utils->getIntegerForKey(savekey::format("k45_%d", utils->getCurLevel()).c_str(), 0);
    // Zero or one play gives divisor 1, two give 2 and three give 4. The shift is capped at 30 so
    // it cannot overflow. For example, with weights 0.1 and 0.2 and two plays, r < 0.05 gives a
    // key, r < 0.15 a diamond, and otherwise gold.
    const int divisor = plays >= 1 ? (1 << std::min(plays - 1, 30)) : 1;
    if (r < w[0] / divisor) {
        return KEY_TOOL_KEY;
    }
    if (r < (w[0] + w[1]) / divisor) {
        return KEY_TOOL_DIAMOND;
    }
    payGold();
    return 0;
}

void GiftBox::payGold() {
    GameManager* manager = GameManager::getInstance();
    const int gold = _info.gold;
    // Gold is paid only while a game layer exists and the monster's gold is at least 1.
    if (manager->getGameLayer() == nullptr || gold < 1) {
        return;
    }
    if (manager->getMap() != nullptr) {
        manager->getMap()->showGoldDrop(gold, getPosition());
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->addBattleGold(gold);
    showGoldCoins();
    utils->playEffect("sound/mp3/battle/Gold.mp3", 1, false, 10, 3);
}

void GiftBox::payOut() {
    // _paid is set before onDestroyed, so the box skips the broken notice and drops a flower
    // instead of drawing a reward.
    _paid = true;
    onDestroyed();
}

void GiftBox::applyHeroSkill(int towerType) {
    const TowerInfo row = ConfigData::getInstance()->getTowerInfo(towerType);
    const float duration = static_cast<float>(row.time);
    // The tower type picks the effect, and re-applying it restarts that effect's timer. Type 14
    // gives only the direct hit, and any other type does nothing at all.
    switch (towerType) {
    case 15:
        _vinesDamage = static_cast<float>(row.value16);
        _vinesTime = duration;
        _vinesElapsed = 0;
        runAction(RepeatForever::create(
            Sequence::create(TintTo::create(0.06f, 175, 80, 80), TintTo::create(0.02f, 255, 255, 255), nullptr)));
        break;
    case 13:
        _freezeElapsed = 0;
        // The bonus is set before the hurt below, so the freeze's own hit is already amplified.
        _freezeDamageBonus = row.value17;
        _freezeTime = duration;
        break;
    case 12:
        _burnDamage = static_cast<float>(row.value16);
        _burnTime = duration;
        _burnElapsed = 0;
        break;
    case 14:
        break;
    default:
        return;
    }
    // Every handled type also deals the row's value15 at once.
    hurt(static_cast<float>(row.value15));
}

void GiftBox::setSelected() {
    // The selection mark goes on the box sprite, centred horizontally and 50 points up.
    Node* carrier = _boxSprite != nullptr ? static_cast<Node*>(_boxSprite) : this;
    selectWithMarkOn(carrier, Vec2(carrier->getContentSize().width * 0.5f, 50));
}

bool GiftBox::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // Dead or falling boxes decline the touch, leaving it to other listeners.
    if (!_alive || _falling) {
        return false;
    }
    return toggleSelectionByTouch(touch);
}
