/*
 * Sizes the magnet beam. initView makes the end piece and the beam at level-1 scale, setLevel
 * rescales the beam to the tower's level, and setTarget stretches it along x and moves the end
 * piece to its tip.
 */
#include "BulletMagnet.h"

#include "BaseMonster.h"

USING_NS_CC;

BulletMagnet::BulletMagnet() : _endArmature(nullptr), _unitLength(0) {}

void BulletMagnet::initView() {
    _endArmature = addArmature("citie", "boom", true);
    _armature = addArmature("citie", _animationName, true);
    setLevel(_level);
    _unitLength = UNIT_LENGTH;
    takeHitRectFromArmature();
    // The beam's size follows its tower's level through setLevel, not the level it was made with.
    _level = 1;
    if (_armature) {
        _armature->setScale(levelScale(1));
    }
}

void BulletMagnet::setLevel(int level) {
    _level = level;
    if (_armature) {
        _armature->setScale(level == 1 ? 0.8f : (level == 2 ? 0.9f : 1.0f));
    }
}

void BulletMagnet::setTarget(BaseItems* target) {
    _target = target;
    if (!target) {
        return;
    }
    Vec2 point = target->getPosition();
    if (target->getKind() == ITEM_KIND_MONSTER) {
        point = static_cast<BaseMonster*>(target)->getAimPoint();
    }
    // The stretch is the distance measured in beam lengths. A target 340 points away gives x scale
    // 2 and puts the end piece at x = -360.
    const float stretch = getPosition().distance(point) / _unitLength;
    if (_armature) {
        _armature->setScaleX(stretch);
    }
    if (_endArmature) {
        _endArmature->setPosition(Vec2(-END_PIECE_DISTANCE * stretch, _armature ? _armature->getPositionY() : 0.0f));
    }
}
