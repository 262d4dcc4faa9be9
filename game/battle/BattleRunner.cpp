/*
 * Drives one level's battle frame by frame on a headless harness, with the game's own scene doing
 * the work. enter mounts the bundle, resets and seeds the process-wide singletons and switches to
 * the battle screen. start then presses the before-battle dialogs until the countdown starts the
 * level, places the scripted towers and performs the step-0 actions. Each step performs the due
 * actions, advances one engine frame and derives the step count from the battle tick count, while
 * a result listener set in start records the result and a summary. The destructor tears the
 * singletons down again, so one runner lives at a time.
 */
#include "BattleRunner.h"

#include "BaseFort.h"
#include "BaseMonster.h"
#include "BeforeGameLayer.h"
#include "ConfigData.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GameOverLayer.h"
#include "LayerManager.h"
#include "LogoLayer.h"
#include "MapLayer.h"
#include "ProtegeGameOverLayer.h"
#include "TowerCreateItem.h"
#include "TowerGradeItem.h"
#include "UnlockNewTowerLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/core/EngineFileUtils.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/ZpFileCache.h"

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"
#include "platform/HeadlessHarness.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

USING_NS_CC;

namespace {

// The save keys of a player who has been through every tutorial step of the battle.
const std::pair<const char*, int> TUTORIAL_DONE_KEYS[] = {
    {"k6", 10},  {"k7", 10}, {"k8", 10}, {"k9", 10},  {"k_1", 1},
    {"k_2", 10}, {"k_3", 2}, {"k_4", 5}, {"k_9", 10}, {"k_10", 10},
};

template <typename T>
T* findChild(Node* parent) {
    // Looks only at the direct children of parent and returns the first whose dynamic type is T; a
    // null parent or no match gives null.
    if (parent == nullptr) {
        return nullptr;
    }
    for (Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

// The first button of the tag below the node, depth first.
Node* findByTag(Node* node, int tag) {
    // Descends into every child, buttons and others alike, but only a ZyButton carrying the tag
    // counts as a match, so another node with the same tag is passed over.
    for (Node* child : node->getChildren()) {
        if (child->getTag() == tag && dynamic_cast<ZyButton*>(child) != nullptr) {
            return child;
        }
        if (Node* found = findByTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

BattleRunner::BattleRunner(BattleOptions options) : _options(std::move(options)) {}

// Clears the statistics sink first so no record reaches this object, resets the battle manager and
// its wave override, and drops the scene pointers before the harness that holds the scene goes.
// Only a temporary folder this runner made is removed; a caller's writableDir stays, and a failed
// removal is ignored.
BattleRunner::~BattleRunner() {
    kelno::tj::setSink(nullptr);
    GameManager::getInstance()->reset();
    GameManager::getInstance()->setWaveTablesOverride(std::nullopt);
    _map = nullptr;
    _layer = nullptr;
    _harness.reset();
    resetSingletons();
    if (!_ownWritable.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_ownWritable, ignored);
    }
}

// Destroys the shared instances so the next getInstance builds fresh ones; called both before
// mounting and at teardown, so state from one battle does not carry into the next. LayerManager is
// reset rather than destroyed.
void BattleRunner::resetSingletons() {
    Zy_Utils::destroyInstance();
    ConfigData::destroyInstance();
    CocosDenshion::SimpleAudioEngine::end();
    cocostudio::ArmatureDataManager::destroyInstance();
    SpriteFrameCache::destroyInstance();
    AnimationCache::destroyInstance();
    LayerManager::getInstance()->reset();
    UserDefault::destroyInstance();
    kelno::Prefs::destroyInstance();
    ZpFileCache::destroyInstance();
    kelno::FileUtils::destroyInstance();
    FileUtils::destroyInstance();
}

// Builds "animation/" + folder + name + "/" + name + ".ExportJson", e.g. "mao" in "monsters/"
// gives "animation/monsters/mao/mao.ExportJson"; the four lists give 9 + 19 + 9 + 15 = 52 paths.
std::vector<std::string> BattleRunner::armatureFiles() {
    std::vector<std::string> files;
    auto add = [&files](const std::string& folder, const std::string& name) {
        files.push_back("animation/" + folder + name + "/" + name + ".ExportJson");
    };
    for (const char* name : {"tongyong", "UI_animation3", "jinbi", "princess", "bianshen_eff", "quinmorwang",
                             "monkey_banana", "UI_animation4", "UI_animation5"}) {
        add("", name);
    }
    for (const char* name :
         {"bianfu", "mao", "mianyang", "monster", "niutou", "she", "pangxie", "qipaoguai", "woniu", "emo", "feie",
          "yuguai", "tunyunguai", "languai", "lvguai", "hongguai", "hema", "shuangtoulong", "stone_boss"}) {
        add("monsters/", name);
    }
    for (const char* name :
         {"dingzi", "shuipao", "lingdang", "citie", "huixuanbiao", "quantou", "dapao", "dengpao", "feiji"}) {
        add("nomaltower/", name);
    }
    for (const char* name :
         {"porcello", "lalune", "minobor", "vastokrag", "tuku", "brakomar", "pyrelle", "nivadra", "granbark",
          "volodrin", "brakomar_dazhao", "pyrelle_dazhao", "nivadra_dazhao", "granbark_dazhao", "volodrin_dazhao"}) {
        add("herotower/", name);
    }
    return files;
}

bool BattleRunner::mountBundle() {
    // Fails before touching any singleton when the bundle folder lacks 001.zpk.
    if (!std::filesystem::exists(std::filesystem::path(_options.bundleDir) / "001.zpk")) {
        _error = "no 001.zpk in " + _options.bundleDir;
        return false;
    }
    std::string writable = _options.writableDir;
    if (writable.empty()) {
        // With no writableDir a unique temporary folder is made and its path kept in _ownWritable,
        // which is what tells the destructor to remove it.
        std::string pattern = (std::filesystem::temp_directory_path() / "battlesim-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX of the buffer in place and returns null on failure,
        // leaving _ownWritable empty.
        const char* made = mkdtemp(pattern.data());
        if (made == nullptr) {
            _error = "cannot make a temporary folder";
            return false;
        }
        _ownWritable = made;
        writable = _ownWritable;
    }
    // Instances from an earlier battle are cleared before the file layer is installed for this
    // bundle and writable folder.
    resetSingletons();
    kelno::EngineFileUtils::installFor(_options.bundleDir, writable);
    FileUtils::getInstance()->setSearchPaths(FileUtils::getInstance()->getSearchPaths());
    ZpFileCache::getInstance()->addPackage("001.zpk");
    return true;
}

void BattleRunner::storeTutorialDone() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Writes each key/value pair of the table into the saved state through Zy_Utils, in table
    // order.
    for (const auto& [key, value] : TUTORIAL_DONE_KEYS) {
        utils->setIntegerForKey(key, value);
    }
}

bool BattleRunner::runFramesUntil(const std::function<bool()>& condition) {
    // The limit is 30 / 0.02 = 1500 frames. The condition is checked before each frame and once
    // more after the loop, so any side effect in it (start presses dialogs there) runs every
    // frame; the result is that last check.
    const int limit = static_cast<int>(START_LIMIT_SECONDS / FRAME_SECONDS);
    for (int frame = 0; frame < limit && !condition(); ++frame) {
        _harness->step(FRAME_SECONDS);
    }
    return condition();
}

bool BattleRunner::enter() {
    if (!mountBundle()) {
        return false;
    }
    // Audio is silenced and battle statistics are routed into _statistics before the harness
    // exists.
    CocosDenshion::SimpleAudioEngine::setSilent(true);
    kelno::tj::setSink([this](const kelno::tj::Record& record) { _statistics.push_back(record); });
    HeadlessHarness::Config screen;
    // A tablet run uses a 960 x 640 exact-fit screen; otherwise the harness's default config
    // stands.
    if (_options.tablet) {
        screen.frameSize = screen.designSize = Size(960, 640);
        screen.policy = ResolutionPolicy::EXACT_FIT;
    }
    _harness = std::make_unique<HeadlessHarness>(screen);
    _harness->runWithScene(Scene::create());
    _harness->step(FRAME_SECONDS);

    // Zy_Utils seeds the C generator from the clock when it is made: make it first, then seed.
    Zy_Utils* utils = Zy_Utils::getInstance();
    std::srand(_options.seed);
    ConfigData* tables = ConfigData::getInstance();
    // The test row replaces the bundle's before the lookup, so the id check below sees it.
    if (_options.levelRow) {
        tables->setLevelInfo(*_options.levelRow);
    }
    // A level missing from the table is detected by the returned row carrying a different id than
    // the one asked for.
    if (tables->getLevelInfo(_options.level).id != _options.level) {
        _error = "no level " + std::to_string(_options.level) + " in Config/GameLevel.csv";
        return false;
    }
    if (_options.tutorialDone) {
        storeTutorialDone();
    }
    utils->setCurLevel(_options.level);
    // The logo screen loads these before any battle; a battle entered directly loads them itself.
    for (const std::string& file : LogoLayer::sharedArmatureFiles()) {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
    const std::string level = std::to_string(_options.level);
    GameManager::getInstance()->setWaveTablesOverride(_options.waves);
    // Goes through the screen switch the game uses, so its entry rule applies; any return other
    // than 1 counts as refused.
    if (LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_BATTLE, -1) != 1) {
        _error = "the battle of level " + level + " cannot be entered (no power, or its price is not paid)";
        return false;
    }
    _layer = dynamic_cast<GameLayer*>(LayerManager::getInstance()->getCurrentLayer());
    // A current layer that is not a GameLayer fails at once; otherwise up to 1500 frames are
    // stepped until the scene reports it is built.
    if (_layer == nullptr || !runFramesUntil([this]() { return _layer->isBuilt(); })) {
        _error = "the battle scene of level " + level + " was not built";
        return false;
    }
    _map = _layer->getMap();
    if (_map == nullptr) {
        _error = "cannot read the map of level " + level;
        return false;
    }
    // Marks entry done so start does not mount and enter a second time.
    _entered = true;
    return true;
}

bool BattleRunner::start() {
    if (!_entered && !enter()) {
        return false;
    }
    const std::string level = std::to_string(_options.level);
    // Every TAP action is checked against the map before any frame runs, so a bad cell fails start
    // without playing.
    for (const PlayerAction& action : _options.actions) {
        if (action.kind == PlayerAction::TAP && _map->getTile(action.x, action.y) == nullptr) {
            _error = "tap outside the map: " + std::to_string(action.x) + "," + std::to_string(action.y);
            return false;
        }
    }
    // Held until the level has started, so that the battle tick of the frame in which the countdown
    // starts the level only applies the queues: the battle's first step is the runner's first.
    Zy_Utils::getInstance()->setDialogPause(1);
    // Each frame first presses any dialog that has appeared, then checks whether the level
    // started.
    const bool started = runFramesUntil([this]() {
        pressDialogsBeforeTheBattle();
        return _layer->isLevelStarted();
    });
    if (!started) {
        _error = "level " + level + " did not start";
        return false;
    }
    Zy_Utils::getInstance()->setDialogPause(0);
    _layer->setResultListener([this](int result) {
        // Taken while the battle stands: a loss replaces the scene in this very frame.
        _steps = _layer->getTickCount() - _ticksBeforeStart;
        // Only the first result is kept; a later call updates _steps but leaves the result and its
        // summary as first taken.
        if (_result == 0) {
            _result = result;
            _lastSummary = summary();
        }
    });
    // The tick count at level start is the baseline for _steps, e.g. 500 at start and 700 later
    // gives step 200.
    _ticksBeforeStart = _layer->getTickCount();
    _steps = 0;
    // Scripted towers go down at step 0, before the step-0 actions.
    for (const TowerOrder& order : _options.towers) {
        if (!placeTower(order)) {
            return false;
        }
    }
    return performDueActions();
}

// The player presses the before-battle dialog's start and takes the new tower as soon as they show.
void BattleRunner::pressDialogsBeforeTheBattle() {
    // Each dialog is looked for only among the layer's direct children and pressed through its own
    // onButton; either may be absent in a given frame.
    if (auto* before = findChild<BeforeGameLayer>(_layer)) {
        if (auto* start = dynamic_cast<ZyButton*>(findByTag(before, BeforeGameLayer::TAG_START))) {
            before->onButton(start);
        }
    }
    if (auto* newTower = findChild<UnlockNewTowerLayer>(_layer)) {
        if (auto* take = dynamic_cast<ZyButton*>(findByTag(newTower, UnlockNewTowerLayer::TAG_TAKE))) {
            newTower->onButton(take);
        }
    }
}

bool BattleRunner::performDueActions() {
    // Actions move to the due list in list order and the scan stops at the first one not yet due,
    // so an action listed before one with an earlier step holds it back until its own step.
    while (_nextAction < _options.actions.size() && _options.actions[_nextAction].step <= _steps) {
        _dueActions.push_back(_options.actions[_nextAction]);
        ++_nextAction;
    }
    // In order; an action that waits (for gold, for a hero) stays due and lets the others act.
    std::vector<PlayerAction> waiting;
    for (const PlayerAction& action : _dueActions) {
        const int done = perform(action);
        // A failed action ends the pass at once and leaves _dueActions as it was.
        if (done < 0) {
            return false;
        }
        if (done == 0) {
            waiting.push_back(action);
        }
    }
    // Done actions are dropped; those still waiting keep their order for the next step.
    _dueActions.swap(waiting);
    return true;
}

// Marks the error as the player's refused order, as isRefusal reports, and returns false so
// callers can return it or chain it after ||.
bool BattleRunner::refuse(const std::string& message) {
    _error = message;
    _refused = true;
    return false;
}

int BattleRunner::perform(const PlayerAction& action) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Returns 1 when done, 0 to wait, -1 to fail. UPGRADE, SELL and BUILD wait while the battle
    // gold is below priceOf; SELL's price is 0, so it never waits.
    switch (action.kind) {
    case PlayerAction::TAP:
        if (_map->getTile(action.x, action.y) == nullptr) {
            _error = "tap outside the map: " + std::to_string(action.x) + "," + std::to_string(action.y);
            return -1;
        }
        // The cell centre is in map coordinates and is converted to world space so the harness tap
        // lands on it.
        _harness->tap(_map->convertToWorldSpace(MapLayer::cellCentre(action.x, action.y)));
        return 1;
    case PlayerAction::SPEED:
        pressButton(action.x == 2 ? GameLayer::SPEED_BUTTON_TAG : GameLayer::DOUBLE_SPEED_BUTTON_TAG);
        return 1;
    case PlayerAction::PAUSE:
        pressButton(GameLayer::PAUSE_BUTTON_TAG);
        return 1;
    case PlayerAction::RESUME:
        pressButton(GameLayer::RESUME_BUTTON_TAG);
        return 1;
    case PlayerAction::KING:
        // Grants one king item when none is owned, so pressing the button has an item to use.
        if (utils->getKingCount() < 1) {
            utils->addKing(1, 0);
        }
        pressButton(GameLayer::KING_BUTTON_TAG);
        return 1;
    case PlayerAction::UPGRADE:
    case PlayerAction::SELL:
    case PlayerAction::BUILD:
        if (utils->getBattleGold() < priceOf(action)) {
            return 0;
        }
        if (action.kind == PlayerAction::BUILD) {
            // A due BUILD is placed at level 1 through the same path as a scripted tower; a
            // refusal there fails the run.
            return placeTower(TowerOrder{action.type, action.x, action.y, 1}) ? 1 : -1;
        }
        return useUpgradeRing(action) ? 1 : -1;
    case PlayerAction::ULTIMATE: {
        // x carries the hero type here. A full bar first transforms the hero, a partner-full bar
        // releases its skill, and any other state waits.
        BaseFort* hero = GameManager::getInstance()->findHeroTower(action.x);
        if (hero == nullptr) {
            refuse("no hero " + std::to_string(action.x) + " on the map");
            return -1;
        }
        if (hero->getState() == FORT_STATE_FULL) {
            hero->transform();
            return 1;
        }
        if (hero->getState() == FORT_STATE_PARTNER_FULL) {
            hero->releaseSkill();
            return 1;
        }
        return 0;
    }
    }
    return -1;
}

int BattleRunner::priceOf(const PlayerAction& action) const {
    // BUILD costs the first entry of the tower's cost row, or 0 when the row is empty. UPGRADE
    // costs the next upgrade price of a tower below level 3; at level 3, on an empty cell or for
    // other kinds the price is 0, so the action does not wait and useUpgradeRing decides.
    if (action.kind == PlayerAction::BUILD) {
        const TowerInfo row = ConfigData::getInstance()->getTowerInfo(action.type);
        return row.cost.empty() ? 0 : row.cost.front();
    }
    if (action.kind != PlayerAction::UPGRADE) {
        return 0;
    }
    TiledDate* tile = _map->getTile(action.x, action.y);
    auto* tower = tile != nullptr ? dynamic_cast<BaseFort*>(tile->getOccupant()) : nullptr;
    return tower != nullptr && tower->getLevel() < 3 ? tower->getNextUpgradePrice() : 0;
}

bool BattleRunner::useUpgradeRing(const PlayerAction& action) {
    const std::string cell = std::to_string(action.x) + "," + std::to_string(action.y);
    TiledDate* tile = _map->getTile(action.x, action.y);
    auto* tower = tile != nullptr ? dynamic_cast<BaseFort*>(tile->getOccupant()) : nullptr;
    // Empty cells and hero towers are refused.
    if (tower == nullptr || tower->isHero()) {
        return refuse("no tower with an upgrade ring on cell " + cell);
    }
    // The ring's click methods do the sale or upgrade; a false from them becomes a refusal.
    TowerGradeItem* ring = TowerGradeItem::create(tower);
    if (ring == nullptr) {
        return refuse("the upgrade ring of cell " + cell + " cannot be opened");
    }
    if (action.kind == PlayerAction::SELL) {
        return ring->clickSale() || refuse("the tower on cell " + cell + " cannot be sold");
    }
    if (tower->getLevel() >= 3) {
        return refuse("the tower on cell " + cell + " is at level 3");
    }
    // Price and gold are read before clicking so the refusal message can report them.
    const int price = tower->getNextUpgradePrice();
    const int gold = Zy_Utils::getInstance()->getBattleGold();
    return ring->clickUpgrade() || refuse("the upgrade of the tower on cell " + cell + " costs " +
                                          std::to_string(price) + " gold, the battle has " + std::to_string(gold));
}

bool BattleRunner::placeTower(const TowerOrder& order) {
    const std::string cellName = std::to_string(order.x) + "," + std::to_string(order.y);
    TiledDate* cell = _map->getTile(order.x, order.y);
    // An occupied or missing cell is a plain error, not a refusal; an unbuildable type or too
    // little gold is a refusal.
    if (cell == nullptr || cell->getKind() != TILE_KIND_FREE) {
        _error = "cell " + cellName + " is not a free tower spot";
        return false;
    }
    if (!BaseFort::isBuildable(order.type)) {
        return refuse("no tower of type " + std::to_string(order.type) + " can be built");
    }
    const TowerInfo row = ConfigData::getInstance()->getTowerInfo(order.type);
    const int price = row.cost.empty() ? 0 : row.cost.front();
    const int gold = Zy_Utils::getInstance()->getBattleGold();
    if (gold < price) {
        return refuse("tower " + std::to_string(order.type) + " on cell " + cellName + " costs " +
                      std::to_string(price) + " gold, the battle has " + std::to_string(gold));
    }
    // Built as the player builds: an ordinary tower through the build ring of the spot, a hero
    // placed by its type; both paid from the battle gold.
    _map->setSelectedTile(cell);
    // A hero is built by type and also gets its HUD button on the layer.
    if (BaseFort::isHeroType(order.type)) {
        _map->buildTowerOnSelectedTile(order.type, 1, 0);
        _layer->addHeroButton(order.type);
    } else {
        TowerCreateItem* ring = TowerCreateItem::create(_map);
        if (ring == nullptr || !ring->chooseTower(order.type)) {
            // A type the level does not offer is built the same way, at its price.
            _map->buildTowerOnSelectedTile(order.type, 1, 0);
        }
    }
    _map->setSelectedTile(nullptr);
    // Each level above 1 is one upgrade through the ring, e.g. level 3 gives two upgrades, each
    // refused when the gold falls short.
    for (int level = 1; level < order.level; ++level) {
        PlayerAction upgrade;
        upgrade.kind = PlayerAction::UPGRADE;
        upgrade.x = order.x;
        upgrade.y = order.y;
        if (!useUpgradeRing(upgrade)) {
            return false;
        }
    }
    return true;
}

void BattleRunner::pressButton(int tag) {
    ZyButton* button = _layer->getHudButton(tag);
    // The tap goes to the button's position converted from its parent's space to world space, so
    // it passes through the scene's touch handling; a hidden or disabled button is silently
    // skipped.
    if (button != nullptr && button->isVisible() && button->isTouchEnabled()) {
        _harness->tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
    // Otherwise it is not there to press: the speed already set, the battle already paused.
}

void BattleRunner::frame() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The pause flag is set for the frame so the battle tick does not advance, then restored to
    // its prior value, so a battle the player paused stays paused.
    const bool paused = utils->isBattlePause();
    utils->setBattlePause(true);
    _harness->step(FRAME_SECONDS);
    utils->setBattlePause(paused);
}

void BattleRunner::tapScreen(float x, float y) {
    _harness->tap(Vec2(x, y));
}

int BattleRunner::step() {
    // Does nothing and returns 0 once an error is set; due actions run only while the battle layer
    // exists and no result has come.
    if (!_error.empty() || (_layer != nullptr && _result == 0 && !performDueActions())) {
        return 0;
    }
    const int before = _result;
    _harness->step(FRAME_SECONDS);
    // The result listener changed _result during this frame, so the result is returned once; later
    // steps return 0.
    if (_result != before) {
        forgetEndedBattle();
        return _result; // heard from the battle in this frame
    }
    if (forgetEndedBattle() || _result != 0) {
        return 0; // the battle has ended: its schedules are stopped, the result screen follows
    }
    // At double speed the tick count advances by two per frame, so _steps can grow by two in one
    // call.
    _steps = _layer->getTickCount() - _ticksBeforeStart;
    return 0;
}

bool BattleRunner::forgetEndedBattle() {
    // A layer that is no longer running has left with its scene, so both raw pointers are dropped
    // before they could be used.
    if (_layer != nullptr && !_layer->isRunning()) {
        _layer = nullptr; // the battle layer is gone with its scene
        _map = nullptr;
    }
    return _layer == nullptr;
}

int BattleRunner::run(const std::function<void(int step, int result)>& trace) {
    // Frames are bounded too: steps stop counting once the battle's tick has stopped.
    const int frameLimit = 2 * _options.maxSteps;
    for (int frames = 0; _steps < _options.maxSteps && frames < frameLimit && _error.empty(); ++frames) {
        const int result = step();
        if (trace) {
            trace(_steps, result);
        }
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

bool BattleRunner::runToResultScreen() {
    // Needs a result and a harness. Each of at most 1500 frames tries the give-up, drops the layer
    // once its scene is gone and looks for a GameOverLayer among the running scene's direct
    // children.
    if (_result == 0 || _harness == nullptr) {
        return false;
    }
    // An escort failure: the player gives up once the dialog offers it (after its countdown).
    auto giveUp = [this]() {
        auto* failure = _layer != nullptr ? findChild<ProtegeGameOverLayer>(_layer) : nullptr;
        auto* button = failure != nullptr ? findByTag(failure, ProtegeGameOverLayer::TAG_GIVE_UP) : nullptr;
        if (button != nullptr && button->isVisible()) {
            failure->onButton(static_cast<ZyButton*>(button));
        }
    };
    auto resultShown = [this, giveUp]() {
        giveUp();
        forgetEndedBattle();
        return findChild<GameOverLayer>(Director::getInstance()->getRunningScene()) != nullptr;
    };
    return runFramesUntil(resultShown);
}

int BattleRunner::getAliveMonsters() const {
    int alive = 0;
    // Counts the battle manager's monsters that are non-null and alive.
    for (BaseMonster* monster : GameManager::getInstance()->getMonsters()) {
        if (monster != nullptr && monster->isAlive()) {
            ++alive;
        }
    }
    return alive;
}

int BattleRunner::getTimeLeft() const {
    // Gives 0 once the battle layer has been forgotten.
    return _layer != nullptr ? _layer->getTimeLeft() : 0;
}

std::string BattleRunner::summary() const {
    // After a result the snapshot from the result listener is returned, so the figures are those
    // of the frame the result came in, not of the state after the scene changed.
    if (_result != 0 && !_lastSummary.empty()) {
        return _lastSummary;
    }
    GameManager* manager = GameManager::getInstance();
    std::ostringstream line;
    line << "result=" << _result << " steps=" << _steps << " wave=" << manager->getCurrentWave() << "/"
         << manager->getTotalWaves() << " gold=" << Zy_Utils::getInstance()->getBattleGold()
         << " monsters=" << getAliveMonsters();
    return line.str();
}

std::string BattleRunner::traceLine() const {
    // Unlike summary it is built from the current state every time and adds the bullet and tower
    // counts.
    GameManager* manager = GameManager::getInstance();
    std::ostringstream line;
    line << "step=" << _steps << " wave=" << manager->getCurrentWave() << "/" << manager->getTotalWaves()
         << " gold=" << Zy_Utils::getInstance()->getBattleGold() << " monsters=" << getAliveMonsters()
         << " bullets=" << manager->getBullets().size() << " towers=" << manager->getTowers().size();
    return line.str();
}
