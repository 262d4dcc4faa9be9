// The look that the redeem-code dialog and the prize-exchange form share: a title bar with a close
// button (tag 100) over a panel, and a labelled submit button (tag 200).
#pragma once

#include "ZyButton.h"

#include "cocos2d.h"

namespace exchangeform {

constexpr int CLOSE_TAG = 100;
constexpr int SUBMIT_TAG = 200;
extern const char* const SHEET;
// The grey of the form's field labels and tips, readable on the light panel.
extern const cocos2d::Color3B TEXT_GREY;
// The colour of what the player types into the forms' fields.
extern const cocos2d::Color3B INPUT_COLOUR;

// The title bar (width x 70) at barY and the panel below it, centred at panelY; both handlers go to
// the target's member.
void addFrame(cocos2d::Node* content, float barWidth, float barY, const cocos2d::Size& panel, float panelY,
              const char* titleKey, cocos2d::Ref* target, SEL_ZyButtonHandler handler);
// The submit button labelled "exchange_submit" at the position.
ZyButton* addSubmitButton(cocos2d::Node* content, const cocos2d::Vec2& position, cocos2d::Ref* target,
                          SEL_ZyButtonHandler handler);
// A text of the text table in the dialogs' font.
cocos2d::Label* text(const char* key, float size, const cocos2d::Color3B& colour);

} // namespace exchangeform
