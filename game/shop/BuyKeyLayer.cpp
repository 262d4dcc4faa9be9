/*
 * Builds the key dialog from sheet frames, with a free button and a close button wired to
 * onButton. A free press with uses left starts a rewarded video. onVideoResult then spends one
 * daily use, adds VIDEO_KEYS keys, closes the dialog and shows the reward pop-up. m_open lets one
 * press through at a time and is set back whenever the dialog stays open.
 */
#include "BuyKeyLayer.h"

#include "LotteryTipLayer.h"
#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/core/Log.h"

#include "ui/CocosGUI.h"

USING_NS_CC;

const char* const BuyKeyLayer::COUNTER_KEY = "k363";
const char* const BuyKeyLayer::VIDEO_POSITION = "rotary_mfzs";

namespace {

// Both the number of keys added and the number shown in the reward pop-up.
constexpr int VIDEO_KEYS = 3;
const Size PANEL_SIZE(626, 332);

void addPicture(Node* parent, Sprite* sprite, const Vec2& position) {
    sprite->setPosition(position);
    parent->addChild(sprite);
}

} // namespace

BuyKeyLayer* BuyKeyLayer::create() {
    return createAutoreleased<BuyKeyLayer>();
}

bool BuyKeyLayer::init() {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    for (const char* sheet : {"css/QuickShop_1/quick_shop.plist", "images/lotteryLayer/buyKeyLayer.plist",
                              "images/commonUI/commonUI.plist"}) {
        shopkit::loadSheet(sheet);
    }
    // A nine-slice panel stretched to 626 by 332; the pictures below are placed in its
    // coordinates.
    Node* panel = frameScale9Sprite("quick_shop_bg.png", PANEL_SIZE);
    panel->setPosition(Vec2(0, 20));
    m_contentNode->addChild(panel);

    Sprite* left = frameSprite("quick_shop_left_bg.png");
    addPicture(panel, left, Vec2(150, PANEL_SIZE.height / 2 - 15));
    addPicture(left, frameSprite("key_icon.png"), Vec2(left->getContentSize().width / 2, 210));
    addPicture(left, frameSprite("key_title.png"), Vec2(left->getContentSize().width / 2, 97));
    addPicture(panel, imageSprite("images/wz_gkycspdd3bys.png"), Vec2(424, 235));
    addPicture(panel, frameSprite("key_xuxian.png"), Vec2(400, 175));

    // Either button is left out when its file gives none. The free button pulses with a hand
    // whatever the day's count.
    if (ZyButton* free = shopkit::fileButton("images/an_mianfeilingqu2.png")) {
        free->setPosition(Vec2(428, 95));
        free->setTag(FREE_TAG);
        free->setEffectType(ZySpriteButton::EFFECT_GREY);
        free->setCallback(this, zybutton_selector(BuyKeyLayer::onButton));
        panel->addChild(free, 1);
        shopkit::pulseForever(free, 1.06f, 0.94f);
        shopkit::addPointingHand(free, Vec2(80, 0));
    }
    if (ZyButton* close = shopkit::fileButton("images/close.png")) {
        close->setPosition(Vec2(616, 318));
        close->setTag(CLOSE_TAG);
        close->setEffectType(ZySpriteButton::EFFECT_GREY);
        close->setCallback(this, zybutton_selector(BuyKeyLayer::onButton));
        panel->addChild(close, 1);
    }
    return true;
}

void BuyKeyLayer::onEnter() {
    // Not the dialog base's: this dialog leaves the level choice's banner as it is.
    Node::onEnter();
    addTouchListener(this, 0, true);
}

void BuyKeyLayer::onExit() {
    Node::onExit();
    removeTouchListener(this);
}

bool BuyKeyLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void BuyKeyLayer::onButton(ZyButton* sender) {
    if (!m_open || sender == nullptr) {
        return;
    }
    // One press at a time.
    m_open = false;
    screens::playButtonSound();
    Zy_Utils* utils = Zy_Utils::getInstance();
    // A close press or a started video leaves m_open false; the shrink or onVideoResult decides
    // what follows.
    switch (sender->getTag()) {
    case CLOSE_TAG:
        runScaleSmallAction(true);
        break;
    case FREE_TAG:
        // There is no readiness check here; with a use left, the video is requested directly.
        if (utils->getVideoCount(COUNTER_KEY) < 1) {
            screens::showToast("loginawardagain");
            m_open = true;
        } else {
            utils->pauseMusicForVideo();
            utils->openAD(VIDEO_POSITION, shopkit::keepAlive(this, &BuyKeyLayer::onVideoResult));
        }
        break;
    default:
        m_open = true;
        break;
    }
}

// A failed video reopens the dialog to presses, with no message. Success spends one use, adds the
// keys and shrinks the dialog, leaving the pop-up on the running scene.
void BuyKeyLayer::onVideoResult(int, int result) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->resumeMusicAfterVideo();
    if (result != 0) {
        m_open = true;
        return;
    }
    utils->useVideoCount(COUNTER_KEY);
    utils->addKeys(VIDEO_KEYS, 0);
    runScaleSmallAction(true);
    shopkit::addToRunningScene(LotteryTipLayer::create(LotteryTipLayer::KEYS, VIDEO_KEYS, 0), shopkit::REWARD_POPUP_Z);
}
