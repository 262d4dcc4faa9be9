// Where a picture really shows on the screen: the box of the pixels a sprite's frame draws (its
// transparent margins left out), in the screen's space, read from the decoded pictures behind the
// textures. Layout tests on the built resources compare these boxes.
#pragma once

#include "cocos2d.h"

#include <gtest/gtest.h>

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

// The screen box of the drawn pixels of a character-map label's glyphs (cells of that size, the first
// holding the character `first`).
cocos2d::Rect drawnCharMapBox(cocos2d::Label* label, int cellWidth, int cellHeight, char first, Pictures& pictures);
cocos2d::Rect drawnCharMapBox(cocos2d::LabelAtlas* label, int cellWidth, int cellHeight, char first,
                              Pictures& pictures);

// The colour most of a character-map label's opaque glyph pixels have: the fill of its letters.
cocos2d::Color3B charMapFill(cocos2d::Label* label, int cellWidth, int cellHeight, char first, Pictures& pictures);

// The colour most of the sprite frame's opaque pixels have: the fill of the letters of a picture of
// words on nothing.
cocos2d::Color3B drawnFill(cocos2d::Sprite* sprite, Pictures& pictures);

// The colour at the middle of the sprite frame of that name (a flat picture: a board, a bar).
cocos2d::Color3B frameMiddleColour(const std::string& frameName, Pictures& pictures);

// The contrast ratio of two colours (1 to 21) by their relative luminance: 3 is the least for large
// print, 4.5 for small.
double contrastRatio(const cocos2d::Color3B& a, const cocos2d::Color3B& b);

// Whether the words stand whole on their bar and centred on it (within 2 points each way), their
// drawn letters at least that high.
::testing::AssertionResult standsCentredOnBar(cocos2d::Sprite* words, cocos2d::Sprite* bar, float leastHeight,
                                              Pictures& pictures);

// Whether a button's price (a character map of cells that size, from "/") and word read at a glance on
// the button's face: each contrasts with the face as large print must (3:1), the word's letters are at
// least 16 points high, and the word stands 4 points clear of the price and of the button's end.
::testing::AssertionResult priceAndWordRead(cocos2d::Label* price, int cellWidth, int cellHeight, cocos2d::Sprite* word,
                                            cocos2d::Sprite* button, const cocos2d::Color3B& face, Pictures& pictures);

// The node's box (its content size) in the screen's space.
cocos2d::Rect screenBox(cocos2d::Node* node);

// "(x0, y0) to (x1, y1)", for messages.
std::string describe(const cocos2d::Rect& box);

} // namespace fwtest
