/*
 * Implements the shared screen helpers as free functions in screens. Most are thin wrappers over
 * cocos2d singletons (the Director, the sprite frame, armature and texture caches) and Zy_Utils.
 * The button makers fall back to an empty button with a log line, so callers never receive null,
 * and charMapLabel falls back to the system font in the same way. The text helpers fill numbers
 * and values into table texts by hand rather than handing the text to printf as a format. The
 * level helpers turn ids of the form chapter x 100 + n into running numbers and badges.
 */
#include "ScreenHelpers.h"

#include "ChooseLayer.h"
#include "LayerManager.h"
#include "Toast.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include "kelno/core/Log.h"

#include <cctype>
#include <cstdio>
#include <cstring>

USING_NS_CC;

namespace screens {

namespace {

const char* const FONT = "黑体";
const char* const BUTTON_SOUND = "sound/mp3/main/Button.mp3";
const char* const LEVEL_FONT = "fonts/startdlg_font.png";
constexpr int LEVEL_FONT_WIDTH = 30;
constexpr int LEVEL_FONT_HEIGHT = 46;
constexpr int LEVELS_PER_CHAPTER = 14;
constexpr float TOAST_SECONDS = 1.5f;
constexpr int TOAST_STYLE = 3;

ZyButton* emptyButton(const std::string& name) {
    kelno::logTag("Screens", "button picture %s is missing; the button cannot be pressed", name.c_str());
    // This is an initialised ZyButton with no picture. setUpButton still gives it its tag and
    // handler, so the caller's layout code runs unchanged.
    return createAutoreleasedWith<ZyButton>([](ZyButton& button) { return button.init(); });
}

// The priority is only stored on the button; this function registers no touch listener.
ZyButton* setUpButton(ZyButton* button, int tag, Ref* target, SEL_ZyButtonHandler handler, int priority, int effect) {
    button->setTag(tag);
    button->setCallback(target, handler);
    button->setEffectType(effect);
    button->setTouchPriority(priority);
    return button;
}

} // namespace

float visibleWidth() {
    return Director::getInstance()->getVisibleSize().width;
}

Vec2 screenCentre() {
    // y is fixed at 320 whatever the visible height; only x follows the visible width.
    return Vec2(visibleWidth() / 2, 320);
}

ZyButton* frameButton(const std::string& frameName, int tag, Ref* target, SEL_ZyButtonHandler handler, int priority,
                      int effect) {
    ZyButton* button = ZyButton::createWithSpriteFrameName(frameName.c_str(), nullptr);
    return setUpButton(button != nullptr ? button : emptyButton(frameName), tag, target, handler, priority, effect);
}

ZyButton* fileButton(const std::string& file, int tag, Ref* target, SEL_ZyButtonHandler handler, int priority,
                     int effect) {
    ZyButton* button = ZyButton::create(file.c_str());
    return setUpButton(button != nullptr ? button : emptyButton(file), tag, target, handler, priority, effect);
}

void decorateButton(Node* button, const std::string& iconFrame, const std::string& labelFrame, float yOffset) {
    const float y = button->getContentSize().height / 2 + yOffset;
    addFrameSprite(button, iconFrame, Vec2(54, y));
    addFrameSprite(button, labelFrame, Vec2(168, y));
}

Label* charMapLabel(const std::string& file, int width, int height, char first, const std::string& text) {
    Label* label = Label::createWithCharMap(file, width, height, first);
    if (label == nullptr) {
        kelno::logTag("Screens", "character map %s is missing; the number is drawn in the system font", file.c_str());
        // The fallback label is sized at 0.8 of a cell height, for example 36.8 points for
        // 46-point cells. The text is set afterwards, so both kinds of label receive it the same
        // way.
        label = Label::createWithSystemFont("", FONT, static_cast<float>(height) * 0.8f);
    }
    label->setString(text);
    return label;
}

std::string numberedText(const char* pattern, int number) {
    return Zy_Utils::getInstance()->getText(StringUtils::format(pattern, number).c_str());
}

std::string fillNumber(const std::string& text, int number) {
    std::string filled = text;
    // Only the first "%d" is replaced. "%d of %d" with 7 gives "7 of %d", and a text without "%d"
    // comes back unchanged.
    const std::size_t at = filled.find("%d");
    if (at != std::string::npos) {
        filled.replace(at, 2, std::to_string(number));
    }
    return filled;
}

namespace {

// One conversion at text[at] ("%" included): its length, or 0 when none starts there. Flags,
// width and precision are limited to a few characters so that the formatted value stays small.
std::size_t conversionLength(const std::string& text, std::size_t at) {
    // For example, "%-05.2f" at 0 reads the flags '-' and '0', the width 5, the precision 2 and
    // the type f, giving a length of 7. There are at most three flag characters and at most two
    // digits in each of width and precision, so "%123d" yields 0 and stays as written.
    std::size_t i = at + 1;
    while (i < text.size() && std::strchr("-+ #0", text[i]) != nullptr && i - at < 4) {
        ++i;
    }
    for (int digits = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 2; ++digits) {
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (int digits = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 2;
             ++digits) {
            ++i;
        }
    }
    // Only s, d, i, u, f, e, E, g and G end a conversion. Any other character, or the end of the
    // text, gives 0.
    return i < text.size() && std::strchr("sdiufeEgG", text[i]) != nullptr ? i - at + 1 : 0;
}

// Replaces the first conversion with what show makes of it; "%%" becomes "%".
std::string fillFirst(const std::string& text, const std::function<std::string(const std::string&)>& show) {
    std::string filled;
    bool done = false;
    // The text is scanned once. "%%" always collapses to "%", even after the first conversion has
    // been filled. A '%' that starts no conversion, or any later conversion, is copied as '%' with
    // the characters after it following as plain text. For example, "%d%% of %d" gives show("%d")
    // + "% of %d".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            filled += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '%') {
            filled += '%';
            ++i;
        } else if (const std::size_t length = done ? 0 : conversionLength(text, i)) {
            filled += show(text.substr(i, length));
            done = true;
            // This leaves i on the conversion's last character, and the loop's ++i then moves past
            // it.
            i += length - 1;
        } else {
            filled += '%';
        }
    }
    return filled;
}

} // namespace

std::string fillFormat(const std::string& text, const std::string& value) {
    // The string value replaces the whole conversion, so any width or precision is ignored: "%5s"
    // with "ab" gives "ab".
    return fillFirst(text, [&value](const std::string&) { return value; });
}

std::string fillFormat(const std::string& text, double value) {
    return fillFirst(text, [value](const std::string& conversion) {
        const char type = conversion.back();
        char buffer[64];
        // A "%s" given a number prints the shortest %g form, so 2.5 shows "2.5" and 3.0 shows "3".
        if (type == 's') {
            std::snprintf(buffer, sizeof buffer, "%g", value);
        } else if (std::strchr("diu", type) != nullptr) {
            // Integer conversions keep their flags and width but read a long long, so the double
            // is cut toward zero first. For example, "%3d" with 7.9 becomes "%3lld" and prints "
            // 7".
            const std::string integer = conversion.substr(0, conversion.size() - 1) + "lld";
            std::snprintf(buffer, sizeof buffer, integer.c_str(), static_cast<long long>(value));
        } else {
            // Floating conversions go to snprintf as they stand, and snprintf cuts off anything
            // longer than 63 characters.
            std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
        }
        return std::string(buffer);
    });
}

Label* systemLabel(const std::string& text, float size) {
    return Label::createWithSystemFont(text, FONT, size);
}

int runningLevelNumber(int levelId) {
    // For example, 203 is chapter 2, level 3, giving 14 x 1 + 3 = 17, and 114 gives 14.
    return LEVELS_PER_CHAPTER * (levelId / 100 - 1) + levelId % 100;
}

int previousLevel(int levelId) {
    // For example, 201 gives 114, the last level of chapter 1, while 205 gives 204.
    return levelId % 100 == 1 ? levelId - 87 : levelId - 1;
}

Node* levelBadge(int levelId) {
    // The caption on the left, a bar, and the number in its slot on the right.
    Sprite* frame = frameSprite("common_level_frame.png");
    const Size size = frame->getContentSize();
    const float middle = size.height / 2;
    // The three pieces sit on the frame's middle line at 27, 54 and 76 percent of its width, at z
    // 1, below the number at z 2.
    addFrameSprite(frame, "common_zi_di.png", Vec2(size.width * 0.27f, middle), 1);
    addFrameSprite(frame, "common_zi_g.png", Vec2(size.width * 0.54f, middle), 1);
    Sprite* slot = addFrameSprite(frame, "common_level_bg.png", Vec2(size.width * 0.76f, middle), 1);
    Label* number = charMapLabel(LEVEL_FONT, LEVEL_FONT_WIDTH, LEVEL_FONT_HEIGHT, '0',
                                 std::to_string(runningLevelNumber(levelId)));
    number->setPosition(slot->getPosition());
    // Two digits fit the slot.
    number->setScale(0.9f);
    frame->addChild(number, 2);
    return frame;
}

void playButtonSound() {
    playSound(BUTTON_SOUND);
}

void playSound(const char* file) {
    Zy_Utils::getInstance()->playEffect(file, 1, false, 10, 3);
}

void showToast(const char* textKey) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // Without a running scene the toast is dropped silently, and a failed Toast::create is skipped
    // in the same way.
    if (scene == nullptr) {
        return;
    }
    const std::string text = Zy_Utils::getInstance()->getText(textKey);
    if (tower::Toast* toast = tower::Toast::create(text, TOAST_SECONDS, TOAST_STYLE, Vec2::ZERO)) {
        scene->addChild(toast, tower::Toast::Z_ORDER);
    }
}

cocostudio::Armature* addArmature(Node* parent, const std::string& name, const std::string& movement,
                                  const Vec2& position, int z, int loop) {
    cocostudio::Armature* armature = cocostudio::Armature::create(name);
    // Callers must check for null, as playThen and the game-over dialog do.
    if (armature == nullptr) {
        kelno::logTag("Screens", "armature %s is not loaded; %s is not shown", name.c_str(), movement.c_str());
        return nullptr;
    }
    armature->setPosition(position);
    parent->addChild(armature, z);
    // A duration of -1 uses the movement data's own blend time. Loop -1 takes the data's loop
    // flag, and 0 plays the movement once.
    armature->getAnimation()->play(movement, -1, loop);
    return armature;
}

cocostudio::Armature* playThen(Node* parent, const std::string& name, const std::string& movement, const Vec2& position,
                               int z, std::function<void(cocostudio::Armature*)> done) {
    cocostudio::Armature* armature = addArmature(parent, name, movement, position, z, 0);
    cocostudio::AnimationData* data = armature != nullptr ? armature->getAnimation()->getAnimationData() : nullptr;
    if (data == nullptr || data->getMovement(movement) == nullptr) {
        // Nothing will complete: hand over on the next frame, as a very short movement would.
        Node* holder = armature != nullptr ? static_cast<Node*>(armature) : parent;
        holder->runAction(
            Sequence::create(DelayTime::create(0), CallFunc::create([armature, done]() { done(armature); }), nullptr));
        return armature;
    }
    // Only COMPLETE calls done. playThen plays with loop 0, so the movement completes once and
    // done runs once.
    armature->getAnimation()->setMovementEventCallFunc(
        [done](cocostudio::Armature* played, cocostudio::MovementEventType type, const std::string&) {
            if (type == cocostudio::MovementEventType::COMPLETE) {
                done(played);
            }
        });
    return armature;
}

void loadSheets(std::initializer_list<const char*> plists) {
    for (const char* plist : plists) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist);
    }
}

void unloadSheets(std::initializer_list<const char*> plists) {
    for (const char* plist : plists) {
        SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
    }
}

void loadArmatures(std::initializer_list<const char*> files) {
    for (const char* file : files) {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
}

void unloadArmatures(std::initializer_list<const char*> files) {
    for (const char* file : files) {
        cocostudio::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
    }
}

void unloadTextures(std::initializer_list<const char*> files) {
    for (const char* file : files) {
        Director::getInstance()->getTextureCache()->removeTextureForKey(file);
    }
}

bool hasChild(Node* parent, int tag) {
    return parent != nullptr && parent->getChildByTag(tag) != nullptr;
}

void setRedPoint(Node* button, bool shown, const Vec2& position) {
    if (button == nullptr) {
        return;
    }
    if (!shown) {
        // Hiding removes the point by its tag, and showing adds one only if none is there, so
        // repeated calls never stack points.
        button->removeChildByTag(RED_POINT_TAG);
    } else if (button->getChildByTag(RED_POINT_TAG) == nullptr) {
        Sprite* point = addFrameSprite(button, "redpoint.png", position, 1);
        point->setTag(RED_POINT_TAG);
        // The mark is a child of the point, centred on the point's picture.
        addFrameSprite(point, "mark.png", centreOf(point));
    }
}

bool levelChoiceIsCurrent() {
    LayerManager* manager = LayerManager::getInstance();
    // Both conditions must hold, because the choose screen type alone is not enough when its layer
    // no longer exists.
    return manager->getLayerType() == LayerManager::SCREEN_CHOOSE && manager->getCurrentLayer() != nullptr;
}

} // namespace screens
