// The battle scene's set-up, head-up display, buttons, messages, king item and tips; its flow (the
// schedules, the countdown, the result and the hero placement) is in GameLayerFlow.cpp.
#include "GameLayer.h"

#include "BaseFort.h"
#include "BaseMonster.h"
#include "BattleEffects.h"
#include "BeforeGameLayer.h"
#include "ConfigData.h"
#include "GameManager.h"
#include "GameRandom.h"
#include "GuideLayer.h"
#include "LayerManager.h"
#include "LoadingLayer.h"
#include "MapLayer.h"
#include "PauseLayer.h"
#include "Protege.h"
#include "ShadeLayer.h"
#include "Toast.h"
#include "UnlockNewTowerLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "SimpleAudioEngine.h"
#include "ui/CocosGUI.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

USING_NS_CC;

namespace {

// Z orders: the loading screen and the king's shade (LOADING_Z) sit over the bars, and the bars
// over the map; the background is added at 1, under the map.
constexpr int LOADING_Z = 4;
constexpr int BAR_Z = 3;
constexpr int MAP_Z = 2;
constexpr int TIP_GOLD_LOW_TAG = 200;
constexpr int TIP_GOLD_MUCH_TAG = 201;
constexpr int KING_HAND_TAG = 11122;
constexpr int HERO_BAR_TAG = 1;
constexpr int HERO_GOLD_SIGN_TAG = 2;
constexpr int BOSS_ICON_TAG = 401;
constexpr int SLIDER_TAG = 101;
// The gold label in the title bar and the width of one glyph of its font.
constexpr float GOLD_LABEL_X = 150;
constexpr float GOLD_GLYPH_WIDTH = 15;
// The gold hole's middle, and where it ends in the time level, clear of the gem beside it.
constexpr float GOLD_HOLE_X = 140;
constexpr float TIME_LEVEL_GOLD_HOLE_END = 217;

// preloadResources loads each of these from animation/monsters/<name>/<name>.ExportJson.
const char* const MONSTER_ARMATURES[] = {
    "bianfu", "mao",    "mianyang",   "monster", "niutou", "she",      "pangxie", "qipaoguai",     "woniu",     "emo",
    "feie",   "yuguai", "tunyunguai", "languai", "lvguai", "hongguai", "hema",    "shuangtoulong", "stone_boss"};
const char* const ULTIMATE_ARMATURES[] = {"brakomar_dazhao", "pyrelle_dazhao", "nivadra_dazhao", "granbark_dazhao",
                                          "volodrin_dazhao"};

// The hero buttons' places on the foot bar, by hero type 11 to 15.
const float HERO_BUTTON_X[] = {107, 204, 398, 301, 495};

// Example: ("monsters/", "mao") gives "animation/monsters/mao/mao.ExportJson"; an empty folder
// puts the armature directly under animation/.
std::string armatureFile(const std::string& folder, const std::string& name) {
    return "animation/" + folder + name + "/" + name + ".ExportJson";
}

// The pattern must take exactly one int; text beyond 63 characters is cut off by snprintf.
std::string formatInt(const char* pattern, int value) {
    char text[64];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

float winWidth() {
    return Director::getInstance()->getWinSize().width;
}

void playSound(const char* file) {
    Zy_Utils::getInstance()->playEffect(file, 1, false, 10, 3);
}

Sprite* frameSprite(const char* name) {
    return Sprite::createWithSpriteFrameName(name);
}

// A sprite of a sheet frame added to the parent at the point (nothing when the frame is missing).
Sprite* addFrame(Node* parent, const char* name, const Vec2& point, int z = 0, int tag = -1) {
    Sprite* sprite = frameSprite(name);
    if (sprite != nullptr && parent != nullptr) {
        sprite->setPosition(point);
        parent->addChild(sprite, z, tag);
    }
    return sprite;
}

// A label of fixed-size glyphs, the first glyph being the given character.
LabelAtlas* characterMap(const std::string& text, const char* font, int width, int height, char first) {
    return LabelAtlas::create(text, font, width, height, first);
}

// The gold font of the hero prices and the king count: glyphs a twelfth of the texture wide.
LabelAtlas* smallGoldLabel(const std::string& text, int height) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage("fonts/font_gold1.png");
    // Twelve glyphs share the texture's width: a 240-pixel texture gives glyphs 20 wide. A texture
    // that cannot be read, or one narrower than 12 pixels, falls back to 12.
    const int width = texture != nullptr ? static_cast<int>(texture->getPixelsWide()) / 12 : 12;
    return characterMap(text, "fonts/font_gold1.png", width > 0 ? width : 12, height, '.');
}

// Hides a button and disables its touch together, so a hidden button cannot be pressed; null or
// any node that is not a ZyButton is ignored.
void showButton(Node* button, bool shown) {
    auto* zy = dynamic_cast<ZyButton*>(button);
    if (zy == nullptr) {
        return;
    }
    zy->setVisible(shown);
    zy->setTouchEnabled(shown);
}

} // namespace

GameLayer* GameLayer::create() {
    auto* layer = new (std::nothrow) GameLayer();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Both king flags start true so that onKingFrameEvent ignores "AllDie" and "ShakeOver" until
// useKing clears them.
GameLayer::GameLayer()
    : _result(0), _heroButtonsEnabled(true), _map(nullptr), _goldDirty(false), _goldThousandsShown(0),
      _kingGlow(nullptr), _grade(0), _pendingHeroButton(nullptr), _selectedHeroButton(nullptr),
      _heroSelectionMark(nullptr), _kingShade(nullptr), _timeLeft(TIME_LEVEL_MS), _keysPicked(0), _coinsPicked(0),
      _idleHeroCalls(0), _kingStrikeDone(true), _kingShakeDone(true), _built(false), _levelStarted(false),
      _battleOver(false), _resultShown(false), _tickCount(0), _keyListener(nullptr) {}

GameLayer::~GameLayer() = default;

bool GameLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The battle state kept in the Zy_Utils singleton outlives scenes, so each flag, the gold and
    // the tower bonus are reset here, and the battle stays paused until the countdown ends.
    utils->setSkillFreeze(0);
    // A reward still owed is paid, not dropped (the level choice pays it before any battle).
    utils->payOwedLevelReward();
    _levelInfo = ConfigData::getInstance()->getLevelInfo(utils->getCurLevel());
    utils->stopMusic();
    utils->setDialogPause(0);
    utils->setBattlePause(true);
    utils->setUnlockPause(0);
    utils->setBattleGold(_levelInfo.startGold);
    utils->setTowerBonus(0);

    // Each hero slot opens only once the level is past its own threshold and the slot before it.
    const int level = utils->getCurLevel();
    // Pairs of (level threshold, hero type). The loop only opens slots and never closes one.
    // Example: level 106 passes 103 and 105, opening heroes 12 and 14, then stops at 109, so 13
    // and 15 keep their stored state.
    const std::pair<int, int> slots[] = {{103, 12}, {105, 14}, {109, 13}, {112, 15}};
    for (const auto& [threshold, hero] : slots) {
        if (level <= threshold) {
            break;
        }
        utils->setHeroSlotOpen(hero, 1);
    }

    if (LoadingLayer* loading = LoadingLayer::create()) {
        addChild(loading, LOADING_Z, LOADING_TAG);
    }
    // The scene is built after BUILD_DELAY, so the loading layer shows first; buildScene removes
    // it when it is done.
    runAction(Sequence::create(DelayTime::create(BUILD_DELAY), CallFunc::create([this]() { buildScene(); }), nullptr));
    return true;
}

void GameLayer::onEnter() {
    BaseLayer::onEnter();
    Zy_Utils::getInstance()->onSceneEnter();
    auto* armatures = cocostudio::ArmatureDataManager::getInstance();
    armatures->removeArmatureFileInfo("animation/UI_animation1/UI_animation1.ExportJson");
    armatures->removeArmatureFileInfo("animation/UI_animation5/UI_animation5.ExportJson");
    addKeyListener();
}

void GameLayer::onExit() {
    // The key listener is removed before the base exit. The speed goes back to 1 so that double
    // speed does not carry into the next scene.
    if (_keyListener != nullptr) {
        _eventDispatcher->removeEventListener(_keyListener);
        _keyListener = nullptr;
    }
    BaseLayer::onExit();
    Zy_Utils::getInstance()->setGameSpeed(1.0f);
    // The battle objects are nodes of this scene: the manager, which outlives it, must not reach
    // them once it leaves.
    GameManager* manager = GameManager::getInstance();
    // The manager is reset only while it still points at this scene or its map, so a newer scene's
    // registrations survive this one's exit.
    if (manager->getGameLayer() == this || (_map != nullptr && manager->getMap() == _map)) {
        manager->reset();
    }
}

void GameLayer::addKeyListener() {
    _keyListener = EventListenerKeyboard::create();
    // Only the back key acts, and only when it is released.
    _keyListener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::KEY_BACK) {
            onBackKey();
        }
    };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_keyListener, this);
}

void GameLayer::onBackKey() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Once: a menu already open (or any dialog that holds the battle) takes the key itself.
    if (!_levelStarted || _result != 0 || utils->isDialogPause() || utils->isUnlockPause()) {
        return;
    }
    openPauseMenu();
}

// Scene building -----------------------------------------------------------------------------------

void GameLayer::preloadResources() {
    auto* armatures = cocostudio::ArmatureDataManager::getInstance();
    for (const char* name : {"jinbi", "princess", "bianshen_eff", "quinmorwang"}) {
        armatures->addArmatureFileInfo(armatureFile("", name));
    }
    for (const char* name : MONSTER_ARMATURES) {
        armatures->addArmatureFileInfo(armatureFile("monsters/", name));
    }
    // Only levels of mode 2 load "monkey_banana".
    if (_levelInfo.mode == 2) {
        armatures->addArmatureFileInfo(armatureFile("", "monkey_banana"));
    }
    for (const char* name : ULTIMATE_ARMATURES) {
        armatures->addArmatureFileInfo(armatureFile("herotower/", name));
    }
    auto* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    for (const char* file : battleeffects::FILES) {
        audio->preloadEffect(file);
    }
}

void GameLayer::buildScene() {
    preloadResources();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/gamelayer/gamelayer.plist");

    // The theme is the level id divided by 100: level 105 reads images/themes/theme1/theme_bg.png.
    const int theme = _levelInfo.id / 100;
    if (Sprite* background = Sprite::create(formatInt("images/themes/theme%d/theme_bg.png", theme))) {
        const Size size = background->getContentSize();
        background->setPosition(Vec2(winWidth() / 2, 320));
        if (size.width > 0 && size.height > 0) {
            // As high as the screen. Its middle lies under the map at every width: a screen narrower
            // than the picture cuts its sides rather than squeezing them under the map's outer
            // columns (the decoration beside the map would stand in tower cells), a wider one
            // stretches them outwards.
            const float heightScale = 640.0f / size.height;
            // Example: a 1136x640 picture has height scale 1. On a 960-wide window, max(960,
            // 1136)/1136 = 1 and the sides are cut; on a 1280-wide window the x scale is
            // 1280/1136, about 1.13, and the picture stretches.
            background->setScale(std::max(winWidth(), size.width * heightScale) / size.width, heightScale);
        }
        addChild(background, 1, BACKGROUND_TAG);
    }
    for (const char* font : {"fonts/font_gold.png", "fonts/font_gold1.png", "fonts/font_level.png"}) {
        Director::getInstance()->getTextureCache()->addImage(font);
    }

    // createFootBar makes the hero buttons that later calls find by tag. createMap resets the
    // manager and makes _map. createModeCounters asks the manager for the boss or the escorted
    // character, and loadLevel then receives the map.
    createTitleBar();
    createFootBar();
    createMap();
    createModeCounters();
    GameManager::getInstance()->loadLevel(_map);
    openFirstDialog();

    // The schedules start only after everything above exists, so no tick runs on a half-built
    // scene; _built is set last.
    removeChildByTag(LOADING_TAG);
    removeChildByTag(LOADING_EXTRA_TAG);
    schedule(CC_SCHEDULE_SELECTOR(GameLayer::waitAndCountDown), START_CHECK_INTERVAL);
    schedule(CC_SCHEDULE_SELECTOR(GameLayer::onBattleTick), TICK_INTERVAL);
    schedule(CC_SCHEDULE_SELECTOR(GameLayer::checkIdleHeroes), IDLE_HERO_INTERVAL);
    _built = true;
}

void GameLayer::createMap() {
    GameManager::getInstance()->reset();
    _map = MapLayer::create(this, _levelInfo);
    // Without a map the scene still builds its HUD; every later use of _map checks it for null.
    if (_map == nullptr) {
        cocos2d::log("battle: level %d has no readable map; the scene shows its HUD only", _levelInfo.id);
        return;
    }
    _map->setAnchorPoint(Vec2(0.5f, 0.5f));
    _map->setPosition(Vec2(winWidth() / 2, 320));
    addChild(_map, MAP_Z);
}

void GameLayer::openFirstDialog() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int level = _levelInfo.id;
    // Levels below 105 and every mode-3 level get at most the unlock dialog for the level's new
    // tower (-1 means none). The unlock pause is set before the dialog is made and cleared again
    // if it cannot be made, so the battle is never held with no dialog to release it.
    if (level < 105 || _levelInfo.mode == 3) {
        const int type = _levelInfo.newTower;
        if (type != -1 && utils->isHeroUnlocked(type) == 0) {
            utils->setUnlockPause(1);
            if (UnlockNewTowerLayer* dialog = UnlockNewTowerLayer::create(type)) {
                addChild(dialog, DIALOG_Z);
            } else {
                utils->setUnlockPause(0);
            }
        }
        return;
    }
    if (BeforeGameLayer* dialog = BeforeGameLayer::create()) {
        addChild(dialog, GUIDE_Z);
    }
    playSound("sound/mp3/main/Window.mp3");
    // "k_4" holds tutorial progress. Here 0 shows guide 601 once and stores 1; useKing treats 4 as
    // the free tutorial king and moves it on to 5.
    if (level == 105 && utils->getIntegerForKey("k_4", 0) == 0) {
        if (GuideLayer* guide = GuideLayer::create(601)) {
            addChild(guide, GUIDE_Z, GUIDE_TAG);
        }
        utils->setIntegerForKey("k_4", 1);
    }
}

Node* GameLayer::getTitleBar() const {
    return getChildByTag(TITLE_BAR_TAG);
}

Node* GameLayer::getFootBar() const {
    return getChildByTag(FOOT_BAR_TAG);
}

// The title bar is searched first, then the foot bar; the first ZyButton found with the tag is
// returned.
ZyButton* GameLayer::getHudButton(int tag) const {
    for (Node* bar : {getTitleBar(), getFootBar()}) {
        if (bar != nullptr) {
            if (auto* button = dynamic_cast<ZyButton*>(bar->getChildByTag(tag))) {
                return button;
            }
        }
    }
    return nullptr;
}

void GameLayer::createTitleBar() {
    Sprite* bar = frameSprite("gamelayer_title.png");
    if (bar == nullptr) {
        return;
    }
    const Size size = bar->getContentSize();
    bar->setPosition(Vec2(winWidth() / 2 - 7, 640 - size.height / 2));
    addChild(bar, BAR_Z, TITLE_BAR_TAG);
    // The vertical middle used for the title bar's contents is measured on the bar's height plus
    // 8.
    const float mid = (size.height + 8) / 2;

    Sprite* goldHole = addFrame(bar, "gamelayer_hole_gold.png", Vec2(GOLD_HOLE_X, mid + 3));
    if (goldHole != nullptr && _levelInfo.mode == 3) {
        // The time level shows its gem at x 238, where the hole's right end would be: the hole is
        // narrowed about its middle to end at x 217, still holding the "x" and three digits.
        goldHole->setScaleX(2 * (TIME_LEVEL_GOLD_HOLE_END - GOLD_HOLE_X) / goldHole->getContentSize().width);
    }
    addFrame(bar, "gamelayer_gold.png", Vec2(85, mid));
    // Glyphs are 15 by 31 and start at '/', which is why the text begins "/0".
    if (LabelAtlas* gold = characterMap("/0", "fonts/font_gold.png", 15, 31, '/')) {
        gold->setAnchorPoint(Vec2(0, 0.5f));
        gold->setPosition(Vec2(GOLD_LABEL_X, mid));
        bar->addChild(gold, 0, GOLD_LABEL_TAG);
        showGoldAmount(gold, Zy_Utils::getInstance()->getBattleGold());
    }

    // Every title-bar button gets the grey press effect and sends its press to onTouchButton,
    // which dispatches on the tag; the lambda returns null when the frame is missing.
    auto addButton = [this, bar](const char* frame, const Vec2& point, int tag) {
        ZyButton* button = ZyButton::createWithSpriteFrameName(frame, nullptr);
        if (button != nullptr) {
            button->setEffectType(ZySpriteButton::EFFECT_GREY);
            button->setCallback(this, zybutton_selector(GameLayer::onTouchButton));
            button->setPosition(point);
            bar->addChild(button, 0, tag);
        }
        return button;
    };
    addFrame(bar, "gamelayer_hole_speed.png", Vec2(660, mid + 4), 0, SPEED_HOLE_TAG);
    addButton("gamelayer_speed_nomal.png", Vec2(630, mid + 4), SPEED_BUTTON_TAG);
    // The double-speed button starts hidden; onSpeedButton swaps it with the normal one.
    showButton(addButton("gamelayer_speed_nomal1.png", Vec2(690, mid + 4), DOUBLE_SPEED_BUTTON_TAG), false);
    addFrame(bar, "gamelayer_speed_1.png", Vec2(680, mid + 4), 0, SPEED_SIGN_TAG);

    const Vec2 pauseHole(770, mid + 4);
    addFrame(bar, "gamelayer_hole_button.png", pauseHole);
    ZyButton* pause = addButton("gamelayer_pause_nomal.png", pauseHole + Vec2(2, -2), PAUSE_BUTTON_TAG);
    ZyButton* resume = addButton("gamelayer_start_nomal.png", pauseHole + Vec2(2, -2), RESUME_BUTTON_TAG);
    // Pause and resume share one place, and only the one matching the current unlock pause is
    // shown.
    const bool paused = Zy_Utils::getInstance()->isUnlockPause();
    showButton(pause, !paused);
    showButton(resume, paused);
    const Vec2 menuHole(840, mid + 4);
    addFrame(bar, "gamelayer_hole_button.png", menuHole);
    addButton("gamelayer_menu_nomal.png", menuHole + Vec2(2, -2), MENU_BUTTON_TAG);
}

void GameLayer::createModeCounters() {
    Node* bar = getTitleBar();
    if (bar == nullptr) {
        return;
    }
    const float w = bar->getContentSize().width;
    const float h = bar->getContentSize().height;
    // The mode chooses the counters: 1 gets a boss life bar, 2 a progress slider for the escorted
    // character, 3 coins, keys and a three-digit timer, and any other mode a wave count.
    switch (_levelInfo.mode) {
    case 1: {
        addFrame(bar, "gamelayer_process_bg.png", Vec2(w / 2 - 61, h / 2 + 5));
        auto* bossBar = ui::Scale9Sprite::create("images/gamelayer/gamelayer_boss_2.png");
        if (bossBar != nullptr) {
            bossBar->setAnchorPoint(Vec2(0, 0.5f));
            bossBar->setPosition(Vec2(w / 2 - 195.5f, h / 2 + 5));
            bossBar->setContentSize(Size(275, 48));
            bar->addChild(bossBar, 1);
        }
        addFrame(bar, "game_boss1.png", Vec2(w / 2 - 204, h / 2 + 7), 2, BOSS_ICON_TAG);
        // The boss is given the bar together with its 275-pixel width, matching the size set
        // above; this happens only when both exist.
        if (BaseMonster* boss = GameManager::getInstance()->getBoss(); boss != nullptr && bossBar != nullptr) {
            boss->setBossBar(bossBar, 275);
        }
        break;
    }
    case 2: {
        addFrame(bar, "gamelayer_process_bg.png", Vec2(w / 2 - 68, h / 2 + 5));
        auto* slider = ui::Slider::create();
        slider->loadBarTexture("images/gamelayer/gamelayer_slide_bg.png");
        slider->loadSlidBallTextures("images/gamelayer/gamelayer_protege_head.png",
                                     "images/gamelayer/gamelayer_protege_head.png", "");
        slider->setScale9Enabled(true);
        slider->setCapInsets(Rect::ZERO);
        slider->loadProgressBarTexture("images/gamelayer/gamelayer_process_value.9.png");
        // Touch is off so the player cannot drag the progress.
        slider->setTouchEnabled(false);
        slider->setPosition(Vec2(w / 2 - 65, h / 2 + 5));
        bar->addChild(slider, 1, SLIDER_TAG);
        if (Protege* protege = GameManager::getInstance()->getProtege()) {
            protege->setProgressBar(slider);
            // The character moves the slider's ball as it walks (both live and go with this scene).
            protege->setProgressListener([slider](int percent) { slider->setPercent(percent); });
        }
        break;
    }
    case 3: {
        const Vec2 coinHole(265, h / 2 + 5);
        addFrame(bar, "gamelayer_hole_coin.png", coinHole);
        addFrame(bar, "normal_coin.png", Vec2(238, h / 2 + 5));
        if (LabelAtlas* coins = characterMap(formatInt("%d", _coinsPicked), "fonts/font_gold.png", 15, 32, '/')) {
            // Written rightwards from its place, its middle level with the hole's (as the gem beside it).
            const Vec2 place(275, h / 2);
            // The anchor is lowered so the label's middle sits 5 above its position, at the hole's
            // height: with a 32-high label the anchor y is 0.5 - 5/32 = 0.34375.
            coins->setAnchorPoint(Vec2(0, 0.5f - (coinHole.y - place.y) / coins->getContentSize().height));
            coins->setPosition(place);
            bar->addChild(coins, 0, COINS_PICKED_TAG);
        }
        addFrame(bar, "gamelayer_hole_key.png", Vec2(334, h / 2 + 3));
        addFrame(bar, "normal_key.png", Vec2(334, h / 2 + 3));
        if (LabelAtlas* keys = characterMap(formatInt("%d", _keysPicked), "fonts/font_key.png", 15, 25, '/')) {
            keys->setPosition(Vec2(349, h / 2 - 10));
            bar->addChild(keys, 0, KEYS_PICKED_TAG);
        }
        addFrame(bar, "game_reward_t1.png", Vec2(w / 2, h / 2 + 5));
        addFrame(bar, "game_reward_t2.png", Vec2(w / 2, h / 2 + 5));
        addFrame(bar, "game_reward_clock.png", Vec2(w / 2 - 70, h / 2 + 5), 0, CLOCK_TAG);
        addFrame(bar, "game_reward_second.png", Vec2(w / 2 + 70, h / 2 + 5));
        // Example: 125000 ms left gives 125 seconds, shown as the digits 1, 2 and 5; a time of
        // 1000 seconds or more shows only its last three digits. The digits are tagged
        // CLOCK_DIGIT_TAG to CLOCK_DIGIT_TAG + 2.
        const int seconds = _timeLeft / 1000;
        const int digits[] = {seconds / 100 % 10, seconds / 10 % 10, seconds % 10};
        for (int i = 0; i < 3; ++i) {
            if (LabelAtlas* digit =
                    characterMap(formatInt("%d", digits[i]), "fonts/reward_time_font.png", 18, 25, '0')) {
                // Each digit centred on its place: the three stand on the plate's middle, between the clock
                // and the seconds sign.
                digit->setAnchorPoint(Vec2(0.5f, 0.5f));
                digit->setPosition(Vec2(w / 2 - 30 + 30 * static_cast<float>(i), h / 2 + 7));
                bar->addChild(digit, 0, CLOCK_DIGIT_TAG + i);
            }
        }
        break;
    }
    default:
        addFrame(bar, "gamelayer_hole_mess.png", Vec2(w / 2 - 60, h / 2 + 5));
        addFrame(bar, "gamelayer_img_monster.png", Vec2(304, h / 2 + 3), 0, WAVE_ICON_TAG);
        addFrame(bar, "gamelayer_font_namal.png", Vec2(375, h / 2), 0, WAVE_TEXT_TAG);
        if (LabelAtlas* waves = characterMap("0", "fonts/font_level.png", 20, 35, '/')) {
            waves->setAnchorPoint(Vec2(0, 0.5f));
            waves->setPosition(Vec2(477, h / 2));
            bar->addChild(waves, 0, WAVE_LABEL_TAG);
        }
        break;
    }
}

void GameLayer::createFootBar() {
    Sprite* bar = frameSprite("gamelayer_foot.png");
    if (bar == nullptr) {
        return;
    }
    bar->setPosition(Vec2(winWidth() / 2 - 13, bar->getContentSize().height / 2));
    addChild(bar, BAR_Z, FOOT_BAR_TAG);
    // A hero button's tag is its hero type, from 11 to 15; onTouchButton, addHeroButton and
    // updateHeroEnergy find buttons by that tag.
    for (int type = 11; type <= 15; ++type) {
        createHeroButton(bar, type, HERO_BUTTON_X[type - 11]);
    }
    createKingButton(bar);
}

void GameLayer::createHeroButton(Node* footBar, int type, float x) {
    const std::string frame = formatInt("gamelayer_hero%d.png", type - 10);
    ZyButton* button = ZyButton::createWithSpriteFrameName(frame.c_str(), nullptr);
    if (button == nullptr) {
        return;
    }
    button->setEffectType(0);
    const Size size = button->getContentSize();
    button->setPosition(Vec2(x, size.height / 2 - 5));
    footBar->addChild(button, 0, type);
    Sprite* priceBar = addFrame(button, "game_tower_bar.png", Vec2::ZERO, 0, HERO_BAR_TAG);
    if (priceBar != nullptr) {
        priceBar->setPosition(Vec2(size.width / 2, priceBar->getContentSize().height / 2));
    }
    // A closed slot has no callback, no touch, a placeholder frame and a question mark on its bar.
    // It returns before the price is added, so a closed slot never shows a price.
    if (Zy_Utils::getInstance()->isHeroSlotOpen(type) == 0) {
        button->setTouchEnabled(false);
        button->setSpriteFrame("gamelayer_hero0.png");
        if (priceBar != nullptr) {
            const Size barSize = priceBar->getContentSize();
            addFrame(priceBar, "gamelayer_wenhao.png", Vec2(barSize.width / 2, barSize.height * 0.6f));
        }
        return;
    }
    button->setCallback(this, zybutton_selector(GameLayer::onTouchButton));
    const TowerInfo info = ConfigData::getInstance()->getTowerInfo(type);
    // The price is the first cost entry, or 0 when there is none; it is also stored on the button
    // as a string user object.
    const int price = info.cost.empty() ? 0 : info.cost.front();
    button->setUserObject(__String::createWithFormat("%d", price));
    if (Sprite* gold = frameSprite("game_gold.png")) {
        gold->setPosition(Vec2(gold->getContentSize().width / 2, gold->getContentSize().height * 0.6f));
        button->addChild(gold, 0, HERO_GOLD_SIGN_TAG);
    }
    if (LabelAtlas* label = smallGoldLabel(formatInt("%d", price), 12)) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Without a price bar the label goes to the button's bottom middle; either way it sits 4
        // above that point.
        const Vec2 barPoint = priceBar != nullptr ? priceBar->getPosition() : Vec2(size.width / 2, 0);
        label->setPosition(barPoint + Vec2(0, 4));
        button->addChild(label, 0, HERO_PRICE_LABEL_TAG);
    }
}

void GameLayer::createKingButton(Node* footBar) {
    ZyButton* king = ZyButton::createWithSpriteFrameName("game_king.png", nullptr);
    if (king == nullptr) {
        return;
    }
    king->setEffectType(0);
    king->setCallback(this, zybutton_selector(GameLayer::onTouchButton));
    king->setPosition(Vec2(813, king->getContentSize().height / 2));
    footBar->addChild(king, 0, KING_BUTTON_TAG);
    if (Sprite* kingBar = frameSprite("game_king_bar.png")) {
        const Size barSize = kingBar->getContentSize();
        kingBar->setPosition(Vec2(813, barSize.height * 0.1f + 3));
        footBar->addChild(kingBar, 0, KING_BAR_TAG);
        if (LabelAtlas* count = smallGoldLabel(formatInt("%d", Zy_Utils::getInstance()->getKingCount()), 12)) {
            count->setAnchorPoint(Vec2(0.5f, 0.5f));
            count->setPosition(Vec2(barSize.width / 2 - 5, barSize.height / 2 + 4));
            // The count label shares KING_BAR_TAG with the bar but is the bar's child, and
            // onMessage(4) relies on that when it looks the tag up twice.
            kingBar->addChild(count, 0, KING_BAR_TAG);
        }
    }
    _kingGlow = cocostudio::Armature::create("UI_animation3");
    if (_kingGlow != nullptr) {
        _kingGlow->getAnimation()->play("quinmarwang_button");
        _kingGlow->setPosition(king->getPosition() + Vec2(-2, 0));
        _kingGlow->setCascadeOpacityEnabled(true);
        // The glow starts fully transparent; showTip(TIP_HAND_GUIDE) lights it for three seconds.
        _kingGlow->setOpacity(0);
        footBar->addChild(_kingGlow, 0, KING_GLOW_TAG);
    }
}

// Buttons and messages -------------------------------------------------------------------------------

void GameLayer::onTouchButton(ZyButton* button) {
    // Once a result is set, every button is ignored.
    if (_result != 0 || button == nullptr) {
        return;
    }
    const int tag = button->getTag();
    // Only tags up to 9 play the click sound, so hero presses (11 to 15) stay silent.
    if (tag <= 9) {
        playSound("sound/mp3/main/Button.mp3");
    }
    switch (tag) {
    case SPEED_BUTTON_TAG:
        onSpeedButton(button, true);
        break;
    case DOUBLE_SPEED_BUTTON_TAG:
        onSpeedButton(button, false);
        break;
    case PAUSE_BUTTON_TAG:
        onPauseButton(true);
        break;
    case RESUME_BUTTON_TAG:
        onPauseButton(false);
        break;
    case MENU_BUTTON_TAG:
        openPauseMenu();
        break;
    case 5:
        if (Node* footBar = getFootBar()) {
            // Tag 5 shows the foot bar's child tagged HERO_READY_TAG; showButton does nothing
            // unless that child is a ZyButton.
            showButton(footBar->getChildByTag(HERO_READY_TAG), true);
        }
        break;
    case KING_BUTTON_TAG:
        useKing();
        break;
    default:
        // Hero buttons act only while _heroButtonsEnabled is set.
        if (tag >= 11 && tag <= 15 && _heroButtonsEnabled) {
            onHeroButton(button);
        }
        break;
    }
}

void GameLayer::onSpeedButton(ZyButton* button, bool toDouble) {
    Node* bar = getTitleBar();
    if (bar == nullptr) {
        return;
    }
    // The sign's tag records the current speed: SPEED_SIGN_TAG at normal speed,
    // SPEED_SIGN_DOUBLE_TAG at double. With no normal-tagged sign the speed is already double, so
    // asking for double does nothing, while going back to 1 goes ahead even without a sign.
    auto* sign = dynamic_cast<Sprite*>(bar->getChildByTag(toDouble ? SPEED_SIGN_TAG : SPEED_SIGN_DOUBLE_TAG));
    if (toDouble && sign == nullptr) {
        return; // already at double speed
    }
    if (sign != nullptr) {
        sign->setSpriteFrame(toDouble ? "gamelayer_speed_2.png" : "gamelayer_speed_1.png");
        sign->setTag(toDouble ? SPEED_SIGN_DOUBLE_TAG : SPEED_SIGN_TAG);
        sign->setPositionX(toDouble ? 640 : 680);
    }
    Zy_Utils::getInstance()->setGameSpeed(toDouble ? 2.0f : 1.0f);
    // The pressed button is hidden and the other one shown; the speed hole's picture is mirrored
    // at double speed.
    showButton(button, false);
    showButton(bar->getChildByTag(toDouble ? DOUBLE_SPEED_BUTTON_TAG : SPEED_BUTTON_TAG), true);
    if (auto* hole = dynamic_cast<Sprite*>(bar->getChildByTag(SPEED_HOLE_TAG))) {
        hole->setFlippedX(toDouble);
    }
}

void GameLayer::onPauseButton(bool pause) {
    Node* bar = getTitleBar();
    if (bar == nullptr) {
        return;
    }
    showButton(bar->getChildByTag(RESUME_BUTTON_TAG), pause);
    showButton(bar->getChildByTag(PAUSE_BUTTON_TAG), !pause);
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Pausing shows the map's spot marks in state 2 and requests an ad. Resuming hides the marks
    // unless the map's highlight state is 1.
    utils->setUnlockPause(pause ? 1 : 0);
    if (pause) {
        if (_map != nullptr) {
            _map->showSpotMarks(2);
        }
        utils->showAD("pause", false);
    } else if (_map != nullptr && _map->getSpotHighlightState() != 1) {
        _map->hideSpotMarks(2);
    }
    showPauseState();
}

void GameLayer::showPauseState() {
    Node* bar = getTitleBar();
    if (bar == nullptr) {
        return;
    }
    Node* resume = bar->getChildByTag(RESUME_BUTTON_TAG);
    // The pause state is read from the resume button's visibility. The paused picture is created
    // on first use at the wave label's place, so modes without a wave label never show it.
    const bool paused = resume != nullptr && resume->isVisible();
    Node* waves = bar->getChildByTag(WAVE_LABEL_TAG);
    Node* picture = bar->getChildByTag(PAUSED_PICTURE_TAG);
    if (paused && picture == nullptr && waves != nullptr) {
        picture = addFrame(bar, "gamelayer_pause.png", waves->getPosition(), 1, PAUSED_PICTURE_TAG);
    }
    if (picture != nullptr) {
        picture->setVisible(paused);
    }
    if (waves != nullptr) {
        waves->setVisible(!paused);
    }
}

void GameLayer::openPauseMenu() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The dialog pause is set before the menu is made: gift layer 5 is used when there is one,
    // PauseLayer otherwise. The pause is cleared when neither can be made, and the ad is requested
    // either way.
    utils->setDialogPause(1);
    Layer* menu = utils->createGiftLayer(5);
    if (menu == nullptr) {
        menu = PauseLayer::create();
    }
    if (menu != nullptr) {
        addChild(menu, DIALOG_Z);
    } else {
        utils->setDialogPause(0);
    }
    utils->showAD("pause_menu", false);
}

void GameLayer::onMessage(int id) {
    // Message 0 only marks the gold dirty, and refreshGoldLabel redraws it; message 4 rewrites the
    // king count. Any other id is ignored.
    if (id == 0) {
        _goldDirty = true;
    } else if (id == 4) {
        Node* footBar = getFootBar();
        Node* kingBar = footBar != nullptr ? footBar->getChildByTag(KING_BAR_TAG) : nullptr;
        if (auto* count =
                dynamic_cast<LabelAtlas*>(kingBar != nullptr ? kingBar->getChildByTag(KING_BAR_TAG) : nullptr)) {
            count->setString(formatInt("%d", Zy_Utils::getInstance()->getKingCount()));
        }
    }
}

void GameLayer::refreshGoldLabel() {
    if (!_goldDirty) {
        return;
    }
    _goldDirty = false;
    Node* bar = getTitleBar();
    auto* label = dynamic_cast<LabelAtlas*>(bar != nullptr ? bar->getChildByTag(GOLD_LABEL_TAG) : nullptr);
    if (label == nullptr) {
        return;
    }
    const int gold = Zy_Utils::getInstance()->getBattleGold();
    const int thousands = gold / 1000;
    // A tip and a blink come each time gold reaches a higher thousand than last shown. Example:
    // shown 1 and gold 2050 gives thousands 2, so the tip plays; falling to 900 then stores 0, so
    // passing 1000 again tips again.
    if (thousands > _goldThousandsShown) {
        showTip(TIP_GOLD_MUCH, Vec2(225, 540));
        label->stopAllActions();
        label->setVisible(true);
        label->runAction(Blink::create(0.8f, 4));
    }
    _goldThousandsShown = thousands;
    showGoldAmount(label, gold);
}

// "/%d" in the gold font ("×" and the digits). The font has no minus: a gold below 0, which no spend
// leaves, would still show its sign, a bar in the place of the "×".
void GameLayer::showGoldAmount(LabelAtlas* label, int gold) {
    Node* bar = label->getParent();
    Node* minus = bar != nullptr ? bar->getChildByTag(GOLD_MINUS_TAG) : nullptr;
    if (gold >= 0) {
        label->setString(formatInt("/%d", gold));
        label->setPositionX(GOLD_LABEL_X);
        if (minus != nullptr) {
            minus->setVisible(false);
        }
        return;
    }
    // Negating as long long keeps INT_MIN from overflowing; the digits move one glyph to the right
    // so the bar can take the first glyph's place.
    label->setString(std::to_string(-static_cast<long long>(gold)));
    label->setPositionX(GOLD_LABEL_X + GOLD_GLYPH_WIDTH);
    if (minus == nullptr && bar != nullptr) {
        // The font's look: a yellow bar with a dark outline.
        auto* outline = LayerColor::create(Color4B(92, 52, 16, 255), 12, 7);
        auto* fill = LayerColor::create(Color4B(255, 212, 64, 255), 10, 5);
        fill->setPosition(Vec2(1, 1));
        outline->addChild(fill);
        bar->addChild(outline, 0, GOLD_MINUS_TAG);
        minus = outline;
    }
    if (minus != nullptr) {
        // Example: x = 150 + (15 - 12) / 2 = 151.5, so the 12-wide bar sits inside the first
        // glyph's 150 to 165. The layer's position is its lower-left corner, so lowering it by 3.5
        // centres the 7-high bar on the label's middle.
        minus->setPosition(Vec2(GOLD_LABEL_X + (GOLD_GLYPH_WIDTH - 12) / 2, label->getPositionY() - 3.5f));
        minus->setVisible(true);
    }
}

// King item -----------------------------------------------------------------------------------------

void GameLayer::onKingBought() {
    useKing();
}

void GameLayer::useKing() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The tutorial's king (k_4 equal to 4) is used even with a count of 0 and is not spent.
    const bool tutorialKing = utils->getIntegerForKey("k_4", 0) == 4;
    if (utils->getKingCount() < 1 && !tutorialKing) {
        // Without a king item: the offer to get one (it calls onKingBought after a purchase).
        if (Layer* offer = utils->createGiftLayer(7)) {
            utils->setDialogPause(1);
            addChild(offer, TOP_DIALOG_Z);
        }
        return;
    }
    if (tutorialKing) {
        utils->setIntegerForKey("k_4", 5); // the tutorial's king is free
    } else {
        utils->addKing(-1, 0);
    }
    // A king already on screen and its shade are removed before the new ones are added, so
    // repeated use leaves only one of each.
    removeChildByTag(KING_TAG);
    if (_kingShade != nullptr) {
        _kingShade->removeFromParent();
    }
    _kingShade = ShadeLayer::create();
    if (_kingShade != nullptr) {
        _kingShade->setOpacity(200);
        addChild(_kingShade, LOADING_Z);
    }
    if (auto* king = cocostudio::Armature::create("quinmorwang")) {
        king->setPosition(Vec2(winWidth() / 2, 320));
        king->setScale(1.25f);
        king->getAnimation()->setFrameEventCallFunc(
            [this](cocostudio::Bone* bone, const std::string& event, int origin, int current) {
                onKingFrameEvent(bone, event, origin, current);
            });
        addChild(king, GUIDE_Z, KING_TAG);
        king->getAnimation()->play("quinmarwang");
    }
    // The strike and the end of the shaking come from the armature's events; should they never come
    // (a missing animation), the battle must not stay held: they happen after a bounded wait.
    _kingStrikeDone = false;
    _kingShakeDone = false;
    // Using the king again restarts the limit timer instead of adding a second one.
    stopActionByTag(KING_LIMIT_ACTION_TAG);
    Action* limit = Sequence::create(DelayTime::create(KING_EVENT_LIMIT), CallFunc::create([this]() {
                                         onKingFrameEvent(nullptr, "AllDie", 0, 0);
                                         onKingFrameEvent(nullptr, "ShakeOver", 0, 0);
                                     }),
                                     nullptr);
    limit->setTag(KING_LIMIT_ACTION_TAG);
    runAction(limit);
    utils->playVoice(formatInt("sound/mp3/hero/voice_exchange_%d.mp3", 16).c_str(), false, 100, 1);
    // The battle is held until "AllDie" lifts the dialog pause; onMessage(4) then shows the
    // lowered count.
    utils->setDialogPause(1);
    onMessage(4);
    playSound("sound/mp3/battle/KingShow.mp3");
}

void GameLayer::onKingFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) {
    (void)bone;
    (void)originIndex;
    (void)currentIndex;
    Node* background = getChildByTag(BACKGROUND_TAG);
    Node* king = getChildByTag(KING_TAG);
    if (event == "BlackOver") {
        if (_kingShade != nullptr) {
            _kingShade->setOpacity(0);
        }
    } else if (event == "Shake") {
        auto randomStep = []() {
            // Two coin tosses choose the axis and the sign of a 10-pixel step.
            const bool alongX = randomUnit() > 0.5;
            const float sign = randomUnit() > 0.5 ? -10.0f : 10.0f;
            return alongX ? Vec2(sign, 0) : Vec2(0, sign);
        };
        const Vec2 a = randomStep();
        const Vec2 b = randomStep();
        for (Node* node : {static_cast<Node*>(_map), background, king}) {
            if (node == nullptr) {
                continue;
            }
            // Each cycle moves by a, back by 2a, then by a again, and does the same with b, so
            // every cycle ends where it began; it repeats until "ShakeOver".
            node->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.025f, a), MoveBy::create(0.05f, a * -2), MoveBy::create(0.025f, a),
                MoveBy::create(0.025f, b), MoveBy::create(0.05f, b * -2), MoveBy::create(0.025f, b), nullptr)));
        }
        playSound("sound/mp3/battle/KingSkill.mp3");
    } else if (event == "AllDie") {
        // The flag makes the strike happen only once per king, whether it comes from the armature
        // or from the limit timer.
        if (_kingStrikeDone) {
            return;
        }
        _kingStrikeDone = true;
        GameManager::getInstance()->killAll();
        Zy_Utils::getInstance()->setDialogPause(0);
    } else if (event == "ShakeOver") {
        if (_kingShakeDone) {
            return;
        }
        _kingShakeDone = true;
        stopActionByTag(KING_LIMIT_ACTION_TAG);
        const Vec2 centre(winWidth() / 2, 320);
        if (_map != nullptr) {
            // Stopping every action also stops any other action on these nodes. The map,
            // background and king go back to the window's middle, which is where buildScene and
            // useKing place them.
            _map->stopAllActions();
            _map->setPosition(centre);
        }
        for (Node* node : {background, king}) {
            if (node != nullptr) {
                node->stopAllActions();
                node->setPosition(centre);
            }
        }
        if (_kingShade != nullptr) {
            _kingShade->removeFromParent();
            _kingShade = nullptr;
        }
    }
}

// Tips ----------------------------------------------------------------------------------------------

void GameLayer::fadeTip(Node* tip, const Vec2& point) {
    // Fades in over 0.3 s, holds for 3 s, fades out over 0.3 s and then removes itself: 3.6 s in
    // all.
    tip->setCascadeOpacityEnabled(true);
    tip->setOpacity(0);
    tip->setPosition(point);
    tip->runAction(Sequence::create(FadeTo::create(0.3f, 255), DelayTime::create(3.0f), FadeTo::create(0.3f, 0),
                                    RemoveSelf::create(), nullptr));
}

void GameLayer::showHandPointer(const Vec2& point, int tag) {
    auto* hand = cocostudio::Armature::create("UI_animation3");
    if (hand == nullptr) {
        return;
    }
    hand->getAnimation()->play("hand2");
    hand->setScale(GuideLayer::HAND_SCALE);
    addChild(hand, BAR_Z, tag);
    fadeTip(hand, point);
    // Turned about its fingertip as the tutorial's hand is: the price under a hero's portrait and the
    // king's count stay in sight.
    GuideLayer::aimPointingHand(hand);
}

void GameLayer::removeHintHands() {
    removeChildByTag(HINT_HAND_TAG);
    removeChildByTag(KING_HAND_TAG);
}

void GameLayer::showTip(int type, const Vec2& point) {
    switch (type) {
    case TIP_GOLD_LOW:
    case TIP_GOLD_MUCH: {
        const int tag = type == TIP_GOLD_LOW ? TIP_GOLD_LOW_TAG : TIP_GOLD_MUCH_TAG;
        // An earlier tip of the same type is removed, so repeated tips do not stack.
        removeChildByTag(tag);
        if (Sprite* tip = frameSprite(type == TIP_GOLD_LOW ? "game_gold_low.png" : "game_gold_much.png")) {
            addChild(tip, BAR_Z, tag);
            fadeTip(tip, point);
        }
        break;
    }
    case TIP_HAND_GUIDE: {
        // While a tutorial step is shown, its own hand is the only one on the screen.
        if (hasGuideLayer()) {
            break;
        }
        // An existing king hand is shown again for 3 s and then faded, so no second hand is added.
        if (Node* hand = getChildByTag(KING_HAND_TAG)) {
            hand->stopAllActions();
            hand->runAction(Sequence::create(Show::create(), DelayTime::create(3.0f), FadeOut::create(0.3f),
                                             RemoveSelf::create(), nullptr));
        } else {
            showHandPointer(point, KING_HAND_TAG);
        }
        if (_kingGlow != nullptr) {
            _kingGlow->stopAllActions();
            _kingGlow->setVisible(true);
            _kingGlow->setOpacity(255);
            _kingGlow->runAction(Sequence::create(DelayTime::create(3.0f), FadeTo::create(0.1f, 0), nullptr));
        }
        break;
    }
    case TIP_BARRIERS_CLEARED:
    case TIP_PROTEGE_UNHURT: {
        const char* key = type == TIP_BARRIERS_CLEARED ? "tip_clear_all_barrier" : "tip_protege_unhurt";
        if (auto* toast =
                tower::Toast::create(Zy_Utils::getInstance()->getText(key), 1.5f, 0, Vec2(winWidth() / 2, 640))) {
            addChild(toast, MAP_Z);
        }
        if (type == TIP_BARRIERS_CLEARED) {
            playSound("sound/mp3/battle/Clear.mp3");
        }
        break;
    }
    case TIP_FINAL_WAVE:
        if (Sprite* banner = frameSprite("gamelayer_final.png")) {
            banner->setPosition(Vec2(winWidth() / 2, 640));
            banner->setScale(1.4f);
            banner->setOpacity(0);
            addChild(banner, MAP_Z);
            // Two actions run together: the fade, and a drop of 120 that rises back. Both last 2.1
            // s, and the banner removes itself at the end.
            banner->runAction(Sequence::create(FadeIn::create(0.3f), DelayTime::create(1.5f), FadeOut::create(0.3f),
                                               RemoveSelf::create(), nullptr));
            banner->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(0, -120)), DelayTime::create(1.5f),
                                               MoveBy::create(0.3f, Vec2(0, 120)), nullptr));
        }
        break;
    case TIP_HAND_POINTER:
        // The old hint hand is always removed, and a new one is added only when no tutorial step
        // is shown.
        removeChildByTag(HINT_HAND_TAG);
        if (!hasGuideLayer()) {
            showHandPointer(point, HINT_HAND_TAG);
        }
        break;
    case TIP_BOSS_HAND:
        // Tag -1 means no later call can find this hand to replace or remove it; it leaves by its
        // own fade.
        showHandPointer(point, -1);
        break;
    case TIP_DROP_WARNING:
        if (Sprite* plane = Sprite::create("images/gamelayer/game_plane.png")) {
            const float width = plane->getContentSize().width;
            // The plane starts just off the left edge and travels the window's width plus its own,
            // so it ends just off the right edge after 2 s.
            plane->setPosition(Vec2(-width / 2, 320));
            plane->setScale(1.3f);
            addChild(plane, MAP_Z);
            plane->runAction(
                Sequence::create(MoveBy::create(2.0f, Vec2(winWidth() + width, 0)), RemoveSelf::create(), nullptr));
        }
        playSound("sound/mp3/battle/Airborne.mp3");
        break;
    default:
        break;
    }
}

// Hero bar and counters -------------------------------------------------------------------------------

void GameLayer::addHeroButton(int type) {
    if (_heroSelectionMark != nullptr) {
        _heroSelectionMark->setVisible(false);
    }
    // Type 0 means the currently selected hero button. The button is then marked as on the map:
    // price and gold sign go, touch goes off, and an energy bar and an end marker are added.
    if (type == 0) {
        if (_selectedHeroButton == nullptr) {
            return;
        }
        type = _selectedHeroButton->getTag();
        _selectedHeroButton = nullptr;
    }
    Node* footBar = getFootBar();
    auto* button = dynamic_cast<ZyButton*>(footBar != nullptr ? footBar->getChildByTag(type) : nullptr);
    // A button that already has an energy bar is left alone, so a second call for the same hero
    // does nothing.
    if (button == nullptr || button->getChildByTag(HERO_ENERGY_BAR_TAG) != nullptr) {
        return;
    }
    Node* price = button->getChildByTag(HERO_PRICE_LABEL_TAG);
    if (Sprite* bar = frameSprite("gamelayer_hero_bar.png")) {
        const Vec2 pricePoint = price != nullptr ? price->getPosition() : Vec2(button->getContentSize().width / 2, 0);
        bar->setAnchorPoint(Vec2(0, 0.5f));
        // The bar's left end is placed half its width to the left of the price's place, so it
        // covers where the price stood.
        bar->setPosition(pricePoint + Vec2(0.5f - bar->getContentSize().width / 2, 0.35f));
        button->addChild(bar, 0, HERO_ENERGY_BAR_TAG);
    }
    button->setTouchEnabled(false);
    button->removeChildByTag(HERO_GOLD_SIGN_TAG);
    button->removeChildByTag(HERO_PRICE_LABEL_TAG);
    if (Sprite* end = frameSprite("gamelayer_hero_bar2.png")) {
        end->setVisible(false);
        button->addChild(end, 0, HERO_ON_MAP_TAG);
    } else {
        // The mark that the hero stands on the map must exist even without its picture.
        button->addChild(Node::create(), 0, HERO_ON_MAP_TAG);
    }
    updateHeroEnergy(type, 0);
}

void GameLayer::updateHeroEnergy(int type, float ratio) {
    Node* footBar = getFootBar();
    auto* button = dynamic_cast<ZyButton*>(footBar != nullptr ? footBar->getChildByTag(type) : nullptr);
    auto* bar = dynamic_cast<Sprite*>(button != nullptr ? button->getChildByTag(HERO_ENERGY_BAR_TAG) : nullptr);
    if (bar == nullptr) {
        return;
    }
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("gamelayer_hero_bar.png");
    const float fullWidth = frame != nullptr ? frame->getRect().size.width : bar->getContentSize().width;
    // The frame's rect is cropped to the filled width: a full width of 80 at ratio 0.25 shows 20
    // pixels.
    const float filled = fullWidth * ratio;
    if (frame != nullptr) {
        Rect rect = frame->getRect();
        rect.size.width = filled;
        bar->setTextureRect(rect, frame->isRotated(), rect.size);
    }
    // Only a ratio of exactly 1.0 turns touch back on and adds the ready effect.
    if (ratio == 1.0f) {
        button->setTouchEnabled(true);
        button->removeChildByTag(HERO_READY_TAG);
        if (auto* ready = cocostudio::Armature::create("tongyong")) {
            ready->getAnimation()->play("nengliang_eff");
            ready->setPosition(Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
            button->addChild(ready, 0, HERO_READY_TAG);
        }
        Zy_Utils* utils = Zy_Utils::getInstance();
        BaseFort* hero = GameManager::getInstance()->findHeroTower(type);
        // On level 101, before "k6" is set, guide 203 shows for hero 11 while its tower's state is
        // below 2. On levels above 102, before "k_3" is set, a hand points at the button instead.
        if (_levelInfo.id == 101 && utils->getIntegerForKey("k6", 0) == 0) {
            if (type == 11 && hero != nullptr && hero->getState() < 2) {
                showGuide(203);
            }
        } else if (utils->getIntegerForKey("k_3", 0) == 0 && _levelInfo.id > 102) {
            // The button's position is taken within the foot bar, and (winWidth - 910)/2 is added
            // in x; a 1136-wide window adds 113.
            showTip(TIP_HAND_POINTER, button->getPosition() + Vec2((winWidth() - 910) / 2, 2));
        }
    }
    if (Node* end = button->getChildByTag(HERO_ON_MAP_TAG)) {
        // The end marker shows once the fill passes 10% and moves to the fill's right end.
        end->setVisible(ratio > 0.1f);
        end->setPosition(bar->getPosition() + Vec2(filled, 0));
    }
}

void GameLayer::addPickedCoins(int n) {
    // The count always grows, but a label exists only on mode-3 levels, so other modes count
    // without showing it.
    _coinsPicked += n;
    Node* bar = getTitleBar();
    if (auto* label = dynamic_cast<LabelAtlas*>(bar != nullptr ? bar->getChildByTag(COINS_PICKED_TAG) : nullptr)) {
        label->setString(formatInt("%d", _coinsPicked));
    }
}

void GameLayer::addPickedKeys(int n) {
    _keysPicked += n;
    Node* bar = getTitleBar();
    if (auto* label = dynamic_cast<LabelAtlas*>(bar != nullptr ? bar->getChildByTag(KEYS_PICKED_TAG) : nullptr)) {
        label->setString(formatInt("%d", _keysPicked));
    }
}

bool GameLayer::hasGuideLayer() {
    // A tutorial step is recognised only by a child tagged GUIDE_TAG; the BeforeGameLayer dialog
    // is added without that tag and does not count.
    return getChildByTag(GUIDE_TAG) != nullptr;
}
