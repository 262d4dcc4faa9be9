/*
 * Opens a locked chapter from the level choice: init builds either a notice or, once the chapter
 * of the highest level is cleared, an unlock panel with a star count, a price and a play-time
 * countdown ticked once a second. The countdown reaching zero, the free button (enough stars) and
 * a successful purchase all lead to unlock(), which m_unlocked guards so its animation starts
 * once. The lock animation's completion calls onLockOpened, which resumes the paused clouds, and
 * their completion removes the dialog. m_ready holds back the back button for READY_SECONDS;
 * m_open gates buttons and swipes.
 */
#include "UnlockLevelLayer.h"

#include "ChooseLayer.h"
#include "ConfigData.h"
#include "GameClock.h"
#include "GameLevelLayer.h"
#include "PurchaseGoods.h"
#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

// One key names the countdown schedule, so that unlock() and the destructor can stop exactly that
// timer.
const char* const COUNTDOWN_KEY = "countdown";
const Color3B PRICE_COLOUR(144, 83, 35);
const Color3B STAR_COLOUR(190, 24, 16);
constexpr GLubyte OVERLAY_OPACITY = 120;
constexpr int OVERLAY_Z = 222;

Zy_Utils* utils() {
    return Zy_Utils::getInstance();
}

} // namespace

UnlockLevelLayer* UnlockLevelLayer::create(int chapter) {
    return createAutoreleasedWith<UnlockLevelLayer>(
        [&](UnlockLevelLayer& layer) { return layer.initWithChapter(chapter); });
}

UnlockLevelLayer::UnlockLevelLayer()
    : m_countdownLabel(nullptr), m_remaining(0), m_chapter(0), m_ready(false), m_clouds(nullptr), m_touchBeganX(0),
      m_overlay(nullptr), m_lock(nullptr), m_unlocked(false) {}

// The scheduled lambda captures this, so the timer is stopped together with the layer.
UnlockLevelLayer::~UnlockLevelLayer() {
    unschedule(COUNTDOWN_KEY);
}

bool UnlockLevelLayer::initWithChapter(int chapter) {
    // Chapter 1 is refused, so init fails for it.
    if (!BaseDialogLayer::init(0) || chapter == 1) {
        return false;
    }
    screens::loadSheets(
        {"images/chooselayer/chooselayer.plist", "images/unlocklevel/unlocklevel.plist", "images/tip.plist"});
    m_chapter = chapter;
    // Play time: what was played before the last return to the foreground, and since then.
    const int played = utils()->getIntegerForKey("k22", 0) - utils()->getIntegerForKey("k14", 0) +
                       static_cast<int>(GameClock::getEpochSeconds());
    // For example, 3600 seconds needed with 3000 already played leaves 600; the panel's first tick
    // lowers this to 599, shown as 00/09/59.
    m_remaining = utils()->getChapterUnlockSeconds(chapter) - played;

    m_clouds = screens::addArmature(this, "UI_animation1", "unlock_cloud", screens::screenCentre(), 1);
    if (m_clouds != nullptr) {
        // The clouds stay paused until onLockOpened resumes them; the end of their "unlock_cloud"
        // movement removes the dialog.
        m_clouds->getAnimation()->pause();
        m_clouds->getAnimation()->setMovementEventCallFunc(
            [this](cocostudio::Armature* armature, cocostudio::MovementEventType type, const std::string& movement) {
                animationEvent(armature, type, movement);
            });
        m_clouds->setOpacity(0);
        m_clouds->runAction(FadeIn::create(0.5f));
    }
    // With only the notice, no countdown is scheduled and no buy or free button exists, so only
    // the back button and the swipe remain.
    if (isChapterCleared()) {
        buildUnlockPanel();
    } else {
        showNotice();
    }
    runScaleBigAction();
    // Until this delay ends, the back button does nothing; the swipe does not wait for it.
    runAction(
        Sequence::create(DelayTime::create(READY_SECONDS), CallFunc::create([this]() { m_ready = true; }), nullptr));

    ZyButton* back =
        screens::frameButton("choose_navigation.png", BACK_TAG, this, zybutton_selector(UnlockLevelLayer::onButton), 0);
    back->setPosition(Vec2(40, 301));
    // The negative x scale mirrors the navigation picture so that it points back.
    back->setScaleX(-1);
    addChild(back, 1);
    return true;
}

// For example, highest level 301 with no stars and "tl3" not 1 checks chapter 2; with "tl3" equal
// to 1 it checks chapter 3. std::max keeps the result at least 1, so highest 101 checks chapter 1.
bool UnlockLevelLayer::isChapterCleared() {
    const int highest = utils()->getMaxLevel();
    int chapter = highest / 100;
    if (utils()->getLevelStars(highest) == 0 && highest % 100 == 1) {
        if (utils()->getIntegerForKey(StringUtils::format("tl%d", chapter).c_str(), 0) != 1) {
            chapter -= 1;
        }
        chapter = std::max(chapter, 1);
    }
    // Any level of the chapter without a star makes it not cleared; a chapter with no levels in
    // the list counts as cleared.
    for (const LevelInfo& level : ConfigData::getInstance()->getAllLevelInfo()) {
        if (level.id / 100 == chapter && utils()->getLevelStars(level.id) < 1) {
            return false;
        }
    }
    return true;
}

void UnlockLevelLayer::showNotice() {
    Sprite* notice = addFrameSprite(m_contentNode, "tip_bg.png", Vec2::ZERO);
    const float middle = notice->getContentSize().height / 2;
    addFrameSprite(notice, "tip_icon.png", Vec2(-20, middle));
    addFrameSprite(notice, "tip_1.png", Vec2(80, middle))->setAnchorPoint(Vec2(0, 0.5f));
}

void UnlockLevelLayer::buildUnlockPanel() {
    Sprite* cover = addImageSprite(m_contentNode, "images/setting/setting_bg_cover.png", Vec2(-12, -6));
    const Size coverSize = cover->getContentSize();
    Sprite* banner = addFrameSprite(cover, "unlocklevel_hengfu_4.png", Vec2(coverSize.width / 2, 326));
    const float bannerMiddle = banner->getContentSize().height / 2;
    addFrameSprite(banner, "unlocklevel__js.png", Vec2(110, bannerMiddle));
    m_lock = addFrameSprite(banner, "unlocklevel_suotou.png", Vec2(208, bannerMiddle + 17));
    addFrameSprite(banner, "unlocklevel__xzt.png", Vec2(323, bannerMiddle));

    auto* frame = frameScale9Sprite("unlocklevel_frame.9.png", Size(523, 129));
    frame->setPosition(Vec2(coverSize.width / 2 + 14, 210));
    cover->addChild(frame);
    const Vec2 frameMiddle = centreOf(frame);
    Sprite* countdown = addFrameSprite(frame, "unlocklevel_daojishi.png", frameMiddle + Vec2(0, 21));
    m_countdownLabel = screens::charMapLabel("fonts/unlocklevel_1.png", 23, 25, '/', "");
    m_countdownLabel->setPosition(Vec2(178, countdown->getContentSize().height / 2));
    countdown->addChild(m_countdownLabel);

    Sprite* stars = addFrameSprite(frame, "unlocklevel_xxbg.png", frameMiddle - Vec2(0, 29));
    const float starsMiddle = stars->getContentSize().height / 2;
    const int total = utils()->getTotalStars();
    const int needed = utils()->getChapterUnlockStars(m_chapter);
    Label* have = screens::charMapLabel("fonts/unlocklevel_0.png", 11, 26, '/', StringUtils::format("%d", total));
    have->setColor(STAR_COLOUR);
    have->setPosition(Vec2(86, starsMiddle));
    stars->addChild(have);
    Label* need = screens::charMapLabel("fonts/unlocklevel_0.png", 11, 26, '/', StringUtils::format("/%d", needed));
    need->setPosition(Vec2(114, starsMiddle));
    stars->addChild(need);

    // The price is read from the pay price of PAY_ID, so it matches what utils()->pay charges.
    Label* price = screens::systemLabel(screens::fillFormat(utils()->getText("android_money_string"),
                                                            static_cast<double>(utils()->getPayPrice(PAY_ID))),
                                        19);
    price->setName("price");
    price->setColor(PRICE_COLOUR);
    price->setPosition(Vec2(coverSize.width / 2, 41));
    cover->addChild(price);

    // The first tick runs at once so that the label shows the time before the scheduled tick fires
    // a second later.
    tickCountdown(0);

    // With enough stars the button carries FREE_TAG and the countdown and price are hidden, though
    // the countdown keeps running and can still open the chapter by itself.
    const bool enoughStars = total >= needed;
    ZyButton* button = screens::frameButton("unlocklevel_btn.png", enoughStars ? FREE_TAG : BUY_TAG, this,
                                            zybutton_selector(UnlockLevelLayer::onButton), 0);
    button->setPosition(Vec2(coverSize.width / 2, 92));
    cover->addChild(button);
    if (enoughStars) {
        countdown->setVisible(false);
        price->setVisible(false);
    } else if (utils()->getDefaultPayType() == 7) {
        if (SpriteFrame* buy = SpriteFrameCache::getInstance()->getSpriteFrameByName("unlocklevel_btn_buy.png")) {
            button->setSpriteFrame(buy);
        }
    }
    // Ticks every second until unlock() or the destructor unschedules it.
    schedule([this](float dt) { tickCountdown(dt); }, 1.0f, COUNTDOWN_KEY);
}

void UnlockLevelLayer::tickCountdown(float) {
    m_remaining -= 1;
    // The clamp keeps the label at 00/00/00 once the time has run out; for example 3725 seconds
    // shows as 01/02/05.
    const int shown = std::max(m_remaining, 0);
    if (m_countdownLabel != nullptr) {
        m_countdownLabel->setString(StringUtils::format("%.2d/%.2d/%.2d", shown / 3600, shown / 60 % 60, shown % 60));
    }
    // A countdown that starts at or below zero opens the chapter from the first tick, inside the
    // panel's construction.
    if (m_remaining <= 0) {
        unlock();
    }
}

void UnlockLevelLayer::onButton(ZyButton* sender) {
    // Clicks while the dialog is not open, such as during its scale actions, are ignored.
    if (sender == nullptr || !m_open) {
        return;
    }
    screens::playButtonSound();
    switch (sender->getTag()) {
    case BUY_TAG:
        // A purchase that ends after the dialog has closed still opens the chapter. The tag names the
        // chapter, so that a purchase delivered without this dialog opens it too.
        utils()->pay(PAY_ID, m_chapter, shopkit::keepAlive(this, &UnlockLevelLayer::onPayResult));
        break;
    case BACK_TAG:
        if (m_ready) {
            goBack();
        }
        break;
    case FREE_TAG:
        utils()->setChapterUnlocked(m_chapter, 1);
        unlock();
        break;
    default:
        break;
    }
}

// The dialog closes and the level choice turns back to the page before the chapter.
void UnlockLevelLayer::goBack() {
    // Only when the parent is the level choice does it turn the page back and show its arrows;
    // otherwise the dialog just shrinks.
    if (auto* levelChoice = dynamic_cast<ChooseLayer*>(getParent())) {
        if (GameLevelLayer* pages = levelChoice->getLevelLayer()) {
            pages->pagePrevious();
        }
        levelChoice->showArrows();
    }
    runScaleSmallAction(true);
}

void UnlockLevelLayer::onPayResult(int result, int, int payType) {
    // Only result 0 grants the goods and opens the chapter; any other result leaves the dialog as
    // it is.
    if (result != 0) {
        return;
    }
    PurchaseGoods::grant(PAY_ID, m_chapter, payType);
    unlock();
}

// Opens the chapter once: the countdown, the free button and a purchase may all ask for it.
void UnlockLevelLayer::unlock() {
    // The flag is saved before the guard, so repeated calls only write it again and never replay
    // the animation.
    utils()->setChapterUnlocked(m_chapter, 1);
    if (m_unlocked) {
        return;
    }
    m_unlocked = true;
    unschedule(COUNTDOWN_KEY);
    if (m_lock != nullptr) {
        m_lock->setVisible(false);
    }
    // The overlay dims everything above the panel while the lock animation plays on it.
    m_overlay = LayerColor::create(Color4B(0, 0, 0, OVERLAY_OPACITY));
    addChild(m_overlay, OVERLAY_Z);
    const Vec2 lockAt(screens::visibleWidth() / 2 + 10, 474);
    // The lock's movement events go to animationEvent, where the end of "unlock_lock" leads to
    // onLockOpened.
    if (cocostudio::Armature* lock = screens::addArmature(m_overlay, "UI_animation1", "unlock_lock", lockAt, 0, 0)) {
        lock->getAnimation()->setMovementEventCallFunc(
            [this](cocostudio::Armature* armature, cocostudio::MovementEventType type, const std::string& movement) {
                animationEvent(armature, type, movement);
            });
    } else {
        // Without the lock animation the clouds part at once.
        runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this]() { onLockOpened(); }), nullptr));
    }
}

void UnlockLevelLayer::animationEvent(cocostudio::Armature*, cocostudio::MovementEventType type,
                                      const std::string& movement) {
    // A looping movement counts as finished at its first loop, so both the lock and the clouds can
    // move on.
    if (type != cocostudio::MovementEventType::COMPLETE && type != cocostudio::MovementEventType::LOOP_COMPLETE) {
        return;
    }
    if (movement == "unlock_lock") {
        runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this]() { onLockOpened(); }), nullptr));
    } else if (movement == "unlock_cloud") {
        removeFromParent();
    }
}

void UnlockLevelLayer::onLockOpened() {
    if (m_overlay != nullptr) {
        m_overlay->setVisible(false);
    }
    runScaleSmallAction(false);
    // If the clouds could not be made, there is nothing to wait for and the dialog goes at once.
    if (m_clouds != nullptr) {
        m_clouds->getAnimation()->resume();
    } else {
        removeFromParent();
    }
}

void UnlockLevelLayer::onEnter() {
    Layer::onEnter();
    // The touch listener lives only while the layer is on stage, matched by its removal in onExit.
    addTouchListener(this, 0, true);
}

void UnlockLevelLayer::onExit() {
    Layer::onExit();
    removeTouchListener(this);
}

bool UnlockLevelLayer::onTouchBegan(Touch* touch, Event*) {
    // Returning true claims the touch, which onTouchEnded needs to see the swipe's end.
    m_touchBeganX = touch->getLocation().x;
    return true;
}

void UnlockLevelLayer::onTouchEnded(Touch* touch, Event*) {
    // For example, a touch from x 100 to x 450 moves 350, more than 300, and closes the dialog
    // like the back button.
    if (touch->getLocation().x - m_touchBeganX > SWIPE_DISTANCE && m_open) {
        goBack();
    }
}
