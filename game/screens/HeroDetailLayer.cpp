/*
 * Builds and runs the hero screen: a bar of the heroes from the config, and a panel for the
 * selected hero with its preview, figures, research rows and upgrade price, plus buttons to switch
 * form, unlock by video, upgrade with pig coins or play the ultimate. showHero rebuilds
 * m_heroPanel from scratch whenever the hero or form changes, while upgrade goes through
 * refreshAfterUpgrade, which patches only what a new level changes. An id with PARTNER_OFFSET
 * added stands for a hero's transformed form, with its own ownership, research level and costs.
 * The tutorial counter "k6" is moved on by init, the close button and unlocking, and while it runs
 * unlocks and upgrades are free.
 */
#include "HeroDetailLayer.h"

#include "BaseFort.h"
#include "ChooseLayer.h"
#include "ConfigData.h"
#include "GemWidget.h"
#include "GuideLayer.h"
#include "HeroPropertySprite.h"
#include "HeroUpgradePropertySprite.h"
#include "LotteryTipLayer.h"
#include "MessageCenter.h"
#include "PigCoinWidget.h"
#include "QuickMoveTo.h"
#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"
#include "kelno/stats/DataTJ.h"

#include "cocostudio/CocoStudio.h"

USING_NS_CC;

namespace {

// The ad placement name, both checked with isAdReady and passed to openAD for the unlock video;
// VIDEO_ERROR is the text key of the toast shown when no video is ready or the video fails.
const char* const VIDEO_POSITION = "unlock_hero_gift";
const char* const VIDEO_ERROR = "play_video_error";
constexpr float FULL_SCREEN_SCALE = 1.428f;
// The hero shown, and the unlock target, before the player picks one; the tutorial's free reward
// is always this hero's partner form.
constexpr int FIRST_HERO = 11;
// The hero tutorial: "k6" counts its steps; from 15 on it is over.
const char* const HERO_TUTORIAL_KEY = "k6";
constexpr int TUTORIAL_OVER = 15;
// Names under which showUpgradePrice finds the price label and the coin icon among the upgrade
// button's children, so the price can be rewritten after each upgrade.
const char* const PRICE_LABEL = "pig_coin_label";
const char* const PIG_COIN = "pig_coin";
constexpr float COIN_GAP = 1;

Zy_Utils* utils() {
    return Zy_Utils::getInstance();
}

// Research levels are stored per id, and a partner form has its own id (hero plus PARTNER_OFFSET),
// so the two forms of a hero level up separately.
int researchLevel(int id) {
    return utils()->getTowerLevel(id);
}

bool isOwned(int id) {
    return utils()->isHeroUnlocked(id) != 0;
}

// The normal form reads the first entry of a per-form list and the transformed form the last; an
// empty list yields a value-initialised T, so a missing figure reads as 0.
template <typename T>
T firstOrLast(const std::vector<T>& list, bool last) {
    if (list.empty()) {
        return T();
    }
    return last ? list.back() : list.front();
}

// The bar of a research row: the bonus reached now and after the next level.
std::pair<float, float> rowValues(const std::vector<float>& bonus, int level) {
    // With bonus {0.1, 0.2, 0.3}: level 0 gives (0, 0.1), level 2 gives (0.2, 0.3), and level 3 or
    // more gives (0.3, 0.3), so a maxed row shows no further gain.
    const int length = static_cast<int>(bonus.size());
    if (level <= 0) {
        return {0.0f, screens::entryOrZero(bonus, 0)};
    }
    if (level >= length) {
        return {screens::entryOrZero(bonus, length - 1), screens::entryOrZero(bonus, length - 1)};
    }
    return {screens::entryOrZero(bonus, level - 1), screens::entryOrZero(bonus, level)};
}

Label* addLabel(Node* parent, const std::string& text, float size, const Vec2& position) {
    Label* label = screens::systemLabel(text, size);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

} // namespace

HeroDetailLayer* HeroDetailLayer::create() {
    return createAutoreleased<HeroDetailLayer>();
}

HeroDetailLayer::HeroDetailLayer()
    : m_mainPanel(nullptr), m_heroPanel(nullptr), m_preview(nullptr), m_selectionFrame(nullptr),
      m_selectedHero(FIRST_HERO), m_unlockId(FIRST_HERO), m_attackRow(nullptr), m_effectRow(nullptr), m_leaving(false) {
}

bool HeroDetailLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    // The sheets must be loaded before any frameSprite call below can find its frames.
    screens::loadSheets(
        {"images/herodetail/herodetail.plist", "images/gamelayer/gamelayer.plist", "images/commonUI/commonUI.plist"});
    screens::loadArmatures({"animation/bianshen_eff/bianshen_eff.ExportJson"});
    // The first hero always opens in its normal form, whatever form was shown last time.
    utils()->setHeroDisplayState(FIRST_HERO, 0);
    // The heroes are the towers of kind 1; their order sets each hero's bar position and button
    // image.
    m_heroes = ConfigData::getInstance()->getTowersByKind(1);

    const float width = screens::visibleWidth();
    addImageSprite(this, "images/herodetail/herodetail_bg.png", Vec2(width / 2, 320))->setScale(FULL_SCREEN_SCALE);
    Sprite* title = addFrameSprite(this, "herodetail_toptitle.png", Vec2::ZERO, 2);
    title->setPosition(Vec2(width / 2, 640 - title->getContentSize().height / 2));

    // The main panel drops in from above the screen.
    m_mainPanel = addImageSprite(this, "images/herodetail/herodetail_main_bg.png", Vec2::ZERO, 1);
    const float panelHeight = m_mainPanel->getContentSize().height;
    // At rest the panel's centre is half its height below the title's centre, raised by 27, so the
    // panel's top edge sits 27 above the title's centre.
    const float y0 = title->getPositionY() - panelHeight / 2 + 27;
    m_mainPanel->setPosition(Vec2(width / 2, 640 + panelHeight / 2));
    // The panel starts with its bottom edge at the screen's top, falls 23 past its rest, bounces
    // to 8 above and 4 below, then settles, in 0.63 seconds overall.
    m_mainPanel->runAction(Sequence::create(
        QuickMoveTo::create(0.26f, Vec2(width / 2, y0 - 23)), QuickMoveTo::create(0.14f, Vec2(width / 2, y0 + 8)),
        QuickMoveTo::create(0.13f, Vec2(width / 2, y0 - 4)), QuickMoveTo::create(0.1f, Vec2(width / 2, y0)), nullptr));

    // A tap on the preview's pedestal makes the hero attack.
    auto* pedestal = MenuItemSprite::create(frameSprite("herodetail_herobg.png"), frameSprite("herodetail_herobg.png"),
                                            CC_CALLBACK_1(HeroDetailLayer::playAttack, this));
    pedestal->setPosition(Vec2(207, panelHeight / 2 + 17));
    Menu* menu = Menu::create(pedestal, nullptr);
    menu->setPosition(Vec2::ZERO);
    m_mainPanel->addChild(menu);
    addFrameSprite(m_mainPanel, "herodetail_propertyLabel.png", Vec2(436, 277));
    addFrameSprite(m_mainPanel, "herodetail_line.png", Vec2(571, 204));
    m_heroPanel = Node::create();
    m_mainPanel->addChild(m_heroPanel, 1);

    // This must come after m_mainPanel and m_heroPanel exist: it adds sprites to the main panel,
    // and showHero fills the hero panel.
    buildHeroBar();

    ZyButton* close =
        screens::fileButton("images/close.png", CLOSE_TAG, this, zybutton_selector(HeroDetailLayer::onButton), 0);
    close->setPosition(Vec2(width - 135, 600));
    addChild(close, 10);

    utils()->showAD("upgrade", true);

    const float titleMiddle = title->getContentSize().height / 2;
    if (PigCoinWidget* pigCoins = PigCoinWidget::create(1)) {
        pigCoins->setScale(0.85f);
        pigCoins->setPosition(Vec2(322, titleMiddle - 32));
        title->addChild(pigCoins);
    }
    if (GemWidget* gems = GemWidget::create(1)) {
        gems->setScale(0.85f);
        gems->setPosition(Vec2(322 + 145, titleMiddle - 32));
        title->addChild(gems);
    }

    // Arriving at step 11 shows guide 206 and moves to 12. Any other value up to 14, including the
    // default 0 of a player who never reached the tutorial, marks it over. Only a player arriving
    // at exactly 11 goes on to the free unlock and free upgrades.
    const int tutorial = utils()->getIntegerForKey(HERO_TUTORIAL_KEY, 0);
    if (tutorial == 11) {
        if (GuideLayer* guide = GuideLayer::create(206)) {
            addChild(guide, TUTORIAL_Z);
        }
        utils()->setIntegerForKey(HERO_TUTORIAL_KEY, 12);
    } else if (tutorial <= 14) {
        utils()->setIntegerForKey(HERO_TUTORIAL_KEY, TUTORIAL_OVER);
    }
    refreshUpgradeMarks();
    return true;
}

void HeroDetailLayer::buildHeroBar() {
    // Each bar button's tag is its hero's id, which onButton's last branch and unlockHero rely on;
    // buttons start at x 227, sit 119 apart, and take images numbered by position from 1.
    Sprite* bar = frameSprite("herodetail_bottom.png");
    bar->setPosition(Vec2(screens::visibleWidth() / 2 - 10, bar->getContentSize().height / 2));
    addChild(bar, 1, HERO_BAR_TAG);
    m_selectionFrame = addFrameSprite(bar, "game_hero_selected.png", Vec2::ZERO, 2);
    for (std::size_t i = 0; i < m_heroes.size(); ++i) {
        const int hero = m_heroes[i].id;
        ZyButton* button = screens::frameButton(StringUtils::format("gamelayer_hero%d.png", static_cast<int>(i) + 1),
                                                hero, this, zybutton_selector(HeroDetailLayer::onButton), 0);
        button->setPosition(Vec2(227 + 119 * static_cast<float>(i), 44));
        bar->addChild(button);
        // In this code the lock icon is the only child added to a bar button, which is why
        // unlockHero can clear it with removeAllChildren.
        if (!isOwned(hero)) {
            addFrameSprite(button, "herodetail_lock.png", Vec2(15, 20));
        }
        if (i == 0) {
            m_selectionFrame->setPosition(button->getPosition());
        }
    }
    const Vec2 circle(398, 362);
    addFrameSprite(m_mainPanel, "herodetail_circle.png", circle);
    addFrameSprite(m_mainPanel, "herodetail_namebg.png", Vec2(486, circle.y + 5));
    if (!m_heroes.empty()) {
        const int first = m_heroes.front().id;
        // The first hero opens in its saved form.
        showHero(first, utils()->getHeroDisplayState(first) != 0);
    }
}

// Example: base damage 100 with damageBonus {0.2, 0.5} at level 2 gives attack 150; an interval of
// 400 gives speed 1000 / 400 * 20 = 50; a range of 300 gives 30. The bonus comes from the shown
// id's upgrade info, so a partner form uses its own bonuses, and level 0 adds none.
HeroDetailLayer::Figures HeroDetailLayer::figuresOf(int hero, bool transformed, int level) {
    const TowerInfo info = ConfigData::getInstance()->getTowerInfo(hero);
    const int shownId = transformed ? hero + PARTNER_OFFSET : hero;
    const float base = firstOrLast(info.damage, transformed);
    const float bonus =
        level >= 1
            ? screens::entryOrZero(ConfigData::getInstance()->getTowerUpgradeInfo(shownId).damageBonus, level - 1)
            : 0.0f;
    const int interval = firstOrLast(info.interval, transformed);
    Figures figures;
    figures.attack = static_cast<int>(base * (1 + bonus));
    figures.speed = interval > 0 ? 1000.0f / static_cast<float>(interval) * 20 : 0.0f;
    figures.range = firstOrLast(info.range, transformed) * 0.1f;
    return figures;
}

void HeroDetailLayer::showHero(int hero, bool transformed) {
    const int shownId = transformed ? hero + PARTNER_OFFSET : hero;
    // The whole panel is cleared; the row pointers are reset because the rows go with it, and
    // refreshAfterUpgrade would otherwise touch removed nodes.
    m_heroPanel->removeAllChildren();
    m_attackRow = nullptr;
    m_effectRow = nullptr;
    addLabel(m_heroPanel, screens::numberedText("tower_name_%d", shownId), 26, Vec2(489, 366));

    // The preview is always built from the base id and switched to the partner look with
    // showTransformed.
    m_preview = BaseFort::create(hero, 0);
    if (m_preview != nullptr) {
        m_preview->setPosition(Vec2(224, 250));
        m_preview->setScale(1.3f);
        m_heroPanel->addChild(m_preview, 1);
        if (transformed) {
            m_preview->showTransformed();
        } else {
            m_preview->showNormal();
        }
    }
    // The look button's tag is the base hero id plus LOOK_OFFSET; onButton turns it into a form
    // toggle.
    ZyButton* look = screens::frameButton("herodetail_change.png", hero + LOOK_OFFSET, this,
                                          zybutton_selector(HeroDetailLayer::onButton), 0);
    look->setPosition(Vec2(71, 232));
    m_heroPanel->addChild(look);
    m_heroPanel->addChild(createUnlockButton(hero), 1);

    const int level = researchLevel(shownId);
    const Figures figures = figuresOf(hero, transformed, level);
    // A bar is full at attack 300, speed 50 or range 30.
    const float ratios[] = {static_cast<float>(figures.attack) / 300, figures.speed / 50, figures.range / 30};
    const std::string values[] = {StringUtils::format("%d", figures.attack), StringUtils::format("%.0f", figures.speed),
                                  StringUtils::format("%.0f", figures.range)};
    const float rows[] = {320, 275, 230};
    for (int i = 0; i < 3; ++i) {
        HeroPropertySprite* bar =
            HeroPropertySprite::create("herodetal_propertybg.png", "herodetail_propertyvalue.png", ratios[i]);
        bar->setPosition(Vec2(636, rows[i]));
        m_heroPanel->addChild(bar);
        Label* value = addLabel(m_heroPanel, values[i], 23, bar->getPosition() + Vec2(-115, 1.5f));
        // Only the attack bar and value get names: attack is the one figure that depends on
        // research level, and refreshAfterUpgrade finds them by these names.
        if (i == 0) {
            bar->setName("attactProperty");
            value->setName("attackLabel");
        }
    }

    // An unowned form shows its description in place of research rows and an upgrade button, so
    // m_attackRow and m_effectRow stay null.
    if (isOwned(shownId)) {
        addFrameSprite(m_heroPanel, "herodetail_attackupgrade_label.png", Vec2(391, 183))
            ->setAnchorPoint(Vec2(0, 0.5f));
        addFrameSprite(m_heroPanel, "herodetail_effect_label.png", Vec2(391, 138))->setAnchorPoint(Vec2(0, 0.5f));
        // The rows and the price both start from the shown form's research level.
        addUpgradeRows(shownId, level);
        addUpgradeButton(shownId, level);
    } else {
        addUnownedText(hero);
    }
    // The ability button appears only for an owned partner form.
    if (transformed && isOwned(shownId)) {
        addAbility(shownId);
    }
    addFoundAtLabel(shownId);
}

void HeroDetailLayer::addUpgradeRows(int shownId, int level) {
    const TowerUpgradeInfo upgrade = ConfigData::getInstance()->getTowerUpgradeInfo(shownId);
    // The rows are kept in members so refreshAfterUpgrade can take them out and build new ones.
    m_attackRow = addUpgradeRow(upgrade.damageBonus, level, 183, "attackPropertyBg");
    m_effectRow = addUpgradeRow(upgrade.energyBonus, level, 138, "effectPropertyBg");
}

HeroUpgradePropertySprite* HeroDetailLayer::addUpgradeRow(const std::vector<float>& bonus, int level, float y,
                                                          const char* name) {
    const auto values = rowValues(bonus, level);
    HeroUpgradePropertySprite* row =
        HeroUpgradePropertySprite::create("herodetail_upgrade_proertybg.png", "herodetail_upgrade_proerty_next.png",
                                          "herodetail_upgrade_proerty_now.png", values.first, values.second);
    row->setName(name);
    row->setPosition(Vec2(638, y));
    m_heroPanel->addChild(row);
    return row;
}

void HeroDetailLayer::addUpgradeButton(int shownId, int level) {
    // Entry n of list5 is the price of going from level n to n + 1, and its length is the number
    // of levels, as upgrade reads it.
    const std::vector<int> costs = ConfigData::getInstance()->getTowerUpgradeInfo(shownId).list5;
    ZyButton* button = screens::frameButton("herodetail_upgrade_btn.png", shownId + UPGRADE_OFFSET, this,
                                            zybutton_selector(HeroDetailLayer::onButton), 0);
    button->setName("upgradeBtn");
    button->setPosition(Vec2(571, 71));
    m_heroPanel->addChild(button);
    const float middle = button->getContentSize().height / 2;
    addFrameSprite(button, "herodetail_upgrade_icon.png", Vec2(50, 49));
    addFrameSprite(button, "herodetail_pig_coin.png", Vec2(0, middle + 3))->setName(PIG_COIN);
    addFrameSprite(button, "herodetail_upgrade_label.png", Vec2(166, middle + 3));
    Label* label = screens::charMapLabel("fonts/font_hero_upgrade.png", 12, 23, '/', "");
    label->setName(PRICE_LABEL);
    label->setPosition(Vec2(98, middle + 3));
    button->addChild(label);
    showUpgradePrice(button, costs, level);
}

// The price of the next level ("/" draws the times sign), with the pig coin just left of its first
// glyph, wherever the price's width puts it; the button hides once the last level is reached.
void HeroDetailLayer::showUpgradePrice(Node* button, const std::vector<int>& costs, int level) {
    // With three costs, level 3 is the top: the label keeps the last cost but the button is
    // hidden.
    const bool top = level >= static_cast<int>(costs.size());
    auto* label = dynamic_cast<Label*>(button->getChildByName(PRICE_LABEL));
    if (label != nullptr) {
        const int price = top ? firstOrLast(costs, true) : screens::entryOrZero(costs, level);
        label->setString(StringUtils::format("/%d", price));
        if (Node* coin = button->getChildByName(PIG_COIN)) {
            // The label is a child of the button, so its bounding box is in the button's space,
            // the same space the coin is placed in.
            const float priceLeft = label->getBoundingBox().getMinX();
            coin->setPositionX(priceLeft - COIN_GAP - coin->getContentSize().width / 2);
        }
    }
    button->setVisible(!top);
}

void HeroDetailLayer::addUnownedText(int hero) {
    addFrameSprite(m_heroPanel, "herodetail_circle.png", Vec2(399, 165));
    const std::string name = screens::numberedText("tower_name_%d", hero);
    // The hero's name is filled into the short description text; the detail below wraps at 350
    // wide and hangs from its top edge.
    Label* shortText =
        addLabel(m_heroPanel, screens::fillFormat(utils()->getText("tower_name_short_des"), name), 23, Vec2(470, 179));
    shortText->setAnchorPoint(Vec2(0.5f, 1));
    Label* detail =
        Label::createWithSystemFont(screens::numberedText("tower_detail_%d", hero), "黑体", 23, Size(350, 0));
    detail->setAnchorPoint(Vec2(0.5f, 1));
    detail->setPosition(Vec2(569, 142));
    m_heroPanel->addChild(detail);
}

void HeroDetailLayer::addAbility(int shownId) {
    ZyButton* ability = screens::frameButton("herodetail_ablity_bg.png", shownId + ABILITY_OFFSET, this,
                                             zybutton_selector(HeroDetailLayer::onButton), 0);
    ability->setPosition(Vec2(120, 117));
    // The ability icon frame is numbered by the partner id.
    addFrameSprite(ability, StringUtils::format("herodetail_ablity%d.png", shownId), centreOf(ability));
    m_heroPanel->addChild(ability);
    addLabel(m_heroPanel, screens::numberedText("hero_ability_name_%d", shownId), 24, Vec2(223, 138));
    Label* description =
        Label::createWithSystemFont(screens::numberedText("hero_ability_des_%d", shownId), "黑体", 22, Size(222, 0));
    description->setAnchorPoint(Vec2(0, 1));
    description->setColor(Color3B(209, 239, 198));
    description->setPosition(Vec2(163, 121));
    m_heroPanel->addChild(description);
}

// Where a hero not yet met joins the game, counted in levels over the chapters (104 is 4, 213 is 27).
void HeroDetailLayer::addFoundAtLabel(int shownId) {
    const int joinLevel = utils()->getHeroUnlockLevel(shownId);
    // The label appears only for a form whose join level is at or above getMaxLevel, that is not
    // owned, and that has a price above zero.
    if (joinLevel < utils()->getMaxLevel() || isOwned(shownId) || utils()->getHeroPrice(shownId) <= 0) {
        return;
    }
    Sprite* info = addFrameSprite(m_heroPanel, "herodetail_unlockinfo_label.png", Vec2(226, 150));
    const int number = joinLevel % 100 + (joinLevel / 100) * 14 - 14;
    Label* label =
        screens::charMapLabel("fonts/font_hero_discover.png", 12, 19, '0', StringUtils::format("%d", number));
    label->setName("foundAt");
    label->setPosition(Vec2(64, info->getContentSize().height / 2));
    info->addChild(label);
}

ZyButton* HeroDetailLayer::createUnlockButton(int hero) {
    // The button targets the form on display: display state 1 means the partner id.
    const int id = utils()->getHeroDisplayState(hero) == 1 ? hero + PARTNER_OFFSET : hero;
    const bool owned = isOwned(id);
    // A form is reachable when it is owned or its join level is below getMaxLevel; an unreachable
    // one gets the other image and a disabled button.
    const bool reachable = !(utils()->getHeroUnlockLevel(id) >= utils()->getMaxLevel() && !owned);
    ZyButton* button = screens::fileButton(reachable ? "images/an_mianfeilingqu2.png" : "images/an_mianfeijiesuo2.png",
                                           id + UNLOCK_OFFSET, this, zybutton_selector(HeroDetailLayer::onButton), 0);
    button->setScale(0.85f);
    button->setEnabled(reachable);
    // The button is placed when the form is unowned, or when it is the base form and the partner
    // is still unowned.
    const bool partnerMissing = id < PARTNER_OFFSET && !isOwned(id + PARTNER_OFFSET);
    if (!owned || partnerMissing) {
        button->setPosition(Vec2(226, reachable ? 86 : 82));
        // The hand points at a button the player can press; an owned id hides its button, and the
        // hand goes with it.
        if (reachable && !owned) {
            if (cocostudio::Armature* hand = screens::addArmature(m_heroPanel, "UI_animation3", "hand2",
                                                                  button->getPosition() + Vec2(80, 0), 5)) {
                hand->runAction(RepeatForever::create(Sequence::create(DelayTime::create(3), Hide::create(),
                                                                       DelayTime::create(3), Show::create(), nullptr)));
            }
        }
    }
    // An owned form's button stays hidden whatever was placed above.
    button->setVisible(!owned);
    return button;
}

void HeroDetailLayer::playAttack(Ref*) {
    if (m_preview != nullptr) {
        m_preview->playAction(3);
    }
}

void HeroDetailLayer::onButton(ZyButton* sender) {
    if (sender == nullptr) {
        return;
    }
    screens::playButtonSound();
    const int tag = sender->getTag();
    // Guide 212 goes to the parent, because this layer is removed right after; closing always
    // marks the tutorial over.
    if (tag == CLOSE_TAG) {
        if (utils()->getIntegerForKey(HERO_TUTORIAL_KEY, 0) <= 14) {
            if (Node* parent = getParent()) {
                if (GuideLayer* guide = GuideLayer::create(212)) {
                    parent->addChild(guide, TUTORIAL_Z);
                }
            }
            utils()->setIntegerForKey(HERO_TUTORIAL_KEY, TUTORIAL_OVER);
        }
        removeFromParent();
    } else if (tag > UNLOCK_OFFSET && tag < LOOK_OFFSET) {
        if (utils()->getIntegerForKey(HERO_TUTORIAL_KEY, 0) > 13) {
            // m_unlockId is set only here on the video path, so onVideoResult later unlocks the
            // pressed form.
            m_unlockId = tag - UNLOCK_OFFSET;
            if (kelno::ad::ADManager::isAdReady(VIDEO_POSITION)) {
                utils()->pauseMusicForVideo();
                // A screen closed while the video plays still grants what the video earned.
                utils()->openAD(VIDEO_POSITION, shopkit::keepAlive(this, &HeroDetailLayer::onVideoResult));
            } else {
                screens::showToast(VIDEO_ERROR);
            }
        } else {
            // The hero tutorial gives the first hero's partner form at once, whichever unlock was
            // pressed: the id to unlock is still the first hero's, so no other hero comes free.
            utils()->setIntegerForKey(HERO_TUTORIAL_KEY, 14);
            if (m_unlockId == FIRST_HERO || m_unlockId == FIRST_HERO + PARTNER_OFFSET) {
                m_unlockId = FIRST_HERO + PARTNER_OFFSET;
            }
            unlockHero();
        }
    } else if (tag > LOOK_OFFSET && tag < UPGRADE_OFFSET) {
        const int hero = tag - LOOK_OFFSET;
        // The saved form flips between 0 and 1, and the panel is rebuilt in the new form.
        const int state = utils()->getHeroDisplayState(hero) == 0 ? 1 : 0;
        utils()->setHeroDisplayState(hero, state);
        showHero(hero, state == 1);
    } else if (tag > UPGRADE_OFFSET && tag < ABILITY_OFFSET) {
        // The upgrade button's tag holds the shown id, so this upgrades whichever form is on
        // display.
        upgrade(tag - UPGRADE_OFFSET);
    } else if (tag > ABILITY_OFFSET) {
        playPreviewUltimate();
    } else if (tag != m_selectedHero) {
        m_selectedHero = tag;
        utils()->setHeroDisplayState(tag, 0);
        showHero(tag, false);
        m_selectionFrame->setPosition(sender->getPosition());
    }
}

// A preview's armatures report no movement events (they take no part in a battle): the end of the
// ultimate's "MaxSkill" movement is handed to the preview here, which then breathes again.
void HeroDetailLayer::playPreviewUltimate() {
    if (m_preview == nullptr) {
        return;
    }
    m_preview->releaseSkill();
    if (cocostudio::Armature* armature = m_preview->getMainArmature()) {
        BaseFort* preview = m_preview;
        armature->getAnimation()->setMovementEventCallFunc(
            [preview](cocostudio::Armature* source, cocostudio::MovementEventType type, const std::string& movement) {
                preview->onMovementEvent(source, type, movement);
            });
    }
}

void HeroDetailLayer::upgrade(int id) {
    const int level = researchLevel(id);
    const std::vector<int> costs = ConfigData::getInstance()->getTowerUpgradeInfo(id).list5;
    if (level >= static_cast<int>(costs.size())) {
        return;
    }
    // Upgrades cost nothing while the hero tutorial runs.
    const int price =
        utils()->getIntegerForKey(HERO_TUTORIAL_KEY, 0) < TUTORIAL_OVER ? 0 : screens::entryOrZero(costs, level);
    // Any result other than 1 returns with the level, sound and message left untouched; at price 0
    // the call is still made.
    if (utils()->addPigCoins(-price, 0) != 1) {
        return;
    }
    kelno::tj::buy(StringUtils::format("upgrade_tower_%d", id), 1, 0);
    utils()->setTowerLevel(id, level + 1);
    // Partner ids lie above PARTNER_OFFSET, so the refresh gets the base id and the transformed
    // flag.
    if (id > PARTNER_OFFSET) {
        refreshAfterUpgrade(id - PARTNER_OFFSET, true);
    } else {
        refreshAfterUpgrade(id, false);
    }
    screens::playSound("sound/mp3/battle/Energy.mp3");
    screens::addArmature(m_heroPanel, "UI_animation1", "shengji_porcello", Vec2(220, 240), 2, 0);
    // onMessage answers this post by repainting the red points for the new balance.
    MessageCenter::getInstance()->postMessage(MSG_PIG_COINS);
}

void HeroDetailLayer::refreshAfterUpgrade(int hero, bool transformed) {
    const int shownId = transformed ? hero + PARTNER_OFFSET : hero;
    const int level = researchLevel(shownId);
    const Figures figures = figuresOf(hero, transformed, level);
    // figuresOf keeps speed and range independent of level, so only the attack bar and its value
    // change.
    if (auto* bar = dynamic_cast<HeroPropertySprite*>(m_heroPanel->getChildByName("attactProperty"))) {
        bar->setRatio(static_cast<float>(figures.attack) / 300);
    }
    if (auto* label = dynamic_cast<Label*>(m_heroPanel->getChildByName("attackLabel"))) {
        label->setString(StringUtils::format("%d", figures.attack));
    }
    // The rows are replaced rather than updated, rebuilt with the new level's pair from rowValues.
    for (HeroUpgradePropertySprite* row : {m_attackRow, m_effectRow}) {
        if (row != nullptr) {
            row->removeFromParent();
        }
    }
    // The new rows go back into m_attackRow and m_effectRow, so a later upgrade removes these
    // ones.
    addUpgradeRows(shownId, level);
    if (Node* button = m_heroPanel->getChildByName("upgradeBtn")) {
        showUpgradePrice(button, ConfigData::getInstance()->getTowerUpgradeInfo(shownId).list5, level);
    }
}

void HeroDetailLayer::onVideoResult(int, int result) {
    utils()->resumeMusicAfterVideo();
    // A result of 0 grants the unlock; any other value shows the toast and grants nothing, and the
    // music resumes either way.
    if (result != 0) {
        screens::showToast(VIDEO_ERROR);
        return;
    }
    unlockHero();
}

void HeroDetailLayer::unlockHero() {
    const int id = m_unlockId;
    utils()->setHeroUnlocked(id, 1);
    // Only a base form's unlock clears the lock icon on its bar button.
    if (id < PARTNER_OFFSET) {
        if (Node* bar = getChildByTag(HERO_BAR_TAG)) {
            if (Node* button = bar->getChildByTag(id)) {
                button->removeAllChildren();
            }
        }
    }
    // The unlock button is taken out before showHero rebuilds the panel in the unlocked form.
    m_heroPanel->removeChildByTag(id + UNLOCK_OFFSET);
    if (id > PARTNER_OFFSET) {
        showHero(id - PARTNER_OFFSET, true);
    } else {
        showHero(id, false);
    }
    // Either form of the first hero shows its partner form in the reward.
    const bool tutorialHero = id == FIRST_HERO || id == FIRST_HERO + PARTNER_OFFSET;
    if (LotteryTipLayer* reward = LotteryTipLayer::create(11, 0, tutorialHero ? FIRST_HERO + PARTNER_OFFSET : id)) {
        if (tutorialHero) {
            // The tutorial goes on once the player has closed the reward.
            reward->setOnExitCallback([this]() {
                // m_leaving is set in onExit; the reward is this layer's child, so when the screen
                // leaves, its exit callback runs with m_leaving true and no guide is added to a
                // departing layer.
                if (!m_leaving) {
                    if (GuideLayer* guide = GuideLayer::create(211)) {
                        addChild(guide, TUTORIAL_Z);
                    }
                }
            });
        }
        addChild(reward, REWARD_Z);
    }
    MessageCenter::getInstance()->postMessage(MSG_PIG_COINS);
}

// A hero gets a red point when either of its forms is owned, below its top level and affordable
// with the current pig coins.
void HeroDetailLayer::refreshUpgradeMarks() {
    Node* bar = getChildByTag(HERO_BAR_TAG);
    if (bar == nullptr) {
        return;
    }
    const int pigCoins = utils()->getPigCoins();
    for (std::size_t p = 0; p < m_heroes.size(); ++p) {
        bool ready = false;
        for (int id : {m_heroes[p].id, m_heroes[p].id + PARTNER_OFFSET}) {
            const std::vector<int> costs = ConfigData::getInstance()->getTowerUpgradeInfo(id).list5;
            const int level = researchLevel(id);
            ready = ready || (isOwned(id) && level < static_cast<int>(costs.size()) &&
                              pigCoins >= screens::entryOrZero(costs, level));
        }
        // The bar button is looked up by list position plus FIRST_HERO.
        screens::setRedPoint(bar->getChildByTag(static_cast<int>(p) + FIRST_HERO), ready);
    }
}

void HeroDetailLayer::onMessage(int id) {
    // Both coin messages repaint the red points, including the ones this screen posts after an
    // upgrade or unlock.
    if (id == MSG_COINS || id == MSG_PIG_COINS) {
        refreshUpgradeMarks();
    }
}

void HeroDetailLayer::onEnter() {
    BaseLayer::onEnter();
    // m_leaving is cleared on each entry so the tutorial guide can be added again after a
    // re-entry.
    m_leaving = false;
    // A swallowing listener, with onTouchBegan always claiming the touch, keeps touches from
    // reaching the layers below.
    addTouchListener(this, 0, true);
    ChooseLayer::panelEntered(this);
}

void HeroDetailLayer::onExit() {
    m_leaving = true;
    BaseLayer::onExit();
    removeTouchListener(this);
    ChooseLayer::panelLeft(this);
}

bool HeroDetailLayer::onTouchBegan(Touch*, Event*) {
    return true;
}
