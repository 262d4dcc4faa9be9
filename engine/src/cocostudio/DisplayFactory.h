#pragma once
// Makes the node of a bone display (sprite skin, nested armature, placeholder for particles) and
// places a skin by its skin transform. Internal to the cocostudio module.

#include "2d/Node.h"
#include "cocostudio/Datas.h"

namespace cocostudio {

class Bone;

/** A new (autoreleased) node for the display; never null. */
cocos2d::Node* createDisplayNode(Bone* bone, DisplayData* displayData);

/** Places a display node by skin data: position, scale, rotation skew (radians to degrees). */
void applySkinTransform(cocos2d::Node* node, const BaseData& skinData);

} // namespace cocostudio
