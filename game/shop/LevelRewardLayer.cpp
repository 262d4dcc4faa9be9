#include "LevelRewardLayer.h"

#include "ChooseLayer.h"
#include "ConfigData.h"
#include "GameLevelLayer.h"
#include "LayerManager.h"
#include "SaveKeys.h"
#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/core/Log.h"

#include <algorithm>

USING_NS_CC;

namespace {

constexpr int LEVELS_PER_CHAPTER = 14;
constexpr int GROUP_ROWS = 6;
constexpr float ROW_STEP = 97;
constexpr float GROUP_STEP = 150;
constexpr float CONTAINER_EXTRA = 215;
// The first row's centre below the container's top.
constexpr float FIRST_ROW_DROP = 50;
// Above a row's centre, what belongs to it: the separator over an inner row (at 54), the group's
// title and separator over a group's first row (at 75 and 95); the rows' pictures reach 40 up.
constexpr float ROW_TOP = 57;
constexpr float GROUP_TOP = 100;
constexpr int TITLE_Z = 22;
constexpr int BUTTON_PRIORITY = -41;
constexpr float SCROLL_SECONDS = 1.5f;
const Size VIEW_SIZE(600, 312);
const Color3B TITLE_COLOUR(127, 79, 49);
const Color4B PROGRESS_OUTLINE(43, 29, 20, 255);
constexpr int PROGRESS_OUTLINE_WIDTH = 2;
// The reward's amount, dark on the list's light board, a little larger than its glyphs' cells.
constexpr float AMOUNT_SCALE = 1.25f;
const char* const GUIDE_KEY = "k_2";

std::string flagKey(int row) {
    return shopkit::format("k43_%d", row);
}

// Chapters 1 to 6 have levels. Another chapter (a row that names none the game has) has no level
// to ask about: its level ids are never formed, chapter × 100 being beyond an int for a large one.
bool isChapter(int chapter) {
    return chapter >= savekey::FIRST_CHAPTER && chapter <= savekey::LAST_CHAPTER;
}

int chapterStars(int chapter) {
    if (!isChapter(chapter)) {
        return 0;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    int stars = 0;
    for (int n = 1; n <= LEVELS_PER_CHAPTER; ++n) {
        stars += utils->getLevelStars(chapter * 100 + n);
    }
    return stars;
}

bool bossBeaten(int chapter) {
    return isChapter(chapter) && Zy_Utils::getInstance()->getLevelStars(chapter * 100 + LEVELS_PER_CHAPTER) > 0;
}

// Whether the row can be paid: a row whose cells did not read (or name no chapter, or no amount)
// grants nothing and is never marked claimed; it shows without a button until the table is mended.
bool isGrantable(const LevelRewardInfo& row) {
    return row.readable && isChapter(row.chapter) && row.amount > 0;
}

bool isReached(const LevelRewardInfo& row, int stars) {
    if (!isGrantable(row)) {
        return false;
    }
    return row.goalKind == 1 ? stars >= row.stars : bossBeaten(row.chapter);
}

void logUngrantable(int index, const LevelRewardInfo& row) {
    kelno::logTag("Shop",
                  "row %d of Config/LevelReward.csv (\"%s\") does not read as a chapter goal with an amount: "
                  "it grants nothing and stays unclaimed",
                  index + 1, row.title.c_str());
}

bool isClaimed(int row) {
    return Zy_Utils::getInstance()->getIntegerForKey(flagKey(row).c_str(), -1) == 0;
}

// The height of row i's centre in a container of the height.
float rowY(int row, float height) {
    float y = height - FIRST_ROW_DROP;
    for (int i = 0; i < row; ++i) {
        y -= i % GROUP_ROWS == GROUP_ROWS - 1 ? GROUP_STEP : ROW_STEP;
    }
    return y;
}

// The vertical scroll percent that shows row i whole just below the view's top edge (its group's
// title too when it opens a group). Any other percent may cut the row at the edge, under the top
// bar: at the level choice's first chapter the list stood 1 % down, which cut the first row's top.
float percentShowingRow(const ui::ScrollView* view, int row) {
    const float viewHeight = view->getContentSize().height;
    const float height = view->getInnerContainerSize().height;
    const float lowest = viewHeight - height;
    if (lowest >= 0) {
        return 0;
    }
    const float top = rowY(row, height) + (row % GROUP_ROWS == 0 ? GROUP_TOP : ROW_TOP);
    const float y = std::max(lowest, std::min(0.0f, viewHeight - top));
    return 100 * (1 - y / lowest);
}

std::string groupTitle(const std::string& title) {
    return ".  " + title + "  .";
}

// The level choice screen: the running scene's screen layer.
ChooseLayer* levelChoice() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene != nullptr ? dynamic_cast<ChooseLayer*>(scene->getChildByTag(LayerManager::SCREEN_TAG)) : nullptr;
}

} // namespace

LevelRewardLayer* LevelRewardLayer::create() {
    return createAutoreleased<LevelRewardLayer>();
}

bool LevelRewardLayer::hasRewardToClaim() {
    const std::vector<LevelRewardInfo> rows = ConfigData::getInstance()->getLevelRewards();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!isClaimed(static_cast<int>(i)) && isReached(rows[i], chapterStars(rows[i].chapter))) {
            return true;
        }
    }
    return false;
}

int LevelRewardLayer::getFirstLevelToImprove(int chapter) {
    if (!isChapter(chapter)) {
        return savekey::FIRST_CHAPTER * 100 + 1;
    }
    for (int n = 1; n <= LEVELS_PER_CHAPTER; ++n) {
        if (Zy_Utils::getInstance()->getLevelStars(chapter * 100 + n) < 3) {
            return chapter * 100 + n;
        }
    }
    return chapter * 100 + 1;
}

LevelRewardLayer::LevelRewardLayer()
    : m_scrollView(nullptr), m_marker(nullptr), m_groupTitle(nullptr), m_topBar(nullptr), m_claimed(0),
      m_claimedLabel(nullptr) {}

bool LevelRewardLayer::init() {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    shopkit::loadSheet("images/levelreward/levelreward.plist");
    shopkit::loadSheet("images/normal.plist");
    m_rows = ConfigData::getInstance()->getLevelRewards();

    Sprite* background = imageSprite("images/levelreward/levelreward_bg.png");
    background->setPosition(Vec2(22, -22));
    m_contentNode->addChild(background, 1);
    const Size size = background->getContentSize();
    Sprite* titleTop = frameSprite("levelreward_title_top.png");
    titleTop->setPosition(Vec2(size.width / 2, size.height - 17));
    background->addChild(titleTop);
    addFrameSprite(titleTop, "levelreward_title_label.png", centreOf(titleTop));
    addFrameSprite(background, "levelreward_title_left.png", Vec2(-8, 415), -1);
    addFrameSprite(background, "levelreward_title_right.png", Vec2(750, 408), -1);
    addFrameSprite(background, "levelreward_people.png", Vec2(-28, 127), 22);

    m_scrollView = ui::ScrollView::create();
    m_scrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
    m_scrollView->setContentSize(VIEW_SIZE);
    m_scrollView->setPosition(Vec2(47, 65));
    m_scrollView->setInnerContainerSize(
        Size(VIEW_SIZE.width, static_cast<float>(m_rows.size()) * ROW_STEP + CONTAINER_EXTRA));
    m_scrollView->addEventListener(
        [this](Ref* sender, ui::ScrollView::EventType type) { onScroll(sender, type); });
    background->addChild(m_scrollView, 2);
    ui::Scale9Sprite* frame = frameScale9Sprite("levelreward_bg_top2.9.png", VIEW_SIZE);
    frame->setPosition(Vec2(47 + VIEW_SIZE.width / 2, 65 + VIEW_SIZE.height / 2));
    background->addChild(frame, 1);

    m_marker = addFrameSprite(background, "levelreward_moveicon.png", Vec2(656, 385), 3);
    m_topBar = addFrameSprite(background, "levelreward_bg_top.png", Vec2(size.width / 2 - 18, 400), 3);
    m_groupTitle = screens::systemLabel(groupTitle(m_rows.empty() ? std::string() : m_rows[0].title), 24);
    if (m_groupTitle != nullptr) {
        m_groupTitle->setTextColor(Color4B(TITLE_COLOUR));
        m_groupTitle->setPosition(centreOf(m_topBar));
        m_topBar->addChild(m_groupTitle, TITLE_Z);
    }
    addFrameSprite(m_topBar, "levelreward_line.png", Vec2(m_topBar->getContentSize().width / 2 + 8, 0));

    buildRows(m_scrollView);

    if (ZyButton* close = shopkit::fileButton("images/close.png")) {
        close->setPosition(Vec2(694, 457));
        close->setTag(CLOSE_TAG);
        close->setEffectType(ZySpriteButton::EFFECT_GREY);
        close->setTouchPriority(BUTTON_PRIORITY);
        close->setCallback(this, zybutton_selector(LevelRewardLayer::onButton));
        background->addChild(close, 4);
    }
    runScaleBigAction();
    return true;
}

void LevelRewardLayer::buildRows(ui::ScrollView* view) {
    TextureCache* textures = Director::getInstance()->getTextureCache();
    textures->addImage("fonts/font_levelreward.png");
    textures->addImage("fonts/font_levelreward _count.png");
    m_claimed = 0;
    const float height = view->getInnerContainerSize().height;
    const float x = 107;
    int stars = 0;
    int firstClaimable = -1;
    const int rowCount = static_cast<int>(m_rows.size());
    for (int i = 0; i < rowCount; ++i) {
        const LevelRewardInfo& row = m_rows[static_cast<std::size_t>(i)];
        const float y = rowY(i, height);
        if (i % GROUP_ROWS == 0) {
            if (Label* title = screens::systemLabel(groupTitle(row.title), 24)) {
                title->setTextColor(Color4B(TITLE_COLOUR));
                title->setPosition(Vec2(x + 191, y + 75));
                view->addChild(title, TITLE_Z);
                if (i > 0) {
                    addFrameSprite(view, "levelreward_line.png", Vec2(x + 200, title->getPositionY() + 20));
                }
            }
            // The group's star total serves every row up to the next group title.
            stars = chapterStars(row.chapter);
        }
        addFrameSprite(view, "levelreward_line.png", Vec2(x + 200, y + 54));
        const Vec2 buttonAt(static_cast<float>(static_cast<int>(x + 397)), y);
        const bool claimed = isClaimed(i);
        const bool reached = isReached(row, stars);
        Sprite* icon = nullptr;
        if (row.goalKind == 1) {
            icon = frameSprite("levelreward_normal.png");
            const Size bar(103, 23);
            ui::Scale9Sprite* bottom = frameScale9Sprite("levelreward_progress_bottom.png", bar);
            bottom->setPosition(Vec2(x + 120, y));
            view->addChild(bottom);
            const float ratio = row.stars > 0 ? std::min(static_cast<float>(stars) / static_cast<float>(row.stars), 1.0f) : 1.0f;
            ui::Scale9Sprite* top = frameScale9Sprite("levelreward_progress_top.png", Size(bar.width * ratio, bar.height * 0.9f));
            top->setAnchorPoint(Vec2(0, 0.5f));
            top->setPosition(Vec2(0, bar.height / 2));
            top->setVisible(stars != 0);
            bottom->addChild(top);
            if (Label* count = screens::systemLabel(shopkit::format("%d/%d", stars, row.stars), 20)) {
                // White with a dark outline reads on the bar's orange and on its dark track alike.
                count->enableOutline(PROGRESS_OUTLINE, PROGRESS_OUTLINE_WIDTH);
                count->setPosition(Vec2(x + 120, y));
                view->addChild(count, 1);
            }
        } else {
            icon = frameSprite("levelreward_boss.png");
            addFrameSprite(view, "levelreward_beat_boss.png", Vec2(x + 114, y));
        }
        if (claimed) {
            addFrameSprite(view, "levelreward_complete.png", buttonAt);
            ++m_claimed;
        } else if (!isGrantable(row)) {
            logUngrantable(i, row);
        } else if (ZyButton* button = shopkit::frameButton("levelreward_btn.png")) {
            button->setTag((reached ? CLAIM_TAG : GO_TAG) + i);
            addFrameSprite(button, reached ? "levelreward_get.png" : "levelreward_enter.png",
                           centreOf(button) + Vec2(0, 3));
            button->setPosition(buttonAt);
            button->setEffectType(ZySpriteButton::EFFECT_GREY);
            button->setTouchPriority(BUTTON_PRIORITY);
            button->setCallback(this, zybutton_selector(LevelRewardLayer::onButton));
            view->addChild(button);
            if (reached && firstClaimable < 0) {
                firstClaimable = i;
            }
        }
        icon->setPosition(Vec2(x, y));
        view->addChild(icon);
        addFrameSprite(view, row.rewardType == 1 ? "normal_coin.png" : "normal_pig_coin.png", Vec2(x + 232, y));
        if (Label* amount = screens::charMapLabel("fonts/font_levelreward _count.png", 13, 23, '0', shopkit::format("%d", row.amount))) {
            amount->setPosition(Vec2(x + 280, y));
            amount->setScale(AMOUNT_SCALE);
            view->addChild(amount);
        }
    }

    // Start where there is something to claim, else at the goals of the chapter the level choice
    // shows.
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (firstClaimable > 0) {
        if (utils->getIntegerForKey(GUIDE_KEY, 0) == 12) {
            utils->setIntegerForKey(GUIDE_KEY, 13);
        } else {
            view->scrollToPercentVertical(percentShowingRow(view, firstClaimable), SCROLL_SECONDS, true);
        }
    } else if (rowCount > 0) {
        ChooseLayer* choice = levelChoice();
        GameLevelLayer* levels = choice != nullptr ? choice->getLevelLayer() : nullptr;
        const int page = levels != nullptr ? levels->getCurrentPage() : 0;
        int row = 0;
        while (row < rowCount && m_rows[static_cast<std::size_t>(row)].chapter != page) {
            ++row;
        }
        view->scrollToPercentVertical(percentShowingRow(view, row < rowCount ? row : 0), SCROLL_SECONDS, true);
    }

    m_claimedLabel = screens::charMapLabel("fonts/font_levelreward.png", 10, 20, '-', "");
    if (m_claimedLabel != nullptr && m_topBar != nullptr) {
        m_claimedLabel->setPosition(Vec2(523, 20));
        m_topBar->addChild(m_claimedLabel, TITLE_Z);
    }
    showClaimedCount();
}

void LevelRewardLayer::showClaimedCount() {
    if (m_claimedLabel != nullptr) {
        m_claimedLabel->setString(shopkit::format("-%d.%d/", m_claimed, static_cast<int>(m_rows.size())));
    }
}

void LevelRewardLayer::onScroll(Ref*, ui::ScrollView::EventType type) {
    if (type != ui::ScrollView::EventType::SCROLLING || m_scrollView == nullptr) {
        return;
    }
    const float y = m_scrollView->getInnerContainer()->getPositionY();
    if (m_marker != nullptr) {
        m_marker->setPositionY(y / -9.412541f + 82);
    }
    if (m_groupTitle != nullptr && !m_rows.empty()) {
        // The header names the group of the topmost row in view: the first row whose centre stands
        // below the view's top edge. (A fixed 630 points a group from a fixed start fits one row count
        // only: with other counts the header named a group out of view, or the last one at the top.)
        const float height = m_scrollView->getInnerContainerSize().height;
        const float visibleTop = m_scrollView->getContentSize().height - y;
        const int count = static_cast<int>(m_rows.size());
        int row = 0;
        while (row < count - 1 && rowY(row, height) > visibleTop) {
            ++row;
        }
        m_groupTitle->setString(groupTitle(m_rows[static_cast<std::size_t>(row)].title));
    }
}

void LevelRewardLayer::onEnter() {
    BaseDialogLayer::onEnter();
    addTouchListener(this, -40, true);
}

void LevelRewardLayer::onExit() {
    BaseDialogLayer::onExit();
    removeTouchListener(this);
}

bool LevelRewardLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void LevelRewardLayer::onButton(ZyButton* sender) {
    if (sender == nullptr) {
        return;
    }
    screens::playButtonSound();
    const int tag = sender->getTag();
    if (tag == CLOSE_TAG) {
        runScaleSmallAction(true);
    } else if (tag >= CLAIM_TAG && tag < GO_TAG) {
        const Vec2 place = sender->getPosition();
        if (claim(tag - CLAIM_TAG)) {
            sender->removeFromParent();
            addFrameSprite(m_scrollView, "levelreward_complete.png", place);
        }
    } else if (tag >= GO_TAG) {
        goToChapter(tag - GO_TAG);
    }
}

bool LevelRewardLayer::claim(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size()) || isClaimed(row)) {
        return false;
    }
    const LevelRewardInfo& info = m_rows[static_cast<std::size_t>(row)];
    if (!isGrantable(info)) {
        logUngrantable(row, info);
        return false;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    {
        // The reward and its claimed mark reach the disk together.
        Zy_Utils::SaveBatch batch;
        if (info.rewardType == 1) {
            utils->addCoins(info.amount, 0);
        } else {
            utils->addPigCoins(info.amount, 0);
        }
        utils->setIntegerForKey(flagKey(row).c_str(), 0);
    }
    ChooseLayer::refreshLevelRewardMark(levelChoice());
    ++m_claimed;
    showClaimedCount();
    return true;
}

void LevelRewardLayer::goToChapter(int row) {
    if (row < 0 || row >= static_cast<int>(m_rows.size())) {
        return;
    }
    const LevelRewardInfo& info = m_rows[static_cast<std::size_t>(row)];
    // A row that does not read leads nowhere (it shows no button; this is a forged press).
    if (!isGrantable(info)) {
        logUngrantable(row, info);
        return;
    }
    runScaleSmallAction(true);
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int highest = utils->getMaxLevel();
    const int wanted = info.goalKind == 1 ? getFirstLevelToImprove(info.chapter) : info.chapter * 100 + LEVELS_PER_CHAPTER;
    utils->setCurLevel(std::min(highest, wanted));
    ChooseLayer* choice = levelChoice();
    if (GameLevelLayer* levels = choice != nullptr ? choice->getLevelLayer() : nullptr) {
        levels->scrollToPage(utils->getCurLevel() / 100);
    }
}
