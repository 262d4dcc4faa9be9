/*
 * update drives the field's states. A first target makes a plane if there is none and, from idle,
 * starts the launch movement. shoot then starts every plane on an evenly spaced orbit, or returns
 * to idle if the target died meanwhile. Losing the target calls the planes back, and reback
 * returns the field to idle. upgrade adds planes and lines them up with the first one.
 */
#include "TowerPlane.h"

#include "BulletPlane.h"
#include "GameManager.h"

TowerPlane::TowerPlane() : _planeState(PLANES_IDLE) {}

bool TowerPlane::init(int type, int mode) {
    if (!BaseFort::init(type, mode)) {
        return false;
    }
    // Reset here as well, so a tower that is set up again starts idle.
    _planeState = PLANES_IDLE;
    return true;
}

void TowerPlane::initArmature() {
    _planes.clear();
    buildStandardArmatures(armatureNameOf(_type));
    if (_mode == FORT_MODE_BATTLE) {
        bindArmatureEvents(_mainArmature, true);
    }
    BaseFort::initArmature();
}

float TowerPlane::planeStep() const {
    const int interval = getIntervalOfLevel();
    // A shorter interval gives faster planes: an interval of 600 ms gives a step of 30. An
    // interval of zero or below falls back to the plane's default.
    return interval > 0 ? 18000.0f / static_cast<float>(interval) : BulletPlane::DEFAULT_STEP;
}

float TowerPlane::orbitAngleOf(size_t i) const {
    // Needs at least one plane. At level 3, with the first plane at 30 degrees, planes 1 and 2 sit
    // at 150 and 270.
    return _planes.front()->getAngle() + 360.0f / static_cast<float>(_level) * static_cast<float>(i);
}

BulletPlane* TowerPlane::addPlane() {
    const int damage = getBulletDamage();
    auto* plane = static_cast<BulletPlane*>(BaseBullet::create(BULLET_PLANE, _level, damage, _strengthTier));
    if (!plane) {
        return nullptr;
    }
    plane->setPosition(getPosition() + _muzzleOffset);
    plane->setTower(this);
    plane->setOrbitRadius(getRangeOfLevel());
    plane->setStep(planeStep());
    keepBullet(plane);
    launch(plane, _muzzleOffset, BaseBullet::BULLET_Z_ORDER);
    _planes.push_back(plane);
    return plane;
}

void TowerPlane::update(int /*ms*/) {
    _target = GameManager::getInstance()->findTarget(this);
    if (_target) {
        if (_planes.empty()) {
            addPlane();
        }
        if (_planeState == PLANES_IDLE) {
            _planeState = PLANES_LAUNCHING;
            // The planes themselves leave only in shoot.
            fire(0);
        }
    } else if (_planeState > PLANES_IDLE && !_planes.empty()) {
        _planeState = PLANES_CALLED_BACK;
        for (BulletPlane* plane : _planes) {
            plane->stop();
        }
    }
}

int TowerPlane::fire(float /*angle*/) {
    turnAndAttack(0, MUZZLE_DISTANCE);
    return 0;
}

void TowerPlane::shoot() {
    if (!_target || !_target->isAlive()) {
        playAction(FORT_ACTION_BREATH);
        _planeState = PLANES_IDLE;
        return;
    }
    _planeState = PLANES_OUT;
    for (size_t i = 0; i < _planes.size(); ++i) {
        _planes[i]->start();
        _planes[i]->setAngle(orbitAngleOf(i));
    }
}

void TowerPlane::onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) {
    // The field stays in its launch pose while the planes are out.
    if (event != "attackover") {
        BaseFort::onFrameEvent(bone, event, originIndex, currentIndex);
    }
}

void TowerPlane::onMovementEvent(cocostudio::Armature* /*armature*/, cocostudio::MovementEventType type,
                                 const std::string& movement) {
    // No other movement event is acted on here, and none is passed on to BaseFort.
    if (type == cocostudio::MovementEventType::COMPLETE && movement == "RebackAction") {
        playAction(FORT_ACTION_BREATH);
    }
}

void TowerPlane::reback() {
    playAction(FORT_ACTION_REBACK);
    _planeState = PLANES_IDLE;
}

void TowerPlane::upgrade() {
    BaseFort::upgrade();
    // One plane per level: two new ones when the field had none yet.
    const size_t wanted = _planes.empty() ? 2 : 1;
    for (size_t n = 0; n < wanted; ++n) {
        addPlane();
    }
    if (_planes.empty()) {
        return;
    }
    BulletPlane* first = _planes.front();
    const int damage = getBulletDamage();
    for (size_t i = 0; i < _planes.size(); ++i) {
        BulletPlane* plane = _planes[i];
        // Later planes copy the first one's activity, state and radius, so a plane added
        // mid-flight joins the orbit where the others already are.
        if (i > 0) {
            plane->setActive(first->isActive());
            plane->setState(first->getState());
            plane->setRadius(first->getRadius());
            plane->setAngle(orbitAngleOf(i));
        }
        plane->setOrbitRadius(getRangeOfLevel());
        plane->setStep(planeStep());
        plane->setDamage(damage);
    }
}

void TowerPlane::onExit() {
    for (BulletPlane* plane : _planes) {
        plane->setActive(false);
    }
    _planes.clear();
    BaseFort::onExit();
}
