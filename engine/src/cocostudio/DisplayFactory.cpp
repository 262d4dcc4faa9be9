#include "DisplayFactory.h"

#include "cocostudio/Armature.h"
#include "cocostudio/ArmatureDataManager.h"
#include "cocostudio/Bone.h"

namespace cocostudio {

void applySkinTransform(cocos2d::Node* node, const BaseData& skinData) {
    node->setPosition(skinData.x, skinData.y);
    node->setScaleX(skinData.scaleX);
    node->setScaleY(skinData.scaleY);
    node->setRotationSkewX(CC_RADIANS_TO_DEGREES(skinData.skewX));
    node->setRotationSkewY(CC_RADIANS_TO_DEGREES(skinData.skewY));
}

cocos2d::Node* createDisplayNode(Bone* bone, DisplayData* displayData) {
    switch (displayData->displayType) {
    case CS_DISPLAY_SPRITE: {
        auto* data = static_cast<SpriteDisplayData*>(displayData);
        cocos2d::Node* node = cocos2d::Node::create();
        node->setName(data->displayName);
        if (TextureData* texture = ArmatureDataManager::getInstance()->findTextureDataForCreate(
                DisplayData::changeDisplayToTexture(data->displayName))) {
            node->setContentSize(cocos2d::Size(texture->width, texture->height));
            node->setAnchorPoint(cocos2d::Vec2(texture->pivotX, texture->pivotY));
        }
        applySkinTransform(node, data->skinData);
        return node;
    }
    case CS_DISPLAY_ARMATURE: {
        Armature* armature = Armature::create(displayData->displayName, bone);
        if (armature) {
            if (armature->getAnimation()->getMovementCount() > 0)
                armature->getAnimation()->playWithIndex(0);
            return armature;
        }
        break;
    }
    default:
        break;
    }
    cocos2d::Node* empty = cocos2d::Node::create();
    empty->setName(displayData->displayName);
    return empty;
}

} // namespace cocostudio
