/*
 * Builds the corner balance counter for a currency subclass: a frame button carrying the currency
 * icon, an add icon and a number label. A currency message makes it count the shown number towards
 * the balance, one step every 0.01 seconds, and pressing the frame opens the quick shop the
 * subclass builds. The shown number is kept in m_number, and the label is found again through the
 * frame's tag on each tick.
 */
#include "CurrencyWidget.h"

#include "ScreenHelpers.h"
#include "SpriteHelpers.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

constexpr float COUNT_INTERVAL = 0.01f;
constexpr int FRAME_Z = 10;
const char* const SHEET = "images/chooselayer/chooselayer.plist";
const char* const LAYOUT_1_FRAME = "choose_money_bg.png";
const char* const ADD_ICON = "gamelayer_add_nomal.png";
const char* const NUMBER_FONT = "fonts/font_coin_counts.png";
const char* const OPEN_SOUND = "sound/mp3/main/Window.mp3";

} // namespace

bool CurrencyWidget::initWithLayout(int layout, const Look& look) {
    if (!Layer::init()) {
        return false;
    }
    shopkit::loadSheet(SHEET);
    // The count starts from the balance at creation, so the first message counts from there rather
    // than from zero.
    m_number.setShown(getBalance());

    // Any layout other than 0 takes the shared frame, not the subclass's image.
    ZyButton* frame = shopkit::frameButton(layout == 0 ? look.frameImage : LAYOUT_1_FRAME);
    if (frame == nullptr) {
        // Without its frame the widget still stands, showing nothing.
        return true;
    }
    frame->setAnchorPoint(Vec2(0, 0.5f));
    frame->setPosition(Vec2::ZERO);
    frame->setEffectType(0);
    frame->setCallback(this, zybutton_selector(CurrencyWidget::onAddButton));
    // FRAME_TAG is what onAddButton checks and findNumberLabel looks the frame up by.
    addChild(frame, FRAME_Z, FRAME_TAG);

    const Size size = frame->getContentSize();
    const float middle = size.height / 2;
    Sprite* icon = frameSprite(look.icon);
    Sprite* add = frameSprite(ADD_ICON);
    Vec2 numberAt;
    if (layout == 0) {
        icon->setPosition(Vec2(0, middle) + look.iconOffset);
        // With a frame 40 high (middle 20) and an add offset of y 3, the add icon sits at 23
        // unless it follows the icon's height.
        const float addY = look.addIconFollowsIcon ? icon->getPositionY() : middle + look.addIconOffset.y;
        add->setPosition(Vec2(look.addIconOffset.x, addY));
        numberAt = Vec2(size.width / 2 + 10,
                        look.numberFollowsIcon ? icon->getPositionY() : add->getPositionY());
    } else {
        icon->setPosition(Vec2(-10, middle));
        icon->setScale(0.9f);
        add->setPosition(Vec2(size.width - add->getContentSize().width / 2, middle));
        numberAt = Vec2(size.width / 2 - 10, middle);
    }
    frame->addChild(icon);
    frame->addChild(add);
    if (Label* number = screens::charMapLabel(NUMBER_FONT, 16, 23, '/', shopkit::format("%d", getBalance()))) {
        number->setAnchorPoint(Vec2(0.5f, 0.5f));
        number->setPosition(numberAt);
        // The number is the frame's child, not the layer's, so it is found through the frame.
        frame->addChild(number, 0, NUMBER_TAG);
    }
    return true;
}

void CurrencyWidget::onAddButton(ZyButton* sender) {
    // Only the frame button opens the quick shop.
    if (sender == nullptr || sender->getTag() != FRAME_TAG) {
        return;
    }
    shopkit::addToRunningScene(createQuickShop(), QUICK_SHOP_Z);
    Zy_Utils::getInstance()->playEffect(OPEN_SOUND, 1, false, 10, 3);
}

void CurrencyWidget::onMessage(int id) {
    if (id == getMessageId()) {
        // The balance may change again within this frame: count from where it stands then.
        shopkit::nextFrame(this, [this]() { restartCounting(); });
    }
}

void CurrencyWidget::restartCounting() {
    // Stopped first so that a second message never leaves two counts running.
    unschedule(CC_SCHEDULE_SELECTOR(CurrencyWidget::tickCount));
    if (m_number.start(getBalance(), countsInProportion())) {
        schedule(CC_SCHEDULE_SELECTOR(CurrencyWidget::tickCount), COUNT_INTERVAL);
    }
}

Label* CurrencyWidget::findNumberLabel() {
    Node* frame = getChildByTag(FRAME_TAG);
    return frame != nullptr ? dynamic_cast<Label*>(frame->getChildByTag(NUMBER_TAG)) : nullptr;
}

void CurrencyWidget::tickCount(float) {
    Label* number = findNumberLabel();
    // Without a label nothing is drawn this tick.
    if (number == nullptr) {
        return;
    }
    // When the count ends, this call still writes the final shown value.
    if (!m_number.tick(getBalance(), countsInProportion())) {
        unschedule(CC_SCHEDULE_SELECTOR(CurrencyWidget::tickCount));
    }
    number->setString(shopkit::format("%d", m_number.getShown()));
}
