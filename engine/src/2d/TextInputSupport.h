#pragma once
// What the text-input nodes (TextFieldTTF, ui::EditBox, ui::TextField) share. Internal to the engine.

#include <string>

namespace cocos2d {
namespace textinput {

/** Characters of UTF-8 text: every byte that does not continue a sequence starts one. */
int countCharacters(const std::string& text);

/** Opens or closes the window's text input; nothing happens without a director or a window. */
void setWindowTextInput(bool open);

} // namespace textinput
} // namespace cocos2d
