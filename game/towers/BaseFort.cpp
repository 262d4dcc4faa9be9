/*
 * Builds and runs every tower. create picks the kind by type, and init fills the level lists from
 * the type's configuration row, scales damage by research (and, for heroes, by the global bonus),
 * then builds the armatures through initArmature. In battle, update counts the attack timer, asks
 * GameManager for a target and calls the kind's fire; the armature's frame events then call shoot
 * and return the tower to breathing. A hero moves through addEnergy, transform, grow and
 * releaseSkill, and endSkillFreeze lowers the shared freeze counter in Zy_Utils again.
 * _currentAction, _state and _breathVariant are shared by playAction, the event handlers and the
 * scheduled breathLoop.
 */
#include "BaseFort.h"

#include "BaseBullet.h"
#include "BaseMonster.h"
#include "ConfigData.h"
#include "CsvReader.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "HeroTowerKrag.h"
#include "HeroTowerLune.h"
#include "HeroTowerMinobor.h"
#include "HeroTowerPig.h"
#include "HeroTowerTuku.h"
#include "LayerManager.h"
#include "MapLayer.h"
#include "MessageCenter.h"
#include "TowerAudio.h"
#include "TowerBoomerang.h"
#include "TowerCannon.h"
#include "TowerFist.h"
#include "TowerGradeItem.h"
#include "TowerLight.h"
#include "TowerMagnet.h"
#include "TowerNails.h"
#include "TowerPlane.h"
#include "TowerTank.h"
#include "TowerWater.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include <cmath>

USING_NS_CC;

namespace {

// Frames per second of the armature data: movement lengths are counted in these frames.
constexpr float ARMATURE_FPS = 60.0f;
// Breathing pause before a hero turns back to the left, with and without a target.
constexpr float BREATH_DELAY_WITH_TARGET = 1.8f;
constexpr float BREATH_DELAY = 1.0f;
// A hero's point of aim is a little above its position.
constexpr float HERO_AIM_RAISE = 2.0f;
// Marker offsets above the tower position.
constexpr float ARROW_RAISE = 35.0f;
constexpr float HERO_ARROW_RAISE = 42.0f;
constexpr float HERO_SIGN_RAISE = 56.0f;
// The top of the hero energy bar: addEnergy clamps to it, and refreshUpgradeSign compares with it.
constexpr float FULL_ENERGY = 100.0f;
// The tutorial step that shows the first full hero bar.
constexpr int HERO_ENERGY_GUIDE_STEP = 302;
// The hint shows only in this level, and only while the saved tutorial counter is at or below the
// max step.
constexpr int HERO_ENERGY_GUIDE_LEVEL = 102;
constexpr int HERO_ENERGY_GUIDE_MAX_STEP = 9;

bool isBattleScreenCurrent() {
    return LayerManager::getInstance()->getLayerType() == LayerManager::SCREEN_BATTLE;
}

// The battle layer while the battle screen is current; null otherwise (headless battles).
GameLayer* currentBattleLayer() {
    if (!isBattleScreenCurrent()) {
        return nullptr;
    }
    return GameManager::getInstance()->getGameLayer();
}

} // namespace

// Type 10 has no case, so it, negative types and types above 15 log and return null; every caller
// must check before adding the tower.
BaseFort* BaseFort::create(int type, int mode) {
    switch (type) {
    case 0:
        return createAutoreleased<TowerTank>(type, mode);
    case 1:
        return createAutoreleased<TowerNails>(type, mode);
    case 2:
        return createAutoreleased<TowerWater>(type, mode);
    case 3:
        return createAutoreleased<TowerAudio>(type, mode);
    case 4:
        return createAutoreleased<TowerMagnet>(type, mode);
    case 5:
        return createAutoreleased<TowerBoomerang>(type, mode);
    case 6:
        return createAutoreleased<TowerFist>(type, mode);
    case 7:
        return createAutoreleased<TowerCannon>(type, mode);
    case 8:
        return createAutoreleased<TowerLight>(type, mode);
    case 9:
        return createAutoreleased<TowerPlane>(type, mode);
    case 11:
        return createAutoreleased<HeroTowerPig>(type, mode);
    case 12:
        return createAutoreleased<HeroTowerLune>(type, mode);
    case 13:
        return createAutoreleased<HeroTowerMinobor>(type, mode);
    case 14:
        return createAutoreleased<HeroTowerKrag>(type, mode);
    case 15:
        return createAutoreleased<HeroTowerTuku>(type, mode);
    default:
        log("BaseFort: no tower has type %d", type);
        return nullptr;
    }
}

// The table is indexed by type, so it must keep sixteen entries in type order, with slot 10 null
// for the missing type.
std::string BaseFort::armatureNameOf(int type) {
    static const char* const names[] = {
        "tangke",  "dingzi", "shuipao", "lingdang", "citie",  "huixuanbiao", "quantou",   "dapao",
        "dengpao", "feiji",  nullptr,   "porcello", "lalune", "minobor",     "vastokrag", "tuku",
    };
    // The bounds test comes before the index so that no type reads past the table; type 10 passes
    // the bounds but hits the null slot.
    if (type < 0 || type > LAST_TYPE || !names[type]) {
        return std::string();
    }
    return names[type];
}

// The name is checked before the loaded armature data, so the log line tells which of the two is
// missing.
bool BaseFort::isBuildable(int type) {
    const std::string name = armatureNameOf(type);
    if (name.empty()) {
        log("BaseFort: no tower has type %d", type);
        return false;
    }
    if (!cocostudio::ArmatureDataManager::getInstance()->getArmatureData(name)) {
        log("BaseFort: tower type %d has no armature \"%s\"", type, name.c_str());
        return false;
    }
    return true;
}

BaseFort::BaseFort()
    : _mode(0), _hero(0), _state(FORT_STATE_CHARGING), _target(nullptr), _attackTimer(0), _level(0), _type(0),
      _breathVariant(false), _energy(0), _scale(0), _attackSpeed(0), _upgradeSign(nullptr), _heroSign(nullptr),
      _pedestal(nullptr), _mainArmature(nullptr), _currentAction(FORT_ACTION_NONE), _researchBonus(0), _energyBonus(0),
      _maxSkill(false), _strengthTier(0), _builtAtOnce(false), _holdsSkillFreeze(false) {
    // Every tower reports the tower kind; the other members get their real values in init.
    setKind(ITEM_KIND_TOWER);
}

BaseFort::~BaseFort() {
    // A tower that never entered a scene still lets its bullets go.
    releaseKeptBullets();
}

// Order matters: _type, _hero and _mode are set before initArmature, because
// buildStandardArmatures skips the pedestal and scaling for heroes and plays the build only in
// battle, and _towerInfo is read before computeAttackSpeed, which needs the level interval.
bool BaseFort::init(int type, int mode) {
    if (!Sprite::init()) {
        return false;
    }
    const bool hero = isHeroType(type);
    _hero = hero ? 1 : 0;
    _scale = hero ? 0.9f : 0.8f;
    _maxSkill = false;
    _energy = 0;
    _strengthTier = Zy_Utils::getInstance()->getTowerGrade(type);
    _attackTimer = INITIAL_ATTACK_TIMER;
    _currentAction = FORT_ACTION_NONE;
    _cell = Vec2::ZERO;
    _target = nullptr;
    _mode = mode;
    _type = type;
    _muzzleOffset = Vec2::ZERO;
    _upgradeSign = nullptr;
    _heroSign = nullptr;
    _breathVariant = true;
    _mainArmature = nullptr;
    _level = 1;
    _attackSpeed = 0;
    _builtAtOnce = false;

    _towerInfo = ConfigData::getInstance()->getTowerInfo(type);
    // A mismatched id means no row came back for this type; init carries on, and levelEntry yields
    // 0 for every missing entry.
    if (_towerInfo.id != type) {
        log("BaseFort: Tower.csv has no row for type %d", type);
    }
    initArmature();

    // Research 0 means none; research n picks entry n - 1. Example: research 2 with damage bonuses
    // {0.1, 0.2} gives 0.2, so a damage entry of 50 becomes 60.
    const int research = Zy_Utils::getInstance()->getTowerLevel(type);
    if (research >= 1) {
        const TowerUpgradeInfo upgrade = ConfigData::getInstance()->getTowerUpgradeInfo(type);
        if (hero) {
            _energyBonus = levelEntry(upgrade.energyBonus, research);
        }
        _researchBonus = levelEntry(upgrade.damageBonus, research);
        // Only ordinary towers fold the research bonus into their damage here; a hero keeps it in
        // _researchBonus and gets the global bonus below instead.
        if (!hero) {
            for (float& damage : _towerInfo.damage) {
                damage *= 1 + _researchBonus;
            }
        }
    }

    // Without a main armature the attack speed stays 0 and no hit rect is set here; onEnter sets
    // the rect again from the bounding box.
    if (_mainArmature) {
        computeAttackSpeed();
        const Size size = _mainArmature->getContentSize();
        setHitRect(Rect(-size.width / 2, -size.height / 2, size.width, size.height));
    }

    // Example: a bonus of 0.25 turns a damage entry of 80 into 100; the strengthening effect shows
    // only when the bonus is positive.
    if (hero) {
        const float bonus = Zy_Utils::getInstance()->getTowerBonus();
        for (float& damage : _towerInfo.damage) {
            damage *= 1 + bonus;
        }
        if (bonus > 0) {
            if (cocostudio::Armature* effect = cocostudio::Armature::create("UI_animation3")) {
                addChild(effect, 100, BONUS_EFFECT_TAG);
                effect->getAnimation()->play("add_power");
            }
        }
        onHeroInitialised();
        // Adding nothing still pushes the starting bar fraction to the battle layer when one is
        // current.
        addEnergy(0);
    }
    return true;
}

void BaseFort::initArmature() {
    // A kind's own initArmature may set _mainArmature first; the base then builds the standard
    // pair only when none exists.
    if (!_mainArmature) {
        buildStandardArmatures(armatureNameOf(_type));
    }
    if (_mainArmature && isHero()) {
        // A negative x scale mirrors the hero art; playAction and breathLoop read the sign of
        // scale x as the facing.
        _mainArmature->setScaleX(-1);
    }
    // A preview starts breathing at once; a battle tower's build movement already started in
    // buildStandardArmatures.
    if (_mode == FORT_MODE_PREVIEW) {
        playAction(FORT_ACTION_BREATH);
    }
}

void BaseFort::buildStandardArmatures(const std::string& name) {
    // Heroes stand without a pedestal.
    if (!isHeroType(_type)) {
        _pedestal = cocostudio::Armature::create(name);
        if (_pedestal) {
            _pedestal->getAnimation()->play("Dizuo");
            addChild(_pedestal, 0);
        }
    }
    // A missing armature file leaves _mainArmature null and returns before the battle setup and
    // the scaling below.
    if (!_mainArmature) {
        _mainArmature = cocostudio::Armature::create(name);
        if (!_mainArmature) {
            log("BaseFort: armature \"%s\" of tower type %d is missing", name.c_str(), _type);
            return;
        }
        addChild(_mainArmature, 1);
    }
    // In battle the pedestal hides during the build; showPedestal brings it back on the build's
    // end event or when an attack starts.
    if (_mode == FORT_MODE_BATTLE) {
        bindArmatureEvents(_mainArmature, false);
        playAction(FORT_ACTION_BUILD);
        if (_pedestal) {
            _pedestal->setVisible(false);
        }
    }
    // Ordinary towers show their level by their size; a hero keeps the size of its art.
    if (!isHeroType(_type)) {
        _mainArmature->setScale(_scale);
        if (_pedestal) {
            _pedestal->setScale(_scale);
        }
    }
}

// Frame events always go to onFrameEvent, movement events only when asked. The lambdas capture
// this, and each shown caller adds the armature as a child of the tower.
void BaseFort::bindArmatureEvents(cocostudio::Armature* armature, bool movementEvents) {
    if (!armature) {
        return;
    }
    armature->getAnimation()->setFrameEventCallFunc(
        [this](cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) {
            onFrameEvent(bone, event, originIndex, currentIndex);
        });
    if (movementEvents) {
        armature->getAnimation()->setMovementEventCallFunc(
            [this](cocostudio::Armature* source, cocostudio::MovementEventType type, const std::string& movement) {
                onMovementEvent(source, type, movement);
            });
    }
}

// Example: a movement of 90 frames lasts 1.5 s; with an interval of 1000 ms the speed is 1.5, so
// the attack movement plays faster and ends within the interval. With 2000 ms the speed stays 1.
bool BaseFort::computeAttackSpeed(const char* movement) {
    if (!_mainArmature) {
        return false;
    }
    cocostudio::AnimationData* data = _mainArmature->getAnimation()->getAnimationData();
    if (!data) {
        return false;
    }
    cocostudio::MovementData* move = nullptr;
    if (movement) {
        move = data->getMovement(movement);
    } else {
        move = data->getMovement("AttackAction1");
        if (!move) {
            move = data->getMovement("AttackAction");
        }
    }
    if (!move) {
        return false;
    }
    const float seconds = static_cast<float>(move->duration) / ARMATURE_FPS;
    const int interval = getIntervalOfLevel();
    // A zero or negative interval keeps speed 1, which also avoids dividing by zero.
    if (!holdsItsAttack() && interval > 0 && seconds * 1000.0f > static_cast<float>(interval)) {
        _attackSpeed = seconds * 1000.0f / static_cast<float>(interval);
    } else {
        _attackSpeed = 1.0f;
    }
    return true;
}

// Only battle towers join the message centre, so only they refresh their arrows when the gold
// changes.
void BaseFort::onEnter() {
    BaseItems::onEnter();
    if (_mainArmature) {
        setHitRect(_mainArmature->getBoundingBox());
    }
    if (_mode == FORT_MODE_BATTLE) {
        MessageCenter::getInstance()->addDelegator(this);
    }
}

void BaseFort::onExit() {
    MessageCenter::getInstance()->removeDelegator(this);
    // The destructor releases again, but the swap in releaseKeptBullets has emptied the list, so
    // that call finds nothing.
    releaseKeptBullets();
    BaseItems::onExit();
}

// The retain keeps the bullet alive after the battle removes it, until releaseKeptBullets balances
// it with autorelease.
void BaseFort::keepBullet(BaseBullet* bullet) {
    if (bullet) {
        bullet->retain();
        _keptBullets.push_back(bullet);
    }
}

void BaseFort::releaseKeptBullets() {
    // Swapping into a local first empties _keptBullets before any bullet call runs, so a call made
    // meanwhile, or the destructor later, sees an empty list.
    std::vector<BaseBullet*> kept;
    kept.swap(_keptBullets);
    for (BaseBullet* bullet : kept) {
        bullet->leaveTower();
        GameManager::getInstance()->removeBullet(bullet);
        // The battle list may still name the bullet until its next step applies the removal: it
        // lives on to the end of the frame.
        bullet->autorelease();
    }
}

// Every per-level getter reads entry _level - 1, so level 1 reads index 0; a missing entry gives
// 0, and with interval 0 the tower asks for a target on every step.
float BaseFort::getDamageOfLevel() const {
    return levelEntry(_towerInfo.damage, _level);
}
int BaseFort::getBulletDamage() const {
    return truncatedToInt(getDamageOfLevel());
}
int BaseFort::getIntervalOfLevel() const {
    return levelEntry(_towerInfo.interval, _level);
}
float BaseFort::getRangeOfLevel() const {
    return levelEntry(_towerInfo.range, _level);
}
// Reads one level ahead: at level 3 it reads entry 3, which is 0 unless the list has a fourth
// entry.
int BaseFort::getNextUpgradePrice() const {
    return levelEntry(_towerInfo.cost, _level + 1);
}
float BaseFort::getEffect1OfLevel() const {
    return levelEntry(_towerInfo.effect1, _level);
}
float BaseFort::getEffect2OfLevel() const {
    return levelEntry(_towerInfo.effect2, _level);
}
int BaseFort::getRefundOfLevel() const {
    return levelEntry(_towerInfo.refund, _level);
}

Vec2 BaseFort::aimPointOf(BaseItems* target) {
    // The cast relies on getKind: only items reporting the monster kind may take the monster path.
    if (target->getKind() == ITEM_KIND_MONSTER) {
        return static_cast<BaseMonster*>(target)->getAimPoint();
    }
    return target->getPosition();
}

// The timer only counts up and resets only when fire answers 0; during a transformation it stands
// still. A new tower starts at 3000 ms, so with an interval of 800 ms its first step already looks
// for a target.
void BaseFort::update(int ms) {
    if (_state == FORT_STATE_TRANSFORMING) {
        return;
    }
    _attackTimer += ms;
    if (_attackTimer <= getIntervalOfLevel()) {
        return;
    }
    _target = GameManager::getInstance()->findTarget(this);
    if (!_target) {
        // The timer is not reset: the tower asks again on every step and attacks at once.
        if (_currentAction == FORT_ACTION_BUILD || _currentAction == FORT_ACTION_GROW_UP) {
            return;
        }
        // A tower whose last action was the second breath or second attack keeps the second
        // breath, so its variant does not jump back.
        const bool second = _currentAction == FORT_ACTION_BREATH2 || _currentAction == FORT_ACTION_ATTACK2;
        playAction(second ? FORT_ACTION_BREATH2 : FORT_ACTION_BREATH);
        return;
    }
    // A non-zero answer leaves the timer past the interval, so the tower asks again on the next
    // step.
    if (fire(angleTo(_target)) == 0) {
        _attackTimer = 0;
    }
}

float BaseFort::angleTo(BaseItems* target) {
    Vec2 from = getPosition();
    if (isHero()) {
        from.y += HERO_AIM_RAISE;
    }
    return BaseItems::getAngle(from, aimPointOf(target));
}

int BaseFort::fire(float /*angle*/) {
    return 0;
}

void BaseFort::shoot() {}

void BaseFort::turnTo(float angle, float muzzleDistance) {
    // fmod keeps a negative angle negative, so 360 is added. Example: -90 becomes 270, the
    // rotation becomes -90, and a muzzle distance of 20 gives the offset (0, -20).
    float a = std::fmod(angle, 360.0f);
    if (a < 0) {
        a += 360.0f;
    }
    if (_mainArmature) {
        _mainArmature->setRotation(180.0f - a);
    }
    _muzzleOffset = Vec2(muzzleDistance, 0).rotateByAngle(Vec2::ZERO, CC_DEGREES_TO_RADIANS(a));
}

void BaseFort::turnToTarget(float muzzleDistance) {
    if (_target) {
        turnTo(angleTo(_target), muzzleDistance);
    }
}

void BaseFort::keepFacing(float muzzleDistance) {
    // Inverts turnTo: a rotation r came from 180 - a, so the angle is 180 - r; without an
    // armature, rotation 180 gives angle 0.
    const float rotation = _mainArmature ? _mainArmature->getRotation() : 180.0f;
    turnTo(180.0f - rotation, muzzleDistance);
}

void BaseFort::turnAndAttack(float angle, float muzzleDistance) {
    turnTo(angle, muzzleDistance);
    // The pedestal shows only when the attack movement really started; playAction refuses it
    // during a transformation.
    if (_mainArmature && playAction(FORT_ACTION_ATTACK)) {
        showPedestal();
    }
}

void BaseFort::playSound(const char* file) {
    Zy_Utils::getInstance()->playEffect(file, 1, false, 10, 3);
}

void BaseFort::launch(BaseBullet* bullet, const Vec2& offset, int zOrder) {
    bullet->setPosition(getPosition() + offset);
    // A zero z order leaves the bullet's own value, so the battle manager can choose.
    if (zOrder != 0) {
        bullet->setLocalZOrder(zOrder);
    }
    GameManager::getInstance()->addBullet(bullet);
}

BaseBullet* BaseFort::shootBullet(int code, const Vec2& offset, bool effectValues, int zOrder) {
    // A dead or missing target gives null before any bullet is made.
    if (!_target || !_target->isAlive()) {
        return nullptr;
    }
    const int damage = getBulletDamage();
    return sendAtTarget(BaseBullet::create(code, _level, damage, _strengthTier), offset, effectValues, zOrder);
}

BaseBullet* BaseFort::sendAtTarget(BaseBullet* bullet, const Vec2& offset, bool effectValues, int zOrder) {
    if (!bullet) {
        return nullptr;
    }
    // The position is set before setTarget so that the bullet aims from the muzzle; launch then
    // sets the same position again.
    bullet->setPosition(getPosition() + offset);
    if (effectValues) {
        bullet->setEffectValue1(getEffect1OfLevel());
        bullet->setEffectValue2(getEffect2OfLevel());
    }
    bullet->setTarget(_target);
    launch(bullet, offset, zOrder);
    return bullet;
}

void BaseFort::reback() {}

void BaseFort::showPedestal() {
    if (_pedestal && !_pedestal->isVisible()) {
        _pedestal->setVisible(true);
    }
}

void BaseFort::setTarget(BaseItems* target) {
    // An out-of-range item is ignored and the old target stays; only null clears it.
    if (!target) {
        _target = nullptr;
        return;
    }
    if (GameManager::getInstance()->isInRange(this, target)) {
        _target = target;
    }
}

// Examples: a hero's BreathAction with variant 2 gives BreathAction2, with variant 0 the bare
// name; an ordinary tower gives BreathAction at tier 0, BreathAction2 at tier 1 and BreathAction3
// at tier 2 or above.
std::string BaseFort::actionMovementName(const char* base, int heroVariant) const {
    std::string name = base;
    if (isHeroType(_type)) {
        if (heroVariant > 0) {
            name += std::to_string(heroVariant);
        }
    } else if (_strengthTier >= 1) {
        name += std::to_string(_strengthTier >= 2 ? 3 : 2);
    }
    return name;
}

bool BaseFort::playAction(int kind) {
    // Replaying the breath already playing would restart it, so it is refused, as is every
    // movement but the build while transforming. A refused call leaves any pending breathLoop in
    // place; an accepted one cancels it and resets the speed scale, so only attacks run at
    // _attackSpeed.
    if ((kind == FORT_ACTION_BREATH || kind == FORT_ACTION_BREATH2) && kind == _currentAction) {
        return false;
    }
    if (kind != FORT_ACTION_BUILD && _state == FORT_STATE_TRANSFORMING) {
        return false;
    }
    unschedule(CC_SCHEDULE_SELECTOR(BaseFort::breathLoop));
    if (_mainArmature) {
        _mainArmature->getAnimation()->setSpeedScale(1.0f);
    }
    // The delay is chosen before the switch, so a tower that still has a target waits longer
    // before turning.
    const float breathDelay = _target ? BREATH_DELAY_WITH_TARGET : BREATH_DELAY;
    const char* base = nullptr;
    int heroVariant = 0;
    switch (kind) {
    case FORT_ACTION_BUILD:
        base = "BuildAction";
        heroVariant = 1;
        break;
    case FORT_ACTION_BREATH:
        base = "BreathAction";
        heroVariant = 1;
        _breathVariant = true;
        // Only a hero facing right (positive scale x) schedules the turn back; one already facing
        // left breathes without a timer.
        if (isHero() && _mainArmature && _mainArmature->getScaleX() > 0) {
            scheduleOnce(CC_SCHEDULE_SELECTOR(BaseFort::breathLoop), breathDelay);
        }
        break;
    case FORT_ACTION_BREATH2:
        base = "BreathAction";
        heroVariant = 2;
        _breathVariant = false;
        // The second breath always schedules breathLoop, which turns the hero left and plays the
        // first breath.
        scheduleOnce(CC_SCHEDULE_SELECTOR(BaseFort::breathLoop), breathDelay);
        break;
    case FORT_ACTION_ATTACK:
    case FORT_ACTION_ATTACK2:
        base = "AttackAction";
        heroVariant = kind == FORT_ACTION_ATTACK ? 1 : 2;
        // The end event then plays the first breath after the first attack and the second breath
        // after the second.
        _breathVariant = kind == FORT_ACTION_ATTACK;
        if (_mainArmature) {
            _mainArmature->getAnimation()->setSpeedScale(_attackSpeed);
        }
        break;
    case FORT_ACTION_GROW_UP:
        base = "GrowUpAction";
        if (!isHero() && _pedestal) {
            _pedestal->setVisible(false);
        }
        break;
    case FORT_ACTION_REBACK:
        base = "RebackAction";
        break;
    case FORT_ACTION_MAX_SKILL:
        base = "MaxSkill";
        _maxSkill = true;
        break;
    default:
        break;
    }
    // A null base means an unknown kind; _currentAction changes only when a movement really plays.
    if (!_mainArmature || !base) {
        return false;
    }
    _mainArmature->getAnimation()->play(actionMovementName(base, heroVariant));
    _currentAction = kind;
    return true;
}

// Makes scale x negative to face left; the following playAction then schedules nothing more,
// because scale x is no longer positive.
void BaseFort::breathLoop(float /*dt*/) {
    if (!isHero() || !_mainArmature) {
        return;
    }
    if (_currentAction == FORT_ACTION_BREATH2 || _mainArmature->getScaleX() > 0) {
        _mainArmature->setScaleX(-std::fabs(_mainArmature->getScaleX()));
        playAction(FORT_ACTION_BREATH);
    }
}

void BaseFort::onFrameEvent(cocostudio::Bone* /*bone*/, const std::string& event, int /*originIndex*/,
                            int /*currentIndex*/) {
    // The shot and the return to breathing both come from the armature's events, so a kind's
    // attack movement must carry them or no bullet follows fire. The change effect bound in
    // transform reports here as well.
    if (event == "shoot" || event == "shootPoint") {
        shoot();
    } else if (event == "buildend" || event == "attackover" || event == "uplevelover") {
        // The state leaves transforming before the breath is played, since playAction refuses
        // breathing while transforming.
        if (_state == FORT_STATE_TRANSFORMING) {
            _state = FORT_STATE_PARTNER;
        }
        playAction(_breathVariant ? FORT_ACTION_BREATH : FORT_ACTION_BREATH2);
        showPedestal();
    } else if (event == "dust") {
        if (cocostudio::Armature* dust = cocostudio::Armature::create("tongyong")) {
            addChild(dust);
            dust->getAnimation()->play(isHero() ? "build_smoge2" : "build_smoge1");
        }
    } else if (event == "turn") {
        grow();
    } else if (event == "BlackEnd" && _mode == FORT_MODE_BATTLE) {
        endSkillFreeze();
    }
}

// The ultimate's strike and the end of its freeze: on the "BlackEnd" event, or after a bounded wait
// should the event never come (the battle must not stay frozen), whichever is first.
void BaseFort::endSkillFreeze() {
    // Clearing the flag and stopping the limit action first keep the bounded wait from ending the
    // freeze a second time.
    _holdsSkillFreeze = false;
    stopActionByTag(SKILL_FREEZE_LIMIT_TAG);
    // (A preview's ultimate is only its movement: it took no part in the battle; releaseSkill.)
    // Back to the z order the map gave the tower: its cell from its position (cell centres lie
    // half a cell inside, so the row is counted from the truncated height, not truncated after).
    const int column = static_cast<int>(getPositionX() / 70.0f);
    const int row = 6 - static_cast<int>(getPositionY() / 70.0f);
    // Example: a hero of type 11 at (105, 315) gets column 1, row 6 - 4 = 2, and z order 1 + 26 +
    // 6 + 2 = 35; types 0 to 9 add nothing for the type.
    setLocalZOrder(column + 13 * row + 6 + 2 * (_type / 10));
    GameLayer* layer = currentBattleLayer();
    if (layer && GameManager::getInstance()->getMap()) {
        layer->playHeroSkill(_type);
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The freeze is a shared counter, so overlapping ultimates each hold it; the clamp keeps an
    // extra call from taking it below 0.
    utils->setSkillFreeze(std::max(0, utils->getSkillFreeze() - 1));
}

void BaseFort::onMovementEvent(cocostudio::Armature* /*armature*/, cocostudio::MovementEventType type,
                               const std::string& movement) {
    // This runs only for an armature bound with movement events; buildStandardArmatures binds
    // frame events only.
    if (type == cocostudio::MovementEventType::COMPLETE && movement == "MaxSkill") {
        _maxSkill = false;
        playAction(FORT_ACTION_BREATH);
    }
}

int BaseFort::getMode() {
    return _mode;
}
void BaseFort::setMode(int mode) {
    _mode = mode;
}
int BaseFort::isHero() {
    return _hero;
}
void BaseFort::setHero(int hero) {
    _hero = hero;
}
int BaseFort::getState() {
    return _state;
}
void BaseFort::setState(int state) {
    _state = state;
}
Vec2 BaseFort::getCell() {
    return _cell;
}
void BaseFort::setCell(const Vec2& cell) {
    _cell = cell;
}
void BaseFort::showPartnerForm() {}
void BaseFort::showHeroForm() {}

void BaseFort::skipBuildAnimation(bool skip) {
    _builtAtOnce = skip;
    // Jumps to breathing only while the build has not been replaced by another action; the
    // pedestal shows because the build hid it.
    if (skip && (_currentAction == FORT_ACTION_NONE || _currentAction == FORT_ACTION_BUILD)) {
        playAction(FORT_ACTION_BREATH);
        showPedestal();
    }
}

void BaseFort::setStrengthLevel(int tier) {
    // _currentAction is left as it was, so this preview movement does not count as a breath for
    // playAction.
    _strengthTier = tier;
    if (_mainArmature) {
        _mainArmature->getAnimation()->play(actionMovementName("BreathAction", 0));
    }
}

void BaseFort::onMessage(int id) {
    // A hero's arrow depends on its energy, not on gold.
    if (id == MSG_BATTLE_GOLD && !isHero()) {
        refreshUpgradeSign();
    }
}

void BaseFort::setUpgradeSigns(Node* arrow, Node* heroSign) {
    // A null arrow leaves any earlier markers in place; the markers sit at fixed heights above the
    // current position, so the tower needs its map position first.
    if (!arrow) {
        return;
    }
    _upgradeSign = arrow;
    if (isHero()) {
        arrow->setPosition(getPosition() + Vec2(0, HERO_ARROW_RAISE));
        _heroSign = heroSign;
        if (heroSign) {
            heroSign->setPosition(getPosition() + Vec2(0, HERO_SIGN_RAISE));
        }
    } else {
        arrow->setPosition(getPosition() + Vec2(0, ARROW_RAISE));
        _heroSign = nullptr;
    }
    refreshUpgradeSign();
}

void BaseFort::refreshUpgradeSign() {
    // The arrow shows only in states up to transforming; in the partner states only the hero
    // marker shows, and only when the partner bar is full.
    if (_upgradeSign && _state <= FORT_STATE_TRANSFORMING) {
        bool visible = false;
        if (isHero()) {
            visible = _energy >= FULL_ENERGY;
        } else if (_state == FORT_STATE_FULL) {
            visible = true;
        } else if (_level >= 3) {
            visible = false;
        } else {
            // With gold equal to the price the arrow stays hidden although the ring allows it.
            visible = Zy_Utils::getInstance()->getBattleGold() > getNextUpgradePrice();
        }
        _upgradeSign->setVisible(visible);
    } else if (isHero() && _heroSign) {
        _heroSign->setVisible(_state == FORT_STATE_PARTNER_FULL);
    }
}

void BaseFort::addEnergy(float amount) {
    // Example: 10 energy with a bonus of 0.2 adds 12. The full branch runs on every call while the
    // bar is full, so the message, sound and arrow refresh come again each time.
    _energy += amount * (1 + _energyBonus);
    if (_energy >= FULL_ENERGY) {
        _energy = FULL_ENERGY;
        MessageCenter::getInstance()->postMessage(MSG_HERO_ENERGY_FULL);
        playSound("sound/mp3/battle/Energy.mp3");
        // A full bar readies the form the hero is in; a bar that fills again while the hero is
        // already ready keeps that state (a hero must not skip its change of form).
        const bool filledNow = _state == FORT_STATE_CHARGING;
        if (_state == FORT_STATE_CHARGING || _state == FORT_STATE_FULL) {
            _state = FORT_STATE_FULL;
        } else if (_state == FORT_STATE_PARTNER || _state == FORT_STATE_PARTNER_FULL) {
            _state = FORT_STATE_PARTNER_FULL;
        }
        // The tutorial's hint comes when the bar fills, not again with every kill while it is full.
        if (filledNow && _type == FIRST_HERO_TYPE) {
            Zy_Utils* utils = Zy_Utils::getInstance();
            GameLayer* layer = currentBattleLayer();
            if (layer && utils->getCurLevel() == HERO_ENERGY_GUIDE_LEVEL &&
                utils->getIntegerForKey("k7", 0) <= HERO_ENERGY_GUIDE_MAX_STEP) {
                layer->showGuide(HERO_ENERGY_GUIDE_STEP);
            }
        }
        refreshUpgradeSign();
    }
    if (GameLayer* layer = currentBattleLayer()) {
        // The battle layer gets a fraction: 45 energy shows as 0.45.
        layer->updateHeroEnergy(_type, _energy / FULL_ENERGY);
    }
}

void BaseFort::upgrade() {
    if (_level >= 3) {
        return;
    }
    ++_level;
    // Level 2 scales to 0.9 and level 3 to 1.0.
    _scale = _level == 2 ? 0.9f : 1.0f;
    if (cocostudio::Armature* effect = cocostudio::Armature::create("tongyong")) {
        addChild(effect, 5);
        effect->getAnimation()->play(isHero() ? "leveup2" : "leveup1");
    }
    refreshUpgradeSign();
    if (!isHero()) {
        if (_mainArmature) {
            // The sign of scale x is kept, so a mirrored armature stays mirrored.
            const float facing = _mainArmature->getScaleX() > 0 ? 1.0f : -1.0f;
            _mainArmature->setScale(_scale * facing, _scale);
        }
        if (_pedestal) {
            _pedestal->setScale(_scale);
        }
    }
    if (_mainArmature) {
        // A tower in the middle of an attack finishes it; a breathing one grows up.
        if (_currentAction == FORT_ACTION_BREATH || _currentAction == FORT_ACTION_GROW_UP) {
            playAction(FORT_ACTION_GROW_UP);
        }
        // The interval changes with the level, so the speed is computed again.
        computeAttackSpeed();
    }
}

bool BaseFort::onTouchBegan(Touch* /*touch*/, Event* /*event*/) {
    // A hero answers true without a sound or ring.
    if (isHero()) {
        return true;
    }
    playSound("sound/mp3/battle/ShootSelect.mp3");
    if (getParent()) {
        if (TowerGradeItem* ring = TowerGradeItem::create(this)) {
            getParent()->addChild(ring, TowerGradeItem::RING_Z_ORDER);
        }
    }
    return true;
}

void BaseFort::sell() {
    if (getParent()) {
        // The puff goes on the parent, since the tower itself leaves the battle.
        if (cocostudio::Armature* puff = cocostudio::Armature::create("tongyong")) {
            puff->setPosition(getPosition());
            getParent()->addChild(puff, 5);
            puff->getAnimation()->playWithIndex(0);
        }
    }
    GameManager::getInstance()->removeTower(this);
}

void BaseFort::transform() {
    beforeTransform();
    _energy = 0;
    // The arrow is refreshed while the state is still full and energy already 0, so a hero's arrow
    // hides.
    refreshUpgradeSign();
    _state = FORT_STATE_TRANSFORMING;
    playSound("sound/mp3/battle/Transformation.mp3");
    const std::string voice = "sound/mp3/hero/voice_exchange_" + std::to_string(_type) + ".mp3";
    Zy_Utils::getInstance()->playVoice(voice.c_str(), false, 100, 1);
    if (cocostudio::Armature* effect = cocostudio::Armature::create("bianshen_eff")) {
        addChild(effect, 2);
        // The change effect's frame events reach onFrameEvent, and its end event moves the hero
        // out of the transforming state.
        bindArmatureEvents(effect, false);
        effect->getAnimation()->play("Animation1");
    }
    if (Node* bonus = getChildByTag(BONUS_EFFECT_TAG)) {
        bonus->setScale(1.2f);
    }
    // The empty bar is pushed to the battle layer only while the battle screen is current.
    if (isBattleScreenCurrent()) {
        addEnergy(0);
    }
}

void BaseFort::grow() {
    _state = FORT_STATE_PARTNER;
    _level = 2;
    if (_mainArmature) {
        _mainArmature->stopAllActions();
        _mainArmature->getAnimation()->stop();
        _mainArmature->setVisible(false);
    }
    refreshUpgradeSign();
    // The partner's research is that of type + 100: hero 12 reads type 112. Without that research
    // the first form's bonuses stay.
    const int partnerType = _type + 100;
    const int research = Zy_Utils::getInstance()->getTowerLevel(partnerType);
    if (research >= 1) {
        const TowerUpgradeInfo upgrade = ConfigData::getInstance()->getTowerUpgradeInfo(partnerType);
        _energyBonus = levelEntry(upgrade.energyBonus, research);
        _researchBonus = levelEntry(upgrade.damageBonus, research);
    }
}

void BaseFort::resetHero() {
    // Energy and bonuses are left as they are.
    _state = FORT_STATE_CHARGING;
    _level = 1;
}

void BaseFort::releaseSkill() {
    // The hero screen's preview (which the battle's upgrade menu opens over a paused battle) only
    // plays the movement: freezing, darkening or striking the battle from it would stop the battle
    // for good when the screen closes before the movement's end, or strike it for free.
    const bool inBattle = _mode == FORT_MODE_BATTLE;
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (inBattle) {
        // Each ultimate adds one to the shared count, and the bounded wait restarts for this tower
        // only.
        utils->setSkillFreeze(utils->getSkillFreeze() + 1);
        _holdsSkillFreeze = true;
        stopActionByTag(SKILL_FREEZE_LIMIT_TAG);
        cocos2d::Action* limit = cocos2d::Sequence::create(cocos2d::DelayTime::create(SKILL_FREEZE_LIMIT),
                                                           cocos2d::CallFunc::create([this]() {
                                                               if (_holdsSkillFreeze) {
                                                                   endSkillFreeze();
                                                               }
                                                           }),
                                                           nullptr);
        limit->setTag(SKILL_FREEZE_LIMIT_TAG);
        runAction(limit);
    }
    // In every mode the state becomes partner and the energy 0.
    _state = FORT_STATE_PARTNER;
    _energy = 0;
    GameLayer* layer = currentBattleLayer();
    MapLayer* map = GameManager::getInstance()->getMap();
    if (inBattle && layer && map) {
        layer->updateHeroEnergy(_type, 0);
        map->playHeroUltimate(0);
    }
    refreshUpgradeSign();
    // The movement sets _maxSkill; in battle the z order then rises above the mask until
    // endSkillFreeze places the hero back.
    playAction(FORT_ACTION_MAX_SKILL);
    if (inBattle) {
        setLocalZOrder(ULTIMATE_Z_ORDER);
    }
}

void BaseFort::showTransformed() {
    showPartnerForm();
    breatheNow();
}

void BaseFort::showNormal() {
    showHeroForm();
    breatheNow();
}

void BaseFort::breatheNow() {
    // Clearing the current action lets playAction accept the breath even when the first breath was
    // already playing.
    _currentAction = FORT_ACTION_NONE;
    playAction(FORT_ACTION_BREATH);
}
