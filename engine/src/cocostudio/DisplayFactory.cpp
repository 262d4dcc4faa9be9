/*
 * Builds the scene node that shows one bone display: sprite displays become skins, armature
 * displays become nested armatures that start their first movement, and other types, failed
 * armatures and too-deep nesting get an empty node named after the display. Texture data and sheet
 * frame lookups for a sprite display are cached in its data and redone only when its name or
 * either cache's generation counter changes. A static depth counter stops armatures from nesting
 * without end.
 */
#include "DisplayFactory.h"

#include "2d/SpriteFrameCache.h"
#include "base/ccMacros.h"
#include "cocostudio/Armature.h"
#include "cocostudio/ArmatureDataManager.h"
#include "cocostudio/Bone.h"
#include "cocostudio/Skin.h"

namespace cocostudio {

// Skews are stored in radians and the node takes degrees, so 1.5708 becomes about 90.
void applySkinTransform(cocos2d::Node* node, const BaseData& skinData) {
    node->setPosition(skinData.x, skinData.y);
    node->setScaleX(skinData.scaleX);
    node->setScaleY(skinData.scaleY);
    node->setRotationSkewX(CC_RADIANS_TO_DEGREES(skinData.skewX));
    node->setRotationSkewY(CC_RADIANS_TO_DEGREES(skinData.skewY));
}

namespace {

// Depth of armature-in-armature creation past which createDisplayNode stops and returns an empty
// node.
constexpr int kMaxNesting = 8;

// The sheet frame and texture data of the display's name, looked up again only when the name or
// one of the caches changed since the last skin of this display.
const SpriteDisplayData::SkinLookup& lookUpSkin(SpriteDisplayData* data) {
    SpriteDisplayData::SkinLookup& lookup = data->skinLookup;
    if (lookup.known && lookup.frameGeneration == cocos2d::SpriteFrameCache::getGeneration() &&
        lookup.textureGeneration == ArmatureDataManager::getTextureGeneration() &&
        lookup.displayName == data->displayName)
        return lookup;
    // The texture name is the display name without its extension, so "arm.png" gives "arm", and
    // the frame is then looked up as "arm.png".
    const std::string textureName = DisplayData::changeDisplayToTexture(data->displayName);
    lookup.texture = ArmatureDataManager::getInstance()->findTextureDataForCreate(textureName);
    // An empty texture name skips the frame lookup; the texture data lookup still runs.
    lookup.hasTextureName = !textureName.empty();
    lookup.frame = lookup.hasTextureName
                       ? cocos2d::SpriteFrameCache::getInstance()->getSpriteFrameByName(textureName + ".png")
                       : nullptr;
    // Read after the lookups, which may have made the caches.
    lookup.frameGeneration = cocos2d::SpriteFrameCache::getGeneration();
    lookup.textureGeneration = ArmatureDataManager::getTextureGeneration();
    lookup.displayName = data->displayName;
    lookup.known = true;
    return lookup;
}

// The frame comes from the fresh lookup, which is also remembered in the data; failing that, from
// the frame remembered for an earlier skin; failing that, none.
Skin* createSkin(Bone* bone, SpriteDisplayData* data) {
    const SpriteDisplayData::SkinLookup& lookup = lookUpSkin(data);
    TextureData* texture = lookup.texture;
    cocos2d::SpriteFrame* frame = nullptr;
    if (lookup.hasTextureName) {
        frame = lookup.frame;
        if (frame)
            data->setCachedFrame(frame);
        else
            frame = data->getCachedFrame();
    }
    Skin* skin = Skin::create();
    if (frame) {
        skin->setSpriteFrame(frame);
    } else if (texture) {
        // No picture: the skin keeps the size the data gives, so geometry stays right.
        CCLOG("Armature skin \"%s\": no sprite frame; %gx%g from its texture data", data->displayName.c_str(),
              texture->width, texture->height);
        skin->setContentSize(cocos2d::Size(texture->width, texture->height));
    }
    skin->setDisplayName(data->displayName);
    skin->setName(data->displayName);
    skin->setBone(bone);
    // The anchor comes from the texture pivot; without texture data the skin keeps its own default
    // anchor.
    if (texture)
        skin->setAnchorPoint(cocos2d::Vec2(texture->pivotX, texture->pivotY));
    skin->setSkinData(data->skinData);
    return skin;
}

} // namespace

cocos2d::Node* createDisplayNode(Bone* bone, DisplayData* displayData) {
    switch (displayData->displayType) {
    case CS_DISPLAY_SPRITE:
        return createSkin(bone, static_cast<SpriteDisplayData*>(displayData));
    case CS_DISPLAY_ARMATURE: {
        // An armature shown inside itself (directly or through others) would never end.
        static int nesting = 0;
        if (nesting >= kMaxNesting) {
            CCLOG("Armature display \"%s\": armatures nested more than %d deep; shown as nothing",
                  displayData->displayName.c_str(), kMaxNesting);
            break;
        }
        ++nesting;
        Armature* armature = Armature::create(displayData->displayName, bone);
        --nesting;
        if (armature) {
            // The first movement plays only when there is one; an armature without movements is
            // returned without playing.
            if (armature->getAnimation()->getMovementCount() > 0)
                armature->getAnimation()->playWithIndex(0);
            return armature;
        }
        break;
    }
    default:
        break;
    }
    // Reached for particle and unknown types and for failed or too-deep armatures; the node
    // carries the display name so lookups by name still find it.
    cocos2d::Node* empty = cocos2d::Node::create();
    empty->setName(displayData->displayName);
    return empty;
}

} // namespace cocostudio
