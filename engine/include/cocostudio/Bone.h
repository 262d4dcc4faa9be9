#pragma once
// One bone of an armature: a node whose transform is its setup pose (relative to its parent bone)
// combined with the current movement's keyframe values, and which shows one of its displays.
// Bones are children of their armature; their displays are children of the bone.

#include <string>

#include "2d/Node.h"
#include "base/Vector.h"
#include "cocostudio/Datas.h"
#include "cocostudio/DisplayManager.h"

namespace cocostudio {

class Armature;
class Tween;

class Bone : public cocos2d::Node {
public:
    static Bone* create();
    static Bone* create(const std::string& name);

    Bone();
    virtual ~Bone();
    virtual bool init() override;
    virtual bool init(const std::string& name);

    /** Adds a display made from data at index (replacing the one there). */
    void addDisplay(DisplayData* displayData, int index);
    /** Adds a ready node (a sprite or an armature) as display at index. */
    void addDisplay(cocos2d::Node* display, int index);
    void removeDisplay(int index);
    /**
     * Shows display index (-1: nothing). With force the choice holds against the animation's
     * keyframes until the next change without force.
     */
    void changeDisplayWithIndex(int index, bool force);
    void changeDisplayWithName(const std::string& name, bool force);
    CC_DEPRECATED_ATTRIBUTE void changeDisplayByIndex(int index, bool force) { changeDisplayWithIndex(index, force); }
    CC_DEPRECATED_ATTRIBUTE void changeDisplayByName(const std::string& name, bool force) {
        changeDisplayWithName(name, force);
    }

    void addChildBone(Bone* child);
    void setParentBone(Bone* parent);
    Bone* getParentBone() const { return _parentBone; }
    /** Leaves its armature (with recursion its child bones too, else they keep no parent bone). */
    using cocos2d::Node::removeFromParent;
    void removeFromParent(bool recursion);
    void removeChildBone(Bone* bone, bool recursion);
    const cocos2d::Vector<Bone*>& getChildrenBone() const { return _childrenBone; }

    /** Recomputes the transform from setup pose, keyframe values and parent bone. */
    void updateWorldTransform();
    /**
     * Recomputes the transform when one of its inputs changed since the last time: the keyframe
     * values, the node's own position, scale or rotation, the bone data, the parent bone's
     * transform (changed in this armature pass, whose stamp is pass), or the z order, colour or
     * opacity were set from outside (the keyframes win again). Parents go first.
     */
    void updateWorldTransformIfChanged(unsigned int pass);
    virtual const cocos2d::Mat4& getNodeToParentTransform() const override;
    /** The bone's transform in armature space (offset not included). */
    cocos2d::Mat4 getNodeToArmatureTransform() const;
    virtual void setLocalZOrder(int zOrder) override;
    void updateZOrder();
    virtual void setVisible(bool visible) override;
    virtual void setColor(const cocos2d::Color3B& color) override;
    virtual void setOpacity(GLubyte opacity) override;

    // The node's own position, scale and rotation move the bone on top of its data: a change
    // has it recomputed at the next update.
    using cocos2d::Node::setPosition;
    virtual void setPosition(float x, float y) override;
    virtual void setNormalizedPosition(const cocos2d::Vec2& position) override;
    using cocos2d::Node::setScale;
    virtual void setScaleX(float scaleX) override;
    virtual void setScaleY(float scaleY) override;
    virtual void setScale(float scale) override;
    virtual void setScale(float scaleX, float scaleY) override;
    virtual void setRotation(float rotation) override;
    virtual void setRotation3D(const cocos2d::Vec3& rotation) override;
    virtual void setRotationSkewX(float rotationX) override;
    virtual void setRotationSkewY(float rotationY) override;

    /** The display node shown now, or null. */
    cocos2d::Node* getDisplayRenderNode();
    DisplayType getDisplayRenderNodeType();
    DisplayManager* getDisplayManager() const { return _displayManager; }
    /** The box of the shown display in the armature's content space; Rect::ZERO when none. */
    cocos2d::Rect getDisplayBoundingBox() const;

    void setBoneData(BoneData* boneData);
    BoneData* getBoneData() const { return _boneData; }
    void setArmature(Armature* armature);
    Armature* getArmature() const { return _armature; }
    /** The nested armature shown now, or null. */
    Armature* getChildArmature() const;
    void setChildArmature(Armature* childArmature);
    void playChildMovement(const std::string& movement);

    Tween* getTween() const { return _tween; }
    /**
     * The current movement's values for this bone, relative to the setup pose. The caller may
     * change them: the bone is recomputed, and a movement's keyframes set them again, at the next
     * update.
     */
    BaseData* getTweenData();
    /** The combined values the transform is made from (recomputed at the next update). */
    BaseData* getWorldInfo();
    void setTweenDirty() { markBoneDirty(); }
    void setTransformDirty(bool dirty);
    /** Tells the drawing that the transform changed (the armature moved its offset). */
    void markTransformUpdated();
    bool isTransformDirty() const { return _boneTransformDirty; }

    /** When set, movements leave this bone alone. */
    void setIgnoreMovementBoneData(bool ignore);
    bool isIgnoreMovementBoneData() const { return _ignoreMovementBoneData; }

    void setBlendFunc(const cocos2d::BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const cocos2d::BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendDirty(bool dirty) { _blendDirty = dirty; }
    bool isBlendDirty() const { return _blendDirty; }

protected:
    friend class Tween;

    void applyTweenColor();
    /** This bone is recomputed at its armature's next update. */
    void markBoneDirty();

    BoneData* _boneData;
    Armature* _armature;
    Bone* _parentBone;
    cocos2d::Vector<Bone*> _childrenBone;
    Tween* _tween;
    DisplayManager* _displayManager;
    BaseData _tweenData;
    BaseData _worldInfo;
    cocos2d::Mat4 _armatureTransform;
    mutable cocos2d::Mat4 _parentTransform;
    bool _boneTransformDirty;
    /** The armature pass in which _armatureTransform last changed (children follow in that pass). */
    unsigned int _worldChangedPass;
    bool _ignoreMovementBoneData;
    bool _blendDirty;
    cocos2d::BlendFunc _blendFunc;
};

} // namespace cocostudio
