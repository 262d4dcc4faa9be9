/*
 * A Bone is one node in an armature's bone tree, and its pose comes from its setup data, its
 * tween's keyframe values and its own node position, scale and rotation. updateWorldTransform
 * combines these into _worldInfo and a matrix relative to the armature, chained through the parent
 * bone. updateWorldTransformIfChanged lets a pass skip bones whose inputs and parent did not
 * change. Setters mark the bone dirty and flag the owning armature so its next pass looks at bones
 * again. Displays are delegated to a DisplayManager, and z order and colour are recomputed from
 * tween data on each transform update.
 */
#include "cocostudio/Bone.h"

#include <cmath>
#include <new>

#include "DisplayFactory.h"
#include "base/ccMacros.h"
#include "cocostudio/Armature.h"
#include "cocostudio/ArmatureDefine.h"
#include "cocostudio/Tween.h"
#include "math/AffineTransform.h"

namespace cocostudio {

namespace {

// The transform of a data node: kX turns the y axis and kY the x axis clockwise (radians).
cocos2d::Mat4 matrixOf(const BaseData& d) {
    // Example: equal skewX and skewY of θ give a clockwise rotation by θ, unequal ones shear, and
    // scaleX 2 with skewY 0 puts 2 in m[0] and 0 in m[1].
    cocos2d::Mat4 m;
    m.m[0] = d.scaleX * std::cos(d.skewY);
    m.m[1] = -d.scaleX * std::sin(d.skewY);
    m.m[4] = d.scaleY * std::sin(d.skewX);
    m.m[5] = d.scaleY * std::cos(d.skewX);
    m.m[12] = d.x;
    m.m[13] = d.y;
    return m;
}

GLubyte clampByte(int v) {
    // Keeps int colour results in a byte: 300 becomes 255 and -5 becomes 0.
    return static_cast<GLubyte>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

} // namespace

// An unnamed bone; the name usually comes later from setBoneData.
Bone* Bone::create() {
    return create("");
}

Bone* Bone::create(const std::string& name) {
    // Returns an autoreleased bone, or null when allocation or init fails; the nothrow new makes
    // the null check meaningful.
    auto* bone = new (std::nothrow) Bone();
    if (bone && bone->init(name)) {
        bone->autorelease();
        return bone;
    }
    delete bone;
    return nullptr;
}

// The transform starts dirty so the first update computes it even if nothing is ever set.
Bone::Bone()
    : _boneData(nullptr), _armature(nullptr), _parentBone(nullptr), _tween(nullptr), _displayManager(nullptr),
      _boneTransformDirty(true), _worldChangedPass(0), _ignoreMovementBoneData(false), _blendDirty(false),
      _blendFunc(cocos2d::BlendFunc::ALPHA_PREMULTIPLIED) {}

// Releases what init and setBoneData retained; _armature and _parentBone are not owned.
Bone::~Bone() {
    CC_SAFE_RELEASE(_boneData);
    CC_SAFE_RELEASE(_tween);
    CC_SAFE_RELEASE(_displayManager);
}

bool Bone::init() {
    return init("");
}

bool Bone::init(const std::string& name) {
    // The tween and display manager belong to this bone and stay retained for its lifetime;
    // cascading passes the colour and opacity that applyTweenColor sets on to child nodes.
    if (!Node::init())
        return false;
    setName(name);
    _tween = Tween::create(this);
    _tween->retain();
    _displayManager = DisplayManager::create(this);
    _displayManager->retain();
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void Bone::setBoneData(BoneData* boneData) {
    // Null or unchanged data does nothing; otherwise the new data is retained before the old is
    // released. The z order is written to _localZOrder directly, bypassing setLocalZOrder. The
    // display list is rebuilt from the data and switched to its setup display without forcing.
    if (!boneData || boneData == _boneData)
        return;
    boneData->retain();
    CC_SAFE_RELEASE(_boneData);
    _boneData = boneData;
    setName(boneData->name);
    _localZOrder = boneData->zOrder;
    _displayManager->initDisplayList(boneData);
    _displayManager->changeDisplayWithIndex(boneData->displayIndex, false);
    markBoneDirty();
}

void Bone::setArmature(Armature* armature) {
    _armature = armature;
    markBoneDirty(); // whether keyframes are relative depends on the armature's data
    // The flag is set here too, so a child armature shown before the bone joined this armature is
    // still accounted for.
    if (armature && _displayManager->hasHadArmatureDisplay())
        armature->_mayHaveChildArmatures = true;
}

void Bone::markBoneDirty() {
    // The armature is flagged as well, so its next pass checks bones again.
    _boneTransformDirty = true;
    if (_armature)
        _armature->_bonesMayBeDirty = true;
}

void Bone::setTransformDirty(bool dirty) {
    // Clearing resets only this bone's flag; the armature's flag is left to its own pass.
    if (dirty)
        markBoneDirty();
    else
        _boneTransformDirty = false;
}

void Bone::setIgnoreMovementBoneData(bool ignore) {
    _ignoreMovementBoneData = ignore;
    _tween->setIgnored(ignore);
}

BaseData* Bone::getTweenData() {
    // The caller may write through the pointer.
    _tween->invalidatePose();
    markBoneDirty();
    return &_tweenData;
}

BaseData* Bone::getWorldInfo() {
    // Writes through this pointer last only until the next updateWorldTransform, which rebuilds
    // _worldInfo from the tween data.
    markBoneDirty();
    return &_worldInfo;
}

// Displays ----------------------------------------------------------------------------------------

void Bone::addDisplay(DisplayData* displayData, int index) {
    _displayManager->addDisplay(displayData, index);
}

void Bone::addDisplay(cocos2d::Node* display, int index) {
    _displayManager->addDisplay(display, index);
}

void Bone::removeDisplay(int index) {
    _displayManager->removeDisplay(index);
}

void Bone::changeDisplayWithIndex(int index, bool force) {
    _displayManager->changeDisplayWithIndex(index, force);
}

void Bone::changeDisplayWithName(const std::string& name, bool force) {
    _displayManager->changeDisplayWithName(name, force);
}

cocos2d::Node* Bone::getDisplayRenderNode() {
    return _displayManager->getDisplayRenderNode();
}

DisplayType Bone::getDisplayRenderNodeType() {
    return _displayManager->getDisplayRenderNodeType();
}

Armature* Bone::getChildArmature() const {
    return _displayManager->getDisplayArmature();
}

void Bone::setChildArmature(Armature* childArmature) {
    // The child armature is appended as a new display at the end of the list and shown at once;
    // null is ignored.
    if (!childArmature)
        return;
    childArmature->setParentBone(this);
    int index = static_cast<int>(_displayManager->getDecorativeDisplayList().size());
    addDisplay(childArmature, index);
    changeDisplayWithIndex(index, false);
}

void Bone::playChildMovement(const std::string& movement) {
    if (Armature* child = getChildArmature())
        child->getAnimation()->play(movement);
}

cocos2d::Rect Bone::getDisplayBoundingBox() const {
    // A hidden bone or display, or an empty box, gives zero; otherwise the box is mapped by
    // getNodeToParentTransform, which includes the armature's offset.
    if (!isVisible() || !_displayManager->isVisible())
        return cocos2d::Rect::ZERO;
    cocos2d::Rect box = _displayManager->getBoundingBox();
    if (box.size.width == 0 && box.size.height == 0)
        return cocos2d::Rect::ZERO;
    return cocos2d::RectApplyTransform(box, getNodeToParentTransform());
}

// Bone tree ---------------------------------------------------------------------------------------

void Bone::addChildBone(Bone* child) {
    // Null and duplicates are ignored, so a bone appears at most once among its children.
    if (!child || _childrenBone.contains(child))
        return;
    _childrenBone.pushBack(child);
    child->setParentBone(this);
}

void Bone::setParentBone(Bone* parent) {
    _parentBone = parent;
    markBoneDirty();
}

void Bone::removeChildBone(Bone* bone, bool recursion) {
    if (!bone || !_childrenBone.contains(bone))
        return;
    // Retained for the whole call, because erasing it from _childrenBone can drop its last
    // reference while it is still in use.
    bone->retain();
    if (recursion) {
        // A copy is walked, since each recursive removal erases from the original list.
        auto children = bone->_childrenBone;
        for (Bone* child : children)
            bone->removeChildBone(child, true);
    }
    bone->setParentBone(nullptr);
    _childrenBone.eraseObject(bone);
    bone->release();
}

void Bone::removeFromParent(bool recursion) {
    if (_parentBone)
        _parentBone->removeChildBone(this, recursion);
}

// Transform -----------------------------------------------------------------------------------------

void Bone::updateWorldTransform() {
    const bool relative =
        !_armature || !_armature->getArmatureData() || _armature->getArmatureData()->dataVersion >= VERSION_COMBINED;
    // Copying first means fields that are not rebuilt below, such as colour and z order, come from
    // the keyframe.
    _worldInfo.copy(&_tweenData);
    if (relative && _boneData) {
        // Keyframe values are relative to the setup pose: positions and angles add, scales add
        // their difference from 1.
        _worldInfo.x = _boneData->x + _tweenData.x;
        _worldInfo.y = _boneData->y + _tweenData.y;
        _worldInfo.skewX = _boneData->skewX + _tweenData.skewX;
        _worldInfo.skewY = _boneData->skewY + _tweenData.skewY;
        // Example: setup scale 1.2 with keyframe scale 0.9 gives 1.2 + 0.9 - 1 = 1.1, and a
        // keyframe scale of 1 leaves the setup value.
        _worldInfo.scaleX = _boneData->scaleX + _tweenData.scaleX - 1;
        _worldInfo.scaleY = _boneData->scaleY + _tweenData.scaleY - 1;
    }
    // The node's own position, scale and rotation move the bone on top of its data.
    _worldInfo.x += _position.x;
    _worldInfo.y += _position.y;
    _worldInfo.scaleX *= _scaleX;
    _worldInfo.scaleY *= _scaleY;
    // Node rotations are in degrees and the data skews in radians, so the rotations are converted
    // before they are added.
    _worldInfo.skewX += CC_DEGREES_TO_RADIANS(_rotationZ_X);
    _worldInfo.skewY += CC_DEGREES_TO_RADIANS(_rotationZ_Y);

    cocos2d::Mat4 local = matrixOf(_worldInfo);
    // The parent's matrix must already be current, so within a pass a parent has to be updated
    // before its children.
    _armatureTransform = _parentBone ? _parentBone->_armatureTransform * local : local;
    if (_armature) {
        // Children follow in this pass, or (called between passes) in the next one.
        _worldChangedPass = _armature->_bonePass;
        _armature->_bonesMayBeDirty = true;
    }
    markTransformUpdated();
    updateZOrder();
    applyTweenColor();
    // Cleared last because updateZOrder and applyTweenColor call setters that mark the bone dirty
    // again.
    _boneTransformDirty = false;
    _transformDirty = false; // the node's own position, scale and rotation are in
}

void Bone::updateWorldTransformIfChanged(unsigned int pass) {
    // Example: in pass 7, a parent updated during pass 7 has _worldChangedPass 7, so its children
    // recompute even when they are clean.
    const bool parentChanged = _parentBone && _parentBone->_worldChangedPass == pass;
    if (_boneTransformDirty || _transformDirty || parentChanged)
        updateWorldTransform();
}

void Bone::markTransformUpdated() {
    _transformUpdated = true;
    _inverseDirty = true;
}

const cocos2d::Mat4& Bone::getNodeToParentTransform() const {
    // The armature's offset points are added to the translation on each call; the result lives in
    // the mutable _parentTransform, so the returned reference stays valid only until the next
    // call.
    _parentTransform = _armatureTransform;
    if (_armature) {
        const cocos2d::Vec2& offset = _armature->getOffsetPoints();
        _parentTransform.m[12] += offset.x;
        _parentTransform.m[13] += offset.y;
    }
    return _parentTransform;
}

cocos2d::Mat4 Bone::getNodeToArmatureTransform() const {
    return _armatureTransform;
}

void Bone::setLocalZOrder(int zOrder) {
    // An unchanged value neither sets nor marks anything.
    if (_localZOrder != zOrder) {
        Node::setLocalZOrder(zOrder);
        markBoneDirty(); // the keyframes' z order wins again at the next update
    }
}

void Bone::setPosition(float x, float y) {
    Node::setPosition(x, y);
    markBoneDirty();
}

void Bone::setNormalizedPosition(const cocos2d::Vec2& position) {
    Node::setNormalizedPosition(position);
    // The position follows the parent's size during every visit from now on.
    if (_armature)
        _armature->_bonesAlwaysChecked = true;
    markBoneDirty();
}

void Bone::setScaleX(float scaleX) {
    Node::setScaleX(scaleX);
    markBoneDirty();
}

void Bone::setScaleY(float scaleY) {
    Node::setScaleY(scaleY);
    markBoneDirty();
}

void Bone::setScale(float scale) {
    Node::setScale(scale);
    markBoneDirty();
}

void Bone::setScale(float scaleX, float scaleY) {
    Node::setScale(scaleX, scaleY);
    markBoneDirty();
}

void Bone::setRotation(float rotation) {
    Node::setRotation(rotation);
    markBoneDirty();
}

void Bone::setRotation3D(const cocos2d::Vec3& rotation) {
    Node::setRotation3D(rotation);
    markBoneDirty();
}

void Bone::setRotationSkewX(float rotationX) {
    Node::setRotationSkewX(rotationX);
    markBoneDirty();
}

void Bone::setRotationSkewY(float rotationY) {
    Node::setRotationSkewY(rotationY);
    markBoneDirty();
}

void Bone::setColor(const cocos2d::Color3B& color) {
    Node::setColor(color);
    markBoneDirty();
}

void Bone::setOpacity(GLubyte opacity) {
    Node::setOpacity(opacity);
    markBoneDirty();
}

void Bone::updateZOrder() {
    const bool relative =
        !_armature || !_armature->getArmatureData() || _armature->getArmatureData()->dataVersion >= VERSION_COMBINED;
    // Example: relative data with setup z 3 and keyframe z 2 gives 5, while older data uses 2
    // alone; because this goes through setLocalZOrder, a change also marks the bone dirty.
    int z = _tweenData.zOrder;
    if (relative && _boneData)
        z += _boneData->zOrder;
    setLocalZOrder(z);
}

void Bone::setVisible(bool visible) {
    Node::setVisible(visible);
}

void Bone::applyTweenColor() {
    BaseData color;
    color.copy(&_tweenData);
    if (_boneData && _boneData->isUseColorInfo) {
        // Example: tween alpha 200 with bone alpha 128 gives 200 * 128 / 255, about 100; the setup
        // colour only scales the keyframe colour down.
        color.a = color.a * _boneData->a / 255;
        color.r = color.r * _boneData->r / 255;
        color.g = color.g * _boneData->g / 255;
        color.b = color.b * _boneData->b / 255;
    }
    const cocos2d::Color3B rgb(clampByte(color.r), clampByte(color.g), clampByte(color.b));
    // Setters run only on a real change, since each one marks the bone dirty.
    if (!(rgb == _realColor))
        setColor(rgb);
    const GLubyte alpha = clampByte(color.a);
    if (alpha != _realOpacity)
        setOpacity(alpha);
}

} // namespace cocostudio
