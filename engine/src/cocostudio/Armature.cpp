/*
 * Builds and runs a skeleton of bones as a scene node. Initialization takes the named skeleton and
 * its animation data from the shared data manager and creates every bone in the data's stored
 * order, with each parent made before the bones that refer to it. Bones sit in a name map and in a
 * list ordered parent before child; a tween slot per bone, in the same order, caches the frame
 * range over which that tween's output holds still, and the animation reads and writes these
 * slots. Each update advances the animation, poses bones, updates nested armatures and then sends
 * queued events, while geometry methods derive size, anchor and hit tests from display boxes.
 */
#include "cocostudio/Armature.h"

#include <algorithm>
#include <new>
#include <set>

#include "base/ResourceLog.h"
#include "base/ccMacros.h"
#include "cocostudio/ArmatureDataManager.h"
#include "cocostudio/Tween.h"
#include "math/AffineTransform.h"

namespace cocostudio {

// Returns an autoreleased armature, or nullptr when allocation or init fails; a failed object is
// deleted here.
Armature* Armature::create() {
    auto* armature = new (std::nothrow) Armature();
    if (armature && armature->init()) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

Armature* Armature::create(const std::string& name) {
    return create(name, nullptr);
}

Armature* Armature::create(const std::string& name, Bone* parentBone) {
    auto* armature = new (std::nothrow) Armature();
    if (armature && armature->init(name, parentBone)) {
        armature->autorelease();
        return armature;
    }
    delete armature;
    return nullptr;
}

// The hold range starts empty (from 1 until 0) and holds are marked invalid, so the first pose
// computes every tween; bones start dirty so the first updateBones visits each one.
Armature::Armature()
    : _armatureData(nullptr), _animation(nullptr), _parentBone(nullptr), _tweenHoldsValid(false), _allHoldFrom(1),
      _allHoldUntil(0), _bonesMayBeDirty(true), _bonesAlwaysChecked(false), _bonePass(1), _mayHaveChildArmatures(false),
      _version(0), _armatureTransformDirty(true), _blendFunc(cocos2d::BlendFunc::ALPHA_PREMULTIPLIED) {}

Armature::~Armature() {
    // The bones go with the children; they must not reach back into this armature meanwhile.
    for (Bone* bone : _boneList)
        bone->setArmature(nullptr);
    _boneDic.clear();
    _boneList.clear();
    _tweenSlots.clear();
    // Clears the animation's back pointer before the release, since other holders may keep the
    // animation alive after this armature is gone.
    if (_animation)
        _animation->init(nullptr);
    CC_SAFE_RELEASE(_animation);
    CC_SAFE_RELEASE(_armatureData);
}

bool Armature::init() {
    return init("");
}

bool Armature::init(const std::string& name) {
    return init(name, nullptr);
}

// Returns false only when the node fails to initialize or a named skeleton has no loaded data;
// missing animation data alone yields an armature that plays nothing. The animation is made before
// any data is set, because both branches hand animation data to it.
bool Armature::init(const std::string& name, Bone* parentBone) {
    if (!Node::init())
        return false;
    _parentBone = parentBone;
    setAnimation(ArmatureAnimation::create(this));

    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    // An empty name gives an empty skeleton and empty animation data, both named new_armature.
    if (name.empty()) {
        setName("new_armature");
        auto* data = ArmatureData::create();
        data->name = getName();
        setArmatureData(data);
        auto* animationData = AnimationData::create();
        animationData->name = getName();
        _animation->setAnimationData(animationData);
    } else {
        ArmatureData* data = manager->findArmatureDataForCreate(name);
        if (!data) {
            cocos2d::logMissingResource("Armature", name, "its file is not loaded");
            return false;
        }
        setName(name);
        setArmatureData(data);
        AnimationData* animationData = manager->findAnimationDataForCreate(name);
        if (!animationData) {
            CCLOG("Armature \"%s\": no animation data; it plays nothing", name.c_str());
            animationData = AnimationData::create();
            animationData->name = name;
        }
        _animation->setAnimationData(animationData);
        // As createBone for every name in file order would, without looking the names up again.
        const auto& order = data->getBoneCreationOrder();
        std::vector<Bone*> made;
        made.reserve(order.size());
        // Each step's parent is an index into the bones made so far, or negative for a top-level
        // bone, so it must be smaller than the step's own position.
        for (const ArmatureData::BoneCreation& step : order) {
            Bone* bone = Bone::create(step.boneData->name);
            bone->setArmature(this);
            bone->setBoneData(step.boneData);
            attachBone(bone, step.parent >= 0 ? made[static_cast<size_t>(step.parent)] : nullptr);
            made.push_back(bone);
        }
    }
    _version = _armatureData->dataVersion;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Bones are posed before measuring, because offset and anchor come from posed display boxes in
    // armature space.
    updateBones();
    updateOffsetPoint();
    return true;
}

// Retains the new object before releasing the old one, so setting the object already held does not
// free it.
void Armature::setAnimation(ArmatureAnimation* animation) {
    if (animation)
        animation->retain();
    CC_SAFE_RELEASE(_animation);
    _animation = animation;
}

void Armature::setArmatureData(ArmatureData* armatureData) {
    if (armatureData)
        armatureData->retain();
    CC_SAFE_RELEASE(_armatureData);
    _armatureData = armatureData;
    // Whether keyframe values are relative to the setup pose depends on the data's version.
    for (Bone* bone : _boneList)
        bone->setTweenDirty();
}

// Rebuilds one slot per bone in list order, each with an empty hold range, so after reordering or
// removal every tween is recomputed on the next pose.
void Armature::syncTweenSlots() {
    _tweenSlots.clear();
    _tweenSlots.reserve(_boneList.size());
    for (Bone* bone : _boneList)
        _tweenSlots.push_back({bone->getTween(), 1, 0});
    _tweenHoldsValid = false;
}

std::string Armature::getDescription() const {
    return "<Armature | Name = " + getName() + ">";
}

// Bones -----------------------------------------------------------------------------------------

Bone* Armature::createBone(const std::string& boneName) {
    if (Bone* existing = getBone(boneName))
        return existing;
    BoneData* boneData = _armatureData->getBoneData(boneName);
    if (!boneData)
        return nullptr;

    // Parents first; a parent chain that loops back is cut where it closes.
    std::string parentName = boneData->parentName;
    // The outermost call owns the chain, and nested calls for parents append through this
    // per-thread pointer; the owner clears it before its vector goes out of scope. Example: if A's
    // parent is B and B's parent is A, createBone(A) lists A and recurses for B, B finds A in the
    // chain and becomes top-level, and A is then attached under B.
    static thread_local std::vector<const std::string*>* inProgress = nullptr;
    std::vector<const std::string*> chain;
    bool owner = inProgress == nullptr;
    if (owner)
        inProgress = &chain;
    inProgress->push_back(&boneData->name);
    if (!parentName.empty()) {
        const bool loops = std::any_of(inProgress->begin(), inProgress->end(),
                                       [&parentName](const std::string* name) { return *name == parentName; });
        if (loops || !_armatureData->getBoneData(parentName)) {
            CCLOG("Armature \"%s\": bone \"%s\" has an unusable parent \"%s\"; it is a top-level bone",
                  getName().c_str(), boneName.c_str(), parentName.c_str());
            parentName.clear();
        } else {
            createBone(parentName);
        }
    }
    if (owner)
        inProgress = nullptr;

    Bone* bone = Bone::create(boneName);
    bone->setArmature(this);
    bone->setBoneData(boneData);
    addBone(bone, parentName);
    return bone;
}

// A second bone with a name already taken is refused and the existing one kept; an unknown parent
// name is logged and the bone is attached top-level.
void Armature::addBone(Bone* bone, const std::string& parentName) {
    if (!bone)
        return;
    if (_boneDic.at(bone->getName())) {
        CCLOG("Armature \"%s\": a bone named \"%s\" exists already", getName().c_str(), bone->getName().c_str());
        return;
    }
    Bone* parent = nullptr;
    if (!parentName.empty()) {
        parent = _boneDic.at(parentName);
        if (!parent)
            CCLOG("Armature \"%s\": no parent bone \"%s\"", getName().c_str(), parentName.c_str());
    }
    attachBone(bone, parent);
}

// Appends to the list, so bone order is attachment order, and init and createBone attach each
// parent first. The new slot starts with an empty hold range and holds are invalidated, so the
// next pose computes this tween.
void Armature::attachBone(Bone* bone, Bone* parent) {
    if (parent)
        parent->addChildBone(bone);
    bone->setArmature(this);
    _boneDic.insert(bone->getName(), bone);
    _boneList.push_back(bone);
    _tweenSlots.push_back({bone->getTween(), 1, 0});
    _tweenHoldsValid = false;
    addChild(bone, bone->getLocalZOrder());
}

Bone* Armature::getBone(const std::string& name) const {
    return _boneDic.at(name);
}

// Acts only on a bone registered here under its own name; an empty or unknown parent name leaves
// it top-level.
void Armature::changeBoneParent(Bone* bone, const std::string& parentName) {
    if (!bone || getBone(bone->getName()) != bone)
        return;
    if (Bone* oldParent = bone->getParentBone())
        oldParent->removeChildBone(bone, false);
    if (!parentName.empty())
        if (Bone* parent = getBone(parentName))
            parent->addChildBone(bone);
    // Parents must be posed before their children.
    _boneList.erase(std::remove(_boneList.begin(), _boneList.end(), bone), _boneList.end());
    // The bone goes just after its new parent, or to the end when it has none.
    auto position = _boneList.end();
    if (Bone* parent = bone->getParentBone())
        position = std::find(_boneList.begin(), _boneList.end(), parent) + 1;
    _boneList.insert(position, bone);
    std::vector<Bone*> ordered;
    std::set<Bone*> placed;
    // Then a depth-first pass puts each registered ancestor ahead of its bone and otherwise keeps
    // list order, since the moved bone's descendants may sit before it. Example: [A, C, B] with C
    // under A, moving A under B, gives [C, B, A] after the insert and [B, A, C] after the pass;
    // slots are rebuilt to match.
    std::function<void(Bone*)> place = [&](Bone* b) {
        if (placed.count(b))
            return;
        if (b->getParentBone() && getBone(b->getParentBone()->getName()) == b->getParentBone())
            place(b->getParentBone());
        placed.insert(b);
        ordered.push_back(b);
    };
    for (Bone* b : _boneList)
        place(b);
    _boneList = ordered;
    syncTweenSlots();
}

// Acts only on a registered bone. A reference is held for the whole removal because removeChild
// may drop the last one, and the animation first drops keyframe events on this bone; without
// recursion the child bones are unlinked from it but stay registered here.
void Armature::removeBone(Bone* bone, bool recursion) {
    if (!bone || getBone(bone->getName()) != bone)
        return;
    bone->retain();
    _animation->onBoneRemoved(bone);
    // A copy is iterated, so the loop does not rely on the bone's child list staying the same
    // while children are removed.
    auto children = bone->getChildrenBone();
    for (Bone* child : children) {
        if (recursion)
            removeBone(child, true);
        else
            bone->removeChildBone(child, false);
    }
    bone->removeFromParent(false);
    bone->setArmature(nullptr);
    _boneList.erase(std::remove(_boneList.begin(), _boneList.end(), bone), _boneList.end());
    syncTweenSlots();
    _boneDic.erase(bone->getName());
    removeChild(bone, true);
    bone->release();
}

// Time ------------------------------------------------------------------------------------------

void Armature::onEnter() {
    Node::onEnter();
    // A nested armature is updated by the armature that shows it.
    if (!_parentBone)
        scheduleUpdate();
}

void Armature::onExit() {
    Node::onExit();
    unscheduleUpdate();
}

// Order matters: time advances, the pose is applied, nested armatures follow with the same dt over
// a copy of the list, and events go out last so listeners see this update's final pose.
void Armature::update(float dt) {
    retain(); // callbacks may remove this armature
    _animation->update(dt);
    updateBones();
    if (_mayHaveChildArmatures) {
        for (Bone* bone : std::vector<Bone*>(_boneList))
            if (Armature* child = bone->getChildArmature())
                child->update(dt);
    }
    _animation->dispatchEvents();
    release();
}

void Armature::updateBones() {
    _animation->updatePose();
    // Bones whose inputs did not change keep their transforms (parents come first); when none
    // was marked, no bone is looked at.
    if (_bonesMayBeDirty || _bonesAlwaysChecked) {
        for (Bone* bone : _boneList)
            bone->updateWorldTransformIfChanged(_bonePass);
        // Bumped once per visit, so every visit hands the bones a pass number not used before.
        ++_bonePass;
        _bonesMayBeDirty = false;
    }
    _armatureTransformDirty = false;
}

// Geometry ----------------------------------------------------------------------------------------

void Armature::updateOffsetPoint() {
    // The box of the shown displays in bone space (the offset not yet applied).
    cocos2d::Rect box;
    bool first = true;
    // Hidden bones, hidden displays and empty boxes are left out; with none left the box stays
    // zero, giving zero size and offset while the anchor is kept.
    for (Bone* bone : _boneList) {
        if (!bone->isVisible() || !bone->getDisplayManager()->isVisible())
            continue;
        cocos2d::Rect display = bone->getDisplayManager()->getBoundingBox();
        if (display.size.width == 0 && display.size.height == 0)
            continue;
        cocos2d::Rect r = cocos2d::RectApplyTransform(display, bone->getNodeToArmatureTransform());
        if (first)
            box = r;
        else
            box.merge(r);
        first = false;
    }
    setContentSize(box.size);
    // The offset moves the box's corner to the node origin, and the anchor is where the skeleton
    // origin falls in the box. Example: a box from (-50, -10) of size 100 by 200 gives offset (50,
    // 10) and anchor (0.5, 0.05).
    _offsetPoint = cocos2d::Vec2(-box.origin.x, -box.origin.y);
    cocos2d::Vec2 anchor = _anchorPoint;
    if (box.size.width != 0)
        anchor.x = _offsetPoint.x / box.size.width;
    if (box.size.height != 0)
        anchor.y = _offsetPoint.y / box.size.height;
    Node::setAnchorPoint(anchor);
    for (Bone* bone : _boneList)
        bone->markTransformUpdated();
}

void Armature::setAnchorPoint(const cocos2d::Vec2& point) {
    Node::setAnchorPoint(point);
}

// Unions the bones' display boxes, skipping empty ones; with none, it is an empty box at the
// offset point. The result is in the parent's coordinates.
cocos2d::Rect Armature::getBoundingBox() const {
    cocos2d::Rect box;
    bool first = true;
    for (Bone* bone : _boneList) {
        cocos2d::Rect r = bone->getDisplayBoundingBox();
        if (r.size.width == 0 && r.size.height == 0)
            continue;
        if (first)
            box = r;
        else
            box.merge(r);
        first = false;
    }
    if (first)
        box = cocos2d::Rect(_offsetPoint.x, _offsetPoint.y, 0, 0);
    return cocos2d::RectApplyTransform(box, getNodeToParentTransform());
}

// Tests the last bone in the list first and returns the first hit, so later bones win; the point
// is in parent coordinates and boxes without area never match.
Bone* Armature::getBoneAtPoint(float x, float y) const {
    cocos2d::Vec2 point(x, y);
    for (auto it = _boneList.rbegin(); it != _boneList.rend(); ++it) {
        Bone* bone = *it;
        cocos2d::Rect r = cocos2d::RectApplyTransform(bone->getDisplayBoundingBox(), getNodeToParentTransform());
        if (r.size.width > 0 && r.size.height > 0 && r.containsPoint(point))
            return bone;
    }
    return nullptr;
}

} // namespace cocostudio
