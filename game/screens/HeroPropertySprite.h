// A property bar of the hero screen and the new-tower dialog: a frame picture with a nine-slice bar
// inside whose horizontal scale grows to the property's ratio (0 to 1).
#pragma once

#include "cocos2d.h"

#include <string>

class HeroPropertySprite : public cocos2d::Sprite {
public:
    static constexpr int BAR_TAG = 1;
    static constexpr float GROW_SECONDS = 0.8f;

    static HeroPropertySprite* create(const std::string& frameName, const std::string& barFrameName, float ratio);

    virtual bool init(const std::string& frameName, const std::string& barFrameName, float ratio);
    // The bar grows or shrinks to the ratio (cut to 0..1) in 0.8 s.
    void setRatio(float ratio);

private:
    using cocos2d::Sprite::init;

    std::string m_barFrameName;
};
