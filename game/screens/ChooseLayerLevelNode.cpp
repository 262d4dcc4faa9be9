/*
 * Builds the level choice's strip of level buttons, one screen-wide page per chapter, and moves it
 * sideways. init makes every button once and keeps it in m_items in chapter order, and getItem
 * indexes that list by level id. Finger drags move the strip directly unless a moveToChapter snap
 * is running. Page moves run one at a time, guarded by m_paging.
 */
#include "ChooseLayerLevelNode.h"

#include "ChooseLayerMenuItem.h"
#include "ConfigData.h"
#include "ScreenHelpers.h"
#include "SaveKeys.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

constexpr int BUTTONS_PER_ROW = 7;
constexpr float TOP_ROW_Y = 395;
constexpr float BOTTOM_ROW_Y = 190;
constexpr float BUTTON_GAP = 120;
constexpr float ROW_START = -350;

} // namespace

ChooseLayerLevelNode* ChooseLayerLevelNode::create(int arg) {
    return createAutoreleased<ChooseLayerLevelNode>(arg);
}

ChooseLayerLevelNode::ChooseLayerLevelNode() : m_snapping(false), m_paging(false), m_lastDrag(0), m_menu(nullptr) {}

bool ChooseLayerLevelNode::init(int arg) {
    if (!Node::init()) {
        return false;
    }
    m_menu = Menu::create();
    m_menu->setPosition(Vec2::ZERO);
    addChild(m_menu, MENU_Z);

    const float width = screens::visibleWidth();
    const std::vector<LevelInfo> rows = ConfigData::getInstance()->getAllLevelInfo();
    const int marked = Zy_Utils::getInstance()->getCurLevel() - 1;
    for (int chapter = 0; chapter < savekey::LAST_CHAPTER; ++chapter) {
        for (int index = 0; index < savekey::LEVELS_PER_CHAPTER; ++index) {
            const std::size_t row = static_cast<std::size_t>(chapter * savekey::LEVELS_PER_CHAPTER + index);
            const int kind = row < rows.size() ? rows[row].mode : 0;
            ChooseLayerMenuItem* item = ChooseLayerMenuItem::create(chapter, index, kind, arg);
            if (item == nullptr) {
                continue;
            }
            const int levelId = item->getLevelId();
            item->setTag(levelId);
            // Pages stand one visible width apart, with seven buttons to a row. With a width of
            // 1136, chapter 1's button at index 8 stands at 568 + 1136 - 350 + 120 = 1474, on the
            // bottom row.
            item->setPosition(Vec2(width / 2 + chapter * width + ROW_START + BUTTON_GAP * (index % BUTTONS_PER_ROW),
                                   index < BUTTONS_PER_ROW ? TOP_ROW_Y : BOTTOM_ROW_Y));
            m_menu->addChild(item, levelId == marked ? MARKED_BUTTON_Z : 1, levelId);
            m_items.pushBack(item);
        }
    }
    return true;
}

ChooseLayerMenuItem* ChooseLayerLevelNode::getItem(int levelId) const {
    // Turns a level id back into its place in m_items. Level 203 gives 3 + 2*14 - 14 = 17, the
    // 17th button: chapter 1, index 2.
    const int index = levelId % 100 + (levelId / 100) * savekey::LEVELS_PER_CHAPTER - savekey::LEVELS_PER_CHAPTER;
    if (index < 1 || static_cast<ssize_t>(index) > m_items.size()) {
        return nullptr;
    }
    return m_items.at(static_cast<ssize_t>(index - 1));
}

void ChooseLayerLevelNode::setChapterOpacity(int chapter, GLubyte opacity) {
    if (chapter < 1 || chapter > savekey::LAST_CHAPTER) {
        return;
    }
    for (int index = 1; index <= savekey::LEVELS_PER_CHAPTER; ++index) {
        if (ChooseLayerMenuItem* item = getItem(chapter * 100 + index)) {
            item->setOpacity(opacity);
        }
    }
}

void ChooseLayerLevelNode::drag(float dx, float total) {
    m_lastDrag = total;
    // While a snap runs, its MoveTo owns the position, so finger moves are dropped. The total is
    // only stored.
    if (!m_snapping) {
        setPositionX(getPositionX() + dx);
    }
}

void ChooseLayerLevelNode::pageTo(float x) {
    m_paging = true;
    runAction(Sequence::create(MoveTo::create(MOVE_SECONDS, Vec2(x, 0)), CallFunc::create([this]() {
                                   // On arrival the page now shown gets full opacity back, and the
                                   // next page move is allowed.
                                   setChapterOpacity(getCurrentPage(), 255);
                                   m_paging = false;
                               }),
                               nullptr));
}

void ChooseLayerLevelNode::pageNext() {
    if (m_paging) {
        return;
    }
    const float width = screens::visibleWidth();
    const float x = getPositionX() - width;
    // Stops at the last chapter's page. With six chapters and a width of 1136, the strip goes no
    // further left than -5680.
    if (x >= -(savekey::LAST_CHAPTER - 1) * width) {
        pageTo(x);
    }
}

void ChooseLayerLevelNode::pagePrevious() {
    if (m_paging) {
        return;
    }
    const float x = getPositionX() + screens::visibleWidth();
    if (x <= 0) {
        pageTo(x);
    }
}

void ChooseLayerLevelNode::moveToChapter(int chapter) {
    m_snapping = true;
    // Cancels a running page move or an earlier snap, so two MoveTos never drive the strip at
    // once.
    stopAllActions();
    // A page move stopped here does not end by itself.
    m_paging = false;
    const float x = (1 - chapter) * screens::visibleWidth();
    runAction(Sequence::create(MoveTo::create(MOVE_SECONDS, Vec2(x, 0)),
                               CallFunc::create([this]() { m_snapping = false; }), nullptr));
}

int ChooseLayerLevelNode::getCurrentPage() const {
    // Chapter 1 rests at 0 and chapter 3 at -2 widths. Mid-move this truncates toward zero: -1700
    // with a width of 1136 gives 2.50, read as chapter 2.
    return static_cast<int>(1 - getPositionX() / screens::visibleWidth());
}
