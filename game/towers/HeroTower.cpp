/*
 * Holds what the hero towers share. A table maps each hero type to its two armature names and
 * three sound files. Each tower keeps a hero armature and a partner armature, and one of them is
 * _mainArmature at a time. initArmature makes both; fire picks the attack movement and facing from
 * the aim angle and stores the muzzle offset that shootHeroBullet later uses; grow makes the
 * partner the main armature and works out its attack speed. Subclasses supply the muzzle, the
 * shots and the hooks run after each update step and after the change of form.
 */
#include "HeroTower.h"

#include "BaseBullet.h"
#include "CsvReader.h"
#include "GameManager.h"
#include "Zy_Utils.h"

#include <cmath>

USING_NS_CC;

namespace {

// Names for one hero type. The rows must follow the order of the hero types, because lookOf
// indexes the table by the type's offset from FIRST_HERO_TYPE.
struct HeroLook {
    const char* hero;
    const char* partner;
    const char* voice;
    const char* attack;
    const char* partnerAttack;
};

// Types 11 to 15.
const HeroLook HERO_LOOKS[] = {
    {"porcello", "brakomar", "sound/mp3/hero/PCLBulid.mp3", "sound/mp3/hero/PCLAttack.mp3",
     "sound/mp3/hero/PCLAttack2.mp3"},
    {"lalune", "pyrelle", "sound/mp3/hero/LLBulid.mp3", "sound/mp3/hero/LLAttack.mp3", "sound/mp3/hero/LLAttack2.mp3"},
    {"minobor", "nivadra", "sound/mp3/hero/MNBBulid.mp3", "sound/mp3/hero/MNBAttack.mp3",
     "sound/mp3/hero/MNBAttack2.mp3"},
    {"vastokrag", "granbark", "sound/mp3/hero/VSKBulid.mp3", "sound/mp3/hero/VSKAttack.mp3",
     "sound/mp3/hero/VSKAttack2.mp3"},
    {"tuku", "volodrin", "sound/mp3/hero/TKBulid.mp3", "sound/mp3/hero/TKAttack.mp3", "sound/mp3/hero/TKAttack2.mp3"},
};

// Returns null for any type isHeroType rejects. Otherwise the row is the type minus
// FIRST_HERO_TYPE, so FIRST_HERO_TYPE itself reads the first row.
const HeroLook* lookOf(int type) {
    if (!BaseFort::isHeroType(type)) {
        return nullptr;
    }
    return &HERO_LOOKS[type - BaseFort::FIRST_HERO_TYPE];
}

// Turns a movement's duration in frames into seconds: 90 frames give 1.5 s.
constexpr float ARMATURE_FPS = 60.0f;

} // namespace

// These lookups give an empty string for a non-hero type instead of reading through a null row.
std::string HeroTower::heroArmatureOf(int type) {
    const HeroLook* look = lookOf(type);
    return look ? look->hero : "";
}
std::string HeroTower::partnerArmatureOf(int type) {
    const HeroLook* look = lookOf(type);
    return look ? look->partner : "";
}
std::string HeroTower::buildVoiceOf(int type) {
    const HeroLook* look = lookOf(type);
    return look ? look->voice : "";
}
// partnerForm picks the partner's attack sound instead of the hero's.
std::string HeroTower::attackSoundOf(int type, bool partnerForm) {
    const HeroLook* look = lookOf(type);
    if (!look) {
        return "";
    }
    return partnerForm ? look->partnerAttack : look->attack;
}

HeroTower::HeroTower() : _muzzleDistance(0), _heroArmature(nullptr), _partnerArmature(nullptr) {}

bool HeroTower::init(int type, int mode) {
    if (!BaseFort::init(type, mode)) {
        return false;
    }
    // Only the rotated muzzles of the Krag and Minobor towers read this distance.
    _muzzleDistance = MUZZLE_DISTANCE;
    return true;
}

// Only the partner's events are bound here; the hero's are bound by initArmature in battle mode or
// by the pig's own initArmature. _mainArmature takes the hero armature even when loading it
// failed, which leaves it null.
void HeroTower::makeArmatures(int heroZ) {
    _heroArmature = cocostudio::Armature::create(heroArmatureOf(_type));
    if (_heroArmature) {
        addChild(_heroArmature, heroZ);
    } else {
        log("HeroTower: armature \"%s\" of hero %d is missing", heroArmatureOf(_type).c_str(), _type);
    }
    _mainArmature = _heroArmature;
    _partnerArmature = cocostudio::Armature::create(partnerArmatureOf(_type));
    if (_partnerArmature) {
        addChild(_partnerArmature);
        bindArmatureEvents(_partnerArmature, false);
        // Hidden until grow or showPartnerForm makes it the main armature.
        _partnerArmature->setVisible(false);
    } else {
        log("HeroTower: armature \"%s\" of hero %d is missing", partnerArmatureOf(_type).c_str(), _type);
    }
}

// The armatures are made only while there is no main armature, so a later call keeps the existing
// pair.
void HeroTower::initArmature() {
    _pedestal = nullptr;
    if (!_mainArmature) {
        makeArmatures(1);
        if (_partnerArmature) {
            _partnerArmature->setScaleX(-1);
        }
    }
    // Events and the build movement are set up only in battle mode, while the build voice below
    // plays in every mode.
    if (_mode == FORT_MODE_BATTLE && _mainArmature) {
        bindArmatureEvents(_mainArmature, false);
        playAction(FORT_ACTION_BUILD);
    }
    Zy_Utils::getInstance()->playVoice(buildVoiceOf(_type).c_str(), false, 100, 1);
    BaseFort::initArmature();
}

bool HeroTower::isPartnerForm() const {
    // With the default threshold FORT_STATE_TRANSFORMING, the hero already counts as partner while
    // transforming. Heroes that return FORT_STATE_PARTNER switch shots and sounds only later.
    return _state >= partnerThreshold();
}

// a = 200 gives FORT_ACTION_ATTACK; a = 90 or a = 0 gives FORT_ACTION_ATTACK2, since neither lies
// in [180, 360].
int HeroTower::attackActionFor(float a) const {
    return a >= 180.0f && a <= 360.0f ? FORT_ACTION_ATTACK : FORT_ACTION_ATTACK2;
}

// Returns 0 on every path; while _maxSkill is set nothing changes.
int HeroTower::fire(float angle) {
    if (_maxSkill) {
        return 0;
    }
    // A negative angle is wrapped once, so -90 becomes 270.
    const float a = angle < 0 ? angle + 360.0f : angle;
    const int action = attackActionFor(a);
    // By default the movement restarts only when it changes, so repeated shots in one direction
    // let it run on.
    if (restartsAttack() || action != _currentAction) {
        playAction(action);
    }
    if (_mainArmature) {
        // Facing follows the sign of scale x. Aiming at 135 with scale x 1 flips it to -1, and
        // aiming at 45 with scale x -1 flips it back to 1.
        const bool toTheRight = a <= 90.0f || a >= 270.0f;
        const float scaleX = _mainArmature->getScaleX();
        if ((toTheRight && scaleX < 0) || (!toTheRight && scaleX > 0)) {
            _mainArmature->setScaleX(-scaleX);
        }
    }
    // Taken after the flip, because several muzzleFor versions read the sign of the scale;
    // shootHeroBullet uses this offset on the next shot.
    _muzzleOffset = muzzleFor(a, action);
    // The partner's second attack is drawn mirrored.
    if (_state > FORT_STATE_TRANSFORMING && action == FORT_ACTION_ATTACK2 && _mainArmature) {
        // Mirroring after the muzzle is stored keeps the offset of the unmirrored facing. The next
        // fire's facing check sees the mirrored scale and flips it back first.
        _mainArmature->setScaleX(-_mainArmature->getScaleX());
    }
    return 0;
}

// During _maxSkill, neither the base step nor afterStep runs.
void HeroTower::update(int ms) {
    if (_maxSkill) {
        return;
    }
    BaseFort::update(ms);
    afterStep();
}

void HeroTower::breatheWithoutTarget() {
    if (_target || _currentAction == FORT_ACTION_BUILD) {
        return;
    }
    const bool second = _currentAction == FORT_ACTION_ATTACK2 || _currentAction == FORT_ACTION_BREATH2;
    playAction(second ? FORT_ACTION_BREATH2 : FORT_ACTION_BREATH);
}

// If the partner armature failed to load, the hero armature stays the main one, but onPartnerForm
// still runs.
void HeroTower::grow() {
    BaseFort::grow();
    if (_partnerArmature) {
        _mainArmature = _partnerArmature;
        bindArmatureEvents(_mainArmature, true);
        _mainArmature->setVisible(true);
        playAction(FORT_ACTION_BUILD);
    }
    onPartnerForm();
    // The partner's attack speed: its "AttackAction1" in seconds against the interval in
    // milliseconds, so with the tables as they stand it plays at its own speed.
    _attackSpeed = 1.0f;
    // _attackSpeed stays 1 unless the movement is found and 0.8 of its length exceeds the
    // interval. A 90-frame movement lasts 1.5 s, and 1.2 is not above an interval of 1000, so the
    // speed stays 1. A non-positive interval is skipped, which also keeps the division from
    // dividing by zero.
    if (_mainArmature && _mainArmature->getAnimation()->getAnimationData()) {
        if (cocostudio::MovementData* move =
                _mainArmature->getAnimation()->getAnimationData()->getMovement("AttackAction1")) {
            const float seconds = static_cast<float>(move->duration) / ARMATURE_FPS;
            const float interval = static_cast<float>(getIntervalOfLevel());
            if (interval > 0 && 0.8f * seconds > interval) {
                _attackSpeed = seconds / interval;
            }
        }
    }
}

void HeroTower::showPartnerForm() {
    showForm(_partnerArmature);
}

void HeroTower::showHeroForm() {
    showForm(_heroArmature);
}

// Passing the form that is already main hides it, shows it again and restarts its build movement.
void HeroTower::showForm(cocostudio::Armature* form) {
    if (!form) {
        return;
    }
    if (_mainArmature) {
        _mainArmature->setVisible(false);
    }
    _mainArmature = form;
    _mainArmature->setVisible(true);
    playAction(FORT_ACTION_BUILD);
}

// Skipping also stops the build voice started in initArmature, matched by its file name.
void HeroTower::skipBuildAnimation(bool skip) {
    BaseFort::skipBuildAnimation(skip);
    if (skip) {
        Zy_Utils::getInstance()->stopEffectByFile(buildVoiceOf(_type).c_str());
    }
}

// With a bonus of 0.25 and a level damage of 30, the product is 37.5 before truncatedToInt.
int HeroTower::heroDamage() const {
    return truncatedToInt((1 + _researchBonus) * getDamageOfLevel());
}

// The bullet starts at _muzzleOffset as the last fire left it, so it leaves from the muzzle of the
// last aim.
BaseBullet* HeroTower::shootHeroBullet(int code, int level, bool effectValues, int zOrder) {
    if (!_target || !_target->isAlive()) {
        return nullptr;
    }
    return sendAtTarget(BaseBullet::createDefault(code, level, heroDamage()), _muzzleOffset, effectValues, zOrder);
}

// A tower at z order 10 with below 1 gives 9.
int HeroTower::zOrderBelowTower(int below) const {
    return getLocalZOrder() - below;
}

// The sound follows isPartnerForm, so a subclass's threshold also decides when the partner sound
// starts.
void HeroTower::playAttackSound() {
    playSound(attackSoundOf(_type, isPartnerForm()).c_str());
}
