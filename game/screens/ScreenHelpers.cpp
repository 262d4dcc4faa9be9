#include "ScreenHelpers.h"

#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"
#include "Toast.h"

#include "kelno/core/Log.h"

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
    return createAutoreleasedWith<ZyButton>([](ZyButton& button) { return button.init(); });
}

ZyButton* setUpButton(ZyButton* button, int tag, Ref* target, SEL_ZyButtonHandler handler, int priority,
                      int effect) {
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
        label = Label::createWithSystemFont("", FONT, static_cast<float>(height) * 0.8f);
    }
    label->setString(text);
    return label;
}

std::string fillNumber(const std::string& text, int number) {
    std::string filled = text;
    const std::size_t at = filled.find("%d");
    if (at != std::string::npos) {
        filled.replace(at, 2, std::to_string(number));
    }
    return filled;
}

Label* systemLabel(const std::string& text, float size) {
    return Label::createWithSystemFont(text, FONT, size);
}

int runningLevelNumber(int levelId) {
    return LEVELS_PER_CHAPTER * (levelId / 100 - 1) + levelId % 100;
}

int previousLevel(int levelId) {
    return levelId % 100 == 1 ? levelId - 87 : levelId - 1;
}

Node* levelBadge(int levelId) {
    Sprite* frame = frameSprite("common_level_frame.png");
    const Vec2 middle(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
    addFrameSprite(frame, "common_level_bg.png", middle, -1);
    addFrameSprite(frame, "common_zi_di.png", middle, 1);
    addFrameSprite(frame, "common_zi_g.png", middle, 2);
    Label* number = charMapLabel(LEVEL_FONT, LEVEL_FONT_WIDTH, LEVEL_FONT_HEIGHT, '0',
                                 std::to_string(runningLevelNumber(levelId)));
    number->setPosition(middle);
    frame->addChild(number, 3);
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
    if (armature == nullptr) {
        kelno::logTag("Screens", "armature %s is not loaded; %s is not shown", name.c_str(), movement.c_str());
        return nullptr;
    }
    armature->setPosition(position);
    parent->addChild(armature, z);
    armature->getAnimation()->play(movement, -1, loop);
    return armature;
}

cocostudio::Armature* playThen(Node* parent, const std::string& name, const std::string& movement,
                               const Vec2& position, int z, std::function<void(cocostudio::Armature*)> done) {
    cocostudio::Armature* armature = addArmature(parent, name, movement, position, z, 0);
    cocostudio::AnimationData* data = armature != nullptr ? armature->getAnimation()->getAnimationData() : nullptr;
    if (data == nullptr || data->getMovement(movement) == nullptr) {
        // Nothing will complete: hand over on the next frame, as a very short movement would.
        Node* holder = armature != nullptr ? static_cast<Node*>(armature) : parent;
        holder->runAction(Sequence::create(DelayTime::create(0),
                                           CallFunc::create([armature, done]() { done(armature); }), nullptr));
        return armature;
    }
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

} // namespace screens
