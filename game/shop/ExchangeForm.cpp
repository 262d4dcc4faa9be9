/*
 * Holds the pieces shared by the exchange dialogs: the title bar with its close button, the body
 * panel, the dividing line, the submit button and grey text labels. The buttons get CLOSE_TAG and
 * SUBMIT_TAG, which the dialogs' handlers compare, and both call back the same target and handler.
 */
#include "ExchangeForm.h"

#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "SpriteHelpers.h"
#include "Zy_Utils.h"

#include "kelno/core/Log.h"

#include "ui/CocosGUI.h"

USING_NS_CC;

namespace exchangeform {

const char* const SHEET = "images/lotteryLayer/exchangeLayer.plist";
const Color3B TEXT_GREY(135, 135, 135);
const Color3B INPUT_COLOUR(68, 68, 68);

namespace {

constexpr float BAR_HEIGHT = 70;
const Color3B TITLE_COLOUR(122, 86, 52);

} // namespace

Label* text(const char* key, float size, const Color3B& colour) {
    Label* label = screens::systemLabel(Zy_Utils::getInstance()->getText(key), size);
    // The label may be null, so callers check it before placing it.
    if (label != nullptr) {
        label->setTextColor(Color4B(colour));
    }
    return label;
}

void addFrame(Node* content, float barWidth, float barY, const Size& panel, float panelY, const char* titleKey,
              Ref* target, SEL_ZyButtonHandler handler) {
    Node* bar = frameScale9Sprite("exchange_top.png", Size(barWidth, BAR_HEIGHT));
    bar->setPosition(Vec2(0, barY));
    content->addChild(bar, 1);
    if (Label* title = text(titleKey, 32, TITLE_COLOUR)) {
        // Bar-local coordinates: with a bar 404 wide the title is centred at (202, 35).
        title->setPosition(Vec2(barWidth / 2, BAR_HEIGHT / 2));
        bar->addChild(title);
    }
    if (ZyButton* close = shopkit::frameButton("exchange_close.png")) {
        // Right-aligned with a 10-point margin: x = barWidth - 10 - half the button's width.
        close->setPosition(Vec2(barWidth - 10 - close->getContentSize().width / 2, BAR_HEIGHT / 2));
        close->setTag(CLOSE_TAG);
        close->setEffectType(ZySpriteButton::EFFECT_GREY);
        close->setCallback(target, handler);
        bar->addChild(close);
    }
    Node* body = frameScale9Sprite("exchange_buttom.png", panel);
    body->setPosition(Vec2(0, panelY));
    // Added at the default z, so the bar and the line at z 1 draw over it.
    content->addChild(body);
    Sprite* line = frameSprite("exchange_line.png");
    // Taking barY as the bar's centre, the line sits 4 below its bottom edge: with barY 270, y =
    // 270 - 35 - 4 = 231.
    line->setPosition(Vec2(0, barY - BAR_HEIGHT / 2 - 4));
    content->addChild(line, 1);
}

ZyButton* addSubmitButton(Node* content, const Vec2& position, Ref* target, SEL_ZyButtonHandler handler) {
    ZyButton* submit = shopkit::frameButton("exchange_button.png");
    // Without its frame no button is added, and the caller gets null.
    if (submit == nullptr) {
        return nullptr;
    }
    submit->setPosition(position);
    submit->setTag(SUBMIT_TAG);
    submit->setEffectType(ZySpriteButton::EFFECT_GREY);
    submit->setCallback(target, handler);
    if (Label* label = text("exchange_submit", 36, Color3B::WHITE)) {
        label->setPosition(Vec2(submit->getContentSize().width / 2, submit->getContentSize().height / 2));
        submit->addChild(label);
    }
    content->addChild(submit, 1);
    return submit;
}

} // namespace exchangeform
