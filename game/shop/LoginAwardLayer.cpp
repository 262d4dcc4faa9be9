/*
 * Builds the daily login award dialog. It shows seven day slots, each filled from the awards table
 * keyed by day, and lets the player claim the next day once per calendar date. init compares the
 * saved last-claimed day and date with today to choose the current day and whether it can be
 * claimed. addDaySlot then tags only that day's holder and item and wires their callback. Any
 * press other than close goes through onButton to claim, which finds the item again by those tags.
 * It grants the reward and writes the new day and date inside one save batch. m_claiming keeps a
 * second press from claiming twice.
 */
#include "LoginAwardLayer.h"

#include "ConfigData.h"
#include "LotteryTipLayer.h"
#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/core/Log.h"

#include "cocostudio/CocoStudio.h"
#include "ui/CocosGUI.h"

USING_NS_CC;

namespace {

constexpr int FIRST_WEEK_END = 7;
constexpr int SECOND_WEEK_START = 11;
constexpr int POPUP_Z = 10;
constexpr int TIP_Z = 10;
// Id of the tip shown when today's date is unknown.
constexpr int DATE_TIP = 2;
constexpr float SLOT_STEP = 119;
const Size PANEL_SIZE(640, 515);
// Saved keys: the last claimed day index, the date it was claimed on, and a counter that limits
// the pointing hand to a single showing.
const char* const LAST_DAY_KEY = "k10";
const char* const LAST_DATE_KEY = "k11";
const char* const HAND_KEY = "k_4";

const char* const SHEETS[] = {"images/timelimitgift/timelimit.plist", "images/loginAwardLayer/loginAwardLayer.plist",
                              "images/tip.plist", "images/passlevel/passlevel.plist", "images/normal.plist",
                              "images/gameover/gameover.plist"};

// The day index folded into the week that repeats: 8 and every index past 17 come back to 11.
int foldIntoSecondWeek(int day) {
    // Worked cases: 8 gives 11; 12 gives 12; 17 gives 17; 18 gives (18-11)%7+11 = 11. Saved days
    // are always already folded, so a day after 7 is 8 and a day after 17 is 18, and 9 and 10
    // never come in.
    if (day == FIRST_WEEK_END + 1) {
        return SECOND_WEEK_START;
    }
    return day > SECOND_WEEK_START ? (day - SECOND_WEEK_START) % 7 + SECOND_WEEK_START : day;
}

// Whether the award can be granted: a row whose cells did not read, or whose type or amount is none
// the award knows, grants nothing and is not marked claimed.
bool isGrantable(const LoginAwardInfo& award) {
    // Types 1 to 5 are exactly the cases grant handles.
    return award.readable && award.type >= 1 && award.type <= 5 && award.amount > 0;
}

std::string itemFrame(const LoginAwardInfo& award) {
    if (award.type == 1) {
        // Gem items pick one of four pictures by amount: 5 gives picture 1, 25 gives 3, and 31 or
        // more gives 4.
        return shopkit::format("login_item_%d_%d.png", 1, award.amount < 31 ? award.amount / 11 + 1 : 4);
    }
    return shopkit::format("login_item_%d.png", award.type);
}

} // namespace

LoginAwardLayer* LoginAwardLayer::create() {
    return createAutoreleased<LoginAwardLayer>();
}

LoginAwardLayer::LoginAwardLayer()
    : m_today(0), m_currentDay(0), m_claimableDay(0), m_claiming(false), m_claimPossible(false), m_panel(nullptr) {}

bool LoginAwardLayer::init() {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    // init resets the claim state, so a reused layer starts with nothing claimable.
    m_claiming = false;
    m_claimableDay = 0;
    for (const char* sheet : SHEETS) {
        shopkit::loadSheet(sheet);
    }
    Director::getInstance()->getTextureCache()->addImage("fonts/font_login.png");
    m_awards = ConfigData::getInstance()->getLoginAwards();

    // The panel is also tagged PANEL_TAG, so claim finds it through the content node.
    m_panel = frameScale9Sprite("timelimit_bg.png", PANEL_SIZE);
    m_panel->setPosition(Vec2(0, -50));
    m_contentNode->addChild(m_panel, 1, PANEL_TAG);

    // These are the empty frames and day headers. The first four sit on the upper row, 119 apart
    // from x 145, and the last three sit on the lower row from x 200.
    for (int day = 1; day <= 7; ++day) {
        const int index = day - 1;
        const Vec2 slot = index < 4 ? Vec2(145 + SLOT_STEP * static_cast<float>(index), 384)
                                    : Vec2(200 + SLOT_STEP * static_cast<float>(index - 4), 244);
        Sprite* frame = frameSprite("login_item_bg.png");
        frame->setPosition(slot);
        m_panel->addChild(frame);
        Sprite* header = frameSprite(shopkit::format("login_day_%d.png", day));
        header->setPosition(slot + Vec2(0, frame->getContentSize().height / 2));
        m_panel->addChild(header, 1);
    }
    Sprite* title = frameSprite("timelimit_title3.png");
    title->setPosition(Vec2(PANEL_SIZE.width / 2, PANEL_SIZE.height));
    m_panel->addChild(title, 5);
    Sprite* titleText = frameSprite("login_title.png");
    titleText->setPosition(title->getPosition() - Vec2(0, 10));
    m_panel->addChild(titleText, 5);
    if (ZyButton* close = shopkit::fileButton("images/close.png")) {
        close->setPosition(Vec2(PANEL_SIZE.width - 10, PANEL_SIZE.height - 10));
        close->setTag(CLOSE_TAG);
        close->setEffectType(ZySpriteButton::EFFECT_GREY);
        close->setCallback(this, zybutton_selector(LoginAwardLayer::onButton));
        m_panel->addChild(close, 6);
    }
    ZyButton* claimButton = shopkit::frameButton("passlevel_btn.png");
    if (claimButton != nullptr) {
        claimButton->setPosition(Vec2(PANEL_SIZE.width / 2, 93));
        claimButton->setTag(CLAIM_TAG);
        claimButton->setScale(0.9f);
        claimButton->setEffectType(ZySpriteButton::EFFECT_GREY);
        claimButton->setCallback(this, zybutton_selector(LoginAwardLayer::onButton));
        Sprite* get = frameSprite("login_get.png");
        get->setPosition(Vec2(claimButton->getContentSize().width / 2, claimButton->getContentSize().height / 2));
        claimButton->addChild(get);
        m_panel->addChild(claimButton, 2);
    }
    Sprite* message = frameSprite("login_mess.png");
    message->setColor(Color3B::WHITE);
    message->setPosition(Vec2(PANEL_SIZE.width / 2, 5));
    m_panel->addChild(message, 2);
    Sprite* hero = imageSprite("images/hero/guide_hero1.png");
    hero->setScale(1.428f);
    hero->setPosition(Vec2(50, 160));
    m_panel->addChild(hero, 4);

    Zy_Utils* utils = Zy_Utils::getInstance();
    const int lastDay = utils->getIntegerForKey(LAST_DAY_KEY, 0);
    const int lastDate = utils->getIntegerForKey(LAST_DATE_KEY, 0);
    m_today = utils->getToday();
    // A date of 0 means today is unknown. With a saved date of 0 or more, claimable below is then
    // false, so nothing can be claimed in this opening.
    if (m_today == 0) {
        showDateTip();
    }
    // The day can be claimed only when the saved date is earlier than today. The current day then
    // moves one past the last claimed day; otherwise it stays on the day already taken, which
    // shows as done.
    const bool claimable = lastDate < m_today;
    m_claimPossible = claimable;
    m_currentDay = claimable ? lastDay + 1 : lastDay;
    int firstDay = 1;
    // After day 7 the dialog shows days 11 to 17. Example: a saved day of 7 gives 8, which folds
    // to 11; a saved day of 17 gives 18, which folds back to 11.
    if (m_currentDay > FIRST_WEEK_END) {
        firstDay = SECOND_WEEK_START;
        m_currentDay = foldIntoSecondWeek(m_currentDay);
    }
    for (int day = firstDay; day < firstDay + 7; ++day) {
        addDaySlot(day, claimable);
    }
    // The counter is raised to 11 when the hand appears, so later openings never show it again.
    if (claimable && claimButton != nullptr && utils->getIntegerForKey(HAND_KEY, 0) <= 10) {
        utils->setIntegerForKey(HAND_KEY, 11);
        if (cocostudio::Armature* hand = cocostudio::Armature::create("UI_animation3")) {
            hand->getAnimation()->play("hand2", -1, 1);
            hand->setScale(0.7f);
            hand->setPosition(claimButton->getPosition());
            m_panel->addChild(hand, 3);
        }
    }
    runScaleBigAction();
    return true;
}

void LoginAwardLayer::addDaySlot(int day, bool claimable) {
    // A day without a readable row gets no holder, so claim cannot find an item for it.
    auto row = m_awards.find(day);
    if (row == m_awards.end() || !isGrantable(row->second)) {
        kelno::logTag("Shop", "Config/LoginAward.csv has no row for day %d that reads; its slot stays empty", day);
        return;
    }
    const LoginAwardInfo& award = row->second;
    // Days 1 to 7 and days 11 to 17 both map to slots 0 to 6, so the two weeks share the same
    // seven places.
    const int slot = (day - 1) % 10;
    Node* holder = Node::create();
    // Example: slot 5 is (5/4)*55 + (5%4)*119 + 140 = 314 across, and 358 - 143 = 215 up.
    holder->setPosition(Vec2(static_cast<float>((slot / 4) * 55 + (slot % 4) * 119 + 140),
                             static_cast<float>(358 - (slot / 4) * 143)));
    m_panel->addChild(holder, 1);

    Node* item = createItemButton(award);
    holder->addChild(item, 1);
    // A day is marked done when it comes before the current day, or when it is the current day and
    // today's claim is already spent.
    if (day < m_currentDay || (day == m_currentDay && !claimable)) {
        Sprite* done = frameSprite("gameover_done.png");
        done->setPosition(Vec2(35, -5));
        holder->addChild(done, 3);
    }
    // The amount under the item: the hero's name, or the reward's name and count.
    if (award.type == 4) {
        Sprite* name = imageSprite(shopkit::format("images/hero/unlock_hero_string%d.png", award.amount));
        name->setPosition(Vec2(4, -30));
        name->setScale(0.75f);
        holder->addChild(name, 2);
    } else {
        // The label moves further left as the count gains digits, keeping the pair near the slot's
        // centre. Example: 250 gives a shift of 30, so the label sits at x -44.
        const float shift = award.amount >= 1000 ? 40 : award.amount >= 100 ? 30 : award.amount >= 10 ? 20 : 0;
        Sprite* label = frameSprite(shopkit::format("login_item_mess%d.png", award.type));
        label->setPosition(Vec2(-14 - shift, -30));
        holder->addChild(label, 2);
        if (Label* count = screens::charMapLabel("fonts/font_login.png", 17, 27, '/', shopkit::format("/%d", award.amount))) {
            // The count is anchored at its left edge and placed at the label's right edge, so it
            // follows the label whatever the label's width.
            count->setAnchorPoint(Vec2(0, 0.5f));
            count->setPosition(Vec2(label->getPositionX() + label->getContentSize().width / 2, -30));
            holder->addChild(count, 2);
        }
    }

    auto* button = dynamic_cast<ZyButton*>(item);
    // Only the claimable day gets the day tags that claim looks up, the callback, and the spinning
    // spark tagged SPARK_TAG. Every other item has touch turned off.
    if (claimable && day == m_currentDay) {
        holder->setTag(day);
        item->setTag(day);
        if (button != nullptr) {
            button->setCallback(this, zybutton_selector(LoginAwardLayer::onButton));
        }
        m_claimableDay = day;
        Sprite* spark = frameSprite("login_spark_bg.png");
        spark->setPosition(item->getPosition());
        spark->runAction(RepeatForever::create(RotateBy::create(6.0f, 360)));
        holder->addChild(spark, 0, SPARK_TAG);
    } else if (button != nullptr) {
        button->setTouchEnabled(false);
    }
}

Node* LoginAwardLayer::createItemButton(const LoginAwardInfo& award) {
    // Hero awards take a portrait file numbered from the amount less 10; the other types take a
    // sprite-frame picture.
    ZyButton* button = award.type == 4
                           ? shopkit::fileButton(shopkit::format("images/hero/guide_hero%d.png", award.amount - 10))
                           : shopkit::frameButton(itemFrame(award));
    // The fallback is a plain node, so the dynamic_cast in addDaySlot yields null and the empty
    // slot gets no callback.
    if (button == nullptr) {
        return Node::create();
    }
    button->setEffectType(ZySpriteButton::EFFECT_GREY);
    if (award.type == 2) {
        button->setScale(0.8f);
    } else if (award.type == 4) {
        button->setScale(0.3712f);
    } else if (award.type == 5) {
        button->setScale(0.7f);
    }
    // Half the item's height as shown: a scaled hero portrait stands in its slot like the others.
    Vec2 position(8, button->getContentSize().height * button->getScaleY() / 2 - 10);
    if (award.type == 2) {
        position.y -= 20;
    }
    button->setPosition(position);
    return button;
}

void LoginAwardLayer::onEnter() {
    // Not the dialog base's: the level choice's banner stays as it is.
    Node::onEnter();
    addTouchListener(this, -1, true);
}

void LoginAwardLayer::onExit() {
    // This mirrors onEnter by also skipping the dialog base.
    Node::onExit();
    removeTouchListener(this);
}

// Returning true takes every touch that reaches this listener.
bool LoginAwardLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

// Both the claim button and the current day's item arrive here and lead to the same claim.
void LoginAwardLayer::onButton(ZyButton* sender) {
    if (sender == nullptr) {
        return;
    }
    if (sender->getTag() == CLOSE_TAG) {
        runScaleSmallAction(true);
    } else if (!m_claiming) {
        // m_claiming is set before claim runs and is reset only on the already-claimed path. After
        // a grant, or with an unknown date, later presses do nothing.
        m_claiming = true;
        claim();
    }
}

void LoginAwardLayer::claim() {
    // With the day claimable but its row unreadable, the dialog closes without granting anything
    // or saving a day or date.
    if (m_today > 0 && m_claimPossible && !isGrantableDay(m_currentDay)) {
        // Nothing is granted, and the day is not marked: it is claimed once its row reads.
        kelno::logTag("Shop",
                      "the login award of day %d does not read in Config/LoginAward.csv: nothing is granted "
                      "and the day stays to claim",
                      m_currentDay);
        runScaleSmallAction(true);
        return;
    }
    // The lookup follows the tags set in addDaySlot. When m_claimableDay is 0, nothing is
    // claimable and item stays null.
    Node* panel = m_contentNode->getChildByTag(PANEL_TAG);
    Node* holder = panel != nullptr && m_claimableDay > 0 ? panel->getChildByTag(m_claimableDay) : nullptr;
    Node* item = holder != nullptr ? holder->getChildByTag(m_claimableDay) : nullptr;
    if (item != nullptr && m_today > 0) {
        Zy_Utils* utils = Zy_Utils::getInstance();
        bool granted = false;
        {
            // The reward and the day it marks reach the disk together, before the reward shows.
            Zy_Utils::SaveBatch batch;
            granted = grant(m_claimableDay);
            if (granted) {
                // The new day and date are written only when the grant succeeded. A failed grant
                // leaves the day still to claim.
                utils->setIntegerForKey(LAST_DAY_KEY, m_currentDay);
                utils->setIntegerForKey(LAST_DATE_KEY, m_today);
            }
        }
        if (!granted) {
            runScaleSmallAction(true);
            return;
        }
        Sprite* done = frameSprite("gameover_done.png");
        done->setPosition(Vec2(35, 0));
        holder->addChild(done, 3);
        holder->removeChildByTag(SPARK_TAG);
        // Clearing m_claimableDay stops the tags from being looked up again in this opening.
        m_claimableDay = 0;
        utils->setLoginAward(false);
    } else if (m_today == 0) {
        // The date is not known yet: nothing can be claimed in this opening.
    } else {
        // The day is already claimed today. Resetting m_claiming lets each further press show the
        // toast again.
        screens::showToast("loginawardagain");
        m_claiming = false;
    }
}

bool LoginAwardLayer::isGrantableDay(int day) const {
    auto row = m_awards.find(day);
    return row != m_awards.end() && isGrantable(row->second);
}

// Each of types 1 to 5 adds to its own store and opens a matching pop-up. A hero award unlocks
// hero number amount, and its pop-up gets a count of 1 and that number.
bool LoginAwardLayer::grant(int day) {
    auto row = m_awards.find(day);
    if (row == m_awards.end() || !isGrantable(row->second)) {
        return false;
    }
    const LoginAwardInfo& award = row->second;
    Zy_Utils* utils = Zy_Utils::getInstance();
    LotteryTipLayer* popup = nullptr;
    switch (award.type) {
    case 1:
        utils->addCoins(award.amount, 0);
        popup = LotteryTipLayer::create(LotteryTipLayer::GEMS, award.amount, 0);
        break;
    case 2:
        utils->addKing(award.amount, 0);
        popup = LotteryTipLayer::create(LotteryTipLayer::KING, award.amount, 0);
        break;
    case 3:
        utils->addKeys(award.amount, 0);
        popup = LotteryTipLayer::create(LotteryTipLayer::KEYS, award.amount, 0);
        break;
    case 4:
        utils->setHeroUnlocked(award.amount, 1);
        popup = LotteryTipLayer::create(LotteryTipLayer::HERO_OBTAINED, 1, award.amount);
        break;
    case 5:
        utils->addPigCoins(award.amount, 0);
        popup = LotteryTipLayer::create(LotteryTipLayer::PIG_COINS, award.amount, 0);
        break;
    default:
        return false;
    }
    if (popup != nullptr) {
        // Closing the pop-up takes the login award dialog with it.
        popup->setUserObject(__String::create("1"));
        addChild(popup, POPUP_Z);
    }
    return true;
}

void LoginAwardLayer::showDateTip() {
    // Shows the tip that today's date is unknown.
    shopkit::showRisingTip(this, DATE_TIP, TIP_Z);
}
