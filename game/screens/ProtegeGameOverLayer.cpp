/*
 * Runs the escort-failure dialog. init loads its effects and its sheet, then lays out a gem revive
 * button showing its price, a hidden give-up button, a video revive button and a countdown label.
 * It also subscribes to the quick shop's close event and starts the countdown. A failed gem
 * payment sets m_waiting, which stops the countdown until the shop-closed event clears it; when
 * the countdown reaches zero, the give-up button appears. Both revive paths end in revive, which
 * passes the life to GameManager and removes the dialog, and the dialog swallows touches while it
 * is on the scene.
 */
#include "ProtegeGameOverLayer.h"

#include "BattleCalls.h"
#include "ConfigData.h"
#include "GameManager.h"
#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"
#include "kelno/stats/DataTJ.h"

USING_NS_CC;

namespace {

const char* const EFFECTS_FILE = "animation/UI_animation6/UI_animation6.ExportJson";
const char* const SHOP_CLOSED_EVENT = "QUICK_SHOP_LAYER_CLOSE";
constexpr int BUTTON_PRIORITY = -21;
constexpr int COUNTDOWN_Z = 11;
constexpr float VIDEO_OFFSET = 263;

} // namespace

ProtegeGameOverLayer* ProtegeGameOverLayer::create() {
    return createAutoreleased<ProtegeGameOverLayer>();
}

// The countdown starts at five and m_waiting starts false, so the first tick already counts down.
ProtegeGameOverLayer::ProtegeGameOverLayer()
    : m_waiting(false), m_countdown(COUNTDOWN_SECONDS), m_countdownLabel(nullptr), m_shopClosedListener(nullptr) {}

// The tick is unscheduled and, unless onExit has already dropped it, the shop listener is removed,
// so neither can call into a destroyed layer.
ProtegeGameOverLayer::~ProtegeGameOverLayer() {
    unschedule(CC_SCHEDULE_SELECTOR(ProtegeGameOverLayer::onCountdownTick));
    if (m_shopClosedListener != nullptr) {
        getEventDispatcher()->removeEventListener(m_shopClosedListener);
    }
}

bool ProtegeGameOverLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    screens::loadArmatures({EFFECTS_FILE});
    screens::loadSheets({"images/gamelayer/protege.plist"});
    const float width = screens::visibleWidth();
    // If the armature is missing, the call returns null and the animation is simply left out; the
    // 1.02 stretch applies only when it exists.
    if (cocostudio::Armature* failed = screens::addArmature(this, "UI_animation6", "failed", Vec2(width / 2 + 4, 327))) {
        failed->setScaleX(1.02f);
    }

    ZyButton* gems = screens::frameButton("protege_restart_diamond_btn.png", TAG_GEMS, this,
                                          zybutton_selector(ProtegeGameOverLayer::onButton), BUTTON_PRIORITY);
    gems->setPosition(Vec2(width / 2, 100));
    addChild(gems, 1, TAG_GEMS);
    // The button shows what it spends: the revive's price in gems.
    Label* price = screens::systemLabel(std::to_string(ConfigData::getInstance()->getGameConfig().continuePrice), 37);
    price->setColor(Color3B(28, 120, 9));
    price->setPosition(Vec2(83, gems->getContentSize().height / 2 + 5));
    gems->addChild(price);

    ZyButton* giveUp = screens::frameButton("protege_close_btn.png", TAG_GIVE_UP, this,
                                            zybutton_selector(ProtegeGameOverLayer::onButton), 0);
    giveUp->setPosition(Vec2(width * 0.8f, 544));
    // This button stays hidden until onCountdownTick reaches 0. Its priority of 0 differs from the
    // -21 used by the two revive buttons.
    giveUp->setVisible(false);
    addChild(giveUp, 1, TAG_GIVE_UP);

    ZyButton* video = screens::frameButton("protege_restart_free_btn.png", TAG_VIDEO, this,
                                           zybutton_selector(ProtegeGameOverLayer::onButton), BUTTON_PRIORITY);
    // The video button starts 263 points right of centre. If a video is ready, the gem button
    // later moves 263 points left of centre so the two sit symmetrically. Otherwise the video
    // button is hidden and untouchable, and the gem button stays centred.
    video->setPosition(Vec2(width / 2 + VIDEO_OFFSET, 100));
    addChild(video, 1, TAG_VIDEO);

    m_countdownLabel =
        screens::charMapLabel("fonts/font_level_over.png", 20, 36, '-', std::to_string(m_countdown));
    m_countdownLabel->setPosition(Vec2(width / 2 + 184, 262));
    m_countdownLabel->setScale(1.5f);
    addChild(m_countdownLabel, COUNTDOWN_Z);

    m_shopClosedListener =
        getEventDispatcher()->addCustomEventListener(SHOP_CLOSED_EVENT, [this](EventCustom*) { m_waiting = false; });
    // One tick per real second at either battle speed.
    schedule(CC_SCHEDULE_SELECTOR(ProtegeGameOverLayer::onCountdownTick),
             Director::getInstance()->getScheduler()->getTimeScale());

    if (Zy_Utils::getInstance()->isVideoReady(VIDEO_POSITION)) {
        gems->setPosition(Vec2(width / 2 - VIDEO_OFFSET, 100));
    } else {
        video->setVisible(false);
        video->setTouchEnabled(false);
    }
    return true;
}

void ProtegeGameOverLayer::onCountdownTick(float) {
    // Ticks do nothing while waiting on the shop or once the count has reached 0, although the
    // schedule keeps running until the destructor. Five counted ticks show 4, 3, 2, 1 and 0, and
    // the fifth tick reveals the give-up button.
    if (m_waiting || m_countdown <= 0) {
        return;
    }
    --m_countdown;
    m_countdownLabel->setString(std::to_string(m_countdown));
    if (m_countdown == 0) {
        getChildByTag(TAG_GIVE_UP)->setVisible(true);
    }
}

void ProtegeGameOverLayer::revive(int life) {
    // Gems give 10 life and the video gives 1. The dialog is removed only after the revive call
    // has been made.
    GameManager::getInstance()->reviveProtege(life);
    removeFromParent();
}

void ProtegeGameOverLayer::onButton(ZyButton* button) {
    screens::playButtonSound();
    Zy_Utils* utils = Zy_Utils::getInstance();
    switch (button->getTag()) {
    case TAG_GEMS: {
        const int price = ConfigData::getInstance()->getGameConfig().continuePrice;
        // The price is passed as a negative amount. Only a result of 1 counts as paid, and in that
        // case the purchase is reported before the revive.
        if (utils->addCoins(-price, 0) == 1) {
            kelno::tj::buy("revive_coin", 1, 0);
            revive(LIFE_AFTER_GEMS);
        } else {
            // The gem quick shop is open; the countdown waits for it to close.
            m_waiting = true;
        }
        break;
    }
    case TAG_VIDEO:
        if (kelno::ad::ADManager::isAdReady(VIDEO_POSITION)) {
            utils->pauseMusicForVideo();
            // Held by the callback until the video's answer, which may come after the dialog has gone; a
            // callback replaced by a later open lets go of it too.
            utils->openAD(VIDEO_POSITION, shopkit::keepAlive(this, &ProtegeGameOverLayer::onVideoResult));
        } else {
            screens::showToast("play_video_error");
        }
        break;
    case TAG_GIVE_UP:
        // The lose screen is shown only when the parent is a GameLayer. The dialog pause is
        // cleared and the dialog removed in every case.
        if (auto* battle = dynamic_cast<GameLayer*>(getParent())) {
            battlecalls::showLoseLayer(battle);
        }
        utils->setDialogPause(0);
        removeFromParent();
        break;
    default:
        break;
    }
}

void ProtegeGameOverLayer::onVideoResult(int, int result) {
    Zy_Utils::getInstance()->resumeMusicAfterVideo();
    // Music resumes whatever the outcome. Any nonzero result shows a toast and leaves the dialog
    // open, so the player can still pay with gems or give up.
    if (result != 0) {
        screens::showToast("play_video_error2");
        return;
    }
    // The answer can arrive after the dialog has been given up and removed. Without a parent there
    // is nothing to revive.
    if (getParent() != nullptr) {
        revive(LIFE_AFTER_VIDEO);
    }
}

void ProtegeGameOverLayer::onEnter() {
    Node::onEnter();
    addTouchListener(this, 0, true);
}

void ProtegeGameOverLayer::onExit() {
    Node::onExit();
    removeTouchListener(this);
    // The pointer is set to null after removal, so the destructor does not remove the listener a
    // second time.
    if (m_shopClosedListener != nullptr) {
        getEventDispatcher()->removeEventListener(m_shopClosedListener);
        m_shopClosedListener = nullptr;
    }
    // Once the countdown has run down the result screen needs the effects next.
    if (m_countdown > 1) {
        screens::unloadArmatures({EFFECTS_FILE});
    }
}

bool ProtegeGameOverLayer::onTouchBegan(Touch*, Event*) {
    return true;
}
