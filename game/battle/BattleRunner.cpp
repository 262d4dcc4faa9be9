#include "BattleRunner.h"

#include "BaseFort.h"
#include "BaseMonster.h"
#include "ConfigData.h"
#include "GameManager.h"
#include "LayerManager.h"
#include "MapLayer.h"
#include "TowerCreateItem.h"
#include "TowerGradeItem.h"
#include "Zy_Utils.h"

#include "kelno/core/EngineFileUtils.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Platform.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/ZpFileCache.h"

#include "SimpleAudioEngine.h"
#include "cocos2d.h"
#include "cocostudio/CocoStudio.h"
#include "platform/HeadlessHarness.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

USING_NS_CC;

namespace {

constexpr float FRAME_SECONDS = 0.02f;

} // namespace

BattleRunner::BattleRunner(BattleOptions options) : _options(std::move(options)) {}

BattleRunner::~BattleRunner() {
    GameManager::getInstance()->reset();
    _map = nullptr;
    _scene = nullptr;
    _harness.reset();
    resetSingletons();
    if (!_ownWritable.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_ownWritable, ignored);
    }
}

void BattleRunner::resetSingletons() {
    Zy_Utils::destroyInstance();
    ConfigData::destroyInstance();
    CocosDenshion::SimpleAudioEngine::end();
    cocostudio::ArmatureDataManager::destroyInstance();
    SpriteFrameCache::destroyInstance();
    LayerManager::getInstance()->reset();
    UserDefault::destroyInstance();
    kelno::Prefs::destroyInstance();
    ZpFileCache::destroyInstance();
    kelno::FileUtils::destroyInstance();
    FileUtils::destroyInstance();
}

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
    if (!std::filesystem::exists(std::filesystem::path(_options.bundleDir) / "001.zpk")) {
        _error = "no 001.zpk in " + _options.bundleDir;
        return false;
    }
    std::string writable = _options.writableDir;
    if (writable.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "battlesim-XXXXXX").string();
        const char* made = mkdtemp(pattern.data());
        if (made == nullptr) {
            _error = "cannot make a temporary folder";
            return false;
        }
        _ownWritable = made;
        writable = _ownWritable;
    }
    resetSingletons();
    kelno::Platform::setBundlePath(_options.bundleDir);
    kelno::Platform::setDocumentsPath(writable);
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(writable + "/");
    files->setDefaultResourceRootPath(_options.bundleDir + "/");
    kelno::EngineFileUtils::install();
    FileUtils::getInstance()->setSearchPaths(FileUtils::getInstance()->getSearchPaths());
    ZpFileCache::getInstance()->addPackage("001.zpk");
    return true;
}

bool BattleRunner::start() {
    if (!mountBundle()) {
        return false;
    }
    CocosDenshion::SimpleAudioEngine::setSilent(true);
    _harness = std::make_unique<HeadlessHarness>();
    _scene = Scene::create();
    _harness->runWithScene(_scene);
    _harness->step(FRAME_SECONDS);

    // Zy_Utils seeds the C generator from the clock when it is made: make it first, then seed.
    Zy_Utils* utils = Zy_Utils::getInstance();
    std::srand(_options.seed);
    const LevelInfo level =
        _options.levelRow ? *_options.levelRow : ConfigData::getInstance()->getLevelInfo(_options.level);
    if (level.id != _options.level) {
        _error = "no level " + std::to_string(_options.level) + " in Config/GameLevel.csv";
        return false;
    }
    utils->setCurLevel(_options.level);
    utils->setGameSpeed(1.0f);
    utils->setUnlockPause(0);
    utils->setDialogPause(0);
    utils->setBattlePause(false);
    utils->setSkillFreeze(0);
    // The escorted character's first stop opens a tutorial step that waits for a tap and holds the
    // battle; the runner plays as someone who has seen it.
    utils->setIntegerForKey("k_10", 1);
    utils->setBattleGold(level.startGold);
    LayerManager::getInstance()->setLayerType(LayerManager::SCREEN_BATTLE);

    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/gamelayer/gamelayer.plist");
    for (const std::string& file : armatureFiles()) {
        cocostudio::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }

    GameManager* manager = GameManager::getInstance();
    manager->reset();
    _map = MapLayer::create(nullptr, level);
    if (_map == nullptr) {
        _error = "cannot read the map of level " + std::to_string(_options.level);
        return false;
    }
    _map->setAnchorPoint(Vec2(0.5f, 0.5f));
    _map->setPosition(Vec2(Director::getInstance()->getWinSize().width / 2, 320));
    _scene->addChild(_map, 2);
    if (_options.waves || _options.levelRow) {
        manager->loadLevel(_map, level, _options.waves ? *_options.waves : readLevelWaves(level));
    } else {
        manager->loadLevel(_map);
    }
    _map->buildPresetTowers();
    for (const TowerOrder& order : _options.towers) {
        if (!placeTower(order)) {
            return false;
        }
    }
    // The towers and the map enter the running scene in the next frame; taps need their listeners.
    _harness->step(FRAME_SECONDS);
    return performDueActions();
}

bool BattleRunner::performDueActions() {
    while (_nextAction < _options.actions.size() && _options.actions[_nextAction].step <= _steps) {
        _dueActions.push_back(_options.actions[_nextAction]);
        ++_nextAction;
    }
    // In order; an action that waits (for gold, for a hero) stays due and lets the others act.
    std::vector<PlayerAction> waiting;
    for (const PlayerAction& action : _dueActions) {
        const int done = perform(action);
        if (done < 0) {
            return false;
        }
        if (done == 0) {
            waiting.push_back(action);
        }
    }
    _dueActions.swap(waiting);
    return true;
}

bool BattleRunner::refuse(const std::string& message) {
    _error = message;
    _refused = true;
    return false;
}

int BattleRunner::perform(const PlayerAction& action) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    switch (action.kind) {
    case PlayerAction::TAP:
        if (_map->getTile(action.x, action.y) == nullptr) {
            _error = "tap outside the map: " + std::to_string(action.x) + "," + std::to_string(action.y);
            return -1;
        }
        _harness->tap(MapLayer::cellCentre(action.x, action.y) + _map->getScreenOffset());
        return 1;
    case PlayerAction::SPEED:
        utils->setGameSpeed(static_cast<float>(action.x));
        return 1;
    case PlayerAction::PAUSE:
        utils->setUnlockPause(1);
        return 1;
    case PlayerAction::RESUME:
        utils->setUnlockPause(0);
        return 1;
    case PlayerAction::KING:
        GameManager::getInstance()->killAll();
        return 1;
    case PlayerAction::UPGRADE:
    case PlayerAction::SELL:
    case PlayerAction::BUILD:
        if (utils->getBattleGold() < priceOf(action)) {
            return 0;
        }
        if (action.kind == PlayerAction::BUILD) {
            return placeTower(TowerOrder{action.type, action.x, action.y, 1}) ? 1 : -1;
        }
        return useUpgradeRing(action) ? 1 : -1;
    case PlayerAction::ULTIMATE: {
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
    if (tower == nullptr || tower->isHero()) {
        return refuse("no tower with an upgrade ring on cell " + cell);
    }
    TowerGradeItem* ring = TowerGradeItem::create(tower, 0);
    if (ring == nullptr) {
        return refuse("the upgrade ring of cell " + cell + " cannot be opened");
    }
    if (action.kind == PlayerAction::SELL) {
        return ring->clickSale() || refuse("the tower on cell " + cell + " cannot be sold");
    }
    if (tower->getLevel() >= 3) {
        return refuse("the tower on cell " + cell + " is at level 3");
    }
    const int price = tower->getNextUpgradePrice();
    const int gold = Zy_Utils::getInstance()->getBattleGold();
    return ring->clickUpgrade() || refuse("the upgrade of the tower on cell " + cell + " costs " +
                                          std::to_string(price) + " gold, the battle has " + std::to_string(gold));
}

bool BattleRunner::placeTower(const TowerOrder& order) {
    const std::string cellName = std::to_string(order.x) + "," + std::to_string(order.y);
    TiledDate* cell = _map->getTile(order.x, order.y);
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
    if (BaseFort::isHeroType(order.type)) {
        _map->buildTowerOnSelectedTile(order.type, 1, 0);
    } else {
        TowerCreateItem* ring = TowerCreateItem::create(_map);
        if (ring == nullptr || !ring->chooseTower(order.type)) {
            // A type the level does not offer is built the same way, at its price.
            _map->buildTowerOnSelectedTile(order.type, 1, 0);
        }
    }
    _map->setSelectedTile(nullptr);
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

void BattleRunner::frame() {
    _harness->step(FRAME_SECONDS);
}

void BattleRunner::tapScreen(float x, float y) {
    _harness->tap(Vec2(x, y));
}

int BattleRunner::step() {
    if (!_error.empty() || (_steps > 0 && !performDueActions())) {
        return 0;
    }
    _harness->step(FRAME_SECONDS);
    GameManager* manager = GameManager::getInstance();
    int result = manager->update();
    ++_steps;
    if (result == 0 && manager->getResult() == 0 && manager->isGiftBoxMode()) {
        // The time level's clock stops for the unlock, dialog and battle pauses only.
        Zy_Utils* utils = Zy_Utils::getInstance();
        if (!utils->isUnlockPause() && !utils->isDialogPause() && !utils->isBattlePause()) {
            const int left = _timeLeft;
            _timeLeft -= GameManager::STEP_MS;
            if (left <= 30) {
                result = 1;
            }
        }
    }
    if (result != 0) {
        _result = result;
    }
    return result;
}

int BattleRunner::run(const std::function<void(int step, int result)>& trace) {
    while (_steps < _options.maxSteps && _error.empty()) {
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

int BattleRunner::getAliveMonsters() const {
    int alive = 0;
    for (BaseMonster* monster : GameManager::getInstance()->getMonsters()) {
        if (monster != nullptr && monster->isAlive()) {
            ++alive;
        }
    }
    return alive;
}

std::string BattleRunner::summary() const {
    GameManager* manager = GameManager::getInstance();
    std::ostringstream line;
    line << "result=" << _result << " steps=" << _steps << " wave=" << manager->getCurrentWave() << "/"
         << manager->getTotalWaves() << " gold=" << Zy_Utils::getInstance()->getBattleGold()
         << " monsters=" << getAliveMonsters();
    return line.str();
}

std::string BattleRunner::traceLine() const {
    GameManager* manager = GameManager::getInstance();
    std::ostringstream line;
    line << "step=" << _steps << " wave=" << manager->getCurrentWave() << "/" << manager->getTotalWaves()
         << " gold=" << Zy_Utils::getInstance()->getBattleGold() << " monsters=" << getAliveMonsters()
         << " bullets=" << manager->getBullets().size() << " towers=" << manager->getTowers().size();
    return line.str();
}

namespace {

bool parseNumber(const std::string& text, long min, long max, long& value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || parsed < min || parsed > max) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace

bool BattleRunner::parseArguments(const std::vector<std::string>& args, BattleOptions& options, bool& trace,
                                  std::string& error) {
    bool levelGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        const std::string value = hasValue ? args[i + 1] : std::string();
        long number = 0;
        if (arg == "--trace") {
            trace = true;
            continue;
        }
        if (!hasValue) {
            error = "bad argument \"" + arg + "\"";
            return false;
        }
        ++i;
        if (arg == "--bundle") {
            options.bundleDir = value;
        } else if (arg == "--level" && parseNumber(value, 1, 100000, number)) {
            options.level = static_cast<int>(number);
            levelGiven = true;
        } else if (arg == "--max-steps" && parseNumber(value, 1, 100000000, number)) {
            options.maxSteps = static_cast<int>(number);
        } else if (arg == "--seed" && parseNumber(value, 0, 4294967295L, number)) {
            options.seed = static_cast<unsigned int>(number);
        } else if (arg == "--tower") {
            TowerOrder order;
            if (!parseTower(value, order)) {
                error = "bad tower \"" + value + "\" (TYPE@X,Y[:LEVEL])";
                return false;
            }
            options.towers.push_back(order);
        } else if (arg == "--tap") {
            PlayerAction tap;
            if (!parseCell(value, tap.x, tap.y)) {
                error = "bad tap \"" + value + "\" (X,Y)";
                return false;
            }
            options.actions.push_back(tap);
        } else if (arg == "--at") {
            PlayerAction action;
            if (!parseAction(value, action)) {
                error = "bad action \"" + value +
                        "\" (STEP:tap:X,Y, STEP:speed:1|2, STEP:pause, STEP:resume, STEP:king, STEP:upgrade:X,Y, "
                        "STEP:sell:X,Y, STEP:build:TYPE@X,Y, STEP:ultimate:H)";
                return false;
            }
            options.actions.push_back(action);
        } else {
            error = "bad argument \"" + arg + " " + value + "\"";
            return false;
        }
    }
    if (!levelGiven) {
        error = "no --level";
        return false;
    }
    std::stable_sort(options.actions.begin(), options.actions.end(),
                     [](const PlayerAction& a, const PlayerAction& b) { return a.step < b.step; });
    return true;
}

bool BattleRunner::parseCell(const std::string& text, int& x, int& y) {
    int column = 0;
    int row = 0;
    char comma = 0;
    char extra = 0;
    std::istringstream in(text);
    if (!(in >> column >> comma >> row) || comma != ',' || (in >> extra)) {
        return false;
    }
    x = column;
    y = row;
    return true;
}

bool BattleRunner::parseAction(const std::string& text, PlayerAction& action) {
    const size_t colon = text.find(':');
    long step = 0;
    if (colon == std::string::npos || !parseNumber(text.substr(0, colon), 0, 100000000, step)) {
        return false;
    }
    const std::string rest = text.substr(colon + 1);
    const size_t split = rest.find_first_of(": ");
    const std::string name = rest.substr(0, split);
    const std::string value = split == std::string::npos ? std::string() : rest.substr(split + 1);
    PlayerAction parsed;
    parsed.step = static_cast<int>(step);
    long number = 0;
    if (name == "tap" || name == "upgrade" || name == "sell") {
        parsed.kind = name == "tap" ? PlayerAction::TAP : name == "upgrade" ? PlayerAction::UPGRADE : PlayerAction::SELL;
        if (!parseCell(value, parsed.x, parsed.y)) {
            return false;
        }
    } else if (name == "build") {
        TowerOrder order;
        if (!parseTower(value, order) || order.level != 1) {
            return false;
        }
        parsed.kind = PlayerAction::BUILD;
        parsed.type = order.type;
        parsed.x = order.x;
        parsed.y = order.y;
    } else if (name == "ultimate") {
        parsed.kind = PlayerAction::ULTIMATE;
        if (!parseNumber(value, BaseFort::FIRST_HERO_TYPE, BaseFort::LAST_TYPE, number)) {
            return false;
        }
        parsed.x = static_cast<int>(number);
    } else if (name == "speed") {
        parsed.kind = PlayerAction::SPEED;
        if (!parseNumber(value, 1, 2, number)) {
            return false;
        }
        parsed.x = static_cast<int>(number);
    } else {
        static const std::pair<const char*, PlayerAction::Kind> plain[] = {
            {"pause", PlayerAction::PAUSE}, {"resume", PlayerAction::RESUME}, {"king", PlayerAction::KING}};
        auto found = std::find_if(std::begin(plain), std::end(plain),
                                  [&name](const auto& entry) { return name == entry.first; });
        if (found == std::end(plain) || split != std::string::npos) {
            return false;
        }
        parsed.kind = found->second;
    }
    action = parsed;
    return true;
}

bool BattleRunner::parseTower(const std::string& text, TowerOrder& order) {
    int type = 0;
    int x = 0;
    int y = 0;
    int level = 1;
    char at = 0;
    char comma = 0;
    char colon = 0;
    std::istringstream in(text);
    if (!(in >> type >> at >> x >> comma >> y) || at != '@' || comma != ',') {
        return false;
    }
    if (in >> colon) {
        if (colon != ':' || !(in >> level) || level < 1 || level > 3) {
            return false;
        }
        char extra = 0;
        if (in >> extra) {
            return false;
        }
    }
    order = TowerOrder{type, x, y, level};
    return true;
}
