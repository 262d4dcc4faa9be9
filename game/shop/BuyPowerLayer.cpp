/*
 * Builds the power dialog with three offers on its bottom row: power for gems at the left, and at
 * the right a paid buy button with a video button added over it. onButton acts on each by tag. Pay
 * and video results come back through onPayResult and onVideoResult, and close shrinks the dialog.
 * While power is below the refill limit, a countdown is refreshed every second from PowerRefill.
 * It stops through tickRefill or a MSG_POWER message, for which onEnter and onExit register and
 * unregister.
 */
#include "BuyPowerLayer.h"

#include "ConfigData.h"
#include "LotteryTipLayer.h"
#include "MessageCenter.h"
#include "PowerRefill.h"
#include "PurchaseGoods.h"
#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/stats/DataTJ.h"

USING_NS_CC;

const char* const BuyPowerLayer::VIDEO_POSITION = "power_mfzs";

namespace {

// Every offer button sits on this row: the gem offer at x -221 and the right-hand ones at
// RIGHT_OFFER_X.
constexpr float OFFER_Y = -162;
constexpr float RIGHT_OFFER_X = 231;
constexpr int OFFER_PRIORITY = -20;
constexpr int CLOSE_PRIORITY = -41;
// Sent with the buy button's payment and passed again to PurchaseGoods::grant on success.
constexpr int PAY_ID = 1;
constexpr int GEM_POWER = 3;

} // namespace

BuyPowerLayer* BuyPowerLayer::create() {
    return createAutoreleased<BuyPowerLayer>();
}

bool BuyPowerLayer::init() {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    // Cleared here because later code tests both against null.
    m_buyButton = nullptr;
    m_countdown = nullptr;
    Zy_Utils* utils = Zy_Utils::getInstance();
    shopkit::loadSheet("images/buypower/buypower.plist");
    // The decorations' places are those of the dialog's picture.
    addDecoration("buypower_bg.png", Vec2::ZERO);
    addDecoration("buypower_tg.png", Vec2(0, 60));
    addDecoration("buypower_bbt.png", Vec2(0, 175));
    addDecoration("buypower_tlgm.png", Vec2(0, -60));
    addDecoration("buypower_add3_label1.png", Vec2(-221, -100));
    // Starts on the add5 frame and is switched to the add1 frame just below whenever the cache
    // holds it.
    m_rightLabel = frameSprite("buypower_add5_label1.png");
    m_rightLabel->setPosition(Vec2(RIGHT_OFFER_X, -100));
    m_contentNode->addChild(m_rightLabel);

    if (ZyButton* close = shopkit::fileButton("images/close.png")) {
        close->setPosition(Vec2(390, 158));
        close->setTag(CLOSE_TAG);
        close->setEffectType(ZySpriteButton::EFFECT_GREY);
        close->setTouchPriority(CLOSE_PRIORITY);
        close->setCallback(this, zybutton_selector(BuyPowerLayer::onButton));
        m_contentNode->addChild(close);
    }

    if (ZyButton* gems = addOffer("buypower_buybtn.png", -221, GEM_OFFER_TAG)) {
        Sprite* price = frameSprite("buypower_zs99qg.png");
        price->setPosition(Vec2(gems->getContentSize().width / 2, gems->getContentSize().height / 2));
        gems->addChild(price);
        // Read from the game config; onButton charges the same figure.
        const int gemPrice = ConfigData::getInstance()->getGameConfig().powerPrice;
        if (Label* label = screens::systemLabel(shopkit::format("%d", gemPrice), 28)) {
            label->setPosition(Vec2(price->getContentSize().width / 2, price->getContentSize().height / 2));
            price->addChild(label);
        }
    }

    // Only the value 1 counts as unlimited.
    if (utils->isPowerUnlimited() == 1) {
        // Bought for good: the place shows it and does not react.
        m_buyButton = shopkit::fileButton("images/shop/shop_already_btn.png");
        if (m_buyButton != nullptr) {
            m_buyButton->setPosition(Vec2(221, OFFER_Y));
            m_buyButton->setTag(BUY_TAG);
            m_contentNode->addChild(m_buyButton);
        }
    } else if ((m_buyButton = addOffer("buypower_buybtn.png", RIGHT_OFFER_X, BUY_TAG)) != nullptr) {
        // The label frame is chosen by isFreeButtonOn; either way, a press leads to the same
        // payment.
        Sprite* label = frameSprite(utils->isFreeButtonOn() ? "buypower_lq.png" : "buypower_buy.png");
        label->setPosition(Vec2(m_buyButton->getContentSize().width / 2, m_buyButton->getContentSize().height / 2));
        m_buyButton->addChild(label);
    }
    if (SpriteFrame* onePoint = SpriteFrameCache::getInstance()->getSpriteFrameByName("buypower_add1_label1.png")) {
        m_rightLabel->setSpriteFrame(onePoint);
    }

    // Added after the buy button at the same place: it lies on top and takes the touches there.
    if (ZyButton* video = addOffer("buypower_buybtn.png", RIGHT_OFFER_X, VIDEO_TAG)) {
        const float middle = video->getContentSize().height / 2 + 3;
        Sprite* icon = frameSprite("buypower_video_icon.png");
        icon->setPosition(Vec2(43, middle));
        video->addChild(icon);
        Sprite* free = frameSprite("buypower_free_label.png");
        free->setPosition(Vec2(125, middle));
        video->addChild(free);
    }

    // The countdown row appears only while power is below PowerRefill::REFILL_LIMIT.
    if (utils->getPower() < PowerRefill::REFILL_LIMIT) {
        addDecoration("buypower_add1_label1.png", Vec2(0, -135));
        Sprite* hole = frameSprite("buypower_hole.png");
        hole->setPosition(Vec2(0, -175));
        m_contentNode->addChild(hole);
        m_countdown = screens::systemLabel("", 22);
        if (m_countdown != nullptr) {
            m_countdown->setPosition(Vec2(hole->getContentSize().width / 2, hole->getContentSize().height / 2));
            hole->addChild(m_countdown);
            // One tick at once fills in the text before the first one-second tick.
            tickRefill(0);
            schedule(CC_SCHEDULE_SELECTOR(BuyPowerLayer::tickRefill), 1.0f);
        }
    }
    runScaleBigAction();
    return true;
}

// Makes a frame button on the offer row at x, with the offers' touch priority and wired to
// onButton. Returns null when the frame gives no button.
ZyButton* BuyPowerLayer::addOffer(const char* frame, float x, int tag) {
    ZyButton* button = shopkit::frameButton(frame);
    if (button == nullptr) {
        return nullptr;
    }
    button->setPosition(Vec2(x, OFFER_Y));
    button->setTag(tag);
    button->setEffectType(ZySpriteButton::EFFECT_GREY);
    button->setTouchPriority(OFFER_PRIORITY);
    button->setCallback(this, zybutton_selector(BuyPowerLayer::onButton));
    m_contentNode->addChild(button);
    return button;
}

void BuyPowerLayer::addDecoration(const char* frame, const Vec2& position) {
    Sprite* sprite = frameSprite(frame);
    sprite->setPosition(position);
    m_contentNode->addChild(sprite);
}

void BuyPowerLayer::onEnter() {
    BaseDialogLayer::onEnter();
    // Registered only while on screen; onExit removes it so no message reaches a layer that has
    // left.
    MessageCenter::getInstance()->addDelegator(this);
    addTouchListener(this, 0, true);
}

void BuyPowerLayer::onExit() {
    BaseDialogLayer::onExit();
    MessageCenter::getInstance()->removeDelegator(this);
    removeTouchListener(this);
}

bool BuyPowerLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

// m_open is only read here and never cleared, so each press acts.
void BuyPowerLayer::onButton(ZyButton* sender) {
    if (!m_open || sender == nullptr) {
        return;
    }
    screens::playButtonSound();
    Zy_Utils* utils = Zy_Utils::getInstance();
    // CLOSE_TAG has no case of its own; like any other tag, it closes through default.
    switch (sender->getTag()) {
    case BUY_TAG:
        utils->pay(PAY_ID, BUY_TAG, shopkit::keepAlive(this, &BuyPowerLayer::onPayResult));
        break;
    case GEM_OFFER_TAG:
        // Short of gems, the quick gem shop opens by itself and this dialog stays.
        if (utils->addCoins(-ConfigData::getInstance()->getGameConfig().powerPrice, 0) == 1) {
            utils->addPower(GEM_POWER);
            kelno::tj::buy("temPower", 1, 0);
            close();
        }
        break;
    case VIDEO_TAG:
        if (shopkit::isVideoReady(VIDEO_POSITION)) {
            utils->pauseMusicForVideo();
            utils->openAD(VIDEO_POSITION, shopkit::keepAlive(this, &BuyPowerLayer::onVideoResult));
        } else {
            screens::showToast("play_video_error");
        }
        break;
    default:
        close();
        break;
    }
}

void BuyPowerLayer::onPayResult(int result, int tag, int payType) {
    if (result != 0) {
        return;
    }
    // tag is the BUY_TAG that onButton passed through the payment call.
    PurchaseGoods::grant(PAY_ID, tag, payType);
    close();
}

// A finished video adds one power and shows the pop-up, but the dialog stays open for more
// presses. A failure only shows a toast.
void BuyPowerLayer::onVideoResult(int, int result) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->resumeMusicAfterVideo();
    if (result != 0) {
        screens::showToast("play_video_error2");
        return;
    }
    utils->addPower(1);
    shopkit::addToRunningScene(LotteryTipLayer::create(LotteryTipLayer::POWER, 1, 0), shopkit::REWARD_POPUP_Z);
}

// When a power message finds power at the refill limit, the stored key is reset to 0 and the
// countdown stopped.
void BuyPowerLayer::onMessage(int id) {
    if (id == MSG_POWER && Zy_Utils::getInstance()->getPower() >= PowerRefill::REFILL_LIMIT) {
        Zy_Utils::getInstance()->setIntegerForKey("k28", 0);
        stopCountdown();
    }
}

// PowerRefill::tick supplies the text and whether the countdown should stay. Nothing happens once
// the label is hidden.
void BuyPowerLayer::tickRefill(float) {
    if (m_countdown == nullptr || !m_countdown->isVisible()) {
        return;
    }
    const PowerRefill::State state = PowerRefill::tick();
    m_countdown->setString(state.countdownText);
    if (!state.showCountdown) {
        stopCountdown();
    }
}

// Hiding the label also makes any later tickRefill return early; the schedule is removed as well.
void BuyPowerLayer::stopCountdown() {
    if (m_countdown != nullptr) {
        m_countdown->setVisible(false);
    }
    unschedule(CC_SCHEDULE_SELECTOR(BuyPowerLayer::tickRefill));
}

void BuyPowerLayer::close() {
    runScaleSmallAction(true);
}
