// A short message that shows over the running scene and removes itself. Callers add it to the
// running scene at z 1000. Style 0: a box with a star that slides down and back; style 3: a dark
// strip near the bottom; any other style shows nothing.
#pragma once

#include "cocos2d.h"

#include <string>

namespace tower {

class Toast : public cocos2d::Layer {
public:
    static Toast* create(const std::string& text, float seconds, int style, const cocos2d::Vec2& position);

    static constexpr int Z_ORDER = 1000;

    virtual bool init(const std::string& text, float seconds, int style, const cocos2d::Vec2& position);

private:
    using cocos2d::Layer::init;
    void buildBox(const std::string& text, float seconds, const cocos2d::Vec2& position);
    void buildStrip(const std::string& text, float seconds);
};

} // namespace tower
