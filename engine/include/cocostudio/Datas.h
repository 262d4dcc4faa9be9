#pragma once
// The data of cocostudio armatures as read from ExportJson files: bones with their setup pose and
// displays, movements with the keyframes of each bone, and the texture pivots of the skins.
//
// Transforms (BaseData): x, y in points (y up); scaleX/scaleY; skewX/skewY in radians as the file
// writes them (kX, kY): kX = kY = a is a clockwise rotation by a, the same convention as a Node's
// rotation skew. Colours: a, r, g, b 0..255 multiplied into the display.

#include <string>
#include <vector>

#include "base/Map.h"
#include "base/Ref.h"
#include "base/Vector.h"
#include "base/ccTypes.h"
#include "math/AffineTransform.h"
#include "math/Vec2.h"

namespace cocos2d {
class SpriteFrame;
}

namespace cocostudio {

class TextureData;

/** A transform with colour; the base of bone, frame and skin data. */
class BaseData : public cocos2d::Ref {
public:
    static BaseData* create();
    BaseData();
    virtual ~BaseData();

    virtual void copy(const BaseData* node);
    virtual void setColor(const cocos2d::Color4B& color);
    virtual cocos2d::Color4B getColor();
    /** this = to - from; with limit, angle differences take the shorter way round (within pi). */
    virtual void subtract(BaseData* from, BaseData* to, bool limit);
    /** this = from + (to - from) * t for every field (t in 0..1). */
    void interpolate(const BaseData& from, const BaseData& to, float t, bool shortestAngle);

    float x;
    float y;
    int zOrder;
    float skewX;
    float skewY;
    float scaleX;
    float scaleY;
    float tweenRotate;
    bool isUseColorInfo;
    int a, r, g, b;
};

enum DisplayType { CS_DISPLAY_SPRITE, CS_DISPLAY_ARMATURE, CS_DISPLAY_PARTICLE, CS_DISPLAY_MAX };

class DisplayData : public cocos2d::Ref {
public:
    static DisplayData* create();
    /** The texture (sprite-frame) name of a display name: "body.png" gives "body". */
    static const std::string changeDisplayToTexture(const std::string& displayName);

    DisplayData();
    virtual ~DisplayData() {}
    virtual void copy(DisplayData* displayData);

    DisplayType displayType;
    std::string displayName;
};

class SpriteDisplayData : public DisplayData {
public:
    static SpriteDisplayData* create();
    SpriteDisplayData() : _cachedFrame(nullptr) { displayType = CS_DISPLAY_SPRITE; }
    ~SpriteDisplayData();
    void copy(DisplayData* displayData) override;

    /**
     * The sprite frame the skin was first made with, kept so that skins made after the sheet left
     * the sprite-frame cache (its armature file was removed) still show it.
     */
    void setCachedFrame(cocos2d::SpriteFrame* frame);
    cocos2d::SpriteFrame* getCachedFrame() const { return _cachedFrame; }

    /** The skin's transform relative to its bone. */
    BaseData skinData;

    /**
     * What making a skin of this display last found for its name: the sheet frame and the texture
     * data. It stands while displayName and both caches' generations are unchanged
     * (SpriteFrameCache::getGeneration, ArmatureDataManager::getTextureGeneration), so that skins
     * are not looked up by name again for every armature made.
     */
    struct SkinLookup {
        bool known = false;
        std::string displayName;
        unsigned long long frameGeneration = 0;
        unsigned long long textureGeneration = 0;
        bool hasTextureName = false;
        cocos2d::SpriteFrame* frame = nullptr;
        TextureData* texture = nullptr;
    };
    SkinLookup skinLookup;

private:
    cocos2d::SpriteFrame* _cachedFrame;
};

/** A nested armature shown as a bone's display (displayName is the armature's name). */
class ArmatureDisplayData : public DisplayData {
public:
    static ArmatureDisplayData* create();
    ArmatureDisplayData() { displayType = CS_DISPLAY_ARMATURE; }
};

/** A particle display: read and kept, shown as nothing. */
class ParticleDisplayData : public DisplayData {
public:
    static ParticleDisplayData* create();
    ParticleDisplayData() { displayType = CS_DISPLAY_PARTICLE; }
};

/** A bone's setup pose (relative to its parent bone), parent name and displays. */
class BoneData : public BaseData {
public:
    static BoneData* create();
    BoneData();
    ~BoneData();
    virtual bool init() { return true; }

    void addDisplayData(DisplayData* displayData);
    DisplayData* getDisplayData(int index);

    std::string name;
    std::string parentName;
    cocos2d::Vector<DisplayData*> displayDataList;
    cocos2d::AffineTransform boneDataTransform;
    /** The display shown in the setup pose (-1: none). */
    int displayIndex;
};

/** The bones of one armature. */
class ArmatureData : public cocos2d::Ref {
public:
    static ArmatureData* create();
    ArmatureData();
    ~ArmatureData();
    virtual bool init() { return true; }

    void addBoneData(BoneData* boneData);
    BoneData* getBoneData(const std::string& boneName);

    /** One bone an armature makes: its data and the place of its parent's step (-1: top level). */
    struct BoneCreation {
        BoneData* boneData;
        int parent;
    };
    /**
     * The bones an armature of this data makes, in the order it makes them: file order, each
     * parent before its children, a parent that is missing or closes a loop cut off (the bone is
     * then a top-level bone). Worked out once and kept until addBoneData changes the bones, so that
     * armatures do not look every name up again (the dictionary is filled through addBoneData).
     */
    const std::vector<BoneCreation>& getBoneCreationOrder();

    std::string name;
    cocos2d::Map<std::string, BoneData*> boneDataDic;
    /** Bone names in file order (creation and default drawing order). */
    std::vector<std::string> boneNames;
    float dataVersion;

private:
    int addToCreationOrder(const std::string& boneName, std::vector<const std::string*>& chain);

    std::vector<BoneCreation> _creationOrder;
    bool _creationOrderKnown;
};

enum BlendType {
    BLEND_NORMAL,
    BLEND_LAYER,
    BLEND_DARKEN,
    BLEND_MULTIPLY,
    BLEND_LIGHTEN,
    BLEND_SCREEN,
    BLEND_OVERLAY,
    BLEND_HARD_LIGHT,
    BLEND_ADD,
    BLEND_SUBSTRACT,
    BLEND_DIFFERENCE,
    BLEND_INVERT,
    BLEND_ALPHA,
    BLEND_ERASE
};

/** One keyframe of a bone in a movement (values relative to the bone's setup pose). */
class FrameData : public BaseData {
public:
    static FrameData* create();
    FrameData();
    ~FrameData();
    void copy(const BaseData* baseData) override;

    /** The keyframe's position in data frames ("fi"). */
    int frameID;
    /** Data frames until the next keyframe. */
    int duration;
    /** Easing of the tween from this keyframe to the next (TweenType). */
    int tweenEasing;
    int easingParamNumber;
    std::vector<float> easingParams;
    /** Whether the values tween to the next keyframe; false holds them. */
    bool isTween;
    /** The display shown from this keyframe on (-1: none). */
    int displayIndex;
    cocos2d::BlendFunc blendFunc;
    /** Frame event name ("evt"), "" when none. */
    std::string strEvent;
    /** Movement a nested armature display plays from this keyframe ("mov"). */
    std::string strMovement;
    std::string strSound;
    std::string strSoundEffect;
};

/** The keyframes of one bone in one movement. */
class MovementBoneData : public cocos2d::Ref {
public:
    static MovementBoneData* create();
    MovementBoneData();
    ~MovementBoneData();
    virtual bool init() { return true; }

    void addFrameData(FrameData* frameData);
    FrameData* getFrameData(int index);

    float delay;
    float scale;
    /** Position of the last keyframe. */
    float duration;
    std::string name;
    cocos2d::Vector<FrameData*> frameList;
};

/** One movement (animation clip). */
class MovementData : public cocos2d::Ref {
public:
    static MovementData* create();
    MovementData();
    ~MovementData();

    void addMovementBoneData(MovementBoneData* movBoneData);
    MovementBoneData* getMovementBoneData(const std::string& boneName);

    std::string name;
    /** Length in data frames ("dr"); keyframes lie on 0 .. duration - 1. */
    int duration;
    /** Speed factor of the movement ("sc"). */
    float scale;
    /** Blend-in frames from the previous pose ("to"). */
    int durationTo;
    /** Frames the movement takes to play ("drTW"); 0 means duration. */
    int durationTween;
    bool loop;
    int tweenEasing;
    cocos2d::Map<std::string, MovementBoneData*> movBoneDataDic;
};

/** The movements of one armature, by name and in file order. */
class AnimationData : public cocos2d::Ref {
public:
    static AnimationData* create();
    AnimationData();
    ~AnimationData();

    void addMovement(MovementData* movData);
    MovementData* getMovement(const std::string& movementName);
    ssize_t getMovementCount();

    std::string name;
    cocos2d::Map<std::string, MovementData*> movementDataDic;
    std::vector<std::string> movementNames;
};

/** A collision contour of a texture (read, unused by the runtime). */
class ContourData : public cocos2d::Ref {
public:
    static ContourData* create();
    ContourData() {}
    ~ContourData() {}
    virtual bool init() { return true; }
    virtual void addVertex(cocos2d::Vec2& vertex) { vertexList.push_back(vertex); }

    std::vector<cocos2d::Vec2> vertexList;
};

/** A skin texture's size and pivot (the anchor point of the skin sprite). */
class TextureData : public cocos2d::Ref {
public:
    static TextureData* create();
    TextureData();
    ~TextureData() {}
    virtual bool init() { return true; }

    void addContourData(ContourData* contourData) { contourDataList.pushBack(contourData); }
    ContourData* getContourData(int index) {
        return index >= 0 && index < contourDataList.size() ? contourDataList.at(index) : nullptr;
    }

    float height;
    float width;
    float pivotX;
    float pivotY;
    std::string name;
    cocos2d::Vector<ContourData*> contourDataList;
};

} // namespace cocostudio
