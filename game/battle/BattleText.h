// The character-map labels of the battle objects (life of the escorted character, pickup counts).
// One place that makes them and changes their text, so that the objects do not depend on how the
// engine builds a character-map label.
#pragma once

#include "cocos2d.h"

#include <string>

namespace BattleText {

// A label of a character map (glyphs of itemWidth x itemHeight from startChar), or null when the
// font texture cannot be read.
cocos2d::Node* createCharMap(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             int startChar);
// Changes the text of a node made by createCharMap (nothing for null).
void setText(cocos2d::Node* label, const std::string& text);
// The text last given (empty for null).
std::string getText(cocos2d::Node* label);

} // namespace BattleText
