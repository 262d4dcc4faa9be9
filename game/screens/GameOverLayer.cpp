/*
 * Builds and runs the result screen after a battle: init resets the game speed, loads sheets and
 * effects, builds the shared parts and then the loss or win part chosen by the result kept in
 * m_result. A loss records the failure, charges power outside gift box levels and cycles a
 * pointing hand between two tip panels. A win unlocks the next level and stores stars and reward
 * in one save batch, then plays the star animation, whose frame events tick the goal rows and
 * whose end lifts the touch shade and runs the tutorial or gift offer.
 */
#include "GameOverLayer.h"

#include "ConfigData.h"
#include "GameRandom.h"
#include "GuideLayer.h"
#include "HeroDetailLayer.h"
#include "LayerManager.h"
#include "LotteryTipLayer.h"
#include "ScreenHelpers.h"
#include "ShadeLayer.h"
#include "TimeLimitGiftLayer.h"
#include "TowerDetailLayer.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/core/KillPoint.h"
#include "kelno/core/Log.h"
#include "kelno/stats/DataTJ.h"

#include "ui/UIScale9Sprite.h"

#include <algorithm>
#include <cstdlib>

USING_NS_CC;

namespace {

const char* const SHEET = "images/gameover/gameover.plist";
const char* const BACKGROUND = "images/gameover/gameover_bg.png";
const char* const EFFECTS_FILE = "animation/UI_animation6/UI_animation6.ExportJson";
const char* const EFFECTS = "UI_animation6";
constexpr int GIFT_BOX_MODE = 3;
constexpr int PIG_COIN_CURRENCY = 1;
constexpr int BUTTON_PRIORITY = -21;
constexpr int GUIDE_Z = 5;
constexpr int GUIDE_STEP_AFTER_WIN = 311;
constexpr int HERO_POPUP_TYPE = 10;
constexpr int GIFT_POSITION = 4;
// In the unlock, a level whose last two digits plus 1 exceed 14 moves to the next hundred's first
// level.
constexpr int LEVELS_PER_CHAPTER = 14;

Zy_Utils* utils() {
    return Zy_Utils::getInstance();
}

float width() {
    return screens::visibleWidth();
}

// The pattern is filled with the level, e.g. "m2_%d" with 205 reads "m2_205"; an absent key reads
// as 0.
int key(const char* pattern, int level) {
    return utils()->getIntegerForKey(StringUtils::format(pattern, level).c_str(), 0);
}

void setKey(const char* pattern, int level, int value) {
    utils()->setIntegerForKey(StringUtils::format(pattern, level).c_str(), value);
}

// The tutorial rows that keep the screen untouchable until the stars have landed: played level,
// key and the highest value at which the row holds.
struct ShadeRow {
    int level;
    const char* key;
    int highest;
};
// Only the first row whose level matches is used; a win of 110 with k_10 at 3 adds the shade, at 5
// it does not. continueTutorial raises the same keys above these bounds one level later.
const ShadeRow SHADE_ROWS[] = {{101, "k6", 9},  {102, "k7", 9},  {103, "k8", 9},  {104, "k9", 9},
                               {106, "k_2", 9}, {110, "k_10", 4}, {113, "k_9", 0}};

} // namespace

GameOverLayer* GameOverLayer::create(int result, const std::string& text) {
    return createAutoreleased<GameOverLayer>(result, text);
}

// m_stars starts at 1; only buildWin changes it.
GameOverLayer::GameOverLayer() : m_stars(1), m_result(0) {}

GameOverLayer::~GameOverLayer() = default;

bool GameOverLayer::init(int result, const std::string& text) {
    if (!Layer::init()) {
        return false;
    }
    LayerManager::getInstance()->setLayerType(SCREEN_RESULT);
    m_result = result;
    utils()->setGameSpeed(1.0f);
    const int levelId = utils()->getCurLevel();
    const LevelInfo level = ConfigData::getInstance()->getLevelInfo(levelId);
    screens::loadSheets({SHEET, "images/commonUI/commonUI.plist"});
    screens::loadArmatures({EFFECTS_FILE});
    // Runs before either outcome part: addBannerTip looks up the banner and badge by the names set
    // here.
    buildCommon(levelId);
    // Results below 1 are losses; buildWin reads 2, 3 and 4 from m_result as goal combinations, so
    // m_result is stored before this call.
    if (result < 1) {
        buildLoss(levelId, level.mode);
    } else {
        buildWin(levelId, text);
    }
    return true;
}

// Every button made here calls onButton, which tells them apart by the tag that is also their
// child tag; icon and label are added only when icon is given.
ZyButton* GameOverLayer::addButton(const char* frame, int tag, const Vec2& position, const char* icon,
                                   const char* label) {
    ZyButton* button = screens::frameButton(frame, tag, this, zybutton_selector(GameOverLayer::onButton),
                                            BUTTON_PRIORITY);
    button->setPosition(position);
    if (icon != nullptr) {
        screens::decorateButton(button, icon, label, 0);
    }
    addChild(button, 2, tag);
    return button;
}

void GameOverLayer::buildCommon(int levelId) {
    Sprite* background = imageSprite(BACKGROUND);
    background->setPosition(Vec2(width() / 2, 320));
    background->setScale(1.428f);
    addChild(background);

    Sprite* banner = addFrameSprite(this, "gameover_baner.png", Vec2(width() / 2, 572), 1);
    banner->setName("banner");
    Node* badge = screens::levelBadge(levelId);
    badge->setPosition(Vec2(150, banner->getContentSize().height / 2 + 4));
    badge->setName("badge");
    banner->addChild(badge);
    addFrameSprite(this, "gameover_frame1.png", Vec2(width() / 2, 300));
    addButton("common_anniu_2.png", TAG_BACK, Vec2(width() / 2 - 214, 60), "pause_menu2_icon.png", "common_hzcd.png");
}

void GameOverLayer::buildLoss(int levelId, int mode) {
    const std::string levelText = std::to_string(levelId);
    kelno::tj::failLevel("level_" + levelText);
    kelno::tj::event("gameFail", levelText);
    if (mode != GIFT_BOX_MODE) {
        // Gift box levels cost no power on a loss.
        utils()->addPower(-1);
    }
    addBannerTip();
    addFrameSprite(this, "gameover_fail.png", Vec2(width() / 2, 460), 1);
    addFrameSprite(this, "gameover_tip.png", Vec2(width() / 2, 355), 1);
    addButton("common_anniu_1.png", TAG_RETRY, Vec2(width() / 2 + 227, 60), "pause_menu1_icon.png",
              "common_try_again.png");

    screens::loadSheets({"images/newbieGuide/newbieGuide.plist"});
    addTipPanel(TAG_RESEARCH_TIP, width() / 2 - 250, "guide_tower_plant2.png", "game_over_fail1", TAG_RESEARCH);
    addTipPanel(TAG_HERO_TIP, width() / 2 + 250, "gameover_hero.png", "game_over_fail2", TAG_HEROES);

    screens::playSound("sound/mp3/battle/Lose.mp3");
    utils()->showAD("level_fail", true);
    // Called last, once both tip panels and their buttons exist.
    pointAtTip();
}

void GameOverLayer::addBannerTip() {
    // The tip and the power sign after it share the banner right of the level badge; a tip too long
    // for that room is drawn smaller.
    constexpr float GAP = 12;
    constexpr float RIBBON_END = 45;
    Node* banner = getChildByName("banner");
    const Size bannerSize = banner->getContentSize();
    const Node* badge = banner->getChildByName("badge");
    const float left = (badge != nullptr ? badge->getBoundingBox().getMaxX() : 0) + GAP;
    Sprite* power = frameSprite("gameover_power.png");
    const float powerWidth = power->getContentSize().width;
    // Example: banner 600 wide, badge right edge 188 and power sign 40 wide give left 200 and room
    // 600 - 45 - 200 - 12 - 40 = 303; a 404-wide tip is scaled to 0.75 and starts at 200, a
    // 200-wide one stays unscaled and starts at 251.5.
    const float room = bannerSize.width - RIBBON_END - left - GAP - powerWidth;
    Label* tip = screens::systemLabel(utils()->getText("game_over_tip"), 28);
    tip->setName("tip");
    const float tipWidth = tip->getContentSize().width;
    // With room 0 or less the tip keeps its size.
    if (tipWidth > room && room > 0) {
        tip->setScale(room / tipWidth);
    }
    const float shownWidth = tipWidth * tip->getScale();
    const float start = left + std::max(0.0f, room - shownWidth) / 2;
    tip->setAnchorPoint(Vec2(0, 0.5f));
    tip->setPosition(Vec2(start, bannerSize.height / 2));
    banner->addChild(tip);
    // The power sign sits GAP right of the tip's drawn end: 200 + 303 + 12 + 20 = 535 for the
    // scaled tip above.
    power->setPosition(Vec2(start + shownWidth + GAP + powerWidth / 2, bannerSize.height / 2));
    banner->addChild(power);
}

// The enter button is a child of the panel under buttonTag, so pointAtTip finds it through the
// panel and places the hand at its panel-space position; its taps still go to this layer's
// onButton.
void GameOverLayer::addTipPanel(int tag, float x, const char* picture, const char* textKey, int buttonTag) {
    ui::Scale9Sprite* panel = frameScale9Sprite("gameover_frame2.png", Size(402, 139));
    panel->setPosition(Vec2(x, 220));
    addChild(panel, 1, tag);
    addFrameSprite(panel, "gameover_light.png", Vec2(75, 70));
    addFrameSprite(panel, picture, Vec2(75, 70), 1);
    addFrameSprite(panel, "gameover_up.png", Vec2(125, 45), 2);
    Label* text = Label::createWithSystemFont(utils()->getText(textKey), "黑体", 25, Size(230, 0));
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(Vec2(150, 95));
    panel->addChild(text, 1);
    ZyButton* enter = screens::frameButton("gameover_enter_btn.png", buttonTag, this,
                                           zybutton_selector(GameOverLayer::onButton), BUTTON_PRIORITY);
    enter->setPosition(Vec2(300, 40));
    panel->addChild(enter, 2, buttonTag);
    const Size size = enter->getContentSize();
    screens::addArmature(enter, EFFECTS, "button_sidelight", Vec2(size.width / 2, size.height / 2));
}

// Picks the research panel half the time when it holds its button, otherwise the hero panel; with
// neither there is no hand and the cycle stops.
void GameOverLayer::pointAtTip() {
    Node* panel = nullptr;
    Node* target = nullptr;
    Node* research = getChildByTag(TAG_RESEARCH_TIP);
    Node* heroes = getChildByTag(TAG_HERO_TIP);
    if (research != nullptr && research->getChildByTag(TAG_RESEARCH) != nullptr && randomUnit() >= 0.5) {
        panel = research;
        target = research->getChildByTag(TAG_RESEARCH);
    } else if (heroes != nullptr && heroes->getChildByTag(TAG_HEROES) != nullptr) {
        panel = heroes;
        target = heroes->getChildByTag(TAG_HEROES);
    }
    if (panel == nullptr) {
        return;
    }
    Node* hand = screens::addArmature(panel, "UI_animation3", "hand2", target->getPosition(), 3);
    if (hand == nullptr) {
        // Without the hand's animation its rhythm still picks the next panel.
        hand = Node::create();
        panel->addChild(hand);
    }
    hand->setName("hand");
    hand->setScale(0.7f);
    // The hand is hidden for TIP_HAND_SECONDS, shown as long, then calls pointAtTip to place a new
    // hand, possibly on the other panel, and removes itself, so one hand keeps alternating while
    // the screen lives.
    hand->runAction(Sequence::create(FadeTo::create(0, 0), DelayTime::create(TIP_HAND_SECONDS), FadeTo::create(0, 255),
                                     DelayTime::create(TIP_HAND_SECONDS),
                                     CallFunc::create([this]() { pointAtTip(); }), RemoveSelf::create(), nullptr));
}

void GameOverLayer::buildWin(int playedLevel, const std::string& text) {
    const LevelInfo level = ConfigData::getInstance()->getLevelInfo(playedLevel);
    const bool giftBoxLevel = level.mode == GIFT_BOX_MODE;
    const std::string levelText = std::to_string(playedLevel);
    kelno::tj::finishLevel("level_" + levelText);
    kelno::tj::event("gameWin", levelText);
    // Uploaded before the unlock below: the highest level sent does not include this win's.
    if (utils()->hasBonus() == 1) {
        utils()->submitScore();
    }
    for (const ShadeRow& row : SHADE_ROWS) {
        if (row.level == playedLevel) {
            if (utils()->getIntegerForKey(row.key, 0) <= row.highest) {
                // The shade blocks touches until onMovementEvent removes TAG_TOUCH_SHADE after the
                // stars land.
                addChild(ShadeLayer::create(), 10, TAG_TOUCH_SHADE);
            }
            break;
        }
    }
    // The first gift box win with k_1 at most 1 adds the shade only while the lottery is on and no
    // tutorial row added one; k_1 then becomes 2, so later gift box wins skip this.
    if (giftBoxLevel && utils()->getIntegerForKey("k_1", 0) <= 1) {
        if (utils()->isLotteryOn() == 1 && getChildByTag(TAG_TOUCH_SHADE) == nullptr) {
            addChild(ShadeLayer::create(), 10, TAG_TOUCH_SHADE);
        }
        utils()->setIntegerForKey("k_1", 2);
    }
    if (playedLevel == 104 && utils()->getIntegerForKey("k9", 0) <= 9) {
        // 8 still counts as pending (at most 9) in continueTutorial's case 105, so that step runs
        // after this win.
        utils()->setIntegerForKey("k9", 8);
    }
    // The unlock, the goal bonuses taken, the stars and the reward owed reach the disk in one write.
    Zy_Utils::SaveBatch win;
    // Example: 105 gives 5 + 1 = 6, within 14, so 106 unlocks; 114 gives 15, so 114 / 100 * 100 +
    // 101 = 201 unlocks.
    utils()->unlockLevel(playedLevel % 100 + 1 <= LEVELS_PER_CHAPTER ? playedLevel + 1
                                                                      : playedLevel / 100 * 100 + 101);

    addFrameSprite(this, "gameover_mission.png", Vec2(width() / 2, 372), 1);
    addButton("common_anniu_1.png", TAG_NEXT, Vec2(width() / 2 + 227, 60), "pause_menu1_icon.png",
              "pause_menu1_label.png");

    // The goal bonuses are recorded under the level made current by the unlock.
    const int current = utils()->getCurLevel();
    const std::vector<int>& rewards = level.list4;
    // Missing entries are logged and count 0, so a short reward row is never read past its end.
    auto rewardEntry = [&rewards, playedLevel](std::size_t index) {
        if (index < rewards.size()) {
            return rewards[index];
        }
        kelno::logTag("Screens", "level %d has no reward entry %zu; it counts 0", playedLevel, index);
        return 0;
    };
    m_stars = 1;
    int reward = rewardEntry(0);
    // Result 1 meets only the first goal (1 star); 2 adds the second and 3 the third goal (2 stars
    // each); 4 meets all three (3 stars).
    const bool secondGoal = m_result == 4 || m_result == 2;
    const bool thirdGoal = m_result == 4 || m_result == 3;
    if (m_result >= 2) {
        m_stars = m_result == 4 ? 3 : 2;
    }
    // A goal bonus whose entry the row lacks is not marked taken: a later win pays it once it reads.
    auto takeBonus = [&](const char* format, std::size_t index) {
        if (index >= rewards.size()) {
            return rewardEntry(index);
        }
        setKey(format, current, 1);
        return rewards[index];
    };
    // Each bonus is paid once per level: its m2_/m3_ key under the current level stays 0 until
    // takeBonus sets it to 1.
    if (secondGoal && key("m2_%d", current) == 0) {
        reward += takeBonus("m2_%d", 1);
    }
    if (thirdGoal && key("m3_%d", current) == 0) {
        reward += takeBonus("m3_%d", 2);
    }
    // The earned reward, doubled when k15 is 1, is added to the reward still pending: pending 50
    // and reward 30 give 50 + 60 = 110, stored below as the new pending reward.
    const int total = utils()->getPendingReward() + reward * (utils()->getIntegerForKey("k15", 0) == 1 ? 2 : 1);

    const bool pigCoins = level.rewardCurrency == PIG_COIN_CURRENCY;
    int amount = 0;
    if (giftBoxLevel) {
        // The keys come before the first '_' and the amount after it: "3_200" gives keys "3" and
        // amount 200; without '_' the whole text is the keys and the amount is 0.
        const std::size_t split = text.find('_');
        const std::string keys = text.substr(0, split);
        amount = split == std::string::npos ? 0 : std::atoi(text.c_str() + split + 1);
        addRewardLine(width() / 2 - 150, pigCoins ? "normal_pig_coin.png" : "normal_coin.png",
                      std::to_string(total), pigCoins ? "game_over_get_pig" : "game_over_get_diamond");
        addRewardLine(width() / 2 + 150, "normal_key.png", keys, nullptr);
        kelno::tj::bonus("rewardLevel_coin", total, 0, 0);
        kelno::tj::bonus("rewardLevel_key", std::atoi(keys.c_str()), 0, 0);
    } else {
        addRewardLine(width() / 2, pigCoins ? "normal_pig_coin.png" : "normal_coin.png", std::to_string(total),
                      pigCoins ? "game_over_get_pig" : "game_over_get_diamond");
    }
    // Stars, pending reward and its currency are written before win.close(), inside the same batch
    // as the unlock and the bonus keys.
    utils()->setLevelStars(playedLevel, m_stars);
    utils()->setPendingReward(total);
    utils()->setPendingRewardCurrency(pigCoins ? PIG_COIN_CURRENCY : 0);
    win.close();
    // The win is saved; the result screen shows it.
    kelno::passKillPoint("win-saved");
    addGoalRows(giftBoxLevel, amount);
    showStars();
}

// The hole sits 40 right of x; the caption, when given, is right-aligned to end 10 units left of
// the hole's left edge, while the icon and the count are drawn inside the hole.
void GameOverLayer::addRewardLine(float x, const char* icon, const std::string& count, const char* textKey) {
    Sprite* hole = addFrameSprite(this, "gameover_hole.png", Vec2(x + 40, 440), 1);
    const Size size = hole->getContentSize();
    if (textKey != nullptr) {
        Label* text = screens::systemLabel(utils()->getText(textKey), 30);
        text->setAnchorPoint(Vec2(1, 0.5f));
        text->setPosition(Vec2(-10, size.height / 2));
        hole->addChild(text);
    }
    addFrameSprite(hole, icon, Vec2(30, size.height / 2));
    Label* number = screens::charMapLabel("fonts/font_coin_counts.png", 16, 23, '/', "/" + count);
    number->setScale(1.16f);
    number->setPosition(Vec2(size.width / 2 + 15, size.height / 2));
    hole->addChild(number);
}

// Three rows 298 apart from the integer part of width / 2 - 290, tagged TAG_GOAL_ROW + 1 to + 3
// for addTick. On gift box levels the details show amount times 0.1, 0.4 and 0.6, truncated: 200
// gives 20, 80 and 120.
void GameOverLayer::addGoalRows(bool giftBoxLevel, int amount) {
    const float factors[] = {0.1f, 0.4f, 0.6f};
    for (int i = 1; i <= 3; ++i) {
        const float x = static_cast<float>(static_cast<int>(width() / 2 - 290) + 298 * (i - 1));
        Sprite* row = frameSprite("gameover_frame2.png");
        row->setPosition(Vec2(x, 246));
        addChild(row, 1, TAG_GOAL_ROW + i);
        const std::string title =
            utils()->getText(StringUtils::format(giftBoxLevel ? "game_over_reward%d" : "game_over_success%d", i).c_str());
        std::string detail;
        if (giftBoxLevel) {
            detail = screens::fillNumber(utils()->getText("game_over_reward_detail"),
                                         static_cast<int>(static_cast<float>(amount) * factors[i - 1]));
        } else {
            detail = utils()->getText(StringUtils::format("game_over_success_detail%d", i).c_str());
        }
        fillGoalRow(row, StringUtils::format(giftBoxLevel ? "gameover_reward%d.png" : "gameover_succ%d.png", i), title,
                    detail);
    }
}

namespace {

// A node drawn smaller when it is larger than the box (never larger than it is).
void fitInto(Node* node, float width, float height) {
    const Size size = node->getContentSize();
    if (size.width <= 0 || size.height <= 0 || width <= 0 || height <= 0) {
        return;
    }
    // A 260 by 40 node in a 200 by 52 box gets min(1, 0.769, 1.3) = 0.769; a node already inside
    // keeps scale 1.
    node->setScale(std::min({1.0f, width / size.width, height / size.height}));
}

} // namespace

void GameOverLayer::fillGoalRow(Sprite* row, const std::string& icon, const std::string& title,
                                const std::string& detail) {
    // The icon at the top left with the title beside it, the line under both and the detail below
    // the line, left of the place where the tick lands when the goal was met.
    constexpr float PAD = 12;
    constexpr float ICON_HEIGHT = 52;
    const Size size = row->getContentSize();
    Sprite* picture = addFrameSprite(row, icon, Vec2::ZERO);
    fitInto(picture, ICON_HEIGHT, ICON_HEIGHT);
    const float iconSide = picture->getBoundingBox().size.height;
    const float topY = size.height - PAD - ICON_HEIGHT / 2;
    picture->setPosition(Vec2(PAD + picture->getBoundingBox().size.width / 2, topY));

    Label* titleLabel = screens::systemLabel(title, 28);
    const float titleX = PAD + picture->getBoundingBox().size.width + PAD;
    titleLabel->setName("title");
    titleLabel->setAnchorPoint(Vec2(0, 0.5f));
    titleLabel->setPosition(Vec2(titleX, topY));
    fitInto(titleLabel, size.width - PAD - titleX, std::max(iconSide, ICON_HEIGHT));
    row->addChild(titleLabel);

    // For a row 139 high, the top line sits at 139 - 12 - 26 = 101 and the line at 139 - 18 - 52 =
    // 69, so the detail is centred at 34.5 and fitted into 63 units of height.
    const float lineY = size.height - 1.5f * PAD - ICON_HEIGHT;
    addFrameSprite(row, "gameover_line.png", Vec2(size.width / 2, lineY));

    // The detail ends half a pad before the tick's left edge, or the row's right edge when that is
    // nearer, so the text stays left of the tick.
    const float detailRight = std::min(size.width, TICK_PLACE.x - TICK_HALF_SIZE) - PAD / 2;
    const float detailWidth = detailRight - PAD;
    Label* text = Label::createWithSystemFont(detail, "黑体", 22, Size(detailWidth, 0), TextHAlignment::CENTER);
    text->setName("detail");
    text->setColor(Color3B(194, 231, 255));
    text->setPosition(Vec2(PAD + detailWidth / 2, lineY / 2));
    fitInto(text, detailWidth, lineY - PAD / 2);
    row->addChild(text);
}

void GameOverLayer::showStars() {
    cocostudio::Armature* stars = screens::addArmature(this, EFFECTS, StringUtils::format("%d_star", m_stars),
                                                       Vec2(width() / 2 + 3, 515), 1, 0);
    cocostudio::AnimationData* data = stars != nullptr ? stars->getAnimation()->getAnimationData() : nullptr;
    if (data != nullptr && data->getMovement(StringUtils::format("%d_star", m_stars)) != nullptr) {
        stars->getAnimation()->setFrameEventCallFunc(
            this, static_cast<cocostudio::SEL_FrameEventCallFunc>(&GameOverLayer::onFrameEvent));
        stars->getAnimation()->setMovementEventCallFunc(
            this, static_cast<cocostudio::SEL_MovementEventCallFunc>(&GameOverLayer::onMovementEvent));
    } else {
        // Without the star animation the screen goes on as when the stars have landed.
        runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this]() {
                                       onMovementEvent(nullptr, cocostudio::MovementEventType::COMPLETE, "");
                                   }),
                                   nullptr));
    }
    // Repeat m_stars - 1 plays the sound m_stars times, 0.2 s after this call and then every 0.6
    // s: at 0.2, 0.8 and 1.4 s for three stars.
    schedule(CC_SCHEDULE_SELECTOR(GameOverLayer::playStarSound), 0.6f, static_cast<unsigned int>(m_stars - 1), 0.2f);
    // The first goal is met on every win, so its tick is added at once; the others wait for the
    // animation's frame events.
    addTick(TAG_GOAL_ROW + 1);
}

void GameOverLayer::playStarSound(float) {
    screens::playSound("sound/mp3/battle/getStars.mp3");
}

void GameOverLayer::addTick(int row) {
    if (Node* goal = getChildByTag(row)) {
        screens::addArmature(goal, EFFECTS, "dagou", TICK_PLACE);
    }
}

void GameOverLayer::onFrameEvent(cocostudio::Bone*, const std::string& event, int, int) {
    if (event == "load_star") {
        screens::addArmature(this, EFFECTS, "star_shank", Vec2(width() / 2, 520), 1);
    } else if (event == "dagou2") {
        // In a two-star animation the second tick goes to the goal that was met: result 3 ticks
        // row 3, results 2 and 4 tick row 2; dagou3 then ticks row 3.
        addTick(m_result == 3 ? TAG_GOAL_ROW + 3 : TAG_GOAL_ROW + 2);
    } else if (event == "dagou3") {
        addTick(TAG_GOAL_ROW + 3);
    }
}

void GameOverLayer::onMovementEvent(cocostudio::Armature*, cocostudio::MovementEventType type, const std::string&) {
    // Reached when the star animation completes or through the zero-delay call in showStars; every
    // other movement event is ignored.
    if (type != cocostudio::MovementEventType::COMPLETE) {
        return;
    }
    utils()->showAD("level_win", true);
    // Lifting the shade only here keeps taps blocked until the stars have landed.
    removeChildByTag(TAG_TOUCH_SHADE);
    if (continueTutorial()) {
        showGiftOffer();
    }
}

// The tutorial step after a win of the early levels; false when the hero tip takes over instead
// of the gift offer.
bool GameOverLayer::continueTutorial() {
    // The current level is the one after the level won, so a win of 101 reaches case 102; the
    // cases run one level above the shade rows and use the same keys.
    const int current = utils()->getCurLevel();
    // A step is pending while its key is at most 9; each case raises the key to 10 or 15, so each
    // step runs once.
    auto pending = [](const char* name) { return Zy_Utils::getInstance()->getIntegerForKey(name, 0) <= 9; };
    switch (current) {
    case 102:
        if (pending("k6")) {
            showHeroTip();
            utils()->setIntegerForKey("k6", 15);
            return false;
        }
        break;
    case 103:
        if (pending("k7")) {
            showHeroTip();
            utils()->setIntegerForKey("k7", 10);
            return false;
        }
        break;
    case 104:
        if (pending("k8")) {
            // This case opens the guide and still returns true, so the gift offer opens too.
            if (GuideLayer* guide = GuideLayer::create(GUIDE_STEP_AFTER_WIN)) {
                addChild(guide, GUIDE_Z);
            }
            utils()->setIntegerForKey("k8", 15);
        }
        break;
    case 105:
        if (pending("k9")) {
            utils()->setIntegerForKey("k9", 10);
        }
        break;
    case 107:
        if (pending("k_2")) {
            utils()->setIntegerForKey("k_2", 15);
        }
        break;
    case 111:
        if (pending("k_10")) {
            utils()->setIntegerForKey("k_10", 10);
        }
        break;
    case 114:
        if (pending("k_9")) {
            utils()->setIntegerForKey("k_9", 10);
        }
        break;
    default:
        break;
    }
    return true;
}

void GameOverLayer::showHeroTip() {
    // showHeroTip is only called for 102 and 103; 102 passes 11, 103 passes 111.
    const int hero = utils()->getCurLevel() == 102 ? 11 : 111;
    LotteryTipLayer* tip = LotteryTipLayer::create(HERO_POPUP_TYPE, 1, hero);
    if (tip == nullptr) {
        return;
    }
    tip->setCallFuncAfterClose([this]() { onHeroTipClosed(); });
    addChild(tip, 10, TAG_HERO_POPUP);
}

// For current levels 102 to 104 the closed tip is followed by guide step 311; for 107 k_2 is set
// to 15.
void GameOverLayer::onHeroTipClosed() {
    const int current = utils()->getCurLevel();
    if (current == 102 || current == 103 || current == 104) {
        if (GuideLayer* guide = GuideLayer::create(GUIDE_STEP_AFTER_WIN)) {
            addChild(guide, GUIDE_Z);
        }
    } else if (current == 107) {
        utils()->setIntegerForKey("k_2", 15);
    }
}

void GameOverLayer::showGiftOffer() {
    const int gift = utils()->getGiftId(GIFT_POSITION);
    if (gift < 1) {
        return;
    }
    const int id = utils()->getCurLevel();
    const int number = screens::runningLevelNumber(id);
    Node* dialog = nullptr;
    // ruleA is checked first: a running number of 21 on a level from 203 on gives 21 % 4 = 1, so
    // ruleA applies although 21 % 7 = 0 also meets ruleB.
    const bool ruleA = id == 103 || id == 106 || id == 109 || id == 112 || (id >= 203 && number % 4 == 1);
    const bool ruleB = id == 111 || number % 7 == 0;
    if (ruleA) {
        if (gift == 4) {
            int kind = static_cast<int>(randomUnit() * 3);
            // randomUnit() * 3 truncated gives 0, 1 or 2; any other value falls back to kind 0.
            kind = kind == 1 || kind == 2 ? kind : 0;
            dialog = TimeLimitGiftLayer::create(kind);
        } else {
            dialog = utils()->createGiftLayer(GIFT_POSITION);
        }
    } else if (ruleB) {
        if (gift != 4) {
            dialog = utils()->createGiftLayer(GIFT_POSITION);
        } else if (key("k_p_%d", id) == 0) {
            setKey("k_p_%d", id, 1);
            dialog = utils()->createGiftLayer(GIFT_POSITION);
        }
    }
    // A created dialog is added only when mayOpenByItself allows it.
    if (dialog != nullptr && TimeLimitGiftLayer::mayOpenByItself(dialog)) {
        addChild(dialog, GIFT_Z);
    }
}

void GameOverLayer::onButton(ZyButton* button) {
    screens::playButtonSound();
    LayerManager* manager = LayerManager::getInstance();
    switch (button->getTag()) {
    case TAG_BACK:
        // With k13 at 1, a GameLevelLayer built later skips the entry zoom and calls scaleEnd(1),
        // which opens neither the tutorial nor the gift offer.
        utils()->setIntegerForKey("k13", 1);
        // The choose screen gets 0 after a win and -1 after a loss.
        manager->changeLayer(LayerManager::SCREEN_CHOOSE, m_result >= 1 ? 0 : -1);
        break;
    case TAG_NEXT: {
        utils()->setIntegerForKey("k13", 1);
        const int current = utils()->getCurLevel();
        // Up to the last level and with the chapter intro off, showChooseLayer is used; otherwise
        // the choose screen is entered with 0.
        if (current <= LAST_LEVEL && utils()->isChapterIntroOn() == 0) {
            manager->showChooseLayer();
        } else {
            manager->changeLayer(LayerManager::SCREEN_CHOOSE, 0);
        }
        break;
    }
    case TAG_RETRY:
        manager->changeLayer(LayerManager::SCREEN_BATTLE, -1);
        break;
    case TAG_RESEARCH:
        if (TowerDetailLayer* research = TowerDetailLayer::create()) {
            addChild(research, SCREEN_DIALOG_Z);
        }
        break;
    case TAG_HEROES:
        if (HeroDetailLayer* heroes = HeroDetailLayer::create()) {
            addChild(heroes, SCREEN_DIALOG_Z);
        }
        break;
    default:
        break;
    }
}

void GameOverLayer::onEnter() {
    BaseLayer::onEnter();
    // onTouchBegan returns true, so every touch that reaches this listener is claimed.
    addTouchListener(this, 0, true);
}

void GameOverLayer::onExit() {
    BaseLayer::onExit();
    removeTouchListener(this);
    // Unloads the background, the result sheet and the effects file loaded by init and
    // buildCommon.
    screens::unloadTextures({BACKGROUND});
    screens::unloadSheets({SHEET});
    screens::unloadArmatures({EFFECTS_FILE});
}

bool GameOverLayer::onTouchBegan(Touch*, Event*) {
    return true;
}
