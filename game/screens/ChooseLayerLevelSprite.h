// One chapter picture of the level choice with its own looping animation over it.
#pragma once

#include "cocos2d.h"

#include <string>

class ChooseLayerLevelSprite : public cocos2d::Sprite {
public:
    // The picture file "images/selectlayer/pic_N.png"; its animation is the armature
    // "picN_animation". A missing picture gives an empty one of the screen's size.
    static ChooseLayerLevelSprite* create(const std::string& imageName);

    virtual bool initWithImage(const std::string& imageName);
};
