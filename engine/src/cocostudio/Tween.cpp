/*
 * Samples a bone's keyframe list at a frame, optionally blends the result with the pose captured
 * at play(), and hands the result to the bone only when it differs from the last one handed over.
 * It also works out how long that pose stays valid (_holdUntil), so later frames inside a still
 * stretch need no new work. invalidatePose clears this cache and marks the armature's hold ranges
 * invalid, except while updatePose is changing the bone's display. play() must run before
 * updatePose, because it captures the starting pose and sets the keyframe data.
 */
#include "cocostudio/Tween.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "cocostudio/Armature.h"
#include "cocostudio/Bone.h"
#include "cocostudio/TweenFunction.h"

namespace cocostudio {

namespace {

// Compares raw bytes, so 0 and -0 differ and a NaN equals an identical NaN, unlike ==.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof(float)) == 0;
}

// Equal to the bit, so that handing b over instead of a would change nothing (0 and -0 differ).
bool samePose(const BaseData& a, const BaseData& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && a.zOrder == b.zOrder && sameBits(a.skewX, b.skewX) &&
           sameBits(a.skewY, b.skewY) && sameBits(a.scaleX, b.scaleX) && sameBits(a.scaleY, b.scaleY) &&
           sameBits(a.tweenRotate, b.tweenRotate) && a.isUseColorInfo == b.isUseColorInfo && a.a == b.a &&
           a.r == b.r && a.g == b.g && a.b == b.b;
}

// Under this test, -0 + 0 * t yields +0, so -0 fails; NaN is excluded as well.
bool isPlainValue(float v) {
    return !std::isnan(v) && !(v == 0 && std::signbit(v));
}

// Integers strictly between -2^24 and 2^24 convert to float without rounding.
bool isExactInFloat(int v) {
    return v > -(1 << 24) && v < (1 << 24);
}

// Whether tweening from key to next gives key's values to the bit at every point: the values agree,
// and none of key's is one that from + 0 * t would change (-0, NaN) or a colour a float would round.
bool holdsStill(const BaseData& key, const BaseData& next) {
    return samePose(key, next) && isPlainValue(key.x) && isPlainValue(key.y) && isPlainValue(key.skewX) &&
           isPlainValue(key.skewY) && isPlainValue(key.scaleX) && isPlainValue(key.scaleY) && isExactInFloat(key.a) &&
           isExactInFloat(key.r) && isExactInFloat(key.g) && isExactInFloat(key.b);
}

// Sentinels for _holdUntil: kNever marks no later frame as covered by the pose handed over, and
// kForever marks every later frame as covered.
constexpr float kNever = -std::numeric_limits<float>::infinity();
constexpr float kForever = std::numeric_limits<float>::infinity();

} // namespace

Tween* Tween::create(Bone* bone) {
    auto* tween = new (std::nothrow) Tween();
    if (tween && tween->init(bone)) {
        tween->autorelease();
        return tween;
    }
    delete tween;
    return nullptr;
}

// Starts with no key index and no pose handed over, so the first updatePose always hands both the
// pose and the display to the bone.
Tween::Tween()
    : _bone(nullptr), _movementBoneData(nullptr), _lastKeyIndex(-1), _limitAngles(false), _ignored(false),
      _handedDisplayIndex(-1), _poseHandedOver(false), _handingOver(false), _holdUntil(kNever) {}

Tween::~Tween() {
    CC_SAFE_RELEASE(_movementBoneData);
}

bool Tween::init(Bone* bone) {
    _bone = bone;
    return bone != nullptr;
}

// Retains the new data before releasing the old, so setting the same object again does not free it
// in between.
void Tween::setMovementBoneData(MovementBoneData* data) {
    if (data)
        data->retain();
    CC_SAFE_RELEASE(_movementBoneData);
    _movementBoneData = data;
    invalidatePose();
}

void Tween::invalidatePose() {
    // Skipped while updatePose is changing the bone's display, so a call back into this tween
    // during that change does not discard the pose just handed over.
    if (_handingOver)
        return;
    _poseHandedOver = false;
    _holdUntil = kNever;
    // Also clears the armature's flag that the hold ranges of its tweens are valid.
    if (Armature* armature = _bone ? _bone->getArmature() : nullptr)
        armature->_tweenHoldsValid = false;
}

void Tween::setIgnored(bool ignored) {
    _ignored = ignored;
    invalidatePose();
}

void Tween::play(MovementBoneData* movementBoneData) {
    // _from is copied from the bone's current tween data before the new movement is set, so
    // blending in updatePose starts from the pose the bone last had.
    _from.copy(&_bone->_tweenData);
    setMovementBoneData(movementBoneData);
    _lastKeyIndex = -1;
    Armature* armature = _bone->getArmature();
    ArmatureData* data = armature ? armature->getArmatureData() : nullptr;
    // Angles are limited during interpolation only for armature data with dataVersion below 1.0;
    // with no armature data they are not limited.
    _limitAngles = data && data->dataVersion < 1.0f;
}

void Tween::stop() {
    setMovementBoneData(nullptr);
    _lastKeyIndex = -1;
}

// Finds the last keyframe whose frameID is at or before frame, or the first keyframe when frame
// comes before them all, and copies its values. It interpolates toward the next keyframe only when
// the key tweens and frame lies strictly after it. Example: with keys at 0 and 10, frame 4 gives a
// linear t of 0.4 before easing. It requires a non-empty frame list and returns the chosen key
// index.
int Tween::samplePose(float frame, BaseData& out) const {
    const auto& frames = _movementBoneData->frameList;
    const ssize_t count = frames.size();
    ssize_t k = 0;
    while (k + 1 < count && frames.at(k + 1)->frameID <= frame)
        ++k;
    FrameData* key = frames.at(k);
    out.BaseData::copy(key);
    if (k + 1 >= count || !key->isTween || frame <= key->frameID)
        return static_cast<int>(k);
    FrameData* next = frames.at(k + 1);
    const float span = static_cast<float>(next->frameID - key->frameID);
    // When the next key sits at the same or an earlier frame, the division would be by zero or
    // give a negative t, so the key's values are kept.
    if (span <= 0)
        return static_cast<int>(k);
    float t = (frame - key->frameID) / span;
    t = TweenFunction::tweenTo(t, static_cast<TweenType>(key->tweenEasing),
                               key->easingParams.empty() ? nullptr : key->easingParams.data(), key->easingParamNumber);
    out.interpolate(*key, *next, t, _limitAngles);
    return static_cast<int>(k);
}

// Fills a whole FrameData, including the key's event and child-movement names, and then overwrites
// its pose fields with the sampled pose.
void Tween::sample(float frame, FrameData* out, int* keyIndex) const {
    const auto& frames = _movementBoneData->frameList;
    ssize_t k = 0;
    while (k + 1 < frames.size() && frames.at(k + 1)->frameID <= frame)
        ++k;
    FrameData* key = frames.at(k);
    out->copy(key);
    out->frameID = key->frameID;
    out->strEvent = key->strEvent;
    out->strMovement = key->strMovement;
    const int sampled = samplePose(frame, *out);
    if (keyIndex)
        *keyIndex = sampled;
}

// blend runs from the pose captured at play() (0) to the sampled pose (1). The bone's tween data
// is written and marked dirty only when the pose differs, to the bit, from the last one handed
// over, or on the first hand-over after an invalidation.
void Tween::updatePose(float frame, float blend) {
    if (!_movementBoneData || _movementBoneData->frameList.empty()) {
        _holdUntil = kForever; // nothing to pose until another movement comes
        return;
    }
    BaseData pose;
    const int keyIndex = samplePose(frame, pose);
    FrameData* key = _movementBoneData->frameList.at(keyIndex);
    const int displayIndex = key->displayIndex;
    if (blend < 1.0f) {
        // The blended pose keeps the sampled key's zOrder rather than an interpolated one.
        const int zOrder = pose.zOrder;
        BaseData mixed;
        mixed.interpolate(_from, pose, blend, true);
        pose.copy(&mixed);
        pose.zOrder = zOrder;
    }
    const bool handOver = !_poseHandedOver;
    if (handOver || !samePose(pose, _handedPose)) {
        _bone->_tweenData.copy(&pose);
        _handedPose.copy(&pose);
        _bone->setTweenDirty();
    }
    // The index is always recorded, but the display changes only when the display manager is not
    // forcing its own display.
    if (handOver || displayIndex != _handedDisplayIndex) {
        _handedDisplayIndex = displayIndex;
        if (!_bone->getDisplayManager()->isForceChangeDisplay()) {
            _handingOver = true;
            _bone->changeDisplayWithIndex(displayIndex, false);
            _handingOver = false;
        }
    }
    // A child movement starts once on entering a keyframe, not on every frame spent in it.
    if (keyIndex != _lastKeyIndex) {
        _lastKeyIndex = keyIndex;
        if (!key->strMovement.empty())
            _bone->playChildMovement(key->strMovement);
    }
    _poseHandedOver = true;
    // While blending, the hold range is kNever, so the next update samples again.
    _holdUntil = blend >= 1.0f ? holdUntil(keyIndex) : kNever;
}

// Returns the frame up to which the current pose stays unchanged. Example: for a non-tweening key
// at 5 with the next key at 12, it returns 12. The last key gives kForever. A tweening key whose
// next key has different values gives kNever.
float Tween::holdUntil(int keyIndex) const {
    const auto& frames = _movementBoneData->frameList;
    FrameData* key = frames.at(keyIndex);
    if (keyIndex + 1 >= frames.size())
        return kForever; // the last keyframe: its values from here on
    FrameData* next = frames.at(keyIndex + 1);
    const float nextFrame = static_cast<float>(next->frameID);
    // Later frames before the next keyframe find the same keyframe; their pose is the key's values
    // when the key does not tween, or tweens to equal values.
    if (!key->isTween || next->frameID <= key->frameID || holdsStill(*key, *next))
        return nextFrame;
    return kNever;
}

} // namespace cocostudio
