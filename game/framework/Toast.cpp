#include "Toast.h"

#include "TwoPhaseCreate.h"

#include "kelno/core/Log.h"

#include "ui/UIScale9Sprite.h"

#include <algorithm>

USING_NS_CC;

namespace tower {

namespace {

const char* const FONT = "黑体";
constexpr float BOX_FADE_SECONDS = 0.3f;
constexpr float BOX_SLIDE = 120;
constexpr float STRIP_FADE_SECONDS = 0.2f;
constexpr float STRIP_Y = 50;
constexpr GLubyte STRIP_OPACITY = 200;
constexpr float STRIP_PADDING = 20;
constexpr float BOX_FONT_SIZE = 25;
constexpr float STRIP_FONT_SIZE = 22;
// Where the box's text starts (after the star) and the room kept after it and above and below it.
constexpr float BOX_TEXT_LEFT = 115;
constexpr float BOX_TEXT_RIGHT = 30;
constexpr float BOX_TEXT_ROOM_Y = 12;
// The box's rounded corners, which stay unstretched when the box grows to its text.
constexpr float BOX_CORNER = 22;
// A toast keeps this far from the screen's sides; a longer text wraps.
constexpr float SCREEN_MARGIN = 20;

// The label of the text, wrapped when it is wider than the room it has.
Label* textLabel(const std::string& text, float fontSize, float room) {
    Label* label = Label::createWithSystemFont(text, FONT, fontSize);
    if (label != nullptr && label->getContentSize().width > room) {
        label->setMaxLineWidth(room);
    }
    return label;
}

// The box picture stretched between its corners to the size; null when the picture is missing.
ui::Scale9Sprite* boxOfSize(const Size& size) {
    Texture2D* picture = Director::getInstance()->getTextureCache()->addImage("images/toast.png");
    if (picture == nullptr) {
        return nullptr;
    }
    const Size natural = picture->getContentSize();
    const Rect corners(BOX_CORNER, BOX_CORNER, std::max(1.0f, natural.width - 2 * BOX_CORNER),
                       std::max(1.0f, natural.height - 2 * BOX_CORNER));
    ui::Scale9Sprite* box = ui::Scale9Sprite::create(corners, "images/toast.png");
    if (box != nullptr) {
        box->setContentSize(Size(std::max(size.width, natural.width), std::max(size.height, natural.height)));
    }
    return box;
}

} // namespace

Toast* Toast::create(const std::string& text, float seconds, int style, const Vec2& position) {
    return createAutoreleased<Toast>(text, seconds, style, position);
}

bool Toast::init(const std::string& text, float seconds, int style, const Vec2& position) {
    if (!Layer::init()) {
        return false;
    }
    if (style == 0) {
        buildBox(text, seconds, position);
    } else if (style == 3) {
        buildStrip(text, seconds);
    }
    return true;
}

void Toast::buildBox(const std::string& text, float seconds, const Vec2& position) {
    setOpacity(0);
    setCascadeOpacityEnabled(true);
    const Size window = Director::getInstance()->getWinSize();
    const float widest = window.width - 2 * SCREEN_MARGIN;
    Label* label = textLabel(text, BOX_FONT_SIZE, widest - BOX_TEXT_LEFT - BOX_TEXT_RIGHT);
    const Size textSize = label != nullptr ? label->getContentSize() : Size::ZERO;
    // The box grows to its text (the picture fits a short line only), and stays on the screen.
    if (ui::Scale9Sprite* box =
            boxOfSize(Size(BOX_TEXT_LEFT + textSize.width + BOX_TEXT_RIGHT, textSize.height + 2 * BOX_TEXT_ROOM_Y))) {
        const float half = box->getContentSize().width / 2;
        Vec2 place = position == Vec2::ZERO ? Vec2(window.width / 2, 320) : position;
        if (2 * half <= window.width) {
            place.x = std::min(std::max(place.x, half), window.width - half);
        }
        box->setPosition(place);
        addChild(box);
        const float middle = box->getContentSize().height / 2;
        if (Sprite* star = Sprite::create("images/star.png")) {
            star->setPosition(Vec2(75, middle));
            box->addChild(star);
        }
        if (label != nullptr) {
            label->setTextColor(Color4B::BLACK);
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(Vec2(BOX_TEXT_LEFT, middle));
            box->addChild(label);
        }
    } else {
        // Still timed: an empty toast must not stay over the scene for good.
        kelno::logTag("Toast", "images/toast.png is missing; the toast shows nothing");
    }
    runAction(Sequence::create(FadeTo::create(BOX_FADE_SECONDS, 255), DelayTime::create(seconds),
                               FadeOut::create(BOX_FADE_SECONDS), RemoveSelf::create(), nullptr));
    runAction(Sequence::create(MoveBy::create(BOX_FADE_SECONDS, Vec2(0, -BOX_SLIDE)), DelayTime::create(seconds),
                               MoveBy::create(BOX_FADE_SECONDS, Vec2(0, BOX_SLIDE)), nullptr));
}

void Toast::buildStrip(const std::string& text, float seconds) {
    const float window = Director::getInstance()->getWinSize().width;
    Label* label = textLabel(text, STRIP_FONT_SIZE, window - 2 * SCREEN_MARGIN - STRIP_PADDING);
    if (label == nullptr) {
        return;
    }
    label->setHorizontalAlignment(TextHAlignment::CENTER);
    const Size textSize = label->getContentSize();
    auto* strip = LayerColor::create(Color4B(0, 0, 0, STRIP_OPACITY), textSize.width + STRIP_PADDING,
                                     textSize.height + STRIP_PADDING);
    strip->setPositionX(-strip->getContentSize().width / 2);
    addChild(strip);
    label->setPosition(Vec2(strip->getContentSize().width / 2, strip->getContentSize().height / 2));
    strip->addChild(label);
    setPosition(Vec2(window / 2, STRIP_Y));
    setCascadeOpacityEnabled(true);
    runAction(Sequence::create(FadeTo::create(STRIP_FADE_SECONDS, 255), DelayTime::create(seconds),
                               FadeTo::create(STRIP_FADE_SECONDS, 0), RemoveSelf::create(), nullptr));
}

} // namespace tower
