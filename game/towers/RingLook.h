// The look the build ring and the upgrade ring share: the price tag under a button (the tag
// picture, a gold coin and the price in a digit font) and the grey or plain look of a button.
#pragma once

#include "cocos2d.h"

#include <string>

namespace ringlook {

// A digit font of the rings: its texture and its glyphs from the first character on.
struct DigitFont {
    const char* texture;
    int glyphs;
    char firstChar;
};

// The build ring's font: ".", "/" and the ten digits.
constexpr DigitFont BUILD_PRICE_FONT = {"fonts/font_gold1.png", 12, '.'};
// The upgrade ring's font: "/" and the ten digits.
constexpr DigitFont GRADE_PRICE_FONT = {"fonts/font_gold.png", 11, '/'};

// Adds the price tag to the button at the height y (scale 0.8, centred 4 points right of the
// button's middle), its label at labelY (a fraction of the tag's height plus points) and scale.
void addPriceTag(cocos2d::Node* button, float y, const DigitFont& font, int price, float labelScale,
                 float labelRaise);
// Grey (the dark grey-scale shader) or plain (the default shader), on the button and its children.
void setGrey(cocos2d::Node* button, bool grey);
// Whether the battle layer shows a tutorial step now.
bool isTutorialOpen();

} // namespace ringlook
