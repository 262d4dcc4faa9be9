/*
 * Implements the plain data records of armature animation (transforms and colors, displays, bones,
 * armatures, frames, movements and textures), each made autoreleased by its create(). BaseData's
 * subtract and interpolate turn two poses into a change or an in-between pose, and can turn skew
 * angles the short way round. ArmatureData keeps bones by name plus their first-added order, and
 * derives from them a cached creation order in which each parent comes before its children; adding
 * a bone drops that cache. SpriteDisplayData holds a retained sprite frame that the display
 * factory falls back on when a fresh lookup finds none.
 */
#include "cocostudio/Datas.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "2d/SpriteFrame.h"
#include "base/ccMacros.h"

namespace cocostudio {

namespace {

// Allocates without throwing; on allocation failure nothing is autoreleased and null is returned,
// so every create() below can return null.
template <typename T>
T* createAutoreleased() {
    T* object = new (std::nothrow) T();
    if (object)
        object->autorelease();
    return object;
}

// t = 0 gives from and t = 1 gives to; t is not clamped, so values outside 0..1 extrapolate.
float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// The angle difference that turns the shorter way round.
float shortestDelta(float delta) {
    const float pi = static_cast<float>(M_PI);
    // Moves delta into -pi..pi by whole turns: 3pi/2 becomes -pi/2, so a turn from 0 to 270
    // degrees runs as -90 degrees; exactly pi stays pi.
    while (delta > pi)
        delta -= 2 * pi;
    while (delta < -pi)
        delta += 2 * pi;
    return delta;
}

} // namespace

// BaseData ----------------------------------------------------------------------------------

BaseData* BaseData::create() {
    return createAutoreleased<BaseData>();
}

// Defaults form the identity pose: no offset, unit scale, no skew, opaque white with color info
// off.
BaseData::BaseData()
    : x(0), y(0), zOrder(0), skewX(0), skewY(0), scaleX(1), scaleY(1), tweenRotate(0), isUseColorInfo(false), a(255),
      r(255), g(255), b(255) {}

BaseData::~BaseData() {}

// Copies every transform and color field, zOrder included; node is dereferenced, so it must not be
// null.
void BaseData::copy(const BaseData* node) {
    x = node->x;
    y = node->y;
    zOrder = node->zOrder;
    scaleX = node->scaleX;
    scaleY = node->scaleY;
    skewX = node->skewX;
    skewY = node->skewY;
    tweenRotate = node->tweenRotate;
    isUseColorInfo = node->isUseColorInfo;
    a = node->a;
    r = node->r;
    g = node->g;
    b = node->b;
}

void BaseData::setColor(const cocos2d::Color4B& color) {
    r = color.r;
    g = color.g;
    b = color.b;
    a = color.a;
}

// Channels are stored as int; the casts wrap values outside 0..255, such as negative deltas from
// subtract, instead of clamping them.
cocos2d::Color4B BaseData::getColor() {
    return cocos2d::Color4B(static_cast<GLubyte>(r), static_cast<GLubyte>(g), static_cast<GLubyte>(b),
                            static_cast<GLubyte>(a));
}

// Stores to minus from, so this record then holds a change rather than a pose; zOrder is left as
// it was. Color channels can go negative: to.a 100 and from.a 255 give -155. With limit, skews
// take the short way: 0.1 to 6.2 radians gives 6.1, which becomes about -0.18.
void BaseData::subtract(BaseData* from, BaseData* to, bool limit) {
    x = to->x - from->x;
    y = to->y - from->y;
    scaleX = to->scaleX - from->scaleX;
    scaleY = to->scaleY - from->scaleY;
    skewX = to->skewX - from->skewX;
    skewY = to->skewY - from->skewY;
    if (limit) {
        skewX = shortestDelta(skewX);
        skewY = shortestDelta(skewY);
    }
    // Color info is on if either end uses it, so a color change at one end is not lost.
    isUseColorInfo = from->isUseColorInfo || to->isUseColorInfo;
    a = to->a - from->a;
    r = to->r - from->r;
    g = to->g - from->g;
    b = to->b - from->b;
    tweenRotate = to->tweenRotate - from->tweenRotate;
}

void BaseData::interpolate(const BaseData& from, const BaseData& to, float t, bool shortestAngle) {
    x = lerp(from.x, to.x, t);
    y = lerp(from.y, to.y, t);
    scaleX = lerp(from.scaleX, to.scaleX, t);
    scaleY = lerp(from.scaleY, to.scaleY, t);
    float dX = to.skewX - from.skewX;
    float dY = to.skewY - from.skewY;
    if (shortestAngle) {
        dX = shortestDelta(dX);
        dY = shortestDelta(dY);
    }
    skewX = from.skewX + dX * t;
    skewY = from.skewY + dY * t;
    zOrder = from.zOrder;
    tweenRotate = from.tweenRotate;
    isUseColorInfo = from.isUseColorInfo || to.isUseColorInfo;
    // Colors are rounded to the nearest integer: 255 to 0 at t 0.5 gives 127.5, which lround makes
    // 128.
    a = static_cast<int>(std::lround(lerp(static_cast<float>(from.a), static_cast<float>(to.a), t)));
    r = static_cast<int>(std::lround(lerp(static_cast<float>(from.r), static_cast<float>(to.r), t)));
    g = static_cast<int>(std::lround(lerp(static_cast<float>(from.g), static_cast<float>(to.g), t)));
    b = static_cast<int>(std::lround(lerp(static_cast<float>(from.b), static_cast<float>(to.b), t)));
}

// Displays ------------------------------------------------------------------------------------

DisplayData* DisplayData::create() {
    return createAutoreleased<DisplayData>();
}

// Strips the extension only when the last dot lies in the final path segment: "a/b.png" gives
// "a/b", while "a.dir/b" comes back whole because a slash follows the dot. An empty name comes
// back empty.
const std::string DisplayData::changeDisplayToTexture(const std::string& displayName) {
    size_t dot = displayName.find_last_of('.');
    if (dot != std::string::npos && displayName.find('/', dot) == std::string::npos)
        return displayName.substr(0, dot);
    return displayName;
}

// CS_DISPLAY_MAX stands for no known type; createDisplayNode gives such data an empty node.
DisplayData::DisplayData() : displayType(CS_DISPLAY_MAX) {}

void DisplayData::copy(DisplayData* displayData) {
    displayName = displayData->displayName;
    displayType = displayData->displayType;
}

SpriteDisplayData* SpriteDisplayData::create() {
    return createAutoreleased<SpriteDisplayData>();
}

// Gives up the one reference that setCachedFrame took.
SpriteDisplayData::~SpriteDisplayData() {
    CC_SAFE_RELEASE(_cachedFrame);
}

// Takes a reference on the new frame and drops the one on the old; null clears the cache. The
// early return keeps counts unchanged when the same frame is set again.
void SpriteDisplayData::setCachedFrame(cocos2d::SpriteFrame* frame) {
    if (frame == _cachedFrame)
        return;
    if (frame)
        frame->retain();
    CC_SAFE_RELEASE(_cachedFrame);
    _cachedFrame = frame;
}

// Skin data is copied only when the source is a sprite display too; the cached frame is not
// copied.
void SpriteDisplayData::copy(DisplayData* displayData) {
    DisplayData::copy(displayData);
    if (auto* sprite = dynamic_cast<SpriteDisplayData*>(displayData))
        skinData.copy(&sprite->skinData);
}

ArmatureDisplayData* ArmatureDisplayData::create() {
    return createAutoreleased<ArmatureDisplayData>();
}

ParticleDisplayData* ParticleDisplayData::create() {
    return createAutoreleased<ParticleDisplayData>();
}

// Bones and armatures ---------------------------------------------------------------------------

BoneData* BoneData::create() {
    return createAutoreleased<BoneData>();
}

// displayIndex starts at -1, outside any list index; the bone transform starts as identity.
BoneData::BoneData() : displayIndex(-1) {
    boneDataTransform = cocos2d::AffineTransformMakeIdentity();
}

BoneData::~BoneData() {}

void BoneData::addDisplayData(DisplayData* displayData) {
    displayDataList.pushBack(displayData);
}

// Negative or out-of-range indices give null instead of failing.
DisplayData* BoneData::getDisplayData(int index) {
    return index >= 0 && index < displayDataList.size() ? displayDataList.at(index) : nullptr;
}

ArmatureData* ArmatureData::create() {
    return createAutoreleased<ArmatureData>();
}

// The creation order starts unknown, so the first getBoneCreationOrder builds it.
ArmatureData::ArmatureData() : dataVersion(0.1f), _creationOrderKnown(false) {}

ArmatureData::~ArmatureData() {}

// Null is ignored. boneNames gets each name once, in first-added order, even when a later bone of
// the same name goes into boneDataDic. Every add drops the cached creation order, since parents
// may now resolve differently.
void ArmatureData::addBoneData(BoneData* boneData) {
    if (!boneData)
        return;
    if (boneDataDic.find(boneData->name) == boneDataDic.end())
        boneNames.push_back(boneData->name);
    boneDataDic.insert(boneData->name, boneData);
    _creationOrderKnown = false;
    _creationOrder.clear();
}

// Rebuilt on first use after a change by walking boneNames in order, each walk with a fresh chain;
// bones already placed are found and reused, so each bone appears once.
const std::vector<ArmatureData::BoneCreation>& ArmatureData::getBoneCreationOrder() {
    if (!_creationOrderKnown) {
        _creationOrder.clear();
        for (const std::string& boneName : boneNames) {
            std::vector<const std::string*> chain;
            addToCreationOrder(boneName, chain);
        }
        _creationOrderKnown = true;
    }
    return _creationOrder;
}

// The step of boneName (made now unless made before), after its parent's; -1 for unknown names.
// chain holds the names whose parents are being made, to cut a loop where it closes.
int ArmatureData::addToCreationOrder(const std::string& boneName, std::vector<const std::string*>& chain) {
    // Bones already placed return their step, so a parent shared by many children is added once;
    // the search is linear, which makes a full build quadratic in bone count.
    for (size_t i = 0; i < _creationOrder.size(); ++i)
        if (_creationOrder[i].boneData->name == boneName)
            return static_cast<int>(i);
    BoneData* boneData = getBoneData(boneName);
    if (!boneData)
        return -1;
    chain.push_back(&boneData->name);
    int parent = -1;
    const std::string& parentName = boneData->parentName;
    if (!parentName.empty()) {
        // A parent already on the chain closes a loop. For A whose parent is B and B whose parent
        // is A: making A pushes A, then B finds A on the chain, so B becomes top-level at step 0
        // and A gets parent 0.
        const bool loops = std::any_of(chain.begin(), chain.end(),
                                       [&parentName](const std::string* name) { return *name == parentName; });
        if (loops || !getBoneData(parentName)) {
            CCLOG("Armature \"%s\": bone \"%s\" has an unusable parent \"%s\"; it is a top-level bone", name.c_str(),
                  boneName.c_str(), parentName.c_str());
        } else {
            parent = addToCreationOrder(parentName, chain);
        }
    }
    // Pushed after its parent, so a parent's step is always smaller than its child's.
    _creationOrder.push_back({boneData, parent});
    return static_cast<int>(_creationOrder.size()) - 1;
}

BoneData* ArmatureData::getBoneData(const std::string& boneName) {
    return boneDataDic.at(boneName);
}

// Frames and movements -------------------------------------------------------------------------

FrameData* FrameData::create() {
    return createAutoreleased<FrameData>();
}

// Defaults: one-frame duration, tweening on, premultiplied alpha blending.
FrameData::FrameData()
    : frameID(0), duration(1), tweenEasing(0), easingParamNumber(0), isTween(true), displayIndex(0),
      blendFunc(cocos2d::BlendFunc::ALPHA_PREMULTIPLIED) {}

FrameData::~FrameData() {}

// Base fields are always copied, frame fields only when the source is a FrameData; frameID is not
// copied.
void FrameData::copy(const BaseData* baseData) {
    BaseData::copy(baseData);
    if (auto* frame = dynamic_cast<const FrameData*>(baseData)) {
        duration = frame->duration;
        displayIndex = frame->displayIndex;
        tweenEasing = frame->tweenEasing;
        easingParamNumber = frame->easingParamNumber;
        easingParams = frame->easingParams;
        isTween = frame->isTween;
        blendFunc = frame->blendFunc;
    }
}

MovementBoneData* MovementBoneData::create() {
    return createAutoreleased<MovementBoneData>();
}

MovementBoneData::MovementBoneData() : delay(0), scale(1), duration(0) {}

MovementBoneData::~MovementBoneData() {}

void MovementBoneData::addFrameData(FrameData* frameData) {
    frameList.pushBack(frameData);
}

FrameData* MovementBoneData::getFrameData(int index) {
    return index >= 0 && index < frameList.size() ? frameList.at(index) : nullptr;
}

MovementData* MovementData::create() {
    return createAutoreleased<MovementData>();
}

MovementData::MovementData() : duration(0), scale(1), durationTo(0), durationTween(0), loop(true), tweenEasing(0) {}

MovementData::~MovementData() {}

// movBoneData is dereferenced for its name, so it must not be null; unlike addMovement, no name
// order is kept.
void MovementData::addMovementBoneData(MovementBoneData* movBoneData) {
    movBoneDataDic.insert(movBoneData->name, movBoneData);
}

MovementBoneData* MovementData::getMovementBoneData(const std::string& boneName) {
    return movBoneDataDic.at(boneName);
}

AnimationData* AnimationData::create() {
    return createAutoreleased<AnimationData>();
}

AnimationData::AnimationData() {}

AnimationData::~AnimationData() {}

// Null is ignored; movementNames records each name once, in first-added order.
void AnimationData::addMovement(MovementData* movData) {
    if (!movData)
        return;
    if (movementDataDic.find(movData->name) == movementDataDic.end())
        movementNames.push_back(movData->name);
    movementDataDic.insert(movData->name, movData);
}

MovementData* AnimationData::getMovement(const std::string& movementName) {
    return movementDataDic.at(movementName);
}

ssize_t AnimationData::getMovementCount() {
    return movementDataDic.size();
}

// Textures -------------------------------------------------------------------------------------

ContourData* ContourData::create() {
    return createAutoreleased<ContourData>();
}

TextureData* TextureData::create() {
    return createAutoreleased<TextureData>();
}

// The pivot defaults to the center; size stays zero until set.
TextureData::TextureData() : height(0), width(0), pivotX(0.5f), pivotY(0.5f) {}

} // namespace cocostudio
