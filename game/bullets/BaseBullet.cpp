/*
 * Builds bullets by code and supplies the base homing flight. create constructs the code's class,
 * runs the init overload its code uses, marks the piercing codes and autoreleases the bullet. init
 * records code, level and variant before calling the virtual initView, so a kind's view can read
 * them. Each step either ends the flight at the point last aimed at or re-aims and moves by one
 * step vector, and arrive deals the damage. The hit list and forgetItem let the hit test skip
 * objects already struck and drop objects that leave the battle.
 */
#include "BaseBullet.h"

#include "BulletBoomerang.h"
#include "BulletCannon.h"
#include "BulletFist.h"
#include "BulletLight.h"
#include "BulletMagnet.h"
#include "BulletNails.h"
#include "BulletPlane.h"
#include "BulletSoundWave.h"
#include "BulletTank.h"
#include "BulletWater.h"
#include "HeroBulletBear.h"
#include "HeroBulletCrane.h"
#include "HeroBulletDeer.h"
#include "HeroBulletKrag.h"
#include "HeroBulletLune.h"
#include "HeroBulletMinobor.h"
#include "HeroBulletMonkey.h"
#include "HeroBulletPig.h"
#include "HeroBulletTiger.h"
#include "HeroBulletTuku.h"

#include <algorithm>
#include <cmath>

USING_NS_CC;

namespace {

// The class of a bullet code, constructed but not initialised; null for a code without a class.
BaseBullet* constructBulletOfCode(int code) {
    // A failed nothrow allocation also gives null, which create then logs as a code without a
    // bullet.
    switch (code) {
    case BULLET_TANK:
        return new (std::nothrow) BulletTank();
    case BULLET_NAILS:
        return new (std::nothrow) BulletNails();
    case BULLET_WATER:
        return new (std::nothrow) BulletWater();
    case BULLET_SOUND_WAVE:
        return new (std::nothrow) BulletSoundWave();
    case BULLET_MAGNET:
        return new (std::nothrow) BulletMagnet();
    case BULLET_BOOMERANG:
        return new (std::nothrow) BulletBoomerang();
    case BULLET_FIST:
        return new (std::nothrow) BulletFist();
    case BULLET_CANNON:
        return new (std::nothrow) BulletCannon();
    case BULLET_LIGHT:
        return new (std::nothrow) BulletLight();
    case BULLET_PLANE:
        return new (std::nothrow) BulletPlane();
    case BULLET_HERO_PIG:
        return new (std::nothrow) HeroBulletPig();
    case BULLET_HERO_LUNE:
        return new (std::nothrow) HeroBulletLune();
    case BULLET_HERO_MINOBOR:
        return new (std::nothrow) HeroBulletMinobor();
    case BULLET_HERO_KRAG:
        return new (std::nothrow) HeroBulletKrag();
    case BULLET_HERO_TUKU:
        return new (std::nothrow) HeroBulletTuku();
    case BULLET_TIGER:
        return new (std::nothrow) HeroBulletTiger();
    case BULLET_CRANE:
        return new (std::nothrow) HeroBulletCrane();
    case BULLET_DEER:
        return new (std::nothrow) HeroBulletDeer();
    case BULLET_BEAR:
        return new (std::nothrow) HeroBulletBear();
    case BULLET_MONKEY:
        return new (std::nothrow) HeroBulletMonkey();
    default:
        return nullptr;
    }
}

// Tower codes 0 to 9 are the ones whose init takes the variant.
bool isOrdinaryCode(int code) {
    return code >= BULLET_TANK && code <= BULLET_PLANE;
}

} // namespace

BaseBullet* BaseBullet::create(int code, int level, int damage, int variant) {
    BaseBullet* bullet = constructBulletOfCode(code);
    if (!bullet) {
        log("BaseBullet: no bullet has code %d", code);
        return nullptr;
    }
    // The three-argument init is virtual, so a hero class can override it; the base version
    // forwards variant 0.
    const bool ok =
        isOrdinaryCode(code) ? bullet->init(code, level, damage, variant) : bullet->init(code, level, damage);
    if (!ok) {
        // The bullet is not yet autoreleased, so a failed one is deleted outright rather than
        // released.
        delete bullet;
        return nullptr;
    }
    // Piercing is set after init, so for the six piercing codes it overrides anything init set;
    // other codes keep init's value.
    if (isPiercingCode(code)) {
        bullet->setPiercing(1);
    }
    bullet->autorelease();
    return bullet;
}

BaseBullet* BaseBullet::createDefault(int code, int level, int damage) {
    return create(code, level, damage, 0);
}

bool BaseBullet::isPiercingCode(int code) {
    switch (code) {
    case BULLET_SOUND_WAVE:
    case BULLET_BOOMERANG:
    case BULLET_LIGHT:
    case BULLET_PLANE:
    case BULLET_CRANE:
    case BULLET_BEAR:
        return true;
    default:
        return false;
    }
}

float BaseBullet::levelScale(int level) {
    if (level == 3) {
        return 1.0f;
    }
    return level == 2 ? 0.9f : 0.8f;
}

BaseBullet::BaseBullet()
    : _effectValue1(0), _effectValue2(0), _damage(0), _piercing(0), _target(nullptr), _code(0), _level(1), _variant(0),
      _armature(nullptr), _started(false) {
    setKind(ITEM_KIND_BULLET);
}

BaseBullet::~BaseBullet() = default;

bool BaseBullet::init(int code, int level, int damage, int variant) {
    _baseSpeed = Vec2(DEFAULT_STEP_LENGTH, 0);
    _started = false;
    _code = code;
    _level = level;
    _variant = variant;
    if (!Sprite::init()) {
        return false;
    }
    // Variant 0 keeps "bullet"; variant 1 gives "bullet2" and variant 2 gives "bullet3".
    _animationName = "bullet";
    if (_variant >= 1) {
        _animationName += std::to_string(_variant + 1);
    }
    setDamage(damage);
    initView();
    // Only codes up to 10 (the tower bullets) are scaled by level, after initView has made the
    // armature: level 2 gives 0.9.
    if (_code <= 10 && _armature) {
        _armature->setScale(levelScale(_level));
    }
    return true;
}

bool BaseBullet::init(int code, int level, int damage) {
    return init(code, level, damage, 0);
}

void BaseBullet::initView() {}

void BaseBullet::step() {
    // The arrival test uses the point aimed at in the previous step, before this step's re-aim.
    if (getPosition().distance(_targetPoint) < _speed.length()) {
        arrive();
        return;
    }
    // When the target has gone, aim keeps the old target point and step vector. The bullet flies
    // on to the last point aimed at, and arrive then ends it without damage.
    aim();
    setPosition(getPosition() + _speed);
}

void BaseBullet::arrive() {
    BaseItems* target = _target;
    // Code 21 ends here without dealing damage, even when its target is alive.
    if (!target || _code == BULLET_CRANE) {
        setAlive(false);
        return;
    }
    if (_code == BULLET_CANNON) {
        // The shell explodes around the point it arrived at. It ends through its own remove after
        // the blast, so that the blast is centred on the shell's screen position (an ended object's
        // screen position is the screen origin).
        target->hurt(static_cast<float>(_damage));
        target->onHitBy(this);
        remove(_targetPoint);
        return;
    }
    setAlive(false);
    target->hurt(static_cast<float>(_damage));
    target->onHitBy(this);
}

void BaseBullet::remove(const Vec2& /*hitPoint*/) {
    setAlive(false);
    setVisible(false);
}

float BaseBullet::faceRotation(float angle) const {
    if (_code == BULLET_HERO_LUNE || _code == BULLET_DEER) {
        return -angle;
    }
    return 180.0f - angle;
}

bool BaseBullet::sightTarget(float& angle) {
    if (!_target || !_target->isAlive()) {
        _target = nullptr;
        return false;
    }
    _targetPoint = _target->getPosition();
    angle = BaseItems::getAngle(getPosition(), _targetPoint);
    return true;
}

void BaseBullet::aim() {
    float angle = 0;
    if (!sightTarget(angle)) {
        return;
    }
    setRotation(faceRotation(angle));
    // Rotating the base speed, a step along the x axis, by the aim angle gives a step vector of
    // the same length pointing at the target: (20, 0) at 90 degrees becomes (0, 20).
    _speed = _baseSpeed.rotateByAngle(Vec2::ZERO, CC_DEGREES_TO_RADIANS(angle));
}

void BaseBullet::setTarget(BaseItems* target) {
    _target = target;
    // A null target keeps the old target point and step vector. A new target is aimed at at once,
    // so the first step already has a point to test.
    if (target) {
        aim();
    }
}

BaseItems* BaseBullet::getTarget() {
    return _target;
}

bool BaseBullet::overlaps(const CollisionQuad& shape) {
    return getHitQuad()->intersectsBounds(shape);
}

float BaseBullet::getEffectValue1() {
    return _effectValue1;
}
void BaseBullet::setEffectValue1(float value) {
    _effectValue1 = value;
}
float BaseBullet::getEffectValue2() {
    return _effectValue2;
}
void BaseBullet::setEffectValue2(float value) {
    _effectValue2 = value;
}
int BaseBullet::getDamage() {
    return _damage;
}
void BaseBullet::setDamage(int damage) {
    _damage = damage;
}
int BaseBullet::isPiercing() {
    return _piercing;
}
void BaseBullet::setPiercing(int piercing) {
    _piercing = piercing;
}
int BaseBullet::getLevel() {
    return _level;
}

void BaseBullet::addHit(BaseItems* item) {
    if (!hasHit(item)) {
        // Each object is listed once; hasHit answers false for null.
        _hitList.push_back(item);
    }
}

void BaseBullet::forgetItem(BaseItems* item) {
    if (_target == item) {
        _target = nullptr;
    }
    _hitList.erase(std::remove(_hitList.begin(), _hitList.end(), item), _hitList.end());
}

bool BaseBullet::hasHit(BaseItems* item) {
    return item && std::find(_hitList.begin(), _hitList.end(), item) != _hitList.end();
}

void BaseBullet::start() {
    _started = true;
}
void BaseBullet::stop() {
    _started = false;
}
bool BaseBullet::isStarted() {
    return _started;
}

cocostudio::Armature* BaseBullet::addArmature(const std::string& name, const std::string& movement, bool loop) {
    cocostudio::Armature* armature = cocostudio::Armature::create(name);
    if (!armature) {
        log("BaseBullet: armature \"%s\" of bullet code %d is missing", name.c_str(), _code);
        return nullptr;
    }
    addChild(armature);
    armature->getAnimation()->play(movement, -1, loop ? 1 : -1);
    return armature;
}

void BaseBullet::takeHitRectFromArmature() {
    if (_armature) {
        setHitRect(_armature->getBoundingBox());
    }
}

void BaseBullet::initHomingView(const std::string& armature, float stepLength, bool loop) {
    // The step length is set first, then the armature is made, so the hit rectangle comes from
    // this armature. A missing armature leaves _armature null and the hit rectangle unchanged.
    _baseSpeed = Vec2(stepLength, 0);
    _armature = addArmature(armature, "bullet", loop);
    takeHitRectFromArmature();
}
