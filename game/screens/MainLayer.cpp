/*
 * Builds the title screen in init, then runs it through touch, key and button callbacks. A touch
 * swaps m_playNormal and m_playPressed as it moves in and out of m_playArea, and a release inside
 * starts the game. onButton drops presses that come too close together. A once-per-run day check,
 * scheduled from init, may open the login award; while the award is pending, a 0.1 s poll keeps a
 * red point on its button. onExit releases the listeners, sheets, title armature and banner ad.
 */
#include "MainLayer.h"

#include "DeviceHelpers.h"
#include "LayerManager.h"
#include "ScreenHelpers.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "CDKeyLayer.h"
#include "LoginAwardLayer.h"
#include "SettingLayer.h"

#include "kelno/ad/ADManager.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/stats/DataTJ.h"

USING_NS_CC;

namespace {

const char* const TITLE_ARMATURE = "zhujiemian";
const char* const TITLE_FILE = "animation/zhujiemian/zhujiemian.ExportJson";
const char* const MAIN_SHEET = "images/mainlayer/mainlayer.plist";
const char* const BANNER = "banner";
constexpr int BUTTON_Z = 1;
constexpr int DIALOG_Z = 5;
constexpr int AWARD_DIALOG_Z = 165;
constexpr float FADE_IN_SECONDS = 0.4f;
constexpr float DAY_CHECK_DELAY = 0.1f;
constexpr float AWARD_WATCH_INTERVAL = 0.1f;
constexpr int BANNER_WIDTH = 400;
constexpr int BANNER_HEIGHT = 50;

float width() {
    return screens::visibleWidth();
}

// Uses the tag both as the button's tag and as its child tag, so onButton and getChildByTag can
// find it.
ZyButton* addButton(MainLayer* layer, const char* frame, int tag, const Vec2& position) {
    ZyButton* button =
        screens::frameButton(frame, tag, layer, zybutton_selector(MainLayer::onButton), 0, ZySpriteButton::EFFECT_GREY);
    button->setPosition(position);
    layer->addChild(button, BUTTON_Z, tag);
    return button;
}

// True only when a channel exists and its audit field is 1; no channel counts as false.
bool channelInAudit() {
    kelno::MMChnl* channel = kelno::MMChnlManager::getInstance()->getMMChnl();
    return channel != nullptr && channel->audit == 1;
}

void addDialog(Node* parent, Node* dialog, int z) {
    if (dialog != nullptr) {
        parent->addChild(dialog, z);
    }
}

} // namespace

// Static, so the day comparison runs once per process rather than once per visit to the title
// screen; resetFirstDisplay clears it.
bool MainLayer::s_dayChecked = false;

MainLayer::MainLayer()
    : m_playNormal(nullptr), m_playPressed(nullptr), m_keyboardListener(nullptr), m_lastPressMillis(0) {}

MainLayer::~MainLayer() = default;

bool MainLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    m_lastPressMillis = 0;
    utils->stopAllEffects();
    screens::loadArmatures({TITLE_FILE});
    utils->onSceneEnter();
    screens::loadSheets({"images/gamelayer/gamelayer.plist", "images/pauselayer.plist", "images/normal.plist",
                         MAIN_SHEET});
    utils->playMusic("sound/mp3/main/BgStage.mp3", false);

    // Given in layer coordinates and centred horizontally, 210 wide and 75 high, from y 320 to
    // 395; on a 960-wide view it spans x 375 to 585.
    m_playArea = Rect(width() / 2 - 105, 320, 210, 75);

    ZyButton* settings = addButton(this, "main_set.png", TAG_SETTINGS, Vec2(width() / 2 + 18, 167));
    settings->runAction(RepeatForever::create(RotateBy::create(6, 360)));

    Sprite* genuine = frameSprite("main_genuine.png");
    const Size genuineSize = genuine->getContentSize();
    // Puts the badge's top-left corner at x -1, y 640.
    genuine->setPosition(Vec2(genuineSize.width / 2 - 1, 640 - genuineSize.height / 2));
    addChild(genuine, BUTTON_Z);

    ZyButton* redeem = addButton(this, "main_cdkey.png", TAG_REDEEM, Vec2(60, 380));
    redeem->setVisible(channelInAudit());

    if (utils->hasActivity() == 1) {
        ZyButton* activity = addButton(this, "main_activity.png", TAG_ACTIVITY, Vec2(width() - 54, 583));
        // Pulses between scale 1.15 and 0.85, 1.2 s per cycle.
        activity->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.6f, 1.15f), ScaleTo::create(0.6f, 0.85f), nullptr)));
    }

    // Cascading opacity makes every child fade in with the layer, from 0 to 255 over 0.4 s.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    runAction(FadeTo::create(FADE_IN_SECONDS, 255));

    utils->setIntegerForKey("k13", 0);
    addTitleArmatures();
    addButton(this, "main_login.png", TAG_LOGIN_AWARD, Vec2(70, 490));
    // Runs after 0.1 s, when the login-award button it looks for has already been added.
    scheduleOnce(CC_SCHEDULE_SELECTOR(MainLayer::checkDay), DAY_CHECK_DELAY);
    kelno::tj::event("Mainlayer");
    if (utils->isPlatformLogin() == 1) {
        addButton(this, "main_platform_login.png", TAG_PLATFORM_LOGIN, Vec2(60, 50));
    }
    moveNewLevelBadge();
    addNoticeStrip();
    utils->getToday();
    return true;
}

void MainLayer::addTitleArmatures() {
    const Vec2 centre = screens::screenCentre();
    screens::addArmature(this, TITLE_ARMATURE, "zhujiemian_down", centre);
    // Two clouds drift across, each on its own rhythm.
    if (cocostudio::Armature* cloud = screens::addArmature(this, TITLE_ARMATURE, "zhujiemian_mid", Vec2(-250, 510))) {
        cloud->runAction(RepeatForever::create(Sequence::create(MoveBy::create(30, Vec2(width() + 500, 0)),
                                                                MoveBy::create(0, Vec2(-500 - width(), 0)),
                                                                DelayTime::create(11.66f), nullptr)));
    }
    // Starts at width - 250, reaches width + 250 in 9.17 s, jumps to -250, waits 11.66 s, then
    // drifts back to its start in 20.83 s. This loop is also 41.66 s, so the two clouds stay
    // apart.
    if (cocostudio::Armature* cloud = screens::addArmature(this, TITLE_ARMATURE, "zhujiemian_mid", Vec2(width() - 250, 450))) {
        cloud->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(9.17f, Vec2(500, 0)), MoveBy::create(0, Vec2(-500 - width(), 0)), DelayTime::create(11.66f),
            MoveBy::create(20.83f, Vec2(width(), 0)), nullptr)));
    }
    screens::addArmature(this, TITLE_ARMATURE, "zhujiemian_up", centre);
    m_playNormal = screens::addArmature(this, TITLE_ARMATURE, "zhujiemian_play1", centre);
    m_playPressed = screens::addArmature(this, TITLE_ARMATURE, "zhujiemian_play2", centre);
    if (m_playPressed != nullptr) {
        m_playPressed->setVisible(false);
    }
}

// Moves the mark forward only when it equals the highest level. It skips ahead when the last two
// digits would pass 14: 114 becomes 201 (115 % 100 = 15 > 14, so 114 + 87), while 105 becomes 106.
void MainLayer::moveNewLevelBadge() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int mark = utils->getNewLevelMark();
    if (mark == utils->getMaxLevel()) {
        utils->setNewLevelMark((mark + 1) % 100 > 14 ? mark + 87 : mark + 1);
    }
}

void MainLayer::addNoticeStrip() {
    Sprite* strip = frameSprite("main_notice_bg.png");
    strip->setPosition(Vec2(width() / 2, 90));
    addChild(strip, BUTTON_Z);
    Sprite* notice = frameSprite("main_notice.png");
    notice->setPosition(Vec2(notice->getContentSize().width / 2, 45));
    strip->addChild(notice);
    Sprite* time = frameSprite("screentime.png");
    time->setPosition(Vec2(time->getContentSize().width / 2, 70));
    strip->addChild(time);
}

void MainLayer::onEnter() {
    Node::onEnter();
    // The keyboard listener is kept in m_keyboardListener so onExit can remove it.
    addTouchListener(this, 0, true);
    m_keyboardListener = EventListenerKeyboard::create();
    m_keyboardListener->onKeyPressed = [this](EventKeyboard::KeyCode code, Event* event) { onKeyPressed(code, event); };
    m_keyboardListener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_keyboardListener, this);
    const int screenWidth = static_cast<int>(getScreenWidth());
    // Centres the 400x50 banner horizontally: a 960-wide screen gives x = (960 - 400) / 2 = 280.
    kelno::ad::ADManager::openAd(BANNER, BANNER_WIDTH, BANNER_HEIGHT, (screenWidth - BANNER_WIDTH) / 2, -1);
}

void MainLayer::onExit() {
    Node::onExit();
    removeTouchListener(this);
    if (m_keyboardListener != nullptr) {
        getEventDispatcher()->removeEventListener(m_keyboardListener);
        m_keyboardListener = nullptr;
    }
    screens::unloadSheets({"images/setting/setting.plist", MAIN_SHEET});
    screens::unloadTextures({"logo.jpg"});
    screens::unloadArmatures({TITLE_FILE});
    kelno::ad::ADManager::closeAd(BANNER);
}

bool MainLayer::isInPlayArea(Touch* touch) const {
    return m_playArea.containsPoint(convertToNodeSpace(touch->getLocation()));
}

void MainLayer::showPlayLook(bool pressed) {
    if (m_playNormal != nullptr) {
        m_playNormal->setVisible(!pressed);
    }
    if (m_playPressed != nullptr) {
        m_playPressed->setVisible(pressed);
    }
}

// Claims only touches that begin in the play area, so moved and ended events arrive only for
// those; the pressed look shows at once.
bool MainLayer::onTouchBegan(Touch* touch, Event*) {
    const bool inside = isInPlayArea(touch);
    showPlayLook(inside);
    return inside;
}

void MainLayer::onTouchMoved(Touch* touch, Event*) {
    showPlayLook(isInPlayArea(touch));
}

// A release outside only restores the normal look; a release inside keeps the pressed look and
// starts the game.
void MainLayer::onTouchEnded(Touch* touch, Event*) {
    if (!isInPlayArea(touch)) {
        showPlayLook(false);
        return;
    }
    startGame();
}

void MainLayer::onTouchCancelled(Touch*, Event*) {}

// "agree" defaults to 1 when unset, and only a stored 0 blocks the game with a toast. Starting
// stores 2.
void MainLayer::startGame() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (utils->getIntegerForKey("agree", 1) == 0) {
        screens::showToast("acceptuseragreement");
        return;
    }
    utils->setIntegerForKey("agree", 2);
    LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_CHOOSE, -1);
}

void MainLayer::onKeyPressed(EventKeyboard::KeyCode, Event*) {}

void MainLayer::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode == EventKeyboard::KeyCode::KEY_BACK) {
        Zy_Utils::getInstance()->exitGame();
    }
}

// Each accepted press records its time. Example: with the last accepted press at 1000 ms and now
// at 1250 ms, the gap of 250 is under 300, so the press returns before any sound.
void MainLayer::onButton(ZyButton* button) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const std::uint32_t now = utils->getCurrentMillis();
    // Unsigned: the millisecond clock wraps.
    if (now - m_lastPressMillis < BUTTON_GAP_MILLIS) {
        return;
    }
    m_lastPressMillis = now;
    screens::playButtonSound();
    switch (button->getTag()) {
    case TAG_SETTINGS:
        addDialog(this, SettingLayer::create(), DIALOG_Z);
        break;
    case TAG_LOGIN_AWARD:
        // The login award and redeem dialogs need a non-zero getToday(); otherwise the network tip
        // shows instead.
        if (utils->getToday() != 0) {
            addDialog(this, LoginAwardLayer::create(), AWARD_DIALOG_Z);
        } else {
            showNetworkTip();
        }
        break;
    case TAG_REDEEM:
        if (utils->getToday() != 0) {
            addDialog(this, CDKeyLayer::create(), DIALOG_Z);
        } else {
            showNetworkTip();
        }
        break;
    case TAG_ACTIVITY:
        utils->openActivity();
        break;
    case TAG_PLATFORM_LOGIN:
        utils->platformLogin();
        break;
    default:
        break;
    }
}

void MainLayer::showNetworkTip() {
    screens::loadSheets({"images/tip.plist"});
    // Removing the previous tip first keeps repeated presses from stacking tips.
    removeChildByTag(NETWORK_TIP_TAG);
    Sprite* tip = frameSprite("tip_bg.png");
    const Size size = tip->getContentSize();
    tip->setPosition(Vec2(width() / 2, 270));
    tip->setCascadeOpacityEnabled(true);
    tip->setOpacity(0);
    addChild(tip, 100, NETWORK_TIP_TAG);
    Sprite* icon = frameSprite("tip_icon.png");
    icon->setPosition(Vec2(-20, icon->getContentSize().height / 2));
    tip->addChild(icon);
    addFrameSprite(tip, "tip_2.png", Vec2(size.width / 2, size.height / 2));
    // Fades in while rising 50 over 0.2 s, holds 1.5 s, fades out while rising another 50, then
    // removes itself: 1.9 s in all.
    tip->runAction(Sequence::create(Spawn::create(FadeIn::create(0.2f), MoveBy::create(0.2f, Vec2(0, 50)), nullptr),
                                    DelayTime::create(1.5f),
                                    Spawn::create(FadeOut::create(0.2f), MoveBy::create(0.2f, Vec2(0, 50)), nullptr),
                                    RemoveSelf::create(), nullptr));
}

// The day comparison runs only on the first call of the run. A stored "k31" below today sets the
// free lottery, and a stored "k11" below today sets the login award and opens its dialog. The
// red-point step runs on every call.
void MainLayer::checkDay(float) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (!s_dayChecked) {
        s_dayChecked = true;
        const int today = utils->getToday();
        if (utils->getIntegerForKey("k31", 0) < today) {
            utils->setFreeLottery(true);
        }
        if (utils->getIntegerForKey("k11", 0) < today) {
            utils->setLoginAward(true);
            addDialog(this, LoginAwardLayer::create(), DIALOG_Z);
        }
    }
    // While the award is pending, the button gets a red point and watchLoginAward polls every 0.1
    // s to take it off.
    if (utils->isLoginAward() && getChildByTag(TAG_LOGIN_AWARD) != nullptr) {
        addLoginRedPoint();
        schedule(CC_SCHEDULE_SELECTOR(MainLayer::watchLoginAward), AWARD_WATCH_INTERVAL);
    }
}

void MainLayer::addLoginRedPoint() {
    Node* button = getChildByTag(TAG_LOGIN_AWARD);
    // A point that is already there is kept, so calling again adds no second one.
    if (button->getChildByTag(LOGIN_RED_POINT_TAG) != nullptr) {
        return;
    }
    Sprite* point = frameSprite("redpoint.png");
    point->setPosition(Vec2(0.9f * button->getContentSize().width, 70));
    const Size size = point->getContentSize();
    addFrameSprite(point, "mark.png", Vec2(size.width / 2, size.height / 2));
    button->addChild(point, 0, LOGIN_RED_POINT_TAG);
}

// Keeps polling while the award flag is set; once it clears and the point is found, it removes the
// point and stops the poll.
void MainLayer::watchLoginAward(float) {
    if (Zy_Utils::getInstance()->isLoginAward()) {
        return;
    }
    Node* button = getChildByTag(TAG_LOGIN_AWARD);
    if (button != nullptr && button->getChildByTag(LOGIN_RED_POINT_TAG) != nullptr) {
        button->removeChildByTag(LOGIN_RED_POINT_TAG);
        unschedule(CC_SCHEDULE_SELECTOR(MainLayer::watchLoginAward));
    }
}

// Makes the next checkDay compare the day again.
void MainLayer::resetFirstDisplay() {
    s_dayChecked = false;
}
