/*
 * Builds one battle enemy from its config row and drives it through each battle step. init scales
 * the row's blood into life, then makes either one armature or three stage armatures. updateState
 * either lowers a balloon or runs the status timers, the boss phases and a walk toward the centre
 * of the target cell. moveToNextTile picks the next cell, the velocity, the z order and the
 * facing. hurt lowers life, halves damage while the boss is dormant, switches stage armatures or
 * wakes the boss, and calls onDestory at zero. The boss's movement-complete events start its jump
 * and its awake walk.
 */
#include "BaseMonster.h"

#include "ConfigData.h"
#include "CsvReader.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "Protege.h"
#include "TileGrid.h"
#include "TiledDate.h"
#include "Zy_Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

USING_NS_CC;
using cocostudio::Armature;
using cocostudio::MovementEventType;

namespace {

// Tag of the sprite beside the boss bar, under the same parent; its frame is swapped when the boss
// reaches its last form.
constexpr int BOSS_PICTURE_TAG = 401;
// One armature file serves the balloon, the landing smoke and every status effect animation.
const char* const EFFECT_ARMATURE = "tongyong";

// Compares factors and waking levels with a 0.01 tolerance, because levels are built by repeated
// additions of 0.3 and are not exact.
bool near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

// Removes the bones "level<stage>_1", "level<stage>_2", ... until one is missing.
void removeStageBones(Armature* armature, int stage) {
    // Numbering starts at 1 and ends at the first missing bone: with level2_1 and level2_2
    // present, both go and the search stops at level2_3.
    for (int n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof(name), "level%d_%d", stage, n);
        cocostudio::Bone* bone = armature->getBone(name);
        if (bone == nullptr) {
            return;
        }
        armature->removeBone(bone, true);
    }
}

} // namespace

// The lift starts at speed 21 with acceleration -3, a balloon falls 8 points per step, the boss
// bar is 245 wide and the boss wakes in steps from level 0.3.
BaseMonster::BaseMonster()
    : _roadSteps(0), _targetWaves(1.0f), _keptInteger(0), _animationSpeed(1.0f), _life(0), _maxLife(0),
      _targetTile(nullptr), _endTile(nullptr), _previousTile(nullptr), _mainArmature(nullptr), _slowFactor(1.0f),
      _chillFactor(1.0f), _stageSpeedFactor(1.0f), _setOnlyValue(0), _slowTime(0), _chillTime(0), _stunTime(0),
      _stunElapsed(0), _liftTime(0), _liftElapsed(0), _aimOffset(10, 20), _stunArmature(nullptr),
      _slowArmature(nullptr), _chillArmature(nullptr), _stageArmatures{nullptr, nullptr, nullptr}, _liftHeight(0),
      _liftAcceleration(-3), _liftSpeed(21), _onBalloon(false), _balloonFall(-8), _balloonArmature(nullptr),
      _state(MONSTER_STATE_WALKING), _jumpGravity(3), _jumpStepX(0), _jumpCounter(8), _bossBar(nullptr),
      _bossBarFullWidth(245), _bossPhaseFlag(0), _bossPhaseElapsed(0), _bossWakingLevel(0.3f), _freezeTime(0),
      _burnTime(0), _vinesTime(0), _vinesSpeedFactor(1.0f), _freezeElapsed(0), _burnElapsed(0), _vinesElapsed(0),
      _burnDamage(0), _vinesDamage(0), _freezeDamageBonus(0), _burnArmature(nullptr), _iceArmature(nullptr),
      _vinesArmature(nullptr) {
    _kind = ITEM_KIND_MONSTER;
}

BaseMonster::~BaseMonster() = default;

// Life is blood times bloodScale, cut to an integer: blood 100 at scale 1.5 gives 150, and maxLife
// keeps that value for the ratios in hurt. Returns false when the sprite fails to initialise, the
// row names no armature, or any armature fails to build.
bool BaseMonster::init(int id, float bloodScale, int balloonFlag) {
    if (!Sprite::init()) {
        return false;
    }
    _kind = ITEM_KIND_MONSTER;
    // No armature exists yet, so this only records the speed; the call after the build applies it.
    setAnimationSpeed(Zy_Utils::getInstance()->getGameSpeed());
    _info = ConfigData::getInstance()->getMonsterInfo(id);
    _life = truncatedToInt(_info.blood * bloodScale);
    _maxLife = _life;
    if (_info.armature.empty()) {
        return false;
    }
    // Only the staged kind gets three armatures; every other kind, the boss included, gets a
    // single one.
    const bool built = _info.kind == MONSTER_KIND_STAGED ? buildStageArmatures() : buildMainArmature(balloonFlag);
    if (!built) {
        return false;
    }
    // The boss skips the spawn flash; the others start grey and fade to full colour in 0.45 s.
    if (_info.kind != MONSTER_KIND_BOSS) {
        _mainArmature->runAction(
            Sequence::create(TintTo::create(0, 166, 166, 166), TintTo::create(0.45f, 255, 255, 255), nullptr));
    }
    setAnimationSpeed(_animationSpeed);
    takeHitRectFromArmature();
    createBloodBar(nullptr);
    // The selection mark hangs on the node itself for staged monsters and the boss, and on the
    // armature for all other kinds.
    _markNode = (_info.kind == MONSTER_KIND_STAGED || _info.kind == MONSTER_KIND_BOSS) ? static_cast<Node*>(this)
                                                                                       : _mainArmature;
    setScale(0.9f);
    return true;
}

// The three-stage monster: one armature per stage, each without the bones of the other stages; the
// first one shows.
bool BaseMonster::buildStageArmatures() {
    // All three stages are copies of one armature file and each reports its frame events; a failed
    // copy aborts the whole init.
    for (int i = 0; i < 3; ++i) {
        Armature* stage = Armature::create(_info.armature);
        if (stage == nullptr) {
            return false;
        }
        addChild(stage);
        listenToFrameEvents(stage);
        _stageArmatures[i] = stage;
    }
    // Stage 1 loses the bones of levels 2 to 4, stage 2 those of level 3 and stage 3 those of
    // level 2; each stage therefore keeps its own level's bones along with level 4's.
    for (int level : {2, 3, 4}) {
        removeStageBones(_stageArmatures[0], level);
    }
    // Stages 2 and 3 stay hidden until setStage shows them.
    _stageArmatures[1]->setVisible(false);
    removeStageBones(_stageArmatures[1], 3);
    _stageArmatures[2]->setVisible(false);
    removeStageBones(_stageArmatures[2], 2);
    _mainArmature = _stageArmatures[0];
    _mainArmature->getAnimation()->play("MoveAction");
    return true;
}

// Every other monster: one armature, hanging on a balloon when dropped, the boss dormant.
bool BaseMonster::buildMainArmature(int balloonFlag) {
    _mainArmature = Armature::create(_info.armature);
    if (_mainArmature == nullptr) {
        return false;
    }
    addChild(_mainArmature);
    listenToFrameEvents(_mainArmature);
    // While _onBalloon holds, getHitBox returns the empty quad and touches are refused;
    // balloonStep clears the flag on landing. The balloon sits behind the monster at z -1.
    if (balloonFlag == 1) {
        _onBalloon = true;
        _balloonArmature = Armature::create(EFFECT_ARMATURE);
        if (_balloonArmature != nullptr) {
            addChild(_balloonArmature, -1);
            _balloonArmature->getAnimation()->play("qiqiu_piao");
        }
        _mainArmature->getAnimation()->play("DownAction");
        if (_info.kind == MONSTER_KIND_LARGE) {
            _mainArmature->setScale(1.3f);
        }
    } else if (_info.kind == MONSTER_KIND_LARGE) {
        _mainArmature->getAnimation()->play("MoveAction2");
        _mainArmature->setScale(1.3f);
    } else if (_info.kind == MONSTER_KIND_BOSS) {
        _mainArmature->getAnimation()->setMovementEventCallFunc(
            [this](Armature* armature, MovementEventType type, const std::string& movement) {
                onMovementEvent(armature, type, movement);
            });
        _state = MONSTER_STATE_DORMANT;
    } else {
        _mainArmature->getAnimation()->play("MoveAction");
    }
    return true;
}

// The rect starts at the armature's anchor-adjusted corner and drops 20 points of height: size
// 100x80 with anchor (0.5, 0) gives Rect(-50, 0, 100, 60).
void BaseMonster::takeHitRectFromArmature() {
    if (_mainArmature == nullptr) {
        return;
    }
    const Size size = _mainArmature->getContentSize();
    const Vec2 anchor = _mainArmature->getAnchorPoint();
    setHitRect(Rect(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height - 20));
}

void BaseMonster::listenToFrameEvents(Armature* armature) {
    armature->getAnimation()->setFrameEventCallFunc(
        [this](cocostudio::Bone* bone, const std::string& event, int origin, int current) {
            onFrameEvent(bone, event, origin, current);
        });
}

void BaseMonster::setAnimationSpeed(float speed) {
    _animationSpeed = speed > 1.99f ? 0.75f : speed;
    setArmatureSpeedScale(speed);
}

// Stage 1 is both the main armature and a stage slot, so it is set twice with the same scale.
void BaseMonster::setArmatureSpeedScale(float scale) {
    if (_mainArmature != nullptr) {
        _mainArmature->getAnimation()->setSpeedScale(scale);
    }
    for (Armature* stage : _stageArmatures) {
        if (stage != nullptr) {
            stage->getAnimation()->setSpeedScale(scale);
        }
    }
}

void BaseMonster::onEnter() {
    BaseItems::onEnter();
    // Applies the stored speed again: a monster made at double game speed animates at 0.75 here.
    setArmatureSpeedScale(_animationSpeed);
    // Registered on enter and removed in onExit, so a monster outside the scene gets no touches.
    addTouchListener(this, 0, true);
}

void BaseMonster::onExit() {
    BaseItems::onExit();
    removeTouchListener(this);
}

Vec2 BaseMonster::getAimPoint() {
    return getPosition() + _aimOffset;
}

// A balloon monster hands out the empty quad instead of its real box.
CollisionQuad* BaseMonster::getHitBox() {
    if (_onBalloon) {
        return &_emptyHitBox;
    }
    return BaseItems::getHitBox();
}

float BaseMonster::getSpeedFactor() const {
    return std::min(std::min(_slowFactor, _chillFactor), _vinesSpeedFactor) * _stageSpeedFactor;
}

void BaseMonster::onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) {
    (void)bone;
    (void)originIndex;
    (void)currentIndex;
    if (_mainArmature == nullptr) {
        return;
    }
    // After each walk cycle the next movement is drawn at random: above 0.66 a shout, above 0.33 a
    // jump, otherwise another walk, about a third each.
    if (event == "moveover") {
        const double r = randomUnit();
        const char* next = r > 0.66 ? "ShoutAction" : (r > 0.33 ? "JumpAction" : "MoveAction");
        _mainArmature->getAnimation()->play(next);
    } else if (event == "shake") {
        if (Armature* smoke = Armature::create(EFFECT_ARMATURE)) {
            smoke->setScale(2.0f);
            addChild(smoke);
            smoke->getAnimation()->play("build_smoge2");
        }
        if (Scene* scene = Director::getInstance()->getRunningScene()) {
            scene->runAction(Sequence::create(MoveBy::create(0.025f, Vec2(0, 3)), MoveBy::create(0.05f, Vec2(0, -6)),
                                              MoveBy::create(0.025f, Vec2(0, 3)), nullptr));
        }
        takeHitRectFromArmature();
    }
}

void BaseMonster::onMovementEvent(Armature* armature, MovementEventType type, const std::string& movement) {
    (void)armature;
    // Only completed movements count: stone_down3 ends the last form change and starts the jump,
    // and stone_down ends the jump landing.
    if (type != MovementEventType::COMPLETE || _mainArmature == nullptr) {
        return;
    }
    if (movement == "stone_down3") {
        startBossJump();
    } else if (movement == "stone_down") {
        _mainArmature->getAnimation()->play("stone_walk");
        _state = MONSTER_STATE_AWAKE;
        moveToNextTile();
        takeHitRectFromArmature();
        Zy_Utils* utils = Zy_Utils::getInstance();
        // The stored key goes from its default 1 to 2, so guide 1002 shows only the first time a
        // boss lands.
        if (utils->getIntegerForKey("k_3", 1) == 1) {
            utils->setIntegerForKey("k_3", 2);
            if (GameLayer* layer = GameManager::getInstance()->getGameLayer()) {
                layer->showGuide(1002);
            }
        }
    }
}

// Returns 0 while dead or changing form. A killing blow returns the life that was left; any other
// hit returns the damage times (1 + freeze bonus), not the life actually removed. With life 100, a
// dormant boss hit for 30 takes 15 and drops to 85.
int BaseMonster::hurt(float damage) {
    if (!_alive || _state == MONSTER_STATE_CHANGING) {
        return 0;
    }
    // Only a dormant boss has a state below 1 here, since changing form returned above.
    const float d = _state < 1 ? damage * 0.5f : damage;
    if (static_cast<float>(_life) - d <= 0) {
        const int before = _life;
        _life = 0;
        // A kill removes the stun and slow armatures for good; onDestory only hides burn, ice and
        // vines.
        for (Armature** effect : {&_stunArmature, &_slowArmature}) {
            if (*effect != nullptr) {
                (*effect)->removeFromParent();
                *effect = nullptr;
            }
        }
        if (_onBalloon && _balloonArmature != nullptr) {
            _balloonArmature->setVisible(false);
        }
        if (_info.kind == MONSTER_KIND_BOSS && _bossBar != nullptr) {
            _bossBar->setContentSize(Size(0, _bossBar->getContentSize().height));
        }
        onDestory(true);
        return before;
    }
    _life = truncatedToInt(static_cast<float>(_life) - d);
    const float ratio = _maxLife > 0 ? static_cast<float>(_life) / static_cast<float>(_maxLife) : 0.0f;
    // A count of targetWaves (truncated) gives a ratio near 1, enough to pass any waking level
    // below 1.3. From 0.3 this moves the boss to 0.6. The sound plays even when advanceBossForm
    // does nothing.
    if (_state < 1 && ratio <= 0.3f) {
        advanceBossForm(truncatedToInt(_targetWaves));
        Zy_Utils::getInstance()->playEffect("sound/mp3/battle/BossChange.mp3", 1, false, 10, 3);
    }
    if (_info.kind == MONSTER_KIND_STAGED) {
        // Stage 3 is final: a later hit must not turn it back into stage 2 (that would flip the two
        // armatures and speeds on every hit below half life).
        if (ratio < 0.5f && !near(_stageSpeedFactor, 2.0f)) {
            setStage(3);
        } else if (ratio < 0.8f && !near(_stageSpeedFactor, 1.5f) && !near(_stageSpeedFactor, 2.0f)) {
            setStage(2);
        }
    }
    if (_info.kind == MONSTER_KIND_BOSS) {
        if (_bossBar != nullptr) {
            // The boss bar shrinks in proportion to life: ratio 0.5 on a 245-wide bar leaves
            // 122.5.
            _bossBar->setContentSize(Size(ratio * _bossBarFullWidth, _bossBar->getContentSize().height));
        }
    } else {
        setBloodRatio(ratio);
    }
    return truncatedToInt(d * (1.0f + _freezeDamageBonus));
}

// Expects stage 2 or 3. The new armature takes over the old one's facing, and its play speed of
// 1.3 or 1.6 is set directly, not scaled by the stored animation speed.
void BaseMonster::setStage(int stage) {
    Armature* next = _stageArmatures[stage - 1];
    if (next == nullptr || _mainArmature == nullptr) {
        return;
    }
    _mainArmature->setVisible(false);
    _mainArmature->getAnimation()->stop();
    next->setScaleX(_mainArmature->getScaleX());
    _mainArmature = next;
    _stageSpeedFactor = stage == 2 ? 1.5f : 2.0f;
    _mainArmature->getAnimation()->play("MoveAction");
    _mainArmature->setVisible(true);
    _mainArmature->getAnimation()->setSpeedScale(stage == 2 ? 1.3f : 1.6f);
}

// Steps the waking level once per call, and only while count / targetWaves reaches the current
// level and the level is below 1.3. The levels run 0.3, 0.6, then 0.9 raised to 1.0, then 1.3.
// Each level plays its own form change.
void BaseMonster::advanceBossForm(int count) {
    const float w = _bossWakingLevel;
    if (!(static_cast<float>(count) / _targetWaves >= w && w < 1.299f)) {
        return;
    }
    float next = w + 0.3f;
    // Repeated additions of 0.3 land near 0.9 and not on it, so this range catches that value and
    // turns it into 1.0.
    if (next >= 0.89f && next < 0.99f) {
        next = 1.0f;
    }
    _bossWakingLevel = next;
    if (_mainArmature == nullptr) {
        return;
    }
    if (near(next, 0.6f)) {
        _mainArmature->getAnimation()->play("stone_down1");
    } else if (near(next, 1.0f)) {
        _mainArmature->getAnimation()->play("stone_down2");
    } else if (near(next, 1.3f)) {
        // Changing form makes hurt ignore all damage until the stone_down3 jump lands and
        // stone_down wakes the boss.
        _state = MONSTER_STATE_CHANGING;
        _mainArmature->getAnimation()->play("stone_down3");
        if (_bossBar != nullptr && _bossBar->getParent() != nullptr) {
            if (auto* picture = dynamic_cast<Sprite*>(_bossBar->getParent()->getChildByTag(BOSS_PICTURE_TAG))) {
                picture->setSpriteFrame("game_boss2.png");
            }
        }
    }
}

void BaseMonster::setBossBar(Node* barNode, float fullWidth) {
    _bossBar = barNode;
    _bossBarFullWidth = fullWidth;
}

void BaseMonster::onDestory(bool byKill) {
    // Burn, ice and vines are only hidden; their timers are not reset here.
    for (Armature* effect : {_vinesArmature, _burnArmature, _iceArmature}) {
        hideEffect(effect);
    }
    _alive = false;
    _selected = false;
    setAlive(false);
    if (_mainArmature != nullptr) {
        _mainArmature->setVisible(false);
    }
    hideBloodBar();
    // The node stays visible and only its armature is hidden, so the death puff it shows next can
    // be seen.
    setVisible(true);
    showDeathPuff(getLocalZOrder() + 2);
    if (_info.kind == MONSTER_KIND_BOSS) {
        BaseMonster* self = this;
        // Clears the manager's boss after 0.1 s, and only if this monster is still the registered
        // one.
        runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([self]() {
                                       GameManager* manager = GameManager::getInstance();
                                       if (manager->getBoss() == self) {
                                           manager->setBoss(nullptr);
                                       }
                                   }),
                                   nullptr));
    }
    // Gold goes into the battle gold only on a kill; any other destroy gives nothing.
    if (byKill) {
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->addBattleGold(_info.gold);
        showGoldCoins();
    }
}

void BaseMonster::setSelected() {
    // The mark's height depends on kind: 80 for large, 110 for staged and 50 for all others, the
    // boss included.
    const float y = _info.kind == MONSTER_KIND_LARGE ? 80.0f : (_info.kind == MONSTER_KIND_STAGED ? 110.0f : 50.0f);
    selectWithMarkOn(_markNode != nullptr ? _markNode : this, Vec2(0, y));
}

bool BaseMonster::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // Dead and balloon monsters refuse the touch, so another listener can take it.
    if (!_alive || _onBalloon) {
        return false;
    }
    return toggleSelectionByTouch(touch);
}

// Status effects ------------------------------------------------------------------------------

Armature* BaseMonster::showEffect(Armature*& slot, const char* movement, Node* parent, int z, float y, float scale) {
    // Each slot holds one armature, created on first use; position, scale and z are fixed then,
    // and later calls only show it and replay the movement. When creation fails or the parent is
    // null the slot stays null.
    if (slot == nullptr) {
        slot = Armature::create(EFFECT_ARMATURE);
        if (slot == nullptr || parent == nullptr) {
            slot = nullptr;
            return nullptr;
        }
        slot->setPosition(Vec2(0, y));
        slot->setScale(scale);
        parent->addChild(slot, z);
    }
    slot->setVisible(true);
    slot->getAnimation()->play(movement);
    return slot;
}

// Hides without removing, so the slot's armature is reused next time.
void BaseMonster::hideEffect(Armature* effect) {
    if (effect != nullptr) {
        effect->setVisible(false);
    }
}

void BaseMonster::stun(float chance, float ms) {
    // A stun is skipped while dead or while the current stun is longer than the new one; the check
    // uses the duration before halving.
    if (_life < 1 || _stunTime > ms) {
        return;
    }
    // Staged monsters and bosses have both chance and length halved: 0.4 and 2000 ms become 0.2
    // and 1000 ms.
    const bool resistant = _info.kind > MONSTER_KIND_LARGE;
    if (resistant) {
        chance *= 0.5f;
    }
    if (randomUnit() < chance) {
        _stunTime = resistant ? ms * 0.5f : ms;
        _stunElapsed = 0;
        showStunEffect();
    }
}

void BaseMonster::showStunEffect() {
    const int k = _info.kind;
    // Offsets and scales grow with the size of each kind.
    const float y = k == 3 ? 25.0f : (k == 4 ? 40.0f : (k == 5 ? 70.0f : 20.0f));
    const float scale = k == 3 ? 0.8f : ((k == 4 || k == 5) ? 0.9f : 0.7f);
    showEffect(_stunArmature, "yunxuan", this, 0, y, scale);
}

float BaseMonster::resistedSlowFactor(float factor) const {
    if (_info.kind != MONSTER_KIND_STAGED && _info.kind != MONSTER_KIND_BOSS) {
        return factor;
    }
    // Staged monsters and bosses feel half of a slow; a factor that would speed them up does nothing.
    factor = 1.0f - (1.0f - factor) * 0.5f;
    return factor > 1.0f ? 1.0f : factor;
}

void BaseMonster::slow(float factor, float ms) {
    if (_life <= 0) {
        return;
    }
    factor = resistedSlowFactor(factor);
    // A new slow replaces the old factor and time instead of combining with them. Its effect shows
    // only when it really slows and the state is walking or awake.
    _slowFactor = factor;
    _slowTime = ms;
    if (factor < 0.99f && _state > 0) {
        const int k = _info.kind;
        const float y = k == 5 ? -10.0f : 20.0f;
        const float scale = k == 3 ? 1.0f : (k == 4 ? 1.2f : (k == 5 ? 1.5f : 0.8f));
        showEffect(_slowArmature, "slow", _mainArmature, 22222, y, scale);
    }
}

void BaseMonster::chill(float factor, float ms) {
    if (_life <= 0) {
        return;
    }
    factor = resistedSlowFactor(factor);
    // Chill keeps its own factor and timer next to slow; getSpeedFactor takes the stronger of the
    // two.
    _chillFactor = factor;
    _chillTime = ms;
    if (factor < 0.99f && _state > 0) {
        const int k = _info.kind;
        const float y = k == 5 ? 0.0f : 20.0f;
        const float scale = (k == 1 || k == 2) ? 0.6f : (k == 3 ? 0.8f : (k == 5 ? 1.2f : 1.0f));
        showEffect(_chillArmature, "slow2", _mainArmature, 33333, y, scale);
    }
}

void BaseMonster::liftUp(float ms) {
    // Ignores zero, negative and NaN durations. The height is kept, so a second lift in mid-air
    // climbs on from where it is.
    if (!(ms > 0)) {
        return;
    }
    _liftTime = _info.kind > MONSTER_KIND_LARGE ? ms * 0.5f : ms;
    _liftElapsed = 0;
    _liftAcceleration = -3;
    _liftSpeed = 21;
}

void BaseMonster::applyHeroSkill(int towerType) {
    const TowerInfo row = ConfigData::getInstance()->getTowerInfo(towerType);
    // The tower row supplies the duration, compared with the same ms the battle step counts;
    // value15 is direct damage, value16 damage per step and value17 a fraction.
    const float duration = static_cast<float>(row.time);
    const int k = _info.kind;
    const float bigScale = k == 3 ? 1.2f : (k == 4 ? 1.5f : (k == 5 ? 1.8f : 1.0f));
    // Types 12 to 15 are burn, freeze, stun and vines; any other type returns at once with no
    // damage.
    switch (towerType) {
    case 12:
        _burnDamage = static_cast<float>(row.value16);
        _burnTime = duration;
        _burnElapsed = 0;
        showEffect(_burnArmature, "fire", this, 33333, k == 5 ? 25.0f : 20.0f, bigScale);
        break;
    case 13:
        _freezeElapsed = 0;
        _freezeDamageBonus = row.value17;
        _freezeTime = duration;
        if (_mainArmature != nullptr) {
            // Freeze pauses the animation, and for its length hurt returns damage raised by
            // value17.
            _mainArmature->getAnimation()->pause();
        }
        showEffect(_iceArmature, "icy", _mainArmature, 33333, k == 5 ? 0.0f : 20.0f, bigScale);
        break;
    case 14:
        // Stun from this skill only ever lengthens a stun, and it ignores the chance and the
        // resistance of stun().
        if (_stunTime < duration) {
            _stunTime = duration;
            showStunEffect();
        }
        break;
    case 15: {
        _vinesDamage = static_cast<float>(row.value16);
        _vinesTime = duration;
        _vinesElapsed = 0;
        runAction(RepeatForever::create(
            Sequence::create(TintTo::create(0.06f, 175, 80, 80), TintTo::create(0.02f, 255, 255, 255), nullptr)));
        // Value17 of 0.4 leaves the monster at 0.6 of its speed, unless a slow or chill is
        // stronger.
        _vinesSpeedFactor = 1.0f - row.value17;
        const float y = k == 4 ? 0.0f : (k == 5 ? 10.0f : 20.0f);
        const float scale = k == 3 ? 1.1f : (k == 4 ? 1.3f : (k == 5 ? 1.5f : 0.8f));
        showEffect(_vinesArmature, "tengtiao", this, 33333, y, scale);
        break;
    }
    default:
        return;
    }
    // Every handled skill also hits once with value15, after its effect is set up.
    hurt(static_cast<float>(row.value15));
}

// The step -------------------------------------------------------------------------------------

int BaseMonster::updateState(int ms) {
    // A balloon monster does nothing but descend: no timers run until it lands.
    if (_onBalloon) {
        balloonStep();
        return 1;
    }
    // The dormant boss and the boss changing form do not act at all.
    if (_state < 0) {
        return 1;
    }
    const bool held = runTimers(ms);
    // Burn or vines may have killed the monster during the timers.
    if (!_alive) {
        return 1;
    }
    if (_info.kind == MONSTER_KIND_BOSS) {
        bossPhaseStep(ms);
    }
    if (!held) {
        walkStep();
    }
    return 1;
}

bool BaseMonster::runTimers(int ms) {
    // Lift and stun both advance each step even when one of them already holds the monster. Freeze
    // advances only if the damage over time left the monster alive.
    endSlowsAfter(static_cast<float>(ms));
    bool held = liftStep(ms);
    held = stunStep(ms) || held;
    if (!damageOverTimeStep(ms)) {
        return held;
    }
    return freezeStep(ms) || held;
}

void BaseMonster::endSlowsAfter(float ms) {
    // Both timers count down by the step length; at expiry the factor goes back to 1.
    if (_slowTime > 0) {
        _slowTime -= ms;
        if (_slowTime <= 0) {
            _slowFactor = 1.0f;
            _slowTime = 0;
            hideEffect(_slowArmature);
        }
    }
    if (_chillTime > 0) {
        _chillTime -= ms;
        if (_chillTime <= 0) {
            _chillFactor = 1.0f;
            _chillTime = 0;
            // The chill effect is left showing while a freeze still runs.
            if (_freezeTime == 0) {
                hideEffect(_chillArmature);
            }
        }
    }
}

// The lift: up to 84 points, a wait at the top, the fall back and the landing (the landing step no
// longer holds the monster).
bool BaseMonster::liftStep(int ms) {
    // A lift time of 0 means no lift, and -1 means the fall has begun.
    if (_liftTime == 0) {
        return false;
    }
    _liftElapsed += static_cast<unsigned int>(ms);
    // Once the speed has dropped below -21 the lift ends at once, moving the node down by whatever
    // height is left.
    if (_liftSpeed < -21) {
        _liftTime = 0;
        setPositionY(getPositionY() - _liftHeight);
        _liftHeight = 0;
        return false;
    }
    // Starting from speed 21 and acceleration -3, the heights run 21, 39, 54, 66, 75, 81, 84. The
    // monster then waits until the time since liftUp passes the lift time, and falls 84, 81, 75,
    // 66, 54, 39, 21, 0.
    if (_liftHeight >= 84 && _liftTime > 0 && static_cast<float>(_liftElapsed) > _liftTime) {
        _liftTime = -1;
        _liftSpeed = 0;
    } else if (_liftHeight >= 84 && _liftTime > 0 && static_cast<float>(_liftElapsed) < _liftTime) {
        // Waits at the top.
    } else {
        float height = _liftHeight + _liftSpeed;
        if (height >= 84) {
            height = 84;
        } else if (height <= 0) {
            height = 0;
            _liftTime = 0;
        }
        // Moves by the change in height, so the node's Y always carries the current lift on top of
        // its road position.
        setPositionY(getPositionY() + (height - _liftHeight));
        _liftHeight = height;
        _liftSpeed += _liftAcceleration;
    }
    return true;
}

bool BaseMonster::stunStep(int ms) {
    if (_stunTime == 0) {
        return false;
    }
    _stunElapsed += static_cast<unsigned int>(ms);
    // Holds the monster through the step in which the stun runs out as well.
    if (static_cast<float>(_stunElapsed) > _stunTime) {
        _stunTime = 0;
        _stunElapsed = 0;
        hideEffect(_stunArmature);
    }
    return true;
}

bool BaseMonster::damageOverTimeStep(int ms) {
    if (_vinesTime != 0) {
        _vinesElapsed += static_cast<unsigned int>(ms);
        // Damage comes once per step, whatever the step length: burn 5 over 1000 ms at 31 ms steps
        // hits 33 times, 165 in all, because it ends only once 33 × 31 = 1023 ms have passed.
        hurt(_vinesDamage);
        // Vines go first; if they kill, burn does not run in that step.
        if (!_alive) {
            return false;
        }
        if (static_cast<float>(_vinesElapsed) > _vinesTime) {
            _vinesSpeedFactor = 1.0f;
            _vinesTime = 0;
            _vinesElapsed = 0;
            hideEffect(_vinesArmature);
        }
    }
    if (_burnTime != 0) {
        _burnElapsed += static_cast<unsigned int>(ms);
        hurt(_burnDamage);
        if (!_alive) {
            return false;
        }
        if (static_cast<float>(_burnElapsed) > _burnTime) {
            _burnTime = 0;
            _burnElapsed = 0;
            hideEffect(_burnArmature);
        }
    }
    return true;
}

bool BaseMonster::freezeStep(int ms) {
    if (_freezeTime == 0) {
        return false;
    }
    _freezeElapsed += static_cast<unsigned int>(ms);
    if (static_cast<float>(_freezeElapsed) > _freezeTime) {
        _freezeTime = 0;
        _freezeElapsed = 0;
        // The bonus ends with the freeze, so hurt returns the plain damage again.
        _freezeDamageBonus = 0;
        if (_mainArmature != nullptr) {
            _mainArmature->getAnimation()->resume();
        }
        hideEffect(_iceArmature);
    }
    return true;
}

void BaseMonster::bossPhaseStep(int ms) {
    if (_state != MONSTER_STATE_AWAKE || _mainArmature == nullptr) {
        return;
    }
    _bossPhaseElapsed += static_cast<unsigned int>(ms);
    // An awake boss walks for 20000 ms, then flies at double speed for 5000 ms, and so on in turn.
    if (_bossPhaseFlag == 0 && _bossPhaseElapsed >= 20000) {
        _bossPhaseFlag = 1;
        _bossPhaseElapsed = 0;
        _mainArmature->getAnimation()->play("stone_fly");
        _stageSpeedFactor = 2.0f;
    } else if (_bossPhaseFlag == 1 && _bossPhaseElapsed >= 5000) {
        _bossPhaseFlag = 0;
        _bossPhaseElapsed = 0;
        _mainArmature->getAnimation()->play("stone_walk");
        _stageSpeedFactor = 1.0f;
    }
}

void BaseMonster::walkStep() {
    if (_targetTile == nullptr) {
        return;
    }
    const Vec2 step = _velocity * getSpeedFactor();
    const float distance = getPosition().distance(_targetPoint);
    // Snaps to the cell centre when it is closer than one step or than the row's speed, then picks
    // the next cell. This runs before the blocked check, so a monster near the centre still
    // arrives at a blocked cell.
    if (distance < step.length() || distance < _info.speed) {
        setPosition(_targetPoint);
        moveToNextTile();
        return;
    }
    if (_targetTile->isBlocked()) {
        return;
    }
    // _walked adds up the movement since the last cell and feeds getWalkedDistanceSq.
    setPosition(getPosition() + step);
    _walked += step;
}

void BaseMonster::balloonStep() {
    const float y = getPositionY() + _balloonFall;
    // Falls 8 points per step until the next step would reach the target Y, then lands exactly on
    // it.
    if (y > _targetPoint.y) {
        setPositionY(y);
        return;
    }
    setPositionY(_targetPoint.y);
    if (_balloonArmature != nullptr) {
        _balloonArmature->getAnimation()->play("qiqiu_boom");
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->playEffect("sound/mp3/battle/Balloon.mp3", 1, false, 10, 3);
    // In level 103 the guide shows once, while the stored key is 3 or less; setting it to 4
    // prevents a repeat.
    if (utils->getCurLevel() == 103 && utils->getIntegerForKey("k8", 0) <= 3) {
        if (GameLayer* layer = GameManager::getInstance()->getGameLayer()) {
            layer->delayShowGuide();
        }
        utils->setIntegerForKey("k8", 4);
    }
    if (_mainArmature != nullptr) {
        _mainArmature->getAnimation()->play(_info.kind == MONSTER_KIND_LARGE ? "MoveAction2" : "MoveAction");
    }
    setLocalZOrder(5);
    // From the next step on, updateState runs the timers and the walk.
    _onBalloon = false;
}

void BaseMonster::startBossJump() {
    if (_mainArmature != nullptr) {
        _mainArmature->getAnimation()->play("stone_fly");
        _mainArmature->setPositionY(_mainArmature->getPositionY() + 35);
    }
    // The jump runs from a counter of 10 with gravity 3: the first tick rises 27, the next 24, and
    // the rise shrinks by 3 per tick until the monster falls.
    _jumpCounter = 10;
    if (_targetTile != nullptr) {
        _targetPoint = _targetTile->getCentre();
    }
    const float rise = getPositionY() + 2 * _jumpGravity * 10 * 10 - _targetPoint.y;
    // The tick count divides the horizontal distance: at y 300, target y 200 and gravity 3, the
    // rise is 300 + 600 - 200 = 700; 700 / 3 ≈ 233.3, whose root ≈ 15.3 rounds up to 16 ticks.
    int n = static_cast<int>(std::ceil(std::sqrt(std::max(rise, 0.0f) / _jumpGravity)));
    if (n < 1) {
        n = 1;
    }
    _jumpStepX = (_targetPoint.x - getPositionX()) / static_cast<float>(n);
    schedule(CC_SCHEDULE_SELECTOR(BaseMonster::jumpStep), 0.03f);
}

void BaseMonster::jumpStep(float dt) {
    (void)dt;
    const int c = _jumpCounter;
    _jumpCounter = c - 1;
    const float x = getPositionX() + _jumpStepX;
    const float y = getPositionY() + static_cast<float>(c - 1) * _jumpGravity;
    // Landing needs the counter spent and the next Y below the target. It then snaps to the target
    // point, so any gap left by the estimated ticks closes here.
    if (c < 1 && y < _targetPoint.y) {
        setPosition(_targetPoint);
        if (_mainArmature != nullptr) {
            _mainArmature->getAnimation()->play("stone_down");
        }
        unschedule(CC_SCHEDULE_SELECTOR(BaseMonster::jumpStep));
        return;
    }
    setPosition(Vec2(x, y));
}

// Road walking -----------------------------------------------------------------------------------

void BaseMonster::setTile(TiledDate* start, TiledDate* end) {
    _targetTile = start;
    _previousTile = start;
    _endTile = end;
    // The boss is neither moved nor walked here; its first cell is taken after its jump, in
    // onMovementEvent.
    if (_info.kind == MONSTER_KIND_BOSS || start == nullptr) {
        return;
    }
    setPosition(start->getCentre());
    // Until a next cell is taken the monster holds its start cell, also where the road ends there.
    _targetPoint = start->getCentre();
    moveToNextTile();
}

TiledDate* BaseMonster::chooseNextTile() const {
    // The previous cell is passed along with the target so TileGrid can continue the walk from
    // where it came.
    return TileGrid::nextOnWalk(_targetTile, _previousTile);
}

TiledDate* BaseMonster::getNextTile() {
    if (_targetTile == nullptr) {
        return nullptr;
    }
    TiledDate* next = chooseNextTile();
    return next != nullptr ? next : _targetTile;
}

void BaseMonster::moveToNextTile() {
    if (_targetTile == nullptr) {
        return;
    }
    // At the end of the road even the step count stays. walkStep then snaps to the same centre
    // every step, so the monster stays there.
    if (_targetTile->successors().empty()) {
        return; // the end of the road: nothing changes
    }
    TiledDate* chosen = chooseNextTile();
    if (chosen != nullptr) {
        _previousTile = _targetTile;
        _targetTile = chosen;
        showEscortHint();
    }
    // With no cell straight across a crossing the cells stay as they are, and the step still counts:
    // road steps, target point, velocity, z order and facing as for any cell entered.
    _walked = Vec2::ZERO;
    // Road steps count the cells entered.
    _roadSteps += 1;
    _targetPoint = _targetTile->getCentre();
    auto sign = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };
    const Vec2 position = getPosition();
    // Each axis gets either the full speed or none, so a diagonal step at speed 2 is (2, 2), about
    // 2.83 long.
    _velocity = Vec2(_info.speed * sign(_targetPoint.x - position.x), _info.speed * sign(_targetPoint.y - position.y));
    const Vec2 previous = _previousTile->getPosition();
    // The z order comes from the previous cell's position: (4, 2) gives 4 + 2 × 13 + 5 = 35.
    setLocalZOrder(static_cast<int>(previous.x) + static_cast<int>(previous.y) * 13 + 5);
    faceVelocity();
}

// The pointing hand when the escorted character stands on the new target cell or one of the three
// cells after it.
void BaseMonster::showEscortHint() {
    GameManager* manager = GameManager::getInstance();
    if (Protege* protege = manager->getProtege()) {
        TiledDate* c1 = _targetTile->getFirstSuccessor();
        TiledDate* c2 = c1 != nullptr ? c1->getFirstSuccessor() : nullptr;
        TiledDate* c3 = c2 != nullptr ? c2->getFirstSuccessor() : nullptr;
        TiledDate* at = protege->getTile();
        // The hint needs three cells after the target; nearer the road's end it never shows.
        if (c3 != nullptr && at != nullptr) {
            bool close = false;
            for (TiledDate* cell : {_targetTile, c1, c2, c3}) {
                close = close || cell->getPosition().distance(at->getPosition()) < 0.1f;
            }
            if (close && manager->getGameLayer() != nullptr) {
                const float visibleWidth = Director::getInstance()->getVisibleSize().width;
                // The hand sits 800 points into a 910-wide strip centred on the screen: a visible
                // width of 1136 puts it at x 913, y 45.
                manager->getGameLayer()->showTip(TIP_HAND_GUIDE, Vec2((visibleWidth - 910) / 2 + 800, 45));
            }
        }
    }
}

void BaseMonster::faceVelocity() {
    if (_mainArmature == nullptr) {
        return;
    }
    const float scaleX = _mainArmature->getScaleX();
    // A negative scaleX means facing left; zero x velocity counts as moving right.
    if ((_velocity.x < 0 && scaleX > 0) || (_velocity.x >= 0 && scaleX < 0)) {
        _mainArmature->setScaleX(-scaleX);
    }
}
