/*
 * Plays a ring pulse whose hit area is a circle of the set radius round the node. play restarts
 * the animation and clears the hit list, and a bulletend frame event calls stop, which hides the
 * ring and lets the next play start again. Pause messages from the message centre hold and resume
 * the animation, and the node registers for them on entering the scene and unregisters on exit.
 */
#include "BulletSoundWave.h"

#include "MessageCenter.h"

USING_NS_CC;

BulletSoundWave::BulletSoundWave() : _playing(false), _radius(0) {}

void BulletSoundWave::onEnter() {
    BaseBullet::onEnter();
    MessageCenter::getInstance()->addDelegator(this);
}

void BulletSoundWave::onExit() {
    MessageCenter::getInstance()->removeDelegator(this);
    BaseBullet::onExit();
}

void BulletSoundWave::initView() {
    _playing = false;
    _armature = addArmature("lingdang", _animationName, false);
    setLevel(_level);
    if (_armature) {
        _armature->getAnimation()->setFrameEventCallFunc(
            [this](cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) {
                onFrameEvent(bone, event, originIndex, currentIndex);
            });
    }
    takeHitRectFromArmature();
    // The ring made by the tower's first attack plays that attack's pulse.
    _playing = true;
    _radius = 0;
}

void BulletSoundWave::setLevel(int level) {
    _level = level;
    if (_armature) {
        _armature->setScale(level == 1 ? 0.8f : (level == 2 ? 0.9f : 1.0f));
    }
}

void BulletSoundWave::setRadius(float radius) {
    _radius = radius;
    if (_armature) {
        // The scale becomes radius over the art radius, replacing the level scale, so the drawn
        // ring matches the circle that overlaps tests.
        _armature->setScale(radius / ART_RADIUS);
    }
}

void BulletSoundWave::play() {
    // The hit list empties on every call, even while a pulse is running, so objects can be hit
    // again within it.
    _hitList.clear();
    // The animation restarts only when no pulse is running; stop clears _playing at the end of
    // each pulse.
    if (_armature && !_playing) {
        _playing = true;
        setVisible(true);
        _armature->getAnimation()->play(_animationName);
    }
}

void BulletSoundWave::setAnimationSpeed(float speed) {
    if (_armature) {
        _armature->getAnimation()->setSpeedScale(speed);
    }
}

bool BulletSoundWave::overlaps(const CollisionQuad& shape) {
    return shape.intersectsCircle(BaseItems::getNodeScreenPosition(this), _radius);
}

void BulletSoundWave::start() {
    _started = true;
}

void BulletSoundWave::stop() {
    _started = false;
    setVisible(false);
    _playing = false;
    _hitList.clear();
}

void BulletSoundWave::onMessage(int id) {
    if (!_armature) {
        return;
    }
    cocostudio::ArmatureAnimation* animation = _armature->getAnimation();
    // Pausing requires isPlaying and resuming requires isPause, so a message that does not match
    // the animation's state does nothing.
    if ((id == MSG_UNLOCK_PAUSE_ON || id == MSG_DIALOG_PAUSE_ON) && animation->isPlaying()) {
        animation->pause();
    } else if ((id == MSG_UNLOCK_PAUSE_OFF || id == MSG_DIALOG_PAUSE_OFF) && animation->isPause()) {
        animation->resume();
    }
}

void BulletSoundWave::onFrameEvent(cocostudio::Bone* /*bone*/, const std::string& event, int /*originIndex*/,
                                   int /*currentIndex*/) {
    // Ending on this event lets the next play restart the pulse.
    if (event == "bulletend") {
        stop();
    }
}

bool BulletSoundWave::isPlaying() {
    return _playing;
}
void BulletSoundWave::setPlaying(bool playing) {
    _playing = playing;
}
