// Small pieces the screens and their dialogs share: buttons made from sprite frames or files (an
// empty button with a log line when the picture is missing, so a screen never stops on a missing
// resource), the level numbers shown to the player, the level badge, the button sound,
// toasts, and armatures that play one movement and then hand over.
#pragma once

#include "SpriteHelpers.h"
#include "ZyButton.h"

#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"

#include <functional>
#include <string>
#include <vector>

namespace screens {

// The visible width in design points: 1136 on a phone, 960 on a tablet.
float visibleWidth();
// The centre of the screen, (visible width / 2, 320).
cocos2d::Vec2 screenCentre();

// The buttons of the screens: their one click handler, the grey press effect unless told otherwise,
// and a touch priority (stored only). A missing picture gives an empty button that nobody can press.
ZyButton* frameButton(const std::string& frameName, int tag, cocos2d::Ref* target, SEL_ZyButtonHandler handler,
                      int priority, int effect = ZySpriteButton::EFFECT_GREY);
ZyButton* fileButton(const std::string& file, int tag, cocos2d::Ref* target, SEL_ZyButtonHandler handler, int priority,
                     int effect = ZySpriteButton::EFFECT_GREY);
// The icon and the label picture of a common button, at x 54 and 168, yOffset above its middle.
void decorateButton(cocos2d::Node* button, const std::string& iconFrame, const std::string& labelFrame, float yOffset);

// A character-map label: cells of width x height from the first character on.
cocos2d::Label* charMapLabel(const std::string& file, int width, int height, char first, const std::string& text);
// A text of the text table with its first "%d" replaced by the number (the text is never used as a
// format: a stray conversion in it is shown as it stands).
std::string fillNumber(const std::string& text, int number);
// A text of the text table read as a format with one value: its first conversion ("%s", "%d",
// "%.2f", flags and widths included) shows the value, "%%" shows "%", and anything else stands as
// written. The text never reaches printf, so a stray conversion cannot read what is not there.
std::string fillFormat(const std::string& text, const std::string& value);
std::string fillFormat(const std::string& text, double value);
// The text of the text table's key made of the pattern and the number ("tower_name_%d", 3).
std::string numberedText(const char* pattern, int number);
// The element at the index, or the type's zero value for an index outside the list (the tables'
// lists may be shorter than a screen's levels).
template <typename T>
T entryOrZero(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : T();
}
// A system-font label in "黑体".
cocos2d::Label* systemLabel(const std::string& text, float size);

// The number a player sees for a level id chapter x 100 + n: 14 x (chapter - 1) + n.
int runningLevelNumber(int levelId);
// The level before level id a: a - 1, or a - 87 (the fourteenth of the previous chapter) at a
// chapter's first level.
int previousLevel(int levelId);
// The level badge of the pause menu and the result screen: frame, backgrounds and the running
// level number of the level id in "fonts/startdlg_font.png".
cocos2d::Node* levelBadge(int levelId);

// The click sound of every button, and other effects through the same rate limit (10 ms, 3 plays).
void playButtonSound();
void playSound(const char* file);
// A toast of the text of the key on the running scene (1.5 s, the strip style, screen centre).
void showToast(const char* textKey);

// An armature of the loaded file data playing a movement, added to the parent; null (with a log
// line) when the armature's file is not loaded.
cocostudio::Armature* addArmature(cocos2d::Node* parent, const std::string& name, const std::string& movement,
                                  const cocos2d::Vec2& position, int z = 0, int loop = -1);
// Plays the movement once and calls done when it completes. A missing armature or movement calls
// done one frame later instead, so a chain of animations always reaches its end.
cocostudio::Armature* playThen(cocos2d::Node* parent, const std::string& name, const std::string& movement,
                               const cocos2d::Vec2& position, int z, std::function<void(cocostudio::Armature*)> done);

// Sprite sheets, textures and armature files that a screen loads in init and unloads in exit.
void loadSheets(std::initializer_list<const char*> plists);
void unloadSheets(std::initializer_list<const char*> plists);
void loadArmatures(std::initializer_list<const char*> files);
void unloadArmatures(std::initializer_list<const char*> files);
void unloadTextures(std::initializer_list<const char*> files);

// The red point with its mark that says a button has something to take: added once (tag 22, z 1)
// at the position in the button, or taken away.
constexpr int RED_POINT_TAG = 22;
void setRedPoint(cocos2d::Node* button, bool shown, const cocos2d::Vec2& position = cocos2d::Vec2(10, 70));

// Whether the level choice is the current screen and its layer exists (panels over it hide its
// banner ad while they are open).
bool levelChoiceIsCurrent();

// Whether a dialog's node sits on the parent under the tag.
bool hasChild(cocos2d::Node* parent, int tag);

} // namespace screens
