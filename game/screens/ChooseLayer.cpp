/*
 * Runs the level-choice screen. init loads sheets and armatures, shows a notice or an ad and puts
 * up a loading layer. After CONTENT_DELAY, initContent builds the level pages, the bottom buttons,
 * the power bar, the currency widgets, the page arrows, the top row, the gift boxes and the red
 * marks; then the loading layer goes and the power tick starts. onButton opens the matching dialog
 * under TAG_DIALOG, and only once m_touchReady is set. Scheduled ticks keep the power countdown,
 * the free-gems button, the arrows, the lottery mark and the hand hint current. The static panel
 * helpers hide the banner while any panel in s_panels is open.
 */
#include "ChooseLayer.h"

#include "BaseDialogLayer.h"
#include "BattleEffects.h"
#include "ConfigData.h"
#include "DeviceHelpers.h"
#include "GameClock.h"
#include "GameLevelLayer.h"
#include "LayerManager.h"
#include "LoadingLayer.h"
#include "PowerRefill.h"
#include "SaveKeys.h"
#include "ScreenHelpers.h"
#include "ShadeLayer.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "BuyPowerLayer.h"
#include "FreeCoin.h"
#include "GemWidget.h"
#include "HeroDetailLayer.h"
#include "LevelRewardLayer.h"
#include "LotteryLayer.h"
#include "PigCoinWidget.h"
#include "ShopLayer.h"
#include "TimeLimitGiftLayer.h"
#include "TowerDetailLayer.h"
#include "UnlockLevelLayer.h"

#include "kelno/ad/ADManager.h"
#include "kelno/core/Log.h"
#include "kelno/stats/DataTJ.h"

#include "SimpleAudioEngine.h"
#include "cocostudio/CocoStudio.h"

#include <cstdio>

USING_NS_CC;

namespace {

const char* const BANNER = "banner";
const char* const CHOOSE_SHEET = "images/chooselayer/chooselayer.plist";
const char* const WINDOW_SOUND = "sound/mp3/main/Window.mp3";
const char* const ARMATURE_FILES[] = {
    "animation/UI_animation1/UI_animation1.ExportJson",
    "animation/UI_animation7/UI_animation7.ExportJson",
    "animation/choose_animation/pic0_animation/pic0_animation.ExportJson",
    "animation/choose_animation/pic1_animation/pic1_animation.ExportJson",
    "animation/choose_animation/pic2_animation/pic2_animation.ExportJson",
    "animation/choose_animation/pic3_animation/pic3_animation.ExportJson",
    "animation/choose_animation/pic4_animation/pic4_animation.ExportJson",
    "animation/choose_animation/pic5_animation/pic5_animation.ExportJson",
};
// The top row's y: the back button, power bar, gem widget and pig-coin widget all sit at it.
constexpr float BACK_Y = 600;
constexpr int REFILL_LIMIT = PowerRefill::REFILL_LIMIT;
constexpr int REFILL_SECONDS = PowerRefill::PERIOD_SECONDS;
// Length of the gift countdown kept in k26: 1800 seconds, or 30 minutes.
constexpr int GIFT_PERIOD_SECONDS = 1800;
// Once the furthest level passes this, onHintTick stops showing the hand.
constexpr int LAST_LEVEL = 614;
// Ahead of every other touch listener: the watch only notes that the player touched.
constexpr int TOUCH_WATCH_PRIORITY = -1000000;
// The lottery, level-reward and free-gems buttons (90 points wide) stand in one row at the top
// right, at these distances from the right edge. The tablet's narrower screen leaves 280 points
// right of the pig-coin counter: there the three stand 90 apart and the free-gems button keeps to
// the row (below the level-reward button it covered that button's name and the stars of the
// chapter's seventh level).
constexpr float TOP_ROW_Y = 577;
struct TopRow {
    float lottery;
    float levelReward;
    float freeGems;
};
constexpr TopRow PHONE_TOP_ROW{275, 155, 55};
constexpr TopRow TABLET_TOP_ROW{220, 130, 40};

// Example: on a phone 1136 points wide the lottery, reward and free-gems buttons sit at x 861, 981
// and 1081.
const TopRow& topRow() {
    return deviceIsIPad() ? TABLET_TOP_ROW : PHONE_TOP_ROW;
}

Zy_Utils* utils() {
    return Zy_Utils::getInstance();
}

float width() {
    return screens::visibleWidth();
}

void addRedPoint(Node* button, const Vec2& position, int z) {
    // A button that already has a point keeps it, so repeated refreshes add no second one.
    if (button == nullptr || button->getChildByTag(ChooseLayer::TAG_RED_POINT) != nullptr) {
        return;
    }
    Sprite* point = frameSprite("redpoint.png");
    point->setPosition(position);
    const Size size = point->getContentSize();
    addFrameSprite(point, "mark.png", Vec2(size.width / 2, size.height / 2));
    // Tagged TAG_RED_POINT, so setRedPoint, onLotteryPointTick and refreshLevelRewardMark can
    // remove it by tag.
    button->addChild(point, z, ChooseLayer::TAG_RED_POINT);
}

void setRedPoint(Node* button, bool wanted) {
    if (button == nullptr) {
        return;
    }
    if (wanted) {
        // The hero and research buttons carry theirs 10 points further right, above the icon.
        addRedPoint(button, Vec2(10, 70), 1);
    } else {
        button->removeChildByTag(ChooseLayer::TAG_RED_POINT);
    }
}

bool heroButtonLocked() {
    // Locked while k6 is at most 9 and the furthest level is at most 101; a k6 above 9 or a
    // furthest level of 102 or more unlocks it.
    return utils()->getIntegerForKey("k6", 0) <= 9 && utils()->getMaxLevel() <= 101;
}

bool researchButtonLocked() {
    // Same rule as the hero button, but the furthest level must reach 104 to unlock.
    return utils()->getIntegerForKey("k8", 0) <= 9 && utils()->getMaxLevel() <= 103;
}

// A hero form whose next research step the pig coins pay.
bool heroResearchAffordable() {
    for (const TowerInfo& hero : ConfigData::getInstance()->getTowersByKind(1)) {
        // Each hero is checked in two forms, its id and id + 100; a form still locked is skipped.
        for (int form : {hero.id, hero.id + 100}) {
            if (utils()->isHeroUnlocked(form) == 0) {
                continue;
            }
            const std::vector<int> prices = ConfigData::getInstance()->getTowerUpgradeInfo(form).list5;
            const int level = utils()->getTowerLevel(form);
            // The research level indexes the price list list5; a level at or past its end has no
            // next step and counts as unaffordable.
            if (level >= 0 && level < static_cast<int>(prices.size()) &&
                prices[static_cast<std::size_t>(level)] <= utils()->getPigCoins()) {
                return true;
            }
        }
    }
    return false;
}

// A tower whose next research step is affordable: in gems at research levels 3 and 7, otherwise in
// pig coins.
bool towerResearchAffordable() {
    for (const TowerInfo& tower : ConfigData::getInstance()->getTowersByKind(0)) {
        // Tower 1 is checked even when reported locked; every other tower must be unlocked.
        if (tower.id != 1 && utils()->isHeroUnlocked(tower.id) == 0) {
            continue;
        }
        const TowerUpgradeInfo upgrade = ConfigData::getInstance()->getTowerUpgradeInfo(tower.id);
        const int level = utils()->getTowerLevel(tower.id);
        if (level == 3 || level == 7) {
            // Level 3 reads list8 entry 0 and level 7 entry 1, compared with getCoins.
            const std::size_t entry = level == 3 ? 0 : 1;
            if (entry < upgrade.list8.size() && upgrade.list8[entry] <= utils()->getCoins()) {
                return true;
            }
        } else if (level >= 0 && level < static_cast<int>(upgrade.damageBonus.size()) &&
                   level < static_cast<int>(upgrade.list5.size()) &&
                   upgrade.list5[static_cast<std::size_t>(level)] <= utils()->getPigCoins()) {
            return true;
        }
    }
    return false;
}

std::string countdownText(int remaining) {
    char text[32];
    // The hours are always 00: 125 seconds gives "00:02:05", since %.2d pads each part to two
    // digits.
    std::snprintf(text, sizeof text, "00:%.2d:%.2d", remaining / 60, remaining % 60);
    return text;
}

} // namespace

// Shared by every instance: only the first ChooseLayer built since launch shows the notice, and
// each later one shows the choose_level ad.
bool ChooseLayer::s_firstEntry = true;
// Panels open now that want the banner hidden; it returns only when the set is empty again.
std::set<const cocos2d::Node*> ChooseLayer::s_panels;

ChooseLayer* ChooseLayer::create(int arg) {
    return createAutoreleased<ChooseLayer>(arg);
}

ChooseLayer::ChooseLayer()
    : m_levelLayer(nullptr), m_touchReady(false), m_loadingLayer(nullptr), m_powerCountdown(nullptr),
      m_leftArrow(nullptr), m_rightArrow(nullptr), m_videoButton(nullptr), m_entryArg(0), m_hintCount(0),
      m_hintInterval(FIRST_HINT_SECONDS), m_touchWatch(nullptr), m_playerTouched(false) {}

ChooseLayer::~ChooseLayer() {
    // Stops the power tick that the delayed action in init schedules.
    unschedule(CC_SCHEDULE_SELECTOR(ChooseLayer::onPowerTick));
}

bool ChooseLayer::init(int arg) {
    if (!Layer::init()) {
        return false;
    }
    // The first hand hint waits FIRST_HINT_SECONDS ticks; onHintTick moves to LATER_HINT_SECONDS
    // after the first hand.
    m_hintInterval = FIRST_HINT_SECONDS;
    m_hintCount = 0;
    // onButton and onHintTick ignore everything until m_touchReady is set.
    m_touchReady = false;
    m_powerCountdown = nullptr;
    m_entryArg = arg;
    utils()->onSceneEnter();

    screens::loadSheets({CHOOSE_SHEET});
    for (const char* file : ARMATURE_FILES) {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    if (s_firstEntry) {
        utils()->showNotice();
        s_firstEntry = false;
    } else {
        utils()->showAD("choose_level", true);
    }
    m_loadingLayer = LoadingLayer::create();
    if (m_loadingLayer != nullptr) {
        addChild(m_loadingLayer, LOADING_Z);
    }
    if (arg >= 0) {
        // Nothing is touched until the after-win animation of the level buttons ends.
        addChild(ShadeLayer::create(), SHADE_Z, TAG_SHADE);
    }
    // Runs before the content exists; it touches only the stored gift countdown keys.
    updateGiftCountdown();
    // Content is built after CONTENT_DELAY behind the loading layer, which is then removed; the
    // power tick starts only after initContent has made m_powerCountdown.
    runAction(Sequence::create(DelayTime::create(CONTENT_DELAY), CallFunc::create([this]() {
                                   initContent();
                                   if (m_loadingLayer != nullptr) {
                                       m_loadingLayer->removeFromParent();
                                       m_loadingLayer = nullptr;
                                   }
                                   schedule(CC_SCHEDULE_SELECTOR(ChooseLayer::onPowerTick), POWER_TICK_INTERVAL);
                               }),
                               nullptr));
    utils()->playMusic("sound/mp3/main/BgStage.mp3", false);
    // Adds the power earned while away before the bar exists, so the bar shows the new count; its
    // hidePowerCountdown finds no label yet, and addPowerBar hides the label itself when power is
    // full.
    refillPowerOnEntry();
    kelno::tj::event("ChooseLayer");
    return true;
}

void ChooseLayer::updateGiftCountdown() {
    const int now = GameClock::getEpochSeconds();
    // k32 holds the epoch second of the last visit (now, on the first visit); k26 holds the gift
    // seconds left, 1800 when unset.
    if (utils()->getIntegerForKey("k32", 0) == 0) {
        utils()->setIntegerForKey("k32", now);
    }
    const int stamp = utils()->getIntegerForKey("k32", 0);
    // Stamped with now before the subtraction, so the next visit counts time only from this one.
    utils()->setIntegerForKey("k32", now);
    // Time since the last visit comes off the countdown: 1800 stored and 600 seconds gone leave
    // 1200.
    const int left = utils()->getIntegerForKey("k26", GIFT_PERIOD_SECONDS) - (now - stamp);
    // A countdown overdue by a full period or more (left at -1800 or below) restarts at 1; a left
    // from -1799 to 0 leaves k26 as it was.
    if (left <= 0 && -left >= GIFT_PERIOD_SECONDS) {
        utils()->setIntegerForKey("k26", 1);
    } else if (left >= 1) {
        utils()->setIntegerForKey("k26", left);
    }
}

void ChooseLayer::refillPowerOnEntry() {
    const int power = utils()->getPower();
    const int stored = utils()->getIntegerForKey("k28", 0);
    // Nothing to do with unlimited power, no refill running (k28 is 0), or power already at
    // REFILL_LIMIT or above.
    if (utils()->isPowerUnlimited() == 1 || stored == 0 || power > REFILL_LIMIT - 1) {
        return;
    }
    const int now = utils()->getUptimeSeconds();
    // Uptime below the start: the device restarted, so count from its start.
    const int start = now < stored ? 0 : stored;
    // Only whole periods count: with 300-second periods and 650 seconds gone, 2 points are added
    // and k28 moves on by 600, keeping the other 50 seconds for the next point.
    const int points = (now - start) / REFILL_SECONDS;
    if (power + points < REFILL_LIMIT) {
        utils()->addPower(points);
        utils()->setIntegerForKey("k28", start + REFILL_SECONDS * points);
    } else {
        hidePowerCountdown();
        utils()->addPower(REFILL_LIMIT - power);
        utils()->setIntegerForKey("k28", 0);
    }
}

ZyButton* ChooseLayer::addButton(const char* frame, int tag, const Vec2& position, int z) {
    // Every screen button shares onButton, touch priority -3 and the grey press effect; its tag is
    // both the button tag and the child tag.
    ZyButton* button = screens::frameButton(frame, tag, this, zybutton_selector(ChooseLayer::onButton), -3,
                                            ZySpriteButton::EFFECT_GREY);
    button->setPosition(position);
    addChild(button, z, tag);
    return button;
}

void ChooseLayer::initContent() {
    m_levelLayer = GameLevelLayer::create(m_entryArg);
    if (m_levelLayer != nullptr) {
        // A level layer with a start flag goes in at z 11 instead of 1.
        addChild(m_levelLayer, m_levelLayer->getStartFlag() != 0 ? 11 : 1);
    }

    Sprite* bar = frameSprite("choose_cirrus.png");
    const Size barSize = bar->getContentSize();
    bar->setPosition(Vec2(width() - barSize.width / 2 - 84, barSize.height / 2));
    addChild(bar, BUTTON_Z);
    for (int i = 1; i <= 3; ++i) {
        // Buttons 1 to 3 stand 90 apart around the bar's x, nudged -8 and +12 at the ends: a bar
        // at x 800 gives 702, 800 and 902.
        float x = bar->getPositionX() + 90.0f * static_cast<float>(i) - 180;
        x += i == 1 ? -8.0f : (i == 3 ? 12.0f : 0.0f);
        const float y = barSize.height / 2 + bar->getPositionY() + 4;
        ZyButton* button = addButton(StringUtils::format("choose_but%d.png", i).c_str(), i, Vec2(x, y));
        const bool locked = (i == TAG_HERO && heroButtonLocked()) || (i == TAG_RESEARCH && researchButtonLocked());
        // A locked button shows a padlock and takes no touches.
        if (locked) {
            addFrameSprite(button, "herodetail_lock.png", Vec2(25, 25));
            button->setTouchEnabled(false);
        }
    }

    addButton("choose_back.png", TAG_BACK, Vec2(38, BACK_Y));
    addPowerBar(BACK_Y);

    // Gems sit at x 269 and pig coins at 469, on the back button's row.
    const float gemX = 89 + 180;
    if (GemWidget* gems = GemWidget::create(0)) {
        gems->setPosition(Vec2(gemX, BACK_Y));
        addChild(gems, BUTTON_Z);
    }
    if (PigCoinWidget* pigCoins = PigCoinWidget::create(0)) {
        pigCoins->setPosition(Vec2(gemX + 200, BACK_Y));
        addChild(pigCoins, BUTTON_Z);
    }

    m_leftArrow = addButton("choose_navigation.png", TAG_LEFT_ARROW, Vec2(40, 301));
    // The left arrow is the right arrow's picture mirrored across.
    m_leftArrow->setButtonScale(-1, 1);
    m_rightArrow = addButton("choose_navigation.png", TAG_RIGHT_ARROW, Vec2(width() - 40, 301));
    // Run once now so the arrows open at the right opacity, then every frame.
    refreshArrows(0);
    schedule(CC_SCHEDULE_SELECTOR(ChooseLayer::refreshArrows));

    if (utils()->isLotteryOn() == 1) {
        ZyButton* lottery = addButton("choose_lottery.png", TAG_LOTTERY, Vec2(width() - topRow().lottery, TOP_ROW_Y));
        // onLotteryPointTick takes this point away once the free draw is no longer on offer.
        if (utils()->isFreeLottery()) {
            addRedPoint(lottery, Vec2(0, 70), 0);
            schedule(CC_SCHEDULE_SELECTOR(ChooseLayer::onLotteryPointTick), LOTTERY_POINT_INTERVAL);
        }
    }
    addGiftBoxes();
    addFreeGemsButton();

    // With k13 still 0 the chapter intro waits CHAPTER_INTRO_DELAY; otherwise it shows at once.
    if (utils()->getIntegerForKey("k13", 0) == 0) {
        runAction(Sequence::create(DelayTime::create(CHAPTER_INTRO_DELAY),
                                   CallFunc::create([this]() { runChapterIntro(); }), nullptr));
    } else {
        runChapterIntro();
    }
    utils()->getToday();

    ZyButton* reward =
        addButton("choose_level_reward.png", TAG_LEVEL_REWARD, Vec2(width() - topRow().levelReward, TOP_ROW_Y));
    if (LevelRewardLayer::hasRewardToClaim()) {
        // The reward's point sits near its right edge, at 90% of the button's width.
        addRedPoint(reward, Vec2(0.9f * reward->getContentSize().width, 70), 0);
    }
    refreshRedMarks();
    // The platform hook runs only on a return with an entry argument of 0 or more, past level 105.
    if (m_entryArg >= 0 && utils()->getCurLevel() > 105) {
        platformLevelChoiceHook(this);
    }
}

void ChooseLayer::addPowerBar(float backY) {
    ZyButton* bar = addButton("hole_power.png", TAG_POWER_BAR, Vec2(89, backY));
    // Anchored at its left edge, so the bar starts at x 89 beside the back button.
    bar->setAnchorPoint(Vec2(0, 0.5f));
    bar->setTouchEnabled(false);
    const Size size = bar->getContentSize();
    const float iconY = size.height / 2 + 3;
    addFrameSprite(bar, "choose_power.png", Vec2(30, iconY));
    // Only limited power gets the plus sign and a tappable bar that opens BuyPowerLayer.
    if (utils()->isPowerUnlimited() != 1) {
        Sprite* plus = addFrameSprite(bar, "gamelayer_add_nomal.png", Vec2(140, iconY));
        plus->setTag(TAG_POWER_PLUS);
        bar->setTouchEnabled(true);
        bar->setEffectType(0);
    }
    Label* count =
        screens::charMapLabel("fonts/font_coin_counts.png", 16, 23, '/', std::to_string(utils()->getPower()));
    count->setPosition(Vec2(size.width / 2 + 10, iconY));
    bar->addChild(count, 0, TAG_POWER_COUNT);

    m_powerCountdown = screens::systemLabel("00:00:00", 25);
    m_powerCountdown->setAnchorPoint(Vec2(0, 0.5f));
    m_powerCountdown->setPosition(Vec2(bar->getPositionX() + 50, bar->getPositionY() - 35));
    addChild(m_powerCountdown, BUTTON_Z);
    if (utils()->isPowerUnlimited() == 1) {
        // Unlimited power shows its sign in place of the count and runs no refill countdown.
        showUnlimitedPower(bar, count);
    } else if (utils()->getPower() < REFILL_LIMIT) {
        const int now = utils()->getUptimeSeconds();
        // An unset k28 counts from now, giving a full period; an uptime below the stored start
        // counts from 0.
        int start = utils()->getIntegerForKey("k28", now);
        start = now < start ? 0 : start;
        // Shows the time to the next point: with 300-second periods and 650 seconds since the
        // start, 650 % 300 is 50, leaving 250 seconds, "00:04:10".
        m_powerCountdown->setString(countdownText(REFILL_SECONDS - (now - start) % REFILL_SECONDS));
    } else {
        // Full power clears k28, so refillPowerOnEntry finds no refill running.
        utils()->setIntegerForKey("k28", 0);
        m_powerCountdown->setVisible(false);
    }
}

void ChooseLayer::addGiftBoxes() {
    const bool iPad = deviceIsIPad();
    float x = iPad ? 65.0f : 70.0f;
    const struct {
        int box;
        int payId;
    } boxes[] = {{0, 14}, {2, 12}, {3, 35}};
    for (const auto& entry : boxes) {
        if (utils()->getPayPriceFen(entry.payId) < 0) {
            continue;
        }
        // TAG_GIFT_BOX + box gives tag offsets 0, 2 and 3, the three gift cases in onButton.
        addButton(StringUtils::format("choose_presentbox%d.png", entry.box).c_str(), TAG_GIFT_BOX + entry.box,
                  Vec2(x, 60));
        Sprite* spark = addFrameSprite(this, "login_spark_bg.png", Vec2(x, 60), BUTTON_Z - 1);
        spark->runAction(RepeatForever::create(RotateBy::create(6, 360)));
        // Boxes step 110 points from x 70 on a phone (100 from 65 on a tablet): three phone boxes
        // sit at 70, 180 and 290.
        x += iPad ? 100.0f : 110.0f;
    }
}

void ChooseLayer::addFreeGemsButton() {
    // A k36 below 1 leaves the button out; an unset k36 counts as 10.
    if (utils()->getIntegerForKey("k36", 10) < 1) {
        return;
    }
    m_videoButton = addButton("choose_video_btn.png", TAG_FREE_GEMS, Vec2(width() - topRow().freeGems, TOP_ROW_Y));
    // Starts hidden; onPowerTick shows it while the home_mfzs ad is ready and the k371 video count
    // is above 0.
    m_videoButton->setVisible(false);
    // A half-second wiggle, then 1.5 seconds still, repeated.
    m_videoButton->runAction(RepeatForever::create(Sequence::create(
        RotateTo::create(0.1f, -10), RotateTo::create(0.1f, 10), RotateTo::create(0.1f, -10),
        RotateTo::create(0.1f, 10), RotateTo::create(0.1f, 0), DelayTime::create(1.5f), nullptr)));
}

void ChooseLayer::runChapterIntro() {
    const int current = utils()->getCurLevel();
    // The chapter is the level's hundreds: level 301 gives chapter 3, but a return with an entry
    // argument to level 301 gives 2.
    int chapter = current / 100;
    if (m_entryArg >= 0 && current % 100 == 1) {
        chapter -= 1;
    }
    // No intro for chapter 1 or when intros are off.
    if (chapter == 1 || utils()->isChapterIntroOn() == 0) {
        return;
    }
    if (UnlockLevelLayer* intro = UnlockLevelLayer::create(chapter)) {
        addChild(intro, CHAPTER_INTRO_Z);
    }
}

void ChooseLayer::refreshRedMarks() {
    // While the hero button is locked no mark is touched, the research button's included.
    if (heroButtonLocked()) {
        return;
    }
    setRedPoint(getChildByTag(TAG_HERO), heroResearchAffordable());
    // The research mark changes only once that button's unlock rule holds (k8 above 9 or furthest
    // level 104 up), the opposite of researchButtonLocked.
    if (utils()->getIntegerForKey("k8", 0) > 9 || utils()->getMaxLevel() >= 104) {
        setRedPoint(getChildByTag(TAG_RESEARCH), towerResearchAffordable());
    }
}

void ChooseLayer::addDialog(Node* dialog) {
    if (dialog != nullptr) {
        // Every dialog shares TAG_DIALOG, which isDialogOpen looks for.
        addChild(dialog, DIALOG_Z, TAG_DIALOG);
    }
}

void ChooseLayer::onButton(ZyButton* button) {
    // Taps that come before m_touchReady is set are dropped without a sound.
    if (button == nullptr || !m_touchReady) {
        return;
    }
    screens::playButtonSound();
    // Any tap restarts the hand hint's count and removes a hand on show.
    m_hintCount = 0;
    removeChildByTag(TAG_HAND_HINT);
    const int tag = button->getTag();
    switch (tag) {
    case TAG_HERO:
        addDialog(HeroDetailLayer::create());
        break;
    case TAG_RESEARCH:
        addDialog(TowerDetailLayer::create());
        break;
    case TAG_SHOP:
        addDialog(ShopLayer::create());
        break;
    case TAG_BACK:
        LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_MAIN, -1);
        break;
    case TAG_POWER_BAR:
        addDialog(BuyPowerLayer::create());
        screens::playSound(WINDOW_SOUND);
        break;
    case TAG_LEFT_ARROW:
        if (m_levelLayer != nullptr) {
            m_levelLayer->pagePrevious();
        }
        break;
    case TAG_RIGHT_ARROW:
        if (m_levelLayer != nullptr) {
            m_levelLayer->pageNext();
        }
        break;
    case TAG_LOTTERY:
        addDialog(LotteryLayer::create());
        break;
    case TAG_FREE_GEMS:
        // The free-gems dialog opens only while the k371 video count is above 0.
        if (utils()->getVideoCount("k371") < 1) {
            screens::showToast("no_more_free_gem_this_day");
        } else {
            addDialog(FreeCoin::create());
        }
        break;
    case TAG_LEVEL_REWARD:
        addDialog(LevelRewardLayer::create());
        screens::playSound(WINDOW_SOUND);
        break;
    case TAG_GIFT_BOX:
    case TAG_GIFT_BOX + 2:
    case TAG_GIFT_BOX + 3:
        // tag - TAG_GIFT_BOX gives back the box number, 0, 2 or 3, set in addGiftBoxes.
        addDialog(TimeLimitGiftLayer::create(tag - TAG_GIFT_BOX));
        break;
    default:
        break;
    }
}

void ChooseLayer::hidePowerCountdown() {
    if (m_powerCountdown != nullptr) {
        m_powerCountdown->setVisible(false);
    }
}

void ChooseLayer::onPowerTick(float) {
    // The free-gems button follows ad readiness on every tick, even while the countdown is hidden.
    if (m_videoButton != nullptr) {
        m_videoButton->setVisible(kelno::ad::ADManager::isAdReady("home_mfzs") &&
                                  utils()->getVideoCount("k371") > 0);
    }
    // With the countdown hidden PowerRefill::tick is not called; refreshPowerBar shows the label
    // again when power drops below the limit.
    if (m_powerCountdown == nullptr || !m_powerCountdown->isVisible()) {
        return;
    }
    const PowerRefill::State state = PowerRefill::tick();
    m_powerCountdown->setString(state.countdownText);
    if (!state.showCountdown) {
        hidePowerCountdown();
    }
}

void ChooseLayer::refreshPowerBar() {
    Node* bar = getChildByTag(TAG_POWER_BAR);
    Node* count = bar != nullptr ? bar->getChildByTag(TAG_POWER_COUNT) : nullptr;
    // After showUnlimitedPower the count label is gone, so later refreshes stop here.
    if (count == nullptr) {
        return;
    }
    if (utils()->isPowerUnlimited() == 1) {
        showUnlimitedPower(static_cast<ZyButton*>(bar), count);
        return;
    }
    static_cast<Label*>(count)->setString(std::to_string(utils()->getPower()));
    // At the limit k28 is cleared and the countdown hidden; below it the countdown is shown again,
    // so the tick resumes.
    if (utils()->getPower() >= REFILL_LIMIT) {
        utils()->setIntegerForKey("k28", 0);
        hidePowerCountdown();
    } else if (m_powerCountdown != nullptr) {
        m_powerCountdown->setVisible(true);
    }
}

void ChooseLayer::showUnlimitedPower(ZyButton* bar, Node* count) {
    bar->removeChildByTag(TAG_POWER_PLUS);
    utils()->setIntegerForKey("k28", 0);
    hidePowerCountdown();
    bar->setTouchEnabled(false);
    // The infinite sign takes the count's place, 10 points right, read before the count is
    // removed.
    addFrameSprite(bar, "choose_infinite.png", count->getPosition() + Vec2(10, 0));
    count->removeFromParent();
}

void ChooseLayer::onMessage(int id) {
    switch (id) {
    case 1:  // gems
    case 10: // pig coins
        refreshRedMarks();
        break;
    case 2: {
        // The power may change inside another node's handler: refresh once it has returned.
        retain();
        Director::getInstance()->getScheduler()->performFunctionInCocosThread([this]() {
            refreshPowerBar();
            // Lets go of the retain taken above once the deferred refresh has run, so the layer
            // lives until then.
            release();
        });
        break;
    }
    default:
        break;
    }
}

bool ChooseLayer::isDialogOpen() const {
    if (getChildByTag(TAG_DIALOG) != nullptr) {
        return true;
    }
    const Node* scene = getParent();
    if (scene == nullptr) {
        return false;
    }
    // Dialogs added straight to the scene count too: any BaseDialogLayer sibling of this layer.
    for (const Node* child : scene->getChildren()) {
        if (child != this && dynamic_cast<const BaseDialogLayer*>(child) != nullptr) {
            return true;
        }
    }
    return false;
}

void ChooseLayer::onHintTick(float) {
    if (!m_touchReady) {
        return;
    }
    // Checked before the count: a dialog opened in the second the count reached its end would
    // otherwise get the hand behind it.
    if (isDialogOpen()) {
        m_hintCount = 0;
        removeChildByTag(TAG_HAND_HINT);
        return;
    }
    // Counts ticks; the hand appears once the count reaches m_hintInterval.
    const int count = m_hintCount++;
    if (count < m_hintInterval) {
        return;
    }
    // Starting from -3 makes each later hand come 3 ticks after the interval alone would.
    m_hintCount = -3;
    const int maxLevel = utils()->getMaxLevel();
    const int chapter = maxLevel / 100;
    // The hand shows only on the page of the furthest level's chapter; on another page the count
    // restarts.
    if (m_levelLayer == nullptr || chapter != m_levelLayer->getCurrentPage()) {
        m_hintCount = 0;
        return;
    }
    m_hintInterval = LATER_HINT_SECONDS;
    // Seven levels to a row, counted from chapter * 100 + 1: level 310 is index 9, row 1, column
    // 2, placed at (width / 2 - 110, 215).
    const int index = maxLevel - (chapter * 100 + 1);
    const int row = index / 7;
    const int column = index % 7;
    const Vec2 place(width() / 2 - 350 + 120.0f * static_cast<float>(column), 420 - 205.0f * static_cast<float>(row));
    if (cocostudio::Armature* hand = screens::addArmature(this, "UI_animation3", "hand2", place, HAND_HINT_Z)) {
        hand->setTag(TAG_HAND_HINT);
        hand->setScale(0.8f);
        hand->runAction(Sequence::create(DelayTime::create(3), RemoveSelf::create(), nullptr));
    }
    // Past LAST_LEVEL the hint stops for this stay; onEnter schedules it again on the next entry.
    if (maxLevel > LAST_LEVEL) {
        unschedule(CC_SCHEDULE_SELECTOR(ChooseLayer::onHintTick));
    }
}

void ChooseLayer::onLotteryPointTick(float) {
    // While the free draw is still on offer the point stays; once it is not, the point goes and
    // this tick stops.
    if (utils()->isFreeLottery()) {
        return;
    }
    if (Node* lottery = getChildByTag(TAG_LOTTERY)) {
        lottery->removeChildByTag(TAG_RED_POINT);
    }
    unschedule(CC_SCHEDULE_SELECTOR(ChooseLayer::onLotteryPointTick));
}

void ChooseLayer::showGiftOffer() {
    // The touch watch sets m_playerTouched on any touch, so the offer opens only on a screen
    // nobody has touched yet.
    if (m_playerTouched || isDialogOpen()) {
        kelno::logTag("Screens", "the level choice's gift offer stays away: the player is already busy");
        return;
    }
    Node* gift = nullptr;
    // Gift 1 is offered once: k_n is set before the layer is made, so later calls skip it whether
    // or not it opened.
    if (utils()->getPayPrice(10) != -1.0f && utils()->getIntegerForKey("k_n", 0) == 0) {
        utils()->setIntegerForKey("k_n", 1);
        gift = utils()->createGiftLayer(1);
    } else if (utils()->getGiftId(3) >= 1) {
        gift = utils()->createGiftLayer(3);
    }
    // The gift layer has the last word on opening by itself.
    if (gift != nullptr && TimeLimitGiftLayer::mayOpenByItself(gift)) {
        addDialog(gift);
        screens::playSound(WINDOW_SOUND);
    }
}

void ChooseLayer::hideArrows() {
    // Hidden arrows take no touches either, so no page turns through them.
    for (ZyButton* arrow : {m_leftArrow, m_rightArrow}) {
        if (arrow != nullptr) {
            arrow->setTouchEnabled(false);
            arrow->setVisible(false);
        }
    }
}

void ChooseLayer::showArrows() {
    for (ZyButton* arrow : {m_leftArrow, m_rightArrow}) {
        if (arrow != nullptr) {
            arrow->setTouchEnabled(true);
            arrow->setVisible(true);
        }
    }
}

void ChooseLayer::refreshArrows(float) {
    // With no level layer, page 1 is assumed, which dims the left arrow.
    const int page = m_levelLayer != nullptr ? m_levelLayer->getCurrentPage() : 1;
    if (m_leftArrow != nullptr) {
        m_leftArrow->setOpacity(page <= 1 ? END_ARROW_OPACITY : 255);
    }
    if (m_rightArrow != nullptr) {
        m_rightArrow->setOpacity(page >= savekey::LAST_CHAPTER ? END_ARROW_OPACITY : 255);
    }
}

bool ChooseLayer::isPowerCountdownShown() const {
    return m_powerCountdown != nullptr && m_powerCountdown->isVisible();
}

std::string ChooseLayer::getPowerCountdownText() const {
    // Empty text until addPowerBar has made the label.
    return m_powerCountdown != nullptr ? m_powerCountdown->getString() : std::string();
}

void ChooseLayer::onEnter() {
    BaseLayer::onEnter();
    addTouchListener(this, 0, false);
    // Made once per stay: onExit removes it and clears the pointer, so the next entry adds a fresh
    // one.
    if (m_touchWatch == nullptr) {
        m_touchWatch = EventListenerTouchOneByOne::create();
        m_touchWatch->onTouchBegan = [this](Touch*, Event*) {
            m_playerTouched = true;
            // Returning false passes the touch on to the other listeners; the watch only sets the
            // flag that showGiftOffer reads.
            return false;
        };
        getEventDispatcher()->addEventListenerWithFixedPriority(m_touchWatch, TOUCH_WATCH_PRIORITY);
    }
    CocosDenshion::SimpleAudioEngine* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    // The battle's sound effects and the monkey_banana armature are let go on coming back to this
    // screen.
    for (const char* effect : battleeffects::FILES) {
        audio->unloadEffect(effect);
    }
    screens::unloadArmatures({"animation/monkey_banana/monkey_banana.ExportJson"});
    // The hand hint ticks only while the layer is on screen and starts again on each entry.
    schedule(CC_SCHEDULE_SELECTOR(ChooseLayer::onHintTick), HINT_TICK_INTERVAL);
    showBanner();
}

void ChooseLayer::onExit() {
    BaseLayer::onExit();
    removeTouchListener(this);
    if (m_touchWatch != nullptr) {
        getEventDispatcher()->removeEventListener(m_touchWatch);
        m_touchWatch = nullptr;
    }
    screens::unloadSheets({"images/buypower/buypower.plist", CHOOSE_SHEET, "images/herodetail/herodetail.plist",
                           "images/lotteryLayer/lotteryLayer.plist", "images/loginAwardLayer/loginAwardLayer.plist",
                           "images/lotteryLayer/buyKeyLayer.plist", "images/lotteryLayer/exchangeLayer.plist",
                           "images/monsterdetail/monsterdetail.plist", "images/setting/setting.plist",
                           "images/unlocklevel/unlocklevel.plist", "css/Shop_1/main_shop.plist"});
    screens::unloadTextures({"images/startdialog/startdlg_bg.png", "images/monsterdetail/monsterdetail_bg.png",
                             "images/lotteryLayer/lottery_circle.png", "images/lotteryLayer/lottery_bg.png",
                             "images/herodetail/herodetail_main_bg.png", "images/herodetail/herodetail_bg.png",
                             "images/setting/setting_bg_cover.png", "images/setting/setting_board.png"});
    // Drops each armature file init added, one for one from ARMATURE_FILES.
    for (const char* file : ARMATURE_FILES) {
        cocostudio::ArmatureDataManager::getInstance()->removeArmatureFileInfo(file);
    }
    hideBanner();
}

bool ChooseLayer::onTouchBegan(Touch*, Event*) {
    // Claims each touch that starts on the layer; the move, end and cancel handlers do nothing.
    return true;
}

void ChooseLayer::onTouchMoved(Touch*, Event*) {}

void ChooseLayer::onTouchEnded(Touch*, Event*) {}

void ChooseLayer::onTouchCancelled(Touch*, Event*) {}

void ChooseLayer::showBanner() {
    const float screenWidth = getScreenWidth();
    const float screenHeight = getScreenHeight();
    // Tablet: 30% of the width by 10% of the height at 22.7% from the left; a 1024 by 768 screen
    // gives 307 by 76 at x 232, y 679. Phone: 40% by 15% at 21% from the left, with y -1.
    if (deviceIsIPad()) {
        kelno::ad::ADManager::openAd(BANNER, static_cast<int>(0.3f * screenWidth), static_cast<int>(0.1f * screenHeight),
                                     static_cast<int>(0.227f * screenWidth),
                                     static_cast<int>(0.9f * screenHeight - 12));
    } else {
        kelno::ad::ADManager::openAd(BANNER, static_cast<int>(0.4f * screenWidth),
                                     static_cast<int>(0.15f * screenHeight), static_cast<int>(0.21f * screenWidth),
                                     -1);
    }
}

void ChooseLayer::hideBanner() {
    kelno::ad::ADManager::closeAd(BANNER);
}

void ChooseLayer::panelEntered(const Node* panel) {
    // Any panel hides the banner while the level choice is current; the set lets several panels be
    // open at once.
    s_panels.insert(panel);
    if (screens::levelChoiceIsCurrent()) {
        hideBanner();
    }
}

void ChooseLayer::panelLeft(const Node* panel) {
    s_panels.erase(panel);
    // The banner returns only when the last panel has gone; a panel entered twice is held once, so
    // one panelLeft removes it.
    if (screens::levelChoiceIsCurrent() && s_panels.empty()) {
        showBanner();
    }
}

void ChooseLayer::refreshLevelRewardMark(Node* levelChoice) {
    // Only removes a mark: while a reward is still to claim, the point stays.
    if (levelChoice == nullptr || LevelRewardLayer::hasRewardToClaim()) {
        return;
    }
    if (Node* button = levelChoice->getChildByTag(TAG_LEVEL_REWARD)) {
        button->removeChildByTag(TAG_RED_POINT);
    }
}

int ChooseLayer::onTimeLimitGiftEnd() {
    return 1;
}

void ChooseLayer::removeHandHint(Node* levelChoice) {
    if (levelChoice != nullptr) {
        levelChoice->removeChildByTag(TAG_HAND_HINT);
    }
}

void ChooseLayer::removeShade(Node* levelChoice) {
    if (levelChoice != nullptr) {
        // Removes the shade that init adds when the entry argument is 0 or more.
        levelChoice->removeChildByTag(TAG_SHADE);
    }
}
