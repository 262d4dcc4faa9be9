/*
 * Builds the tower research screen: a grid of nine slots for the towers the levels introduce and,
 * on the right, the selected tower's detail with its research button. init loads animations and
 * sheets, fills the grid, moves the research tutorial key along and marks the towers whose next
 * research the player can afford. Slot buttons carry the tower type as their tag, and their slot
 * labels carry the type plus SLOT_LABEL_OFFSET. onButton therefore treats any tag other than close
 * and the two research tags as a tower to select. Every selection or research clears m_detail and
 * rebuilds the whole detail from saved values, with m_selected and m_preview set by the newest
 * build.
 */
#include "TowerDetailLayer.h"

#include "BaseFort.h"
#include "ChooseLayer.h"
#include "ConfigData.h"
#include "GemWidget.h"
#include "GuideLayer.h"
#include "MessageCenter.h"
#include "PigCoinWidget.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include "kelno/stats/DataTJ.h"

#include <cmath>

USING_NS_CC;

namespace {

// The research tutorial: "k8" counts its steps; from 15 on it is over and research costs.
const char* const RESEARCH_TUTORIAL_KEY = "k8";
constexpr int TUTORIAL_OVER = 15;
constexpr int SLOTS = 9;
constexpr int COLUMNS = 3;
// Heights of the three grid rows from top to bottom. slot / COLUMNS picks the row, so only slots 0
// to 8 fit.
const float ROW_Y[] = {433, 311, 184};
const Color3B BROWN(135, 65, 0);
const Color3B BONUS_COLOUR(222, 106, 65);
constexpr float PROGRESS_WIDTH = 184;
constexpr float PROGRESS_HEIGHT = 22;

Zy_Utils* utils() {
    return Zy_Utils::getInstance();
}

float width() {
    return screens::visibleWidth();
}

// Last element of a list, or a value-initialised T (0 for numbers) when the list is empty.
template <typename T>
T lastOf(const std::vector<T>& list) {
    return list.empty() ? T() : list.back();
}

int length(const std::vector<float>& list) {
    return static_cast<int>(list.size());
}

// The strengthening reached at a research level, in whole percent.
int bonusPercent(const std::vector<float>& bonus, int level) {
    // Level 0 has no strengthening; level n reads entry n-1, so with bonuses {0.1, 0.25} level 2
    // gives 25. The product is truncated, not rounded.
    return level <= 0 ? 0 : static_cast<int>(screens::entryOrZero(bonus, level - 1) * 100);
}

Vec2 slotPosition(int slot) {
    // Three columns 96 points apart, starting 288 left of the screen's middle: slot 4 is column 1
    // of row 1, at x middle - 192 and y 311.
    return Vec2(width() / 2 - 288 + 96 * static_cast<float>(slot % COLUMNS), ROW_Y[slot / COLUMNS]);
}

Label* addText(Node* parent, const std::string& text, float size, const Vec2& position, const Color3B& colour,
               const Vec2& anchor) {
    Label* label = screens::systemLabel(text, size);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

} // namespace

TowerDetailLayer* TowerDetailLayer::create() {
    return createAutoreleased<TowerDetailLayer>();
}

TowerDetailLayer::TowerDetailLayer() : m_selectionFrame(nullptr), m_preview(nullptr), m_detail(nullptr) {}

std::vector<TowerInfo> TowerDetailLayer::towerList() {
    // One entry per level that introduces a tower, in the order ConfigData returns the levels; a
    // tower introduced by two levels would appear twice.
    std::vector<TowerInfo> towers;
    for (const LevelInfo& level : ConfigData::getInstance()->getAllLevelInfo()) {
        if (level.newTower != -1) {
            towers.push_back(ConfigData::getInstance()->getTowerInfo(level.newTower));
        }
    }
    return towers;
}

float TowerDetailLayer::attackFigure(const TowerInfo& tower, int level) {
    // Uses the last entry of the damage and interval lists, with the interval in milliseconds.
    // Damage 50 every 800 ms gives trunc(62.5) = 62 per second, and a 20% bonus then makes 74.4,
    // shown as 74. An empty list or a zero interval gives 0.
    const float damage = lastOf(tower.damage);
    const int interval = lastOf(tower.interval);
    const int bonus = bonusPercent(ConfigData::getInstance()->getTowerUpgradeInfo(tower.id).damageBonus, level);
    const float perSecond = interval > 0 ? std::trunc(damage / (static_cast<float>(interval) / 1000)) : 0.0f;
    return perSecond * (1 + static_cast<float>(bonus) / 100);
}

bool TowerDetailLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    screens::loadArmatures(
        {"animation/UI_animation1/UI_animation1.ExportJson", "animation/nomaltower/shuipao/shuipao.ExportJson",
         "animation/nomaltower/lingdang/lingdang.ExportJson", "animation/nomaltower/huixuanbiao/huixuanbiao.ExportJson",
         "animation/nomaltower/citie/citie.ExportJson", "animation/nomaltower/quantou/quantou.ExportJson",
         "animation/nomaltower/dapao/dapao.ExportJson", "animation/nomaltower/dengpao/dengpao.ExportJson",
         "animation/nomaltower/dingzi/dingzi.ExportJson"});
    screens::loadSheets(
        {"images/monsterdetail/monsterdetail.plist", "images/tower_icon/tower_icon.plist", "images/normal.plist"});
    // The background is centred on the screen's middle at height 320 and scaled by 1.428. The
    // right frame is added after the grid, so it lies above the background.
    addImageSprite(this, "images/monsterdetail/monsterdetail_bg.png", Vec2(width() / 2, 320))->setScale(1.428f);
    buildTowerList();
    addFrameSprite(this, "monsterdetail_rightframe.png", Vec2(width() / 2 + 200, 406));

    // Step 11 shows the research guide and advances the key to 12. Any other step up to 14 jumps
    // straight to 15, ending the tutorial, and 15 or more is left alone. research treats every
    // value below 15 as free research.
    const int tutorial = utils()->getIntegerForKey(RESEARCH_TUTORIAL_KEY, 0);
    if (tutorial == 11) {
        if (GuideLayer* guide = GuideLayer::create(410)) {
            addChild(guide, TUTORIAL_Z);
        }
        utils()->setIntegerForKey(RESEARCH_TUTORIAL_KEY, 12);
    } else if (tutorial <= 14) {
        utils()->setIntegerForKey(RESEARCH_TUTORIAL_KEY, TUTORIAL_OVER);
    }
    utils()->showAD("tower_detail", true);
    refreshRedPoints();
    return true;
}

void TowerDetailLayer::buildTowerList() {
    // m_towers is kept for the button handler, the label refresh and the red points; only its
    // first nine towers get a slot.
    m_towers = towerList();
    const int count = static_cast<int>(m_towers.size());
    for (int slot = 0; slot < SLOTS; ++slot) {
        const Vec2 position = slotPosition(slot);
        const bool inList = slot < count;
        const int type = inList ? m_towers[static_cast<std::size_t>(slot)].id : -1;
        // The first tower always shows; the others once the player has met them.
        if (inList && (slot == 0 || utils()->isHeroUnlocked(type) != 0)) {
            // The button's tag is the tower type and its frame shows the type's current grade as
            // tower_%d_%d.png; it is added at z 1 over the slot.
            ZyButton* button =
                screens::frameButton(StringUtils::format("tower_%d_%d.png", type, utils()->getTowerGrade(type)), type,
                                     this, zybutton_selector(TowerDetailLayer::onButton), 0);
            button->setPosition(position);
            addChild(button, 1);
            Sprite* label =
                addFrameSprite(this, StringUtils::format("monsterdetail_left%d.png", slot), position - Vec2(2, 40), 2);
            label->setTag(type + SLOT_LABEL_OFFSET);
            // Slot 0's label starts hidden because slot 0 holds the tower shown first;
            // showSlotLabelsBut applies the same rule after each selection.
            label->setVisible(slot != 0);
            Sprite* nameBack = addFrameSprite(this, "monsterdetail_costbg.png", position - Vec2(0, 50), 3);
            nameBack->setScale(1.1f);
            Label* name = screens::systemLabel(screens::numberedText("tower_name_%d", type), 16);
            name->setPosition(centreOf(nameBack));
            nameBack->addChild(name, 4);
            continue;
        }
        // A locked or empty slot gets the hidden-name plates and the secret picture instead of a
        // button. Its label is tagged only when a tower stands behind it, and showSlotLabelsBut
        // skips such towers because it first looks for a child tagged with the type.
        addFrameSprite(this, "monsterdetail_costbg.png", position - Vec2(0, 50), 3)->setScale(1.1f);
        addFrameSprite(this, "monsterdetail_name_secrete.png", position - Vec2(0, 50), 3)->setScale(0.8f);
        addFrameSprite(this, "monsterdetail_secrete.png", position);
        Sprite* label =
            addFrameSprite(this, StringUtils::format("monsterdetail_left%d.png", slot), position - Vec2(2, 40), 2);
        if (inList) {
            label->setTag(type + SLOT_LABEL_OFFSET);
        }
    }
    if (count > 0) {
        // The frame's y of 435 is slot 0's row height plus 2, the same (-2, +2) offset onButton
        // applies when the selection moves.
        m_selectionFrame = addFrameSprite(this, "monsterdetail_selectTower.png", Vec2(slotPosition(0).x - 2, 435), 22);
    }
    // The detail stands inside the right frame, above it.
    m_detail = Node::create();
    addChild(m_detail, 1);
    ZyButton* close =
        screens::fileButton("images/close.png", CLOSE_TAG, this, zybutton_selector(TowerDetailLayer::onButton), 0);
    close->setPosition(Vec2(width() / 2 + 404, 561));
    addChild(close);
    // The pig-coin counter sits 160 points left of the gem counter, both at z 22 above the grid.
    const Vec2 gemsAt(width() / 2 - 157, 510);
    if (GemWidget* gems = GemWidget::create(1)) {
        gems->setPosition(gemsAt);
        addChild(gems, 22);
    }
    if (PigCoinWidget* pigCoins = PigCoinWidget::create(1)) {
        pigCoins->setPosition(gemsAt - Vec2(160, 0));
        addChild(pigCoins, 22);
    }
    if (count > 0) {
        // With no towers at all, no detail or research button is built.
        showTowerDetail(m_towers.front().id, 0);
    }
}

void TowerDetailLayer::showTowerDetail(int type, int effect) {
    // Reads the level from the saved state each time, so a rebuild after research shows the new
    // level. Callers must clear m_detail first, because everything here is only added to it.
    const int level = utils()->getTowerLevel(type);
    m_selected = ConfigData::getInstance()->getTowerInfo(type);
    const TowerUpgradeInfo upgrade = ConfigData::getInstance()->getTowerUpgradeInfo(type);
    const float middle = width() / 2;

    // The texts stand above the tower background, which reaches up to the name and down to the text.
    addText(m_detail, screens::numberedText("tower_name_%d", type), 23, Vec2(middle + 200, 520), Color3B::WHITE,
            Vec2(0.5f, 0.5f))
        ->setLocalZOrder(1);
    Sprite* towerBack = addFrameSprite(m_detail, "monsterdetail_towerbg.png", Vec2(middle + 195, 406));
    // Effect 1 plays the ordinary research animation over the tower background and effect 2 the
    // grade-step one; 0, used on selection, plays none.
    if (effect == 1 || effect == 2) {
        screens::addArmature(towerBack, "UI_animation1", effect == 1 ? "qianghua_putong" : "qianghua_dingji",
                             centreOf(towerBack), 2, 0);
    }
    // A fresh preview replaces m_preview on each build, because the old one went away with the
    // cleared detail. It may be null, and research checks for that.
    m_preview = BaseFort::create(type, 0);
    if (m_preview != nullptr) {
        m_preview->setScale(1.5f);
        m_preview->setPosition(centreOf(towerBack) + Vec2(5, -7));
        towerBack->addChild(m_preview);
    }
    Label* description =
        Label::createWithSystemFont(screens::numberedText("tower_detail_%d", type), "黑体", 22, Size(300, 0));
    description->setColor(BROWN);
    description->setAnchorPoint(Vec2(0, 1));
    description->setPosition(Vec2(middle + 56, 314));
    m_detail->addChild(description, 1);

    // The level ribbon across the tower background's top corner.
    Sprite* levelIcon =
        addFrameSprite(towerBack, "monsterdetail_levelicon.png", Vec2(30, towerBack->getContentSize().height - 30), 1);
    Label* levelText = screens::systemLabel(StringUtils::format("Lv.%d", level), 22);
    levelText->setName("level");
    levelText->setRotation(-43);
    levelText->setPosition(centreOf(levelIcon));
    levelIcon->addChild(levelText);

    // The stage mark: steps 0-3 to 2-3 of the grade, or its top.
    Sprite* stage = addFrameSprite(m_detail, "monsterdetail_levelup.png", Vec2(middle + 87, 162));
    const int stages = static_cast<int>(ConfigData::getInstance()->getGameConfig().researchPrices.size());
    // The top mark shows at levels 3, 7, 11 and so on, or at the last stage, which is the number
    // of research prices. Otherwise the mark reads level % 4 then 3, so level 5 shows 1-3.
    if (level % 4 == 3 || level == stages) {
        addFrameSprite(stage, "monsterdetail_maxlevel.png", centreOf(stage))->setName("stageTop");
    } else {
        Label* mark =
            screens::charMapLabel("fonts/font_level_over.png", 20, 36, '-', StringUtils::format("%d-%d", level % 4, 3));
        mark->setName("stage");
        mark->setScale(0.6f);
        mark->setPosition(centreOf(stage));
        stage->addChild(mark);
    }

    // The attack figure and the strengthening stand to the right of the stage mark.
    const Vec2 figureAt(middle + 90, 200);
    addFrameSprite(m_detail, "towerdetail_attack_label.png", figureAt)->setAnchorPoint(Vec2(0, 0.5f));
    addText(m_detail, StringUtils::format("%.0f", attackFigure(m_selected, level)), 20, Vec2(middle + 195, figureAt.y),
            BROWN, Vec2(0, 0.5f))
        ->setName("attack");

    addBonusLine(upgrade.damageBonus, level, stage);

    auto* progress = frameScale9Sprite("towerdetail_upgrade_proertybg.png", Size(PROGRESS_WIDTH, PROGRESS_HEIGHT));
    progress->setPosition(Vec2(middle + 203, 231));
    m_detail->addChild(progress);
    // The bar fills level/7 of its 184 points and is full above level 7; level 3 gives about 78.9
    // points. At level 0 the fill is hidden rather than drawn zero wide.
    const float filled = level > 7 ? PROGRESS_WIDTH : static_cast<float>(level) / 7 * PROGRESS_WIDTH;
    auto* value = frameScale9Sprite("towerdetail_propertyvalue.png", Size(filled, PROGRESS_HEIGHT));
    value->setName("progress");
    value->setAnchorPoint(Vec2(0, 0.5f));
    value->setPosition(Vec2(0, PROGRESS_HEIGHT / 2));
    value->setVisible(level != 0);
    progress->addChild(value);
    const float gradeX[] = {95, 198, 308};
    float gradeScale = 1;
    for (int grade = 0; grade < 3; ++grade) {
        Sprite* picture = addFrameSprite(m_detail, StringUtils::format("tower_%d_%d.png", type, grade),
                                         Vec2(middle + gradeX[grade], 231 + 32));
        // All three grade pictures take the scale that brings grade 0's width to 46 points, so
        // they keep their relative sizes. A zero-width grade 0 leaves them at scale 1.
        if (grade == 0 && picture->getContentSize().width > 0) {
            gradeScale = 46 / picture->getContentSize().width;
        }
        picture->setScale(gradeScale);
    }
    addResearchButton(type, level);
}

// The strengthening reached and, below the top, the next level's: one line right of the stage mark
// (clear of its widest picture, the top-level one), drawn smaller when it would leave the panel.
void TowerDetailLayer::addBonusLine(const std::vector<float>& bonus, int level, Node* stage) {
    constexpr float GAP = 8;
    constexpr float PANEL_RIGHT = 530; // from the middle of the screen
    const float middle = width() / 2;
    // Finds the stage mark's right edge in m_detail's coordinates: half its width from its centre,
    // or further when a child sticks out. Children are measured from the mark's left edge, taken
    // as its centre minus half its width, which holds for a centred, unscaled mark.
    float stageRight = stage->getPositionX() + stage->getContentSize().width / 2;
    for (Node* piece : stage->getChildren()) {
        const float half = piece->getContentSize().width * piece->getScaleX() / 2;
        stageRight = std::max(stageRight,
                              stage->getPositionX() - stage->getContentSize().width / 2 + piece->getPositionX() + half);
    }
    Node* line = Node::create();
    line->setName("bonusLine");
    // The line starts at middle + 115 or 8 points past the stage mark, whichever is further right,
    // at height 160.
    line->setPosition(Vec2(std::max(middle + 115, stageRight + GAP), 160));
    m_detail->addChild(line);

    Sprite* title = addFrameSprite(line, "towerdetail_afterupgrade_label.png", Vec2::ZERO);
    title->setAnchorPoint(Vec2(0, 0.5f));
    Label* reached =
        addText(line, screens::fillFormat(utils()->getText("current_strengthen_string"), bonusPercent(bonus, level)),
                20, Vec2(title->getContentSize().width + 6, 0), BONUS_COLOUR, Vec2(0, 0.5f));
    reached->setName("bonus");
    float end = reached->getPositionX() + reached->getContentSize().width;
    // Below the top, the arrow and the next level's value follow. The next value reads entry
    // level, one after the entry bonusPercent used; when the level equals the list's length, only
    // the reached value shows.
    if (level < length(bonus)) {
        addFrameSprite(line, "monsterdetail_arrow.png", Vec2(end + 14, 0));
        Label* next =
            addText(line, StringUtils::format("%d%%", static_cast<int>(screens::entryOrZero(bonus, level) * 100)), 20,
                    Vec2(end + 28, 0), BONUS_COLOUR, Vec2(0, 0.5f));
        next->setName("nextBonus");
        end = next->getPositionX() + next->getContentSize().width;
    }
    const float room = middle + PANEL_RIGHT - line->getPositionX();
    if (end > room && end > 0) {
        line->setScale(room / end);
    }
}

namespace {

// The research button's face: the icon, the currency with the price after it, and the label at the
// right end. The price label is named "pig_coin_label" whatever the currency.
void decorateResearchButton(ZyButton* button, const char* icon, const char* currency, const char* labelFrame,
                            Label* price) {
    const Size size = button->getContentSize();
    const float middle = size.height / 2;
    addFrameSprite(button, icon, Vec2(34, middle));
    addFrameSprite(button, currency, Vec2(72, middle))->setScale(0.7f);
    price->setName("pig_coin_label");
    price->setAnchorPoint(Vec2(0, 0.5f));
    price->setPosition(Vec2(88, middle));
    button->addChild(price);
    Sprite* label = addFrameSprite(button, labelFrame, Vec2(size.width - 12, middle));
    label->setAnchorPoint(Vec2(1, 0.5f));
    // A long label gives way to the price.
    const float room = size.width - 12 - (price->getPositionX() + price->getContentSize().width + 6);
    if (label->getContentSize().width > room && room > 0) {
        label->setScale(room / label->getContentSize().width);
    }
}

// The two kinds of research button: a level bought with pig coins, a grade step bought with gems.
struct ResearchKind {
    const char* frame;
    int tag;
    const char* icon;
    const char* currency;
    const char* label;
    const char* font;
    // Cell size of the price font, whose character map starts at '/'.
    int cellWidth;
    int cellHeight;
};
const ResearchKind PIG_COIN_RESEARCH = {"monsterdetail_better.png",
                                        TowerDetailLayer::PIG_COIN_RESEARCH_TAG,
                                        "towerdetail_better_icon.png",
                                        "normal_pig_coin.png",
                                        "monsterdetail_better_label.png",
                                        "fonts/font_hero_upgrade.png",
                                        12,
                                        23};
const ResearchKind GEM_RESEARCH = {"monsterdetail_upgrade.png",
                                   TowerDetailLayer::GEM_RESEARCH_TAG,
                                   "towerdetail_upgrade_icon.png",
                                   "normal_coin.png",
                                   "towerdetail_upgrade_label.png",
                                   "fonts/font_hero_upgrade_blue.png",
                                   11,
                                   21};

// A research button of the kind with the price at the index of the prices; hidden when the index
// is past them (it then shows the last price).
ZyButton* researchButton(TowerDetailLayer* layer, const ResearchKind& kind, const std::vector<int>& prices, int index) {
    ZyButton* button =
        screens::frameButton(kind.frame, kind.tag, layer, zybutton_selector(TowerDetailLayer::onButton), 0);
    const bool beyond = index >= static_cast<int>(prices.size());
    // With an empty price list, lastOf gives 0 for the hidden button.
    const int price = beyond ? lastOf(prices) : screens::entryOrZero(prices, index);
    // The price text is '/' followed by the number, which is why the font's map starts at that
    // character.
    decorateResearchButton(
        button, kind.icon, kind.currency, kind.label,
        screens::charMapLabel(kind.font, kind.cellWidth, kind.cellHeight, '/', StringUtils::format("/%d", price)));
    button->setVisible(!beyond);
    return button;
}

} // namespace

void TowerDetailLayer::addResearchButton(int type, int level) {
    const TowerUpgradeInfo upgrade = ConfigData::getInstance()->getTowerUpgradeInfo(type);
    // FIRST_GRADE_STEP and SECOND_GRADE_STEP are the levels whose next research is a grade step
    // bought with gems; every other level buys the next level with pig coins.
    const bool gradeStep = level == FIRST_GRADE_STEP || level == SECOND_GRADE_STEP;
    ZyButton* button = nullptr;
    // At the top, when the level equals the number of bonuses, the button is a disabled max-level
    // face that still carries the pig-coin tag.
    if (!gradeStep && level == length(upgrade.damageBonus)) {
        button = screens::frameButton("towerdetail_maxlevel_btn.png", PIG_COIN_RESEARCH_TAG, this,
                                      zybutton_selector(TowerDetailLayer::onButton), 0);
        button->setEnabled(false);
        addFrameSprite(button, "towerdetail_maxlevel_label.png", centreOf(button));
    } else if (!gradeStep) {
        // The pig-coin price is list5's entry at the current level.
        button = researchButton(this, PIG_COIN_RESEARCH, upgrade.list5, level);
    } else {
        // The first grade step's gem price, then the second's.
        button = researchButton(this, GEM_RESEARCH, upgrade.list8, level == SECOND_GRADE_STEP ? 1 : 0);
    }
    // Every kind of button gets the same name, so one name finds the research button whatever its
    // kind.
    button->setName("upgradeBtn");
    button->setPosition(Vec2(width() / 2 + 200, 99));
    m_detail->addChild(button);
}

void TowerDetailLayer::onButton(ZyButton* button) {
    if (button == nullptr) {
        return;
    }
    screens::playButtonSound();
    const int tag = button->getTag();
    // Close removes the whole layer from its parent; the research tags go to research, and every
    // other tag is a tower type from a slot button.
    if (tag == CLOSE_TAG) {
        removeFromParent();
        return;
    }
    if (tag == PIG_COIN_RESEARCH_TAG || tag == GEM_RESEARCH_TAG) {
        research(tag);
        return;
    }
    // Tapping the selected tower again still rebuilds its detail. The frame moves to the tapped
    // button's position offset by (-2, 2).
    m_detail->removeAllChildren();
    showTowerDetail(tag, 0);
    if (m_selectionFrame != nullptr) {
        m_selectionFrame->setPosition(button->getPosition() + Vec2(-2, 2));
    }
    showSlotLabelsBut(tag);
}

// Every tower of the list with a button shows its slot label but the selected one; whatever the
// tower types, the last of them too.
void TowerDetailLayer::showSlotLabelsBut(int selectedType) {
    // Only towers that have a button, found by their type tag, get their label shown or hidden;
    // labels of locked slots keep what buildTowerList gave them.
    for (const TowerInfo& tower : m_towers) {
        if (getChildByTag(tower.id) == nullptr) {
            continue;
        }
        if (Node* label = getChildByTag(tower.id + SLOT_LABEL_OFFSET)) {
            label->setVisible(tower.id != selectedType);
        }
    }
}

// One research level of the selected tower: pig coins for an ordinary level, gems for a grade step.
// Research is free while the research tutorial runs.
void TowerDetailLayer::research(int tag) {
    const int type = m_selected.id;
    const int level = utils()->getTowerLevel(type);
    const TowerUpgradeInfo upgrade = ConfigData::getInstance()->getTowerUpgradeInfo(type);
    // Any tutorial step below 15 makes the price 0, though the currency call still has to return
    // 1.
    const bool tutorial = utils()->getIntegerForKey(RESEARCH_TUTORIAL_KEY, 0) < TUTORIAL_OVER;
    if (tag == PIG_COIN_RESEARCH_TAG) {
        // A pig-coin level at or past the end of list5 is refused before any charge.
        if (level >= static_cast<int>(upgrade.list5.size())) {
            return;
        }
        // The price is passed as a negative amount. Only a result of 1 counts as paid; anything
        // else ends without changing the level.
        if (utils()->addPigCoins(tutorial ? 0 : -screens::entryOrZero(upgrade.list5, level), 0) != 1) {
            return;
        }
    } else {
        // The first grade step uses gem price 0 of list8 and the second uses price 1.
        const int index = level == SECOND_GRADE_STEP ? 1 : 0;
        if (index >= static_cast<int>(upgrade.list8.size())) {
            return;
        }
        if (utils()->addCoins(tutorial ? 0 : -screens::entryOrZero(upgrade.list8, index), 0) != 1) {
            return;
        }
    }
    // The purchase is reported to the stats module and the level saved one higher before the
    // rebuild, since showTowerDetail reads the saved level.
    kelno::tj::buy(StringUtils::format("upgrade_tower_%d", type), 1, 0);
    utils()->setTowerLevel(type, level + 1);
    m_detail->removeAllChildren();
    if (tag == PIG_COIN_RESEARCH_TAG) {
        showTowerDetail(type, 1);
        screens::playSound("sound/mp3/battle/TowerUpdata.mp3");
    } else {
        showTowerDetail(type, 2);
        screens::playSound("sound/mp3/battle/Energy.mp3");
        // After a grade step, the slot button's frame changes to grade 2 when the step was the
        // second and to grade 1 otherwise. The preview's strength is then set from the saved
        // grade.
        if (auto* towerButton = dynamic_cast<Sprite*>(getChildByTag(type))) {
            if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(
                    StringUtils::format("tower_%d_%d.png", type, level == SECOND_GRADE_STEP ? 2 : 1))) {
                towerButton->setSpriteFrame(frame);
            }
        }
        if (m_preview != nullptr) {
            m_preview->setStrengthLevel(utils()->getTowerGrade(type));
        }
    }
    // MSG_PIG_COINS is posted after both kinds of research.
    MessageCenter::getInstance()->postMessage(MSG_PIG_COINS);
}

void TowerDetailLayer::refreshRedPoints() {
    // Balances are read once for all towers. Tower 1 is checked even when not unlocked; other
    // locked towers get no red-point update.
    const int coins = utils()->getCoins();
    const int pigCoins = utils()->getPigCoins();
    for (const TowerInfo& tower : m_towers) {
        if (tower.id != 1 && utils()->isHeroUnlocked(tower.id) == 0) {
            continue;
        }
        const TowerUpgradeInfo upgrade = ConfigData::getInstance()->getTowerUpgradeInfo(tower.id);
        const int level = utils()->getTowerLevel(tower.id);
        bool ready = false;
        if (level == FIRST_GRADE_STEP || level == SECOND_GRADE_STEP) {
            const int index = level == SECOND_GRADE_STEP ? 1 : 0;
            // A grade step is ready when its gem price exists and the coin balance covers it. An
            // ordinary level is ready when it is below the top and the pig coins cover list5's
            // entry.
            ready =
                index < static_cast<int>(upgrade.list8.size()) && coins >= screens::entryOrZero(upgrade.list8, index);
        } else {
            ready = level < length(upgrade.damageBonus) && pigCoins >= screens::entryOrZero(upgrade.list5, level);
        }
        // The slot button is found by its type tag.
        screens::setRedPoint(getChildByTag(tower.id), ready);
    }
}

void TowerDetailLayer::onMessage(int id) {
    // A change in either currency reruns the whole red-point check.
    if (id == MSG_COINS || id == MSG_PIG_COINS) {
        refreshRedPoints();
    }
}

void TowerDetailLayer::onEnter() {
    BaseLayer::onEnter();
    addTouchListener(this, 0, true);
    // Besides touch registration, entering plays the institute voice and tells ChooseLayer a panel
    // entered; exit drops the registration and reports leaving.
    utils()->playVoice("sound/mp3/tower/institute.mp3", false, 100, 1);
    ChooseLayer::panelEntered(this);
}

void TowerDetailLayer::onExit() {
    BaseLayer::onExit();
    removeTouchListener(this);
    ChooseLayer::panelLeft(this);
}

// Claims every touch that begins, wherever it lands.
bool TowerDetailLayer::onTouchBegan(Touch*, Event*) {
    return true;
}
