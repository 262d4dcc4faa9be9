/*
 * Implements the shared quick-currency dialog that each subclass configures with an Offer.
 * initWithOffer loads the offer's layout and lets the subclass decorate it. It then adds the close
 * and free buttons and, when payId is set, wires the buy control. The free button's state depends
 * on the day's video count and on video readiness, which checkVideoReady polls. Every press goes
 * through handleTag, which closes, starts a rewarded video or starts a payment. onVideoResult and
 * onPayResult then grant the reward and close.
 */
#include "BaseQuickShopLayer.h"

#include "LotteryTipLayer.h"
#include "PurchaseGoods.h"
#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/core/Log.h"

#include "cocostudio/CocoStudio.h"
#include "ui/CocosGUI.h"

USING_NS_CC;

const char* const BaseQuickShopLayer::CLOSE_EVENT = "QUICK_SHOP_LAYER_CLOSE";

namespace {

constexpr float POLL_SECONDS = 0.2f;
constexpr int BUTTON_PRIORITY = -41;
// showDailyCount is told the count is full once it reaches this.
constexpr int WHOLE_DAY_COUNT = 5;
const Vec2 LAYOUT_POSITION(4, 17);
const Vec2 CLOSE_POSITION(294, 153);
const Vec2 HAND_OFFSET(80, 0);

// Returns null and adds nothing when the file gives no button or there is no parent. Each button
// made here reports to target's onButton.
ZyButton* addButton(Node* parent, const char* file, const Vec2& position, int tag, Ref* target) {
    ZyButton* button = shopkit::fileButton(file);
    if (button == nullptr || parent == nullptr) {
        return nullptr;
    }
    button->setPosition(position);
    button->setTag(tag);
    button->setEffectType(ZySpriteButton::EFFECT_GREY);
    button->setTouchPriority(BUTTON_PRIORITY);
    button->setCallback(target, zybutton_selector(BaseQuickShopLayer::onButton));
    parent->addChild(button);
    return button;
}

} // namespace

BaseQuickShopLayer::BaseQuickShopLayer() : m_offer(nullptr), m_layoutRoot(nullptr), m_freeButton(nullptr) {}

bool BaseQuickShopLayer::initWithOffer(const Offer& offer) {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    // Only the address is kept, so the offer must outlive the dialog; handleTag and the result
    // callbacks read it later.
    m_offer = &offer;
    m_layoutRoot = cocostudio::GUIReader::getInstance()->widgetFromJsonFile(offer.layoutFile);
    // A missing layout is logged and replaced by an empty node, so the buttons still have a
    // parent.
    if (m_layoutRoot == nullptr) {
        kelno::logTag("Shop", "the layout %s is missing", offer.layoutFile);
        m_layoutRoot = Node::create();
    }
    m_layoutRoot->setPosition(LAYOUT_POSITION);
    m_contentNode->addChild(m_layoutRoot, 1, LAYOUT_TAG);

    Zy_Utils* utils = Zy_Utils::getInstance();
    const int count = utils->getVideoCount(offer.counterKey);
    decorateLayout(count);
    addButton(m_layoutRoot, "images/close.png", CLOSE_POSITION, CLOSE_TAG, this);
    m_freeButton = addButton(m_layoutRoot, "images/an_mianfeilingqu2.png", offer.freeButtonPosition, FREE_TAG, this);
    // With at least one use left, the button pulses with a pointing hand. If the video is not
    // ready yet, the button is greyed, the hand hidden and readiness checked every 0.2 s. With no
    // uses left, the button is only greyed and never polled.
    if (count >= 1) {
        shopkit::pulseForever(m_freeButton, 1.06f, 0.94f);
        Node* hand = shopkit::addPointingHand(m_freeButton, HAND_OFFSET);
        if (!shopkit::isVideoReady(offer.videoPosition)) {
            shopkit::setButtonGrey(m_freeButton, true);
            if (hand != nullptr) {
                hand->setVisible(false);
            }
            schedule(CC_SCHEDULE_SELECTOR(BaseQuickShopLayer::checkVideoReady), POLL_SECONDS);
        }
    } else {
        shopkit::setButtonGrey(m_freeButton, true);
    }
    if (offer.showsCountInLayout) {
        shopkit::showDailyCount(m_layoutRoot, count, count >= WHOLE_DAY_COUNT);
    }
    if (offer.payId != 0) {
        // The buy control is wired only for a priced offer. It reports BUY_TAG to handleTag just
        // as a button press would.
        shopkit::wireBuyControls(m_layoutRoot, {BUY_TAG}, [this](int tag) { handleTag(tag); });
    }
    runScaleBigAction();
    return true;
}

void BaseQuickShopLayer::decorateLayout(int) {}

void BaseQuickShopLayer::onEnter() {
    BaseDialogLayer::onEnter();
    addTouchListener(this, 0, true);
}

void BaseQuickShopLayer::onExit() {
    BaseDialogLayer::onExit();
    removeTouchListener(this);
}

bool BaseQuickShopLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

// Runs until the video is ready, then unschedules itself and makes the free button active.
void BaseQuickShopLayer::checkVideoReady(float) {
    if (!shopkit::isVideoReady(m_offer->videoPosition)) {
        return;
    }
    unschedule(CC_SCHEDULE_SELECTOR(BaseQuickShopLayer::checkVideoReady));
    if (Node* hand = m_layoutRoot->getChildByTag(shopkit::HAND_TAG)) {
        hand->setVisible(true);
    }
    shopkit::setButtonGrey(m_freeButton, false);
}

void BaseQuickShopLayer::onButton(ZyButton* sender) {
    if (sender != nullptr) {
        handleTag(sender->getTag());
    }
}

void BaseQuickShopLayer::handleTag(int tag) {
    screens::playButtonSound();
    Zy_Utils* utils = Zy_Utils::getInstance();
    switch (tag) {
    case CLOSE_TAG:
        closeAndAnnounce();
        break;
    case FREE_TAG:
        // The count is read again at press time rather than taken from initWithOffer.
        if (utils->getVideoCount(m_offer->counterKey) < 1) {
            screens::showToast("no_more_free_gem_this_day");
        } else if (shopkit::isVideoReady(m_offer->videoPosition)) {
            utils->pauseMusicForVideo();
            utils->openAD(m_offer->videoPosition, shopkit::keepAlive(this, &BaseQuickShopLayer::onVideoResult));
        } else {
            screens::showToast("play_video_error");
        }
        break;
    case BUY_TAG:
        if (m_offer->payId != 0) {
            utils->pay(m_offer->payId, 0, shopkit::keepAlive(this, &BaseQuickShopLayer::onPayResult));
        }
        break;
    default:
        break;
    }
}

// A result of 0 is success: one daily use is spent, the reward granted and the dialog shrunk away.
// The pop-up goes on the running scene because this layer is leaving. Any other result shows a
// toast and leaves the dialog open. Music resumes in both cases.
void BaseQuickShopLayer::onVideoResult(int, int result) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->resumeMusicAfterVideo();
    if (result != 0) {
        screens::showToast("play_video_error2");
        return;
    }
    utils->useVideoCount(m_offer->counterKey);
    grant(m_offer->videoAmount, 0);
    runScaleSmallAction(true);
    shopkit::addToRunningScene(LotteryTipLayer::create(m_offer->rewardType, m_offer->videoAmount, 0),
                               shopkit::REWARD_POPUP_Z);
}

// A failed payment leaves the dialog open with no message. On success, PurchaseGoods decides what
// payId gives.
void BaseQuickShopLayer::onPayResult(int result, int tag, int payType) {
    if (result != 0) {
        return;
    }
    PurchaseGoods::grant(m_offer->payId, tag, payType);
    closeAndAnnounce();
}

// Gives pig coins for PIG_COINS and plain coins for any other reward type.
void BaseQuickShopLayer::grant(int amount, int source) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (m_offer->rewardType == LotteryTipLayer::PIG_COINS) {
        utils->addPigCoins(amount, source);
    } else {
        utils->addCoins(amount, source);
    }
}

// The event goes out before the shrink starts. The video path in onVideoResult closes without
// sending it.
void BaseQuickShopLayer::closeAndAnnounce() {
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CLOSE_EVENT);
    runScaleSmallAction(true);
}
