#include "cocostudio/Tween.h"

#include <new>

#include "cocostudio/Armature.h"
#include "cocostudio/Bone.h"
#include "cocostudio/TweenFunction.h"

namespace cocostudio {

Tween* Tween::create(Bone* bone) {
    auto* tween = new (std::nothrow) Tween();
    if (tween && tween->init(bone)) {
        tween->autorelease();
        return tween;
    }
    delete tween;
    return nullptr;
}

Tween::Tween() : _bone(nullptr), _movementBoneData(nullptr), _lastKeyIndex(-1), _limitAngles(false) {}

Tween::~Tween() {
    CC_SAFE_RELEASE(_movementBoneData);
}

bool Tween::init(Bone* bone) {
    _bone = bone;
    return bone != nullptr;
}

void Tween::setMovementBoneData(MovementBoneData* data) {
    if (data)
        data->retain();
    CC_SAFE_RELEASE(_movementBoneData);
    _movementBoneData = data;
}

void Tween::play(MovementBoneData* movementBoneData) {
    _from.copy(_bone->getTweenData());
    setMovementBoneData(movementBoneData);
    _lastKeyIndex = -1;
    Armature* armature = _bone->getArmature();
    ArmatureData* data = armature ? armature->getArmatureData() : nullptr;
    _limitAngles = data && data->dataVersion < 1.0f;
}

void Tween::stop() {
    setMovementBoneData(nullptr);
    _lastKeyIndex = -1;
}

void Tween::sample(float frame, FrameData* out, int* keyIndex) const {
    const auto& frames = _movementBoneData->frameList;
    const ssize_t count = frames.size();
    ssize_t k = 0;
    while (k + 1 < count && frames.at(k + 1)->frameID <= frame)
        ++k;
    FrameData* key = frames.at(k);
    out->copy(key);
    out->frameID = key->frameID;
    out->strEvent = key->strEvent;
    out->strMovement = key->strMovement;
    if (keyIndex)
        *keyIndex = static_cast<int>(k);
    if (k + 1 >= count || !key->isTween || frame <= key->frameID)
        return;
    FrameData* next = frames.at(k + 1);
    const float span = static_cast<float>(next->frameID - key->frameID);
    if (span <= 0)
        return;
    float t = (frame - key->frameID) / span;
    t = TweenFunction::tweenTo(t, static_cast<TweenType>(key->tweenEasing),
                               key->easingParams.empty() ? nullptr : key->easingParams.data(), key->easingParamNumber);
    out->interpolate(*key, *next, t, _limitAngles);
}

void Tween::updatePose(float frame, float blend) {
    if (!_movementBoneData || _movementBoneData->frameList.empty())
        return;
    FrameData pose;
    int keyIndex = 0;
    sample(frame, &pose, &keyIndex);
    const int displayIndex = pose.displayIndex;
    const int zOrder = pose.zOrder;
    if (blend < 1.0f) {
        BaseData mixed;
        mixed.interpolate(_from, pose, blend, true);
        pose.BaseData::copy(&mixed);
        pose.zOrder = zOrder;
    }
    _bone->getTweenData()->copy(&pose);
    if (!_bone->getDisplayManager()->isForceChangeDisplay())
        _bone->changeDisplayWithIndex(displayIndex, false);
    if (keyIndex != _lastKeyIndex) {
        _lastKeyIndex = keyIndex;
        if (!pose.strMovement.empty())
            _bone->playChildMovement(pose.strMovement);
    }
    _bone->setTweenDirty();
}

} // namespace cocostudio
