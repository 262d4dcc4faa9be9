/*
 * Builds the settings dialog and switches between its two pages. init puts the board on the
 * content node and lays a cover over it; the cover holds the close button and both page nodes, and
 * the two tabs go on the board. It then fills the settings page and starts the rise-in animation.
 * A tab tap empties the other page, rebuilds the chosen one from scratch and slides both tabs so
 * the chosen one sticks out. Taps count only while the dialog is open, and the layer claims every
 * touch that begins while it is on stage.
 */
#include "SettingLayer.h"

#include "SettingSwitch.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/core/SysConfig.h"

USING_NS_CC;

namespace {

const char* const FONT = "黑体";
const Color3B LABEL_COLOUR(144, 83, 35);
const Color3B VERSION_COLOUR(38, 156, 32);
// The tab that sticks out to the left is the current one.
constexpr float TAB_OUT_X = -8;
constexpr float TAB_IN_X = 12;
constexpr float TAB_SLIDE_SECONDS = 0.1f;

void playButtonSound() {
    Zy_Utils::getInstance()->playEffect("sound/mp3/main/Button.mp3", 1, false, 10, 3);
}

} // namespace

SettingLayer* SettingLayer::create() {
    return createAutoreleasedWith<SettingLayer>([](SettingLayer& layer) { return layer.init(); });
}

SettingLayer::SettingLayer()
    : m_settingsPage(nullptr), m_aboutPage(nullptr), m_board(nullptr), m_settingsTab(nullptr), m_aboutTab(nullptr) {}

bool SettingLayer::init() {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/setting/setting.plist");
    // The board sits 4 points left of and 14 below the content node's origin. The cover is drawn
    // at z 2 on the board's centre, so the tabs added to the board later at z 0 are drawn beneath
    // it.
    m_board = addImageSprite(m_contentNode, "images/setting/setting_board.png", Vec2(-4, -14));
    Sprite* cover = addImageSprite(m_board, "images/setting/setting_bg_cover.png", centreOf(m_board), 2);
    m_settingsPage = Node::create();
    m_aboutPage = Node::create();
    cover->addChild(m_settingsPage);
    cover->addChild(m_aboutPage);

    if (ZyButton* close = ZyButton::create("images/close.png")) {
        const Size size = cover->getContentSize();
        // The close button sits 12 points in from the cover's right edge and 24 below its top, at
        // z 5 above the pages.
        close->setPosition(Vec2(size.width - 12, size.height - 24));
        close->setTag(CLOSE_TAG);
        close->setEffectType(ZySpriteButton::EFFECT_GREY);
        close->setCallback(this, zybutton_selector(SettingLayer::onButton));
        cover->addChild(close, 5);
    }
    // The settings tab starts out and the about tab in, which matches the settings page that init
    // builds next.
    m_settingsTab =
        addTab("setting_setting_btn.png", "setting_setting_icon.png", Vec2(TAB_OUT_X, 330), SETTINGS_TAB_TAG);
    m_aboutTab = addTab("setting_about_btn.png", "setting_about_icon.png", Vec2(TAB_IN_X, 228), ABOUT_TAB_TAG);

    buildSettingsPage();
    runRiseInAction();
    return true;
}

ZyButton* SettingLayer::addTab(const char* frame, const char* icon, const Vec2& position, int tag) {
    // Returns null without adding anything when the button cannot be made, so either tab pointer
    // may stay null; moveTabs skips a null tab.
    ZyButton* tab = ZyButton::createWithSpriteFrameName(frame, nullptr);
    if (tab == nullptr) {
        return nullptr;
    }
    tab->setPosition(position);
    tab->setTag(tag);
    tab->setEffectType(ZySpriteButton::EFFECT_GREY);
    tab->setCallback(this, zybutton_selector(SettingLayer::onButton));
    addFrameSprite(tab, icon, Vec2(42, 49));
    m_board->addChild(tab);
    return tab;
}

void SettingLayer::addPageTitle(Node* page, const char* label, const Vec2& labelOffset) {
    // The title is centred 15 points left of the board's middle at height 331. The label is
    // centred on the title and shifted by labelOffset, so the settings title sits 2 points lower.
    Sprite* title = addFrameSprite(page, "setting_title_bg.png", Vec2(m_board->getContentSize().width / 2 - 15, 331));
    addFrameSprite(title, label, centreOf(title) + labelOffset);
    addFrameSprite(page, "setting_leftpeople.png", Vec2(150, 172));
}

// The pages are rebuilt from the saved keys every time they are shown.
void SettingLayer::buildSettingsPage() {
    m_settingsPage->removeAllChildren();
    addPageTitle(m_settingsPage, "setting_setting_title_label.png", Vec2(0, -2));
    // Rows are 91 points apart, at 253, 162 and 71. Only the last row, the voice switch, has no
    // separator under it.
    addSwitch("k2", Vec2(465, 253), "music_string", true);
    addSwitch("k3", Vec2(465, 162), "effect_string", true);
    addSwitch("k4", Vec2(465, 71), "language_effect_string", false);
}

void SettingLayer::addSwitch(const char* key, const Vec2& position, const char* text, bool separator) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // A key that was never saved reads as 1, so its switch starts on; any non-zero value counts as
    // on. The switch carries its key as its node name.
    SettingSwitch* item = SettingSwitch::create(
        utils->getIntegerForKey(key, 1) != 0, frameSprite("setting_switch_close_bg.png"), "setting_switch_open_bg.png",
        "setting_switch_close_bg.png", "setting_switch_open.png", "setting_switch_close.png",
        utils->getText("open_string"), utils->getText("close_string"), key);
    if (item != nullptr) {
        item->setName(key);
        item->setPosition(position);
        m_settingsPage->addChild(item);
    }
    // The caption is added even when the switch could not be made, 128 points left of where the
    // switch would stand.
    Label* label = Label::createWithSystemFont(utils->getText(text), FONT, 28);
    label->setColor(LABEL_COLOUR);
    label->setPosition(position - Vec2(128, 0));
    m_settingsPage->addChild(label);
    if (separator) {
        // The separator goes 80 points right of the caption and 42 below it, between this row and
        // the next one 91 points down.
        addFrameSprite(m_settingsPage, "setting_line.png", label->getPosition() + Vec2(80, -42));
    }
}

void SettingLayer::buildAboutPage() {
    m_aboutPage->removeAllChildren();
    addPageTitle(m_aboutPage, "setting_about_title_label.png", Vec2::ZERO);
    Sprite* version = addFrameSprite(m_aboutPage, "setting_version.png", Vec2(454, 171));
    // The version text comes from the app configuration and is left-aligned 120 points into the
    // version plate.
    Label* text = Label::createWithSystemFont(kelno::SysConfig::getInstance()->getAppVersion(), FONT, 25);
    text->setName("version");
    text->setAnchorPoint(Vec2(0, 0.5f));
    text->setPosition(Vec2(120, 210));
    text->setTextColor(Color4B(VERSION_COLOUR));
    version->addChild(text);
}

void SettingLayer::moveTabs(float settingsX, float aboutX) {
    // Each tab keeps its height and moves only sideways, over 0.1 s.
    for (auto [tab, x] : {std::make_pair(m_settingsTab, settingsX), std::make_pair(m_aboutTab, aboutX)}) {
        if (tab != nullptr) {
            tab->runAction(MoveTo::create(TAB_SLIDE_SECONDS, Vec2(x, tab->getPositionY())));
        }
    }
}

void SettingLayer::onButton(ZyButton* button) {
    // m_open comes from the dialog base. Taps while it is unset are dropped before the sound
    // plays, and a null button is ignored.
    if (!m_open || button == nullptr) {
        return;
    }
    playButtonSound();
    switch (button->getTag()) {
    case CLOSE_TAG:
        runSinkOutAction();
        break;
    case SETTINGS_TAB_TAG:
        // The page being left is emptied rather than hidden, so only one page has children at a
        // time. Tapping the current tab again rebuilds it and rereads the saved switch states.
        m_aboutPage->removeAllChildren();
        buildSettingsPage();
        moveTabs(TAB_OUT_X, TAB_IN_X);
        break;
    case ABOUT_TAB_TAG:
        m_settingsPage->removeAllChildren();
        buildAboutPage();
        moveTabs(TAB_IN_X, TAB_OUT_X);
        break;
    default:
        break;
    }
}

// The engine layer's enter and exit: a settings dialog leaves the level choice's banner alone.
void SettingLayer::onEnter() {
    Layer::onEnter();
    // Touch registration is added after entering and dropped on exit, so the handler runs only
    // while the dialog is on stage.
    addTouchListener(this, 0, true);
}

void SettingLayer::onExit() {
    Layer::onExit();
    removeTouchListener(this);
}

bool SettingLayer::onTouchBegan(Touch*, Event*) {
    // Claims every touch that begins, wherever it lands.
    return true;
}
