// What the shop and reward dialogs share: their toasts, pictures and buttons made from resources
// (a missing one is a log line and an empty stand-in, never a crash), the pulsing and the blinking
// pointing hand of a free button, the grey look of a button whose video is not ready, the 3 s click
// gate of the video dialogs, and callbacks that keep their dialog alive until a purchase or video
// answers, so that a dialog closed meanwhile still takes its result.
#pragma once

#include "ZyButton.h"

#include "cocos2d.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace shopkit {

// Tag of a free button's pointing hand in the button's parent.
constexpr int HAND_TAG = 777;
// The z orders on the running scene: reward pop-ups after a grant, and toasts.
constexpr int REWARD_POPUP_Z = 100;
constexpr int TOAST_Z = 1000;
// System font of the dialogs' labels.
extern const char* const FONT;

// "%d" and the like into a std::string.
std::string format(const char* pattern, ...);

// Adds the node to the running scene (nothing without one or without a node).
void addToRunningScene(cocos2d::Node* node, int z);
// A text as a toast of that many seconds (style 3, screen centre) on the running scene.
void showToastText(const std::string& text, float seconds);

// A button of an image file or a sprite frame; null (and a log line) when the picture is missing.
ZyButton* fileButton(const std::string& file);
ZyButton* frameButton(const std::string& frame);
// Loads a sprite sheet into the frame cache (a missing sheet is a log line).
void loadSheet(const std::string& plist);

// The tip of the shared tip sheet ("tip_%d.png" of the kind over "tip_bg.png") that fades in at
// (half the visible width, 270) on the parent, rises, stays 1.5 s and goes.
void showRisingTip(cocos2d::Node* parent, int kind, int z);

// Scales the node between the two values in 0.9 s each, forever.
void pulseForever(cocos2d::Node* node, float up, float down);
// The pointing hand ("hand2" of "UI_animation3", looping) at the button's position + offset in the
// button's parent, at the button's z + 1 with HAND_TAG; it blinks 3 s on and 3 s off forever.
// Null when the armature is not loaded.
cocos2d::Node* addPointingHand(cocos2d::Node* button, const cocos2d::Vec2& offset);
// Grey (the dark grey-scale effect, press effect 0) or normal drawing (the default effect, press
// effect 4) of a button.
void setButtonGrey(ZyButton* button, bool grey);
// Whether the button draws with the dark grey-scale shader.
bool isDrawnGrey(cocos2d::Node* node);
// Whether a rewarded video is ready at the ad position.
bool isVideoReady(const std::string& position);

// The click gate of the video dialogs: with the open flag clear, clicks less than 3 s (whole
// seconds of the wall clock) after the last accepted one are dropped.
class ClickGate {
public:
    // True when the click passes; it then becomes the last accepted click.
    bool accept(bool open);

private:
    std::int32_t m_lastClickSeconds = 0;
};

// A shown number that counts towards a balance, one step per tick. With proportional steps a count
// starts at a 150th of the distance (at least 1) and slows to 1 near its end.
class CountingNumber {
public:
    void setShown(int shown) { m_shown = shown; }
    int getShown() const { return m_shown; }
    // Sets the step for a count towards the target; false when there is nothing to count.
    bool start(int target, bool proportional);
    // Moves one step towards the target; false once the target is reached.
    bool tick(int target, bool proportional);

private:
    int m_shown = 0;
    int m_step = 1;
};

// A reference on a node for as long as the pointer lives.
template <typename T>
std::shared_ptr<T> hold(T* node) {
    node->retain();
    return std::shared_ptr<T>(node, [](T* kept) { kept->release(); });
}

// The callback holds a reference on its owner: a dialog closed while a purchase or a video runs
// stays alive, without a parent, until the answer has reached it.
template <typename Owner, typename... Args>
std::function<void(Args...)> keepAlive(Owner* owner, void (Owner::*member)(Args...)) {
    std::shared_ptr<Owner> held = hold(owner);
    return [held, member](Args... args) { (held.get()->*member)(args...); };
}

// Runs the function in the engine's next frame while the node is still alive.
void nextFrame(cocos2d::Node* node, std::function<void()> function);

// The layout widget of that name below the root (depth first), or null.
cocos2d::Node* findWidget(cocos2d::Node* root, const std::string& name);
// Sets the text of a text widget or label.
void setNodeText(cocos2d::Node* node, const std::string& text);
// The day's video count in a shop layout: "Image_times" alone when the day's count is still whole,
// else "Image_left" with the count in "left_counts" (each node only where the layout has it).
void showDailyCount(cocos2d::Node* container, int count, bool whole);

// Every widget of the layout whose tag is listed reports its clicks to the handler with its tag: the
// buy controls of the shop layouts.
void wireBuyControls(cocos2d::Node* root, std::initializer_list<int> tags, std::function<void(int tag)> handler);

} // namespace shopkit
