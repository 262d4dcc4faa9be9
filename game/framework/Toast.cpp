#include "Toast.h"

#include "TwoPhaseCreate.h"

#include "kelno/core/Log.h"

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
    if (Sprite* box = Sprite::create("images/toast.png")) {
        const Size window = Director::getInstance()->getWinSize();
        box->setPosition(position == Vec2::ZERO ? Vec2(window.width / 2, 320) : position);
        addChild(box);
        const float middle = box->getContentSize().height / 2;
        if (Sprite* star = Sprite::create("images/star.png")) {
            star->setPosition(Vec2(75, middle));
            box->addChild(star);
        }
        if (Label* label = Label::createWithSystemFont(text, FONT, 25)) {
            label->setTextColor(Color4B::BLACK);
            label->setAnchorPoint(Vec2(0, 0.5f));
            label->setPosition(Vec2(115, middle));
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
    Label* label = Label::createWithSystemFont(text, FONT, 22);
    if (label == nullptr) {
        return;
    }
    const Size textSize = label->getContentSize();
    auto* strip = LayerColor::create(Color4B(0, 0, 0, STRIP_OPACITY), textSize.width + STRIP_PADDING,
                                     textSize.height + STRIP_PADDING);
    strip->setPositionX(-strip->getContentSize().width / 2);
    addChild(strip);
    label->setPosition(Vec2(strip->getContentSize().width / 2, strip->getContentSize().height / 2));
    strip->addChild(label);
    setPosition(Vec2(Director::getInstance()->getWinSize().width / 2, STRIP_Y));
    setCascadeOpacityEnabled(true);
    runAction(Sequence::create(FadeTo::create(STRIP_FADE_SECONDS, 255), DelayTime::create(seconds),
                               FadeTo::create(STRIP_FADE_SECONDS, 0), RemoveSelf::create(), nullptr));
}

} // namespace tower
