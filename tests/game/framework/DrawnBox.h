// Where a picture really shows on the screen: the box of the pixels a sprite's frame draws (its
// transparent margins left out), in the screen's space, read from the decoded pictures behind the
// textures. Layout tests on the built resources compare these boxes.
#pragma once

#include "cocos2d.h"

#include <map>
#include <string>
#include <vector>

namespace fwtest {

// A pixel counts as drawn from this alpha up.
constexpr int DRAWN_ALPHA = 40;

// The decoded pictures behind the sprites' textures, by file, decoded once.
class Pictures {
public:
    Pictures() = default;
    Pictures(const Pictures&) = delete;
    Pictures& operator=(const Pictures&) = delete;
    ~Pictures();
    cocos2d::Image* of(cocos2d::Texture2D* texture);

private:
    std::map<std::string, cocos2d::Image*> _images;
};

// The screen box of the drawn pixels of the sprite's frame; null-sized when nothing is drawn. A frame
// whose picture cannot be read (rotated in its sheet, or without alpha) counts as drawn whole.
cocos2d::Rect drawnBox(cocos2d::Sprite* sprite, Pictures& pictures);

// The screen points of the middles of the drawn pixels of the sprite's frame; empty when its picture
// cannot be read pixel by pixel (rotated in its sheet, without alpha).
std::vector<cocos2d::Vec2> drawnPoints(cocos2d::Sprite* sprite, Pictures& pictures);

// The node's box (its content size) in the screen's space.
cocos2d::Rect screenBox(cocos2d::Node* node);

// "(x0, y0) to (x1, y1)", for messages.
std::string describe(const cocos2d::Rect& box);

} // namespace fwtest
