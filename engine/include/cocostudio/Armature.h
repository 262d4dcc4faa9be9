#pragma once
// A cocostudio armature: a node with a tree of bones made from ArmatureData and an
// ArmatureAnimation playing the movements of the AnimationData of the same name.
//
// Creation. create(name) returns null (with a log line) when no data of that name is known, as
// for a missing armature file; callers check. create() and create("") give an empty armature.
//
// Geometry. At creation the bones are posed in the setup pose (each bone's bone_data transform
// showing its "dI" display); the box of those displays, in the armature's own space, gives the
// content size and the anchor point, chosen so that the armature's origin stays at its position.
// Content size and anchor are computed only then (and by updateOffsetPoint()), never by playing.
// getBoundingBox() measures the current pose: the shown displays of the visible bones (skins by
// their sprite frames' original sizes, so rotated and trimmed sheet frames count as their
// untrimmed pictures), in the parent's space; it follows movements, display changes and removed
// bones. Opacity and colour cascade to the bones and their displays.
//
// Time. The armature updates while it is in the running scene (scheduled update), with the
// scheduler's scaled dt: see ArmatureAnimation for timing and events.

#include <string>
#include <vector>

#include "2d/Node.h"
#include "base/Map.h"
#include "cocostudio/ArmatureAnimation.h"
#include "cocostudio/Bone.h"
#include "cocostudio/Datas.h"

namespace cocostudio {

class Tween;

class Armature : public cocos2d::Node {
public:
    static Armature* create();
    /** Null when no armature data of that name is known. */
    static Armature* create(const std::string& name);
    static Armature* create(const std::string& name, Bone* parentBone);

    Armature();
    virtual ~Armature();

    virtual bool init() override;
    virtual bool init(const std::string& name);
    virtual bool init(const std::string& name, Bone* parentBone);

    /** Adds a bone under the bone parentName ("" for the top level). */
    virtual void addBone(Bone* bone, const std::string& parentName);
    /** The bone of that name, or null. */
    virtual Bone* getBone(const std::string& name) const;
    virtual void changeBoneParent(Bone* bone, const std::string& parentName);
    /** Removes the bone (with recursion its child bones too); its keyframe events stop. */
    virtual void removeBone(Bone* bone, bool recursion);
    const cocos2d::Map<std::string, Bone*>& getBoneDic() const { return _boneDic; }
    /** Bones in creation order (parents before children). */
    const std::vector<Bone*>& getBoneList() const { return _boneList; }

    virtual cocos2d::Rect getBoundingBox() const override;
    /** The top-most bone whose shown display contains the point (parent space), or null. */
    Bone* getBoneAtPoint(float x, float y) const;

    virtual void update(float dt) override;
    virtual void onEnter() override;
    virtual void onExit() override;

    /** Poses every bone now (setup pose or current keyframes). */
    void updateBones();
    /** Recomputes content size and anchor from the current pose. */
    virtual void updateOffsetPoint();
    virtual void setAnchorPoint(const cocos2d::Vec2& point) override;
    /** Where the armature's origin lies in its content space (minus the box's lower-left). */
    virtual const cocos2d::Vec2& getOffsetPoints() const { return _offsetPoint; }

    virtual void setAnimation(ArmatureAnimation* animation);
    virtual ArmatureAnimation* getAnimation() const { return _animation; }

    virtual void setArmatureData(ArmatureData* armatureData);
    virtual ArmatureData* getArmatureData() const { return _armatureData; }
    virtual void setParentBone(Bone* parentBone) { _parentBone = parentBone; }
    virtual Bone* getParentBone() const { return _parentBone; }
    virtual void setVersion(float version) { _version = version; }
    virtual float getVersion() const { return _version; }
    virtual bool getArmatureTransformDirty() const { return _armatureTransformDirty; }

    virtual void setBlendFunc(const cocos2d::BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    virtual const cocos2d::BlendFunc& getBlendFunc() const { return _blendFunc; }

    virtual std::string getDescription() const override;

protected:
    friend class ArmatureAnimation;
    friend class Bone;
    friend class DisplayManager;
    friend class Tween;

    /**
     * A bone's tween (in bone order) and the frames [holdFrom, holdUntil) of the current movement
     * in which its pose stands still, so that the animation passes it by without touching it.
     */
    struct TweenSlot {
        Tween* tween;
        float holdFrom;
        float holdUntil;
    };

    Bone* createBone(const std::string& boneName);
    /** Adds a bone not in the armature yet under parent (null: top level). */
    void attachBone(Bone* bone, Bone* parent);
    /** Rebuilds the tween slots after the bone list changed. */
    void syncTweenSlots();

    ArmatureData* _armatureData;
    ArmatureAnimation* _animation;
    Bone* _parentBone;
    cocos2d::Map<std::string, Bone*> _boneDic;
    std::vector<Bone*> _boneList;
    std::vector<TweenSlot> _tweenSlots;
    /** False after anything changed a tween from outside: the next pose pass visits every tween. */
    bool _tweenHoldsValid;
    /** The frames in which every tween holds still (the intersection of the slots' holds). */
    float _allHoldFrom;
    float _allHoldUntil;
    /** Whether a bone may need recomputing (see Bone::markBoneDirty); the bone pass is skipped otherwise. */
    bool _bonesMayBeDirty;
    /** A bone's position follows its parent's size in every visit: look at every bone in every pass. */
    bool _bonesAlwaysChecked;
    /** Stamp of the bone pass under way (or the next one); see Bone::updateWorldTransformIfChanged. */
    unsigned int _bonePass;
    /** Whether a bone ever held an armature display (only then the update looks for them). */
    bool _mayHaveChildArmatures;
    cocos2d::Vec2 _offsetPoint;
    float _version;
    bool _armatureTransformDirty;
    cocos2d::BlendFunc _blendFunc;
};

} // namespace cocostudio
