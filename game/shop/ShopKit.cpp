/*
 * Helpers shared by the shop dialogs. The resource loaders log a missing file under the "Shop"
 * tag, and the button makers then return null. Toasts and tips go on the running scene or on a
 * given parent, and looping actions drive a free button's pulse and pointing hand. CountingNumber
 * moves a shown value towards a balance one step per tick once start has picked the step.
 * ClickGate stamps the wall-clock second of each accepted click. Callers poll isVideoReady
 * themselves and switch setButtonGrey and the hand's visibility to match.
 */
#include "ShopKit.h"

#include "EffectDefault.h"
#include "EffectDrakGreyScale.h"
#include "GameClock.h"
#include "SpriteHelpers.h"
#include "Toast.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"
#include "kelno/core/Log.h"

#include "cocostudio/CocoStudio.h"

#include "ui/CocosGUI.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>

USING_NS_CC;

namespace shopkit {

const char* const FONT = "黑体";

namespace {

constexpr float PULSE_SECONDS = 0.9f;
constexpr float HAND_BLINK_SECONDS = 3.0f;
constexpr int TOAST_STYLE = 3;
constexpr int CLICK_GATE_SECONDS = 3;
const char* const HAND_ARMATURE = "UI_animation3";
const char* const HAND_MOVEMENT = "hand2";
const char* const GREY_SHADER = "Shaders/example_darkgreyScale.fsh";

void logMissing(const char* kind, const std::string& name) {
    kelno::logTag("Shop", "the %s %s is missing", kind, name.c_str());
}

} // namespace

// vsnprintf stops at 511 characters plus the terminator, so a longer result comes back cut short.
std::string format(const char* pattern, ...) {
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

void addToRunningScene(Node* node, int z) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (node != nullptr && scene != nullptr) {
        scene->addChild(node, z);
    }
}

void showToastText(const std::string& text, float seconds) {
    addToRunningScene(tower::Toast::create(text, seconds, TOAST_STYLE, Vec2::ZERO), TOAST_Z);
}

ZyButton* fileButton(const std::string& file) {
    ZyButton* button = ZyButton::create(file.c_str());
    if (button == nullptr) {
        logMissing("button picture", file);
    }
    return button;
}

ZyButton* frameButton(const std::string& frame) {
    ZyButton* button = ZyButton::createWithSpriteFrameName(frame.c_str(), nullptr);
    if (button == nullptr) {
        logMissing("button frame", frame);
    }
    return button;
}

void loadSheet(const std::string& plist) {
    if (!FileUtils::getInstance()->isFileExist(plist)) {
        logMissing("sprite sheet", plist);
        return;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
}

// Two sequences run at once. The opacity one (0.2 s in, 1.5 s held, 0.2 s out) removes the tip
// after 1.9 s, while the move one lifts it 50 points on the way in and 50 more on the way out.
// Cascading opacity makes the icon and text fade with the background.
void showRisingTip(Node* parent, int kind, int z) {
    Sprite* tip = frameSprite("tip_bg.png");
    tip->setPosition(Vec2(Director::getInstance()->getVisibleSize().width / 2, 270));
    tip->setCascadeOpacityEnabled(true);
    tip->setOpacity(0);
    const float middle = tip->getContentSize().height / 2;
    Sprite* icon = frameSprite("tip_icon.png");
    icon->setPosition(Vec2(-20, middle));
    tip->addChild(icon);
    Sprite* text = frameSprite(format("tip_%d.png", kind));
    text->setPosition(Vec2(tip->getContentSize().width / 2, middle));
    tip->addChild(text);
    parent->addChild(tip, z);
    tip->runAction(Sequence::create(FadeIn::create(0.2f), DelayTime::create(1.5f), FadeOut::create(0.2f),
                                    RemoveSelf::create(), nullptr));
    tip->runAction(Sequence::create(MoveBy::create(0.2f, Vec2(0, 50)), DelayTime::create(1.5f),
                                    MoveBy::create(0.2f, Vec2(0, 50)), nullptr));
}

void pulseForever(Node* node, float up, float down) {
    if (node == nullptr) {
        return;
    }
    node->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(PULSE_SECONDS, up),
                                                           ScaleTo::create(PULSE_SECONDS, down), nullptr)));
}

Node* addPointingHand(Node* button, const Vec2& offset) {
    // The hand is added beside the button in its parent, so a button not yet added gives null.
    if (button == nullptr || button->getParent() == nullptr) {
        return nullptr;
    }
    cocostudio::Armature* hand = cocostudio::Armature::create(HAND_ARMATURE);
    if (hand == nullptr) {
        logMissing("armature", HAND_ARMATURE);
        return nullptr;
    }
    hand->getAnimation()->play(HAND_MOVEMENT, -1, 1);
    hand->setPosition(button->getPosition() + offset);
    button->getParent()->addChild(hand, button->getLocalZOrder() + 1, HAND_TAG);
    // A zero-duration FadeTo switches the hand instantly: 3 s fully shown, then 3 s transparent, a
    // 6 s cycle.
    hand->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(HAND_BLINK_SECONDS), FadeTo::create(0, 0), DelayTime::create(HAND_BLINK_SECONDS),
        FadeTo::create(0, 255), nullptr)));
    return hand;
}

void setButtonGrey(ZyButton* button, bool grey) {
    if (button == nullptr) {
        return;
    }
    // When the effect or its program state is missing, the button keeps its current shader but
    // still gets the press effect below.
    Effect* effect = grey ? static_cast<Effect*>(EffectDrakGreyScale::create()) : EffectDefault::create();
    if (effect != nullptr && effect->getGLProgramState() != nullptr) {
        button->setGLProgramState(effect->getGLProgramState());
    }
    button->setEffectType(grey ? 0 : ZySpriteButton::EFFECT_GREY);
}

bool isDrawnGrey(Node* node) {
    // Compares the node's fragment source with the grey shader file, which is read again on every
    // call; a missing or empty file gives false.
    if (node == nullptr || node->getGLProgram() == nullptr) {
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string greySource = files->getStringFromFile(files->fullPathForFilename(GREY_SHADER));
    return !greySource.empty() && node->getGLProgram()->getFragmentSource() == greySource;
}

bool isVideoReady(const std::string& position) {
    return kelno::ad::ADManager::isAdReady(position);
}

bool CountingNumber::start(int target, bool proportional) {
    const int distance = std::abs(target - m_shown);
    // The step is picked once per count. For example, 0 to 3000 with proportional steps gives 3000
    // / 150 = 20 per tick, and any distance under 300 gives 1.
    m_step = proportional ? std::max(distance / 150, 1) : 1;
    return distance != 0;
}

bool CountingNumber::tick(int target, bool proportional) {
    // The target is passed on every call, so a balance that changes mid-count is followed. Tracing
    // 0 to 3000 at step 20: the tick to 2980 leaves 20, not more than the step, so the step drops
    // to 1. The ticks then reach 2981 to 2999 one by one, and at a distance of 1 the count snaps
    // to 3000 and returns false.
    const int distance = std::abs(target - m_shown);
    if (distance <= m_step) {
        m_shown = target;
        return false;
    }
    m_shown += target > m_shown ? m_step : -m_step;
    if (proportional && std::abs(target - m_shown) <= m_step) {
        m_step = 1;
    }
    return true;
}

void nextFrame(Node* node, std::function<void()> function) {
    // The retained node stays alive until the queued lambda has run and been destroyed; the
    // function is queued for the scheduler rather than run now.
    std::shared_ptr<Node> held = hold(node);
    Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [held, function = std::move(function)]() { function(); });
}

Node* findWidget(Node* root, const std::string& name) {
    // A null or non-widget root gives null, so a lookup under a node that was not found does
    // nothing.
    auto* widget = dynamic_cast<ui::Widget*>(root);
    if (widget == nullptr) {
        return nullptr;
    }
    return ui::Helper::seekWidgetByName(widget, name);
}

void setNodeText(Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<ui::Text*>(node)) {
        label->setString(text);
    } else if (auto* atlas = dynamic_cast<ui::TextAtlas*>(node)) {
        atlas->setString(text);
    } else if (auto* plain = dynamic_cast<Label*>(node)) {
        plain->setString(text);
    }
}

void showDailyCount(Node* container, int count, bool whole) {
    Node* times = findWidget(container, "Image_times");
    Node* left = findWidget(container, "Image_left");
    Node* counts = findWidget(container, "left_counts");
    if (times != nullptr) {
        times->setVisible(whole);
    }
    if (left != nullptr) {
        left->setVisible(!whole);
    }
    if (counts != nullptr) {
        counts->setVisible(!whole);
        if (!whole) {
            setNodeText(counts, format("%d", count));
        }
    }
}

void wireBuyControls(Node* root, std::initializer_list<int> tags, std::function<void(int tag)> handler) {
    if (root == nullptr) {
        return;
    }
    for (Node* child : root->getChildren()) {
        auto* widget = dynamic_cast<ui::Widget*>(child);
        if (widget != nullptr && std::find(tags.begin(), tags.end(), widget->getTag()) != tags.end()) {
            const int tag = widget->getTag();
            widget->setTouchEnabled(true);
            widget->addClickEventListener([handler, tag](Ref*) { handler(tag); });
        }
        wireBuyControls(child, tags, handler);
    }
}

bool ClickGate::accept(bool open) {
    // The time is cut to whole seconds. A click accepted at 100.9 s stores 100, so one at 103.0 s
    // gives 103 - 100 = 3 and passes after only 2.1 s. With the open flag set, every click passes
    // and restamps.
    const auto now = static_cast<std::int32_t>(GameClock::getWallMicros() / 1000000);
    if (!open && now - m_lastClickSeconds < CLICK_GATE_SECONDS) {
        return false;
    }
    m_lastClickSeconds = now;
    return true;
}

} // namespace shopkit
