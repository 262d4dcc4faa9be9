#pragma once
// The pose of one bone in the current movement: its keyframe values at a data position, eased
// between keyframes, and blended from the previous pose during a movement's blend-in.

#include "base/Ref.h"
#include "cocostudio/Datas.h"

namespace cocostudio {

class Bone;
class ArmatureAnimation;

class Tween : public cocos2d::Ref {
public:
    static Tween* create(Bone* bone);

    Tween();
    virtual ~Tween();
    virtual bool init(Bone* bone);

    /**
     * Follows movementBoneData from now on; the pose at this moment is kept as the start of the
     * blend-in. Null means the bone has no keyframes in the movement: it shows nothing.
     */
    virtual void play(MovementBoneData* movementBoneData);
    /** Leaves the movement: the bone keeps its last pose. */
    virtual void stop();

    /**
     * Poses the bone at data position frame; blend in 0..1 mixes the pose kept at play() with the
     * movement's pose (1: the movement's pose alone).
     */
    virtual void updatePose(float frame, float blend);

    void setMovementBoneData(MovementBoneData* data);
    MovementBoneData* getMovementBoneData() const { return _movementBoneData; }
    Bone* getBone() const { return _bone; }

    /** Keyframe values at a data position (eased, no blend). */
    void sample(float frame, FrameData* out, int* keyIndex) const;

    /**
     * The pose last handed to the bone no longer stands for what the bone shows (its tween data or
     * its displays were changed from outside): the next updatePose hands its pose over again.
     */
    void invalidatePose();
    /** Set by the bone: movements leave it alone. */
    void setIgnored(bool ignored);
    bool isIgnored() const { return _ignored; }
    /**
     * After updatePose(frame, 1): the pose stays the same to the bit for every later frame before
     * this one (the keyframe holds still until the next), as long as nothing invalidates it.
     */
    float getHoldUntil() const { return _holdUntil; }

protected:
    /** The eased keyframe values at frame (no blend) into out; returns the keyframe's index. */
    int samplePose(float frame, BaseData& out) const;
    /** See getHoldUntil(); the current frame found keyIndex. */
    float holdUntil(int keyIndex) const;

    Bone* _bone;
    MovementBoneData* _movementBoneData;
    BaseData _from;
    int _lastKeyIndex;
    /** Tween angles the shorter way round (files older than 1.0 store angles that way). */
    bool _limitAngles;
    bool _ignored;
    /**
     * What the last updatePose handed to the bone. While the next pose is the same to the bit and
     * nothing changed the bone's tween data or displays meanwhile, the bone is left alone: most
     * keyframes of most movements hold still, and a bone not touched is not recomputed.
     */
    BaseData _handedPose;
    int _handedDisplayIndex;
    bool _poseHandedOver;
    /** While this tween changes its own bone's display (that is no change from outside). */
    bool _handingOver;
    float _holdUntil;
};

} // namespace cocostudio
