/*
 * Builds a full-screen layer that introduces one tower type. init loads the sprite sheets and
 * effect armatures, then lays out the panel: picture, price plate, name, description, property
 * rows and the take button. It then starts the show. figuresOf turns the tower's configured
 * numbers into the price and the bar fractions. playShow spins the panel in and drops the picture
 * later, calling land for the landing effects. The first take press records the unlock, shrinks
 * the panel, clears the unlock pause and removes the layer, and onExit releases the armature file
 * that init loaded.
 */
#include "UnlockNewTowerLayer.h"

#include "ConfigData.h"
#include "HeroPropertySprite.h"
#include "ScreenHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include <cstdlib>

USING_NS_CC;

namespace {

const char* const EFFECTS_FILE = "animation/UI_animation2/UI_animation2.ExportJson";
const char* const EFFECTS = "UI_animation2";
const char* const BAR_FRAME = "unlocktower_progress_bg.png";
const char* const BAR_VALUE = "unlocktower_progress_value.png";
// Given to the take button, beside the -20 that onEnter gives the layer's own touch listener.
constexpr int BUTTON_PRIORITY = -21;
// The picture starts at this many times its size and shrinks onto the panel during playShow.
constexpr float PICTURE_START_SCALE = 7.5f;

// A property row: its label picture (right edge at the place) and the bar centred 45 points right
// of that place.
void addBar(Node* panel, const char* label, const Vec2& place, float fraction) {
    Sprite* name = addFrameSprite(panel, label, place, 1);
    name->setAnchorPoint(Vec2(1, 0.5f));
    // If the bar cannot be created, only the label is left on the row.
    if (HeroPropertySprite* bar = HeroPropertySprite::create(BAR_FRAME, BAR_VALUE, fraction)) {
        bar->setPosition(place + Vec2(45, 0));
        panel->addChild(bar, 1);
    }
}

} // namespace

// Each figure keeps its default of 0 when a vector it reads is empty or the interval it divides by
// is 0.
UnlockNewTowerLayer::Figures UnlockNewTowerLayer::figuresOf(const TowerInfo& tower) {
    Figures figures;
    // The first cost entry with its sign dropped: a cost of -120 shows as 120.
    figures.price = tower.cost.empty() ? 0 : std::abs(tower.cost.front());
    if (!tower.damage.empty() && !tower.interval.empty() && tower.interval.back() != 0) {
        // Last damage over last interval, scaled: damage 400 and interval 1000 give 400 / 200 /
        // 1000 * 1000 = 2.0.
        figures.attack = tower.damage.back() / 200.0f / static_cast<float>(tower.interval.back()) * 1000.0f;
    }
    if (!tower.range.empty()) {
        // The first range entry over 210: a range of 210 gives 1.0.
        figures.range = tower.range.front() / 3.0f / 70.0f;
    }
    if (!tower.interval.empty() && tower.interval.front() != 0) {
        // Attacks per second over 5: an interval of 1000 gives 1 / 1.0 / 5 = 0.2, and 500 gives
        // 0.4.
        figures.speed = 1.0f / (static_cast<float>(tower.interval.front()) / 1000.0f) / 5.0f;
    }
    // Any non-zero value13 picks the several-targets picture in addFigures.
    figures.severalTargets = tower.value13 != 0;
    return figures;
}

UnlockNewTowerLayer* UnlockNewTowerLayer::create(int type) {
    return createAutoreleased<UnlockNewTowerLayer>(type);
}

// The pointers stay null until init, and m_taken starts false so the first take press counts.
UnlockNewTowerLayer::UnlockNewTowerLayer()
    : m_towerType(-1), m_panel(nullptr), m_picture(nullptr), m_backLight(nullptr), m_landingLoop(nullptr),
      m_landingFlash(nullptr), m_taken(false) {}

// type selects the config entry, the frame startdlg_tower<type>.png and the tower_name_ and
// tower_detail_ text keys.
bool UnlockNewTowerLayer::init(int type) {
    if (!Layer::init()) {
        return false;
    }
    m_towerType = type;
    screens::loadSheets({"images/unlocktower/unlocktower.plist", "images/startdialog/startdialog.plist"});
    // Released again in onExit.
    screens::loadArmatures({EFFECTS_FILE});

    // Black at alpha 204 of 255 dims whatever lies under the layer.
    addChild(LayerColor::create(Color4B(0, 0, 0, 204)));
    const float width = screens::visibleWidth();
    m_backLight = screens::addArmature(this, EFFECTS, "newtower_beiguang", Vec2(width / 2, 320), 0, 1);

    m_panel = frameSprite("unlocktower_bg.png");
    m_panel->setPosition(Vec2(width / 2, 316));
    addChild(m_panel, 1);
    const Size panel = m_panel->getContentSize();
    Sprite* corner = frameSprite("unlocktower_lefticon.png");
    const Size cornerSize = corner->getContentSize();
    // The corner's left edge sits 42 points left of the panel's left edge.
    corner->setPosition(Vec2(cornerSize.width / 2 - 42, panel.height - cornerSize.height + 90));
    m_panel->addChild(corner);

    // A local copy that both the price and addFigures read.
    const TowerInfo tower = ConfigData::getInstance()->getTowerInfo(type);
    m_picture = addFrameSprite(m_panel, StringUtils::format("startdlg_tower%d.png", type),
                               Vec2(panel.width / 2 + 5, 450), 2);
    // The plate is a child of the picture, so it stays hidden and scaled along with the picture
    // during the show.
    Sprite* plate = addFrameSprite(
        m_picture, "unlocktower_goldbg.png",
        Vec2(m_picture->getContentSize().width / 2 + 5, m_picture->getContentSize().height / 2 - 30));
    plate->setScale(0.85f);
    const Size plateSize = plate->getContentSize();
    addFrameSprite(plate, "unlocktower_goldicon.png", Vec2(0.05f * plateSize.width, plateSize.height / 2));
    Texture2D* digits = Director::getInstance()->getTextureCache()->addImage("fonts/font_gold.png");
    // The strip is cut into 11 equal cells starting at '/', so the ten digits follow it in
    // character order. If the texture fails to load, cells of 15 by 32 are used instead.
    const int glyphWidth = digits != nullptr ? static_cast<int>(digits->getContentSize().width / 11) : 15;
    const int glyphHeight = digits != nullptr ? static_cast<int>(digits->getContentSize().height) : 32;
    Label* price = screens::charMapLabel("fonts/font_gold.png", glyphWidth, glyphHeight, '/',
                                         std::to_string(figuresOf(tower).price));
    price->setScale(0.6f);
    price->setPosition(Vec2(0.55f * plateSize.width, plateSize.height / 2 - 2));
    plate->addChild(price);

    Zy_Utils* utils = Zy_Utils::getInstance();
    Label* name = screens::systemLabel(utils->getText(StringUtils::format("tower_name_%d", type).c_str()), 21);
    name->setPosition(Vec2(panel.width / 2, 338));
    m_panel->addChild(name, 4);
    // The 330-point wide box wraps the text over as many lines as needed. The text grows downward
    // from its top-left anchor at y 306.
    Label* description = Label::createWithSystemFont(
        utils->getText(StringUtils::format("tower_detail_%d", type).c_str()), "黑体", 24, Size(330, 0));
    description->setColor(Color3B(21, 92, 169));
    description->setAnchorPoint(Vec2(0, 1));
    description->setPosition(Vec2(30, 306));
    m_panel->addChild(description, 1);
    addFigures(tower);

    ZyButton* take = screens::frameButton("unlocktower_getbtn.png", TAG_TAKE, this,
                                          zybutton_selector(UnlockNewTowerLayer::onButton), BUTTON_PRIORITY);
    take->setPosition(Vec2(panel.width / 2, 57));
    addFrameSprite(take, "unlocktower_getbtn_label.png", centreOf(take) + Vec2(0, 2));
    m_panel->addChild(take, 3, TAG_TAKE);

    playShow();
    return true;
}

void UnlockNewTowerLayer::addFigures(const TowerInfo& tower) {
    const Figures figures = figuresOf(tower);
    // The rows form a two-by-two grid: x 102 and 284, y 197 and 154. The fourth row shows a
    // picture in place of a bar.
    addBar(m_panel, "unlocktower_attacklabel.png", Vec2(102, 197), figures.attack);
    addBar(m_panel, "unlocktower_attrackrangelabel.png", Vec2(284, 197), figures.range);
    addBar(m_panel, "unlocktower_attackspeedlabel.png", Vec2(102, 154), figures.speed);
    Sprite* method = addFrameSprite(m_panel, "unlocktower_attackmethodlabel.png", Vec2(284, 154), 1);
    method->setAnchorPoint(Vec2(1, 0.5f));
    // Placed 30 points right of the label's right edge, where the bar rows put their bars at 45.
    addFrameSprite(m_panel, figures.severalTargets ? "unlocktower_mulity.png" : "unlocktower_single.png",
                   Vec2(284 + 30, 154), 1);
}

void UnlockNewTowerLayer::playShow() {
    // At scale 0 the panel is invisible until its first scale step runs.
    m_panel->setScale(0);
    // The scale steps take 1.2 s in all: a rise to a quarter, a pause, an overshoot to 1.07, then
    // small bounces back to 1. The two-turn spin runs alongside for the first 0.5 s.
    m_panel->runAction(Spawn::create(
        Sequence::create(ScaleTo::create(0.2f, 0.25f), DelayTime::create(0.3f), ScaleTo::create(0.2f, 1.07f),
                         ScaleTo::create(0.1f, 0.98f), ScaleTo::create(0.1f, 1.0f), ScaleTo::create(0.1f, 1.0f),
                         DelayTime::create(0.05f), ScaleTo::create(0.05f, 0.9f), ScaleTo::create(0.1f, 1.0f), nullptr),
        // Two full turns about the vertical axis.
        RotateBy::create(0.5f, Vec3(0, 720, 0)), nullptr));

    // Kept hidden until the one-second delay below has passed.
    m_picture->setVisible(false);
    m_picture->setScale(PICTURE_START_SCALE);
    // After the delay the picture appears at 7.5 times its size and shrinks to 1.35 in 0.1 s. land
    // runs at that moment, 1.1 s in, and the picture then settles at 1.5.
    m_picture->runAction(Sequence::create(DelayTime::create(1.0f), Show::create(), ScaleTo::create(0.1f, 1.35f),
                                          CallFunc::create([this]() { land(); }), ScaleTo::create(0.1f, 1.5f),
                                          nullptr));
    screens::playSound("sound/mp3/battle/Strong.mp3");
}

// Both effects go on the panel at the picture's position, which is in the panel's coordinates
// because the picture is also the panel's child.
void UnlockNewTowerLayer::land() {
    screens::playSound("sound/mp3/battle/Go.mp3");
    m_landingLoop = screens::addArmature(m_panel, EFFECTS, "newtower_juhua", m_picture->getPosition(), 0, 1);
    // A null effect is allowed here; the scale is set only on one that was created.
    if (m_landingLoop != nullptr) {
        m_landingLoop->setScale(0.75f);
    }
    m_landingFlash = screens::addArmature(m_panel, EFFECTS, "newtower_guang", m_picture->getPosition(), 1, 0);
}

// Every press plays the click, but only the first take press acts, because m_taken blocks repeats
// during the exit shrink.
void UnlockNewTowerLayer::onButton(ZyButton* button) {
    if (button == nullptr) {
        return;
    }
    screens::playButtonSound();
    if (button->getTag() != TAG_TAKE || m_taken) {
        return;
    }
    m_taken = true;
    // The unlock is stored at once, before the panel's 0.3 s shrink starts.
    Zy_Utils::getInstance()->setHeroUnlocked(m_towerType, 1);
    m_panel->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 0),
                                        CallFunc::create([this]() {
                                            // The pause is cleared only after the shrink, just
                                            // before the layer removes itself.
                                            Zy_Utils::getInstance()->setUnlockPause(0);
                                            removeFromParent();
                                        }),
                                        nullptr));
}

// Calls Node::onEnter directly rather than Layer's. The listener at -20 claims every touch it is
// offered, since onTouchBegan returns true.
void UnlockNewTowerLayer::onEnter() {
    Node::onEnter();
    addTouchListener(this, -20, true);
}

void UnlockNewTowerLayer::onExit() {
    Node::onExit();
    removeTouchListener(this);
    // Pairs with loadArmatures in init.
    screens::unloadArmatures({EFFECTS_FILE});
}

bool UnlockNewTowerLayer::onTouchBegan(Touch*, Event*) {
    return true;
}
