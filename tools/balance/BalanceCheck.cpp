/*
 * Checks level balance by running each level headless through BattleRunner. check plays a level
 * twice. In the bare run nobody builds, and that battle must be lost. In the defended run
 * PlacementPlayer plays with gold scaled by a share that grows along the level curve, and that
 * battle must be won. Optionally it bisects the smallest winning share. PlacementPlayer steps the
 * runner itself; between steps it buys towers, upgrades and a hero on PlacementPlan's best spots,
 * taps for the walking escort and fills a BattleOutcome held by reference. Game state and gold go
 * through the GameManager and Zy_Utils singletons.
 */
#include "BalanceCheck.h"

#include "BarrierOnPath.h"
#include "BaseMonster.h"
#include "BattleRunner.h"
#include "BaseFort.h"
#include "BattleScreenshot.h"
#include "ConfigData.h"
#include "GameManager.h"
#include "MapLayer.h"
#include "PlacementPlan.h"
#include "Protege.h"
#include "TiledDate.h"
#include "TowerGradeItem.h"
#include "Zy_Utils.h"

#include "cocos2d.h"

#include <algorithm>
#include <cmath>
#include <sstream>

USING_NS_CC;

namespace balance {

namespace {

// Levels are numbered chapter*100 + n: six chapters of 14 levels, 101 to 614.
constexpr int kChapters = 6;
constexpr int kLevelsPerChapter = 14;
// Level modes as read from the level info; describe reports the boss only for mode 1.
constexpr int kGiftBoxMode = 3;
constexpr int kWalkingMode = 2;
// A cycle made only of this type is replaced by all firing types in PlacementPlayer's constructor.
constexpr int kSlowingTower = 2;
// Boss states below this are the stone forms (dormant, changing).
constexpr int kBossAwakeState = 1;
// The placement builds this many towers before it upgrades, then keeps upgrades level with builds.
constexpr int kTowersBeforeUpgrades = 3;
// The hero joins once this many towers stand.
constexpr int kTowersBeforeHero = 10;

// The tile's position is read as its grid cell, truncated to ints.
GridCell cellOf(TiledDate* cell) {
    return GridCell{static_cast<int>(cell->getPosition().x), static_cast<int>(cell->getPosition().y)};
}

// The cells a monster walks from start: first next cells, straight across a crossing.
Route walkRoute(TiledDate* start) {
    Route route;
    if (start == nullptr) {
        return route;
    }
    TiledDate* previous = start;
    TiledDate* current = start;
    route.push_back(cellOf(start));
    // Caps the walk at twice the cell count of the 13x7 grid, 182 cells, so a road that loops
    // still ends.
    const size_t limit = 13 * 7 * 2;
    while (route.size() < limit) {
        const std::vector<TiledDate*>& next = current->successors();
        if (next.empty()) {
            break;
        }
        TiledDate* chosen = next.front();
        // At a crossing the next cell must lie more than 1.99 from the previous one, i.e. straight
        // on. Coming from (3,2) into (4,2), the candidate (5,2) is 2 away and is taken, while
        // (4,3) is about 1.41 away and is skipped. If no candidate qualifies, the route ends.
        if (current->getRoadState() == ROAD_STATE_CROSSING) {
            chosen = nullptr;
            for (TiledDate* candidate : next) {
                if (candidate->getPosition().distance(previous->getPosition()) > 1.99f) {
                    chosen = candidate;
                    break;
                }
            }
            if (chosen == nullptr) {
                break;
            }
        }
        previous = current;
        current = chosen;
        route.push_back(cellOf(current));
    }
    return route;
}

std::vector<Route> routesOf(MapLayer* map) {
    std::vector<Route> routes{walkRoute(map->getFirstStart())};
    // A second start that is missing or is the same tile as the first adds no second route.
    if (map->getSecondStart() != nullptr && map->getSecondStart() != map->getFirstStart()) {
        routes.push_back(walkRoute(map->getSecondStart()));
    }
    return routes;
}

std::vector<GridCell> freeSpots(MapLayer* map) {
    std::vector<GridCell> spots;
    // Scans the whole 13x7 grid column by column, so spots come in x-then-y order.
    for (int x = 0; x < 13; ++x) {
        for (int y = 0; y < 7; ++y) {
            TiledDate* cell = map->getTile(x, y);
            if (cell != nullptr && cell->getKind() == TILE_KIND_FREE) {
                spots.push_back(GridCell{x, y});
            }
        }
    }
    return spots;
}

// A tap of the player at a design point (y up), through the view as a touch arrives from a window.
void tapAt(const Vec2& point) {
    GLView* view = Director::getInstance()->getOpenGLView();
    const Rect& viewport = view->getViewPortRect();
    const float height = Director::getInstance()->getWinSize().height;
    // Design coordinates are scaled and shifted by the viewport. y is flipped first, because
    // window touches count from the top.
    float x = point.x * view->getScaleX() + viewport.origin.x;
    float y = (height - point.y) * view->getScaleY() + viewport.origin.y;
    intptr_t id = 0;
    // A begin followed at once by an end with the same touch id arrives as a tap.
    view->handleTouchesBegin(1, &id, &x, &y);
    view->handleTouchesEnd(1, &id, &x, &y);
}

// What the player does besides building in a walking level: wakes the fallen character with a tap and
// picks the next wooden box on the road as the towers' target.
void helpTheEscort(MapLayer* map) {
    GameManager* manager = GameManager::getInstance();
    Protege* protege = manager->getProtege();
    if (protege != nullptr && protege->isWaitingForTap()) {
        // The map's screen offset turns the character's position into the design point tapAt
        // expects.
        tapAt(protege->getPosition() + map->getScreenOffset());
    }
    BaseItems* selected = manager->getSelectedTarget();
    // A live target that is already chosen is kept; a new one is picked only when it is gone.
    if (selected != nullptr && selected->isAlive()) {
        return;
    }
    for (BarrierOnPath* box : manager->getPathBoxes()) {
        // Taps the first live box of type 2 in the manager's list, then stops: at most one box tap
        // per call.
        if (box != nullptr && box->isAlive() && box->getType() == 2) {
            tapAt(box->getPosition() + map->getScreenOffset());
            return;
        }
    }
}

void recordEnd(const BattleRunner& runner, BattleOutcome& outcome) {
    GameManager* manager = GameManager::getInstance();
    outcome.result = runner.getResult();
    outcome.steps = runner.getSteps();
    outcome.wave = manager->getCurrentWave();
    outcome.totalWaves = manager->getTotalWaves();
    outcome.gold = Zy_Utils::getInstance()->getBattleGold();
    outcome.protegeLife = manager->getProtege() != nullptr ? manager->getProtege()->getLife() : -1;
    outcome.boxesSpawned = manager->getGiftBoxesSpawned();
    outcome.boxesFinished = manager->getGiftBoxesFinished();
    if (BaseMonster* boss = manager->getBoss()) {
        // bossAwake is only ever set, so a boss that woke at any point stays counted whatever its
        // final state.
        outcome.bossAwake = outcome.bossAwake || boss->getState() >= kBossAwakeState;
    }
}

// The player of the defended battle: buys the towers of the rotation on the plan's best spots as the
// gold comes in, helps the walking escort, and traces what it does.
class PlacementPlayer {
public:
    PlacementPlayer(BattleRunner& runner, const CheckOptions& options, double goldShare, BattleOutcome& outcome)
        : _runner(runner), _options(options), _goldShare(goldShare), _outcome(outcome),
          _manager(GameManager::getInstance()), _utils(Zy_Utils::getInstance()), _map(runner.getMap()),
          _mode(_manager->getLevelInfo().mode), _plan(routesOf(_map), weightingOf(_mode)) {
        _outcome.mode = _mode;
        _cycle = purchaseCycle(_manager->getLevelInfo().towers, options.firingTypes);
        // all_of is true for an empty cycle, so an empty cycle is replaced just like one made only
        // of slowing towers.
        const bool onlySlows =
            std::all_of(_cycle.begin(), _cycle.end(), [](int type) { return type == kSlowingTower; });
        if (options.anyTower || onlySlows) {
            _cycle = purchaseCycle(options.firingTypes, options.firingTypes);
            // Records in the outcome that the level's own tower list was set aside.
            _outcome.allTowers = true;
        }
    }

    void play() {
        buy();
        // Buys once before the first step, so the opening gold is spent at once. The loop ends at
        // the step limit or when step returns non-zero.
        while (_runner.getSteps() < _options.maxSteps && _runner.step() == 0) {
            traceStep();
            if (_mode == kWalkingMode) {
                helpTheEscort(_map);
            }
            pressHeroButton();
            // The boss state is sampled every step, because recordEnd sees only the last one.
            if (BaseMonster* boss = _manager->getBoss()) {
                _outcome.bossAwake = _outcome.bossAwake || boss->getState() >= kBossAwakeState;
            }
            buy();
        }
    }

private:
    // Walking levels weight the road near the start, gift-box levels weight it evenly, and all
    // others weight it towards the end.
    static RoadWeighting weightingOf(int mode) {
        if (mode == kWalkingMode) {
            return RoadWeighting::TowardsStart;
        }
        return mode == kGiftBoxMode ? RoadWeighting::Even : RoadWeighting::TowardsEnd;
    }

    // Buys as long as the gold allows: the hero once a few towers stand, then new towers of the
    // rotation on their best spots and, once a few stand, as many upgrades as towers, each of the
    // tower that covers the most road. What is due waits for its gold.
    void buy() {
        while (!_cycle.empty()) {
            // The hero waits for spare gold: it never holds up a tower or an upgrade.
            if (wantsHero() && buyHero()) {
                continue;
            }
            // An upgrade is due once three towers stand and fewer upgrades than towers were made.
            // So after the third tower, one upgrade comes before the fourth tower.
            const bool upgradeDue = _outcome.towersBuilt >= kTowersBeforeUpgrades && _upgrades < _outcome.towersBuilt;
            // When an upgrade is due, it is bought if the gold allows. A new tower takes its place
            // only if no tower can grow at all, so short gold waits rather than builds. When no
            // upgrade is due, a tower is built, and an upgrade is bought instead only if no spot
            // takes the tower. A false ends buying until the next step.
            const bool done = upgradeDue ? (upgradeBest(true) || (!upgradeBest(false) && buyNext()))
                                         : (buyNext() || (!canBuild() && upgradeBest(true)));
            if (!done) {
                return;
            }
        }
    }

    // The tower of the rotation that is due, its price with the handicap, and whether a spot takes it.
    bool canBuild() {
        // Checks only the spot, not the gold, so buy can tell a missing spot from missing gold.
        const TowerInfo info = ConfigData::getInstance()->getTowerInfo(_cycle[_bought % _cycle.size()]);
        GridCell spot;
        return !info.range.empty() && _plan.bestSpot(freeSpots(_map), info.range[0], spot);
    }

    // The real price divided by the share, rounded up: 100 costs 250 at share 0.4 and 64 at share
    // 1.58.
    int sharedPrice(int price) const { return static_cast<int>(std::ceil(price / _goldShare)); }

    // Pays a handicapped price for something that takes its real price: the difference first.
    void settleHandicap(int price, int realPrice) { _utils->setBattleGold(_utils->getBattleGold() + realPrice - price); }

    // The ordinary tower that covers the most road and can still grow; with act, upgraded through its
    // ring when the gold allows. False when there is none (or, with act, no gold for it).
    bool upgradeBest(bool act) {
        BaseFort* best = nullptr;
        double bestCoverage = -1;
        for (BaseFort* tower : _manager->getTowers()) {
            if (tower == nullptr || tower->isHero() || tower->getLevel() >= 3) {
                continue;
            }
            const Vec2 cell = tower->getCell();
            // The tower's cell becomes a plan cell with its row flipped as 7 - y.
            const GridCell spot{static_cast<int>(cell.x), 7 - static_cast<int>(cell.y)};
            const double covered = _plan.coverage(spot, tower->getRangeOfLevel());
            // Strictly greater, so on equal coverage the first tower in the manager's list wins.
            if (covered > bestCoverage) {
                best = tower;
                bestCoverage = covered;
            }
        }
        // Without act it only reports whether some tower can still grow; buy uses that to decide
        // whether to build instead.
        if (best == nullptr || !act) {
            return best != nullptr;
        }
        const int realPrice = best->getNextUpgradePrice();
        const int price = sharedPrice(realPrice);
        if (_utils->getBattleGold() < price) {
            return false;
        }
        settleHandicap(price, realPrice);
        TowerGradeItem* ring = TowerGradeItem::create(best);
        // The gold adjustment is reversed when the ring cannot be made or its upgrade click fails.
        if (ring == nullptr || !ring->clickUpgrade()) {
            settleHandicap(realPrice, price);
            return false;
        }
        _outcome.goldSpent += price;
        ++_upgrades;
        ++_outcome.upgrades;
        if (_options.trace != nullptr) {
            *_options.trace << "  step " << _runner.getSteps() << ": tower " << best->getType() << " to level "
                            << best->getLevel() << "\n";
        }
        return true;
    }

    // The chapter's hero (Porcello in chapter 1, La Lune in 2 ... and Porcello again in 6).
    int heroType() const {
        // The chapter is id / 100, and the five heroes repeat: level 203 gets FIRST_HERO_TYPE + 1,
        // and chapter 6 gets (6-1) % 5 = 0, like chapter 1.
        return BaseFort::FIRST_HERO_TYPE + (_manager->getLevelInfo().id / 100 - 1) % 5;
    }

    // One hero per battle, only with the hero option, and only once ten ordinary towers stand.
    bool wantsHero() const { return !_heroPlaced && _options.hero && _outcome.towersBuilt >= kTowersBeforeHero; }

    bool buyHero() {
        const int type = heroType();
        const TowerInfo info = ConfigData::getInstance()->getTowerInfo(type);
        GridCell spot;
        // Every failure except short gold marks the hero as placed, so it is not tried again this
        // battle. Short gold leaves it for a later call.
        if (info.cost.empty() || info.range.empty() || !BaseFort::isBuildable(type)) {
            _heroPlaced = true;
            return false;
        }
        const int price = sharedPrice(info.cost[0]);
        if (!_plan.bestSpot(freeSpots(_map), info.range[0], spot)) {
            _heroPlaced = true;
            return false;
        }
        if (_utils->getBattleGold() < price) {
            return false;
        }
        settleHandicap(price, info.cost[0]);
        // Built at level 1 on the best spot for its first range; it does not count in towersBuilt.
        if (_map->buildTower(Vec2(static_cast<float>(spot.x), static_cast<float>(spot.y)), type, 1, 0) == nullptr) {
            settleHandicap(info.cost[0], price);
            _heroPlaced = true;
            return false;
        }
        _heroPlaced = true;
        _outcome.goldSpent += price;
        _outcome.hero = type;
        if (_options.trace != nullptr) {
            *_options.trace << "  step " << _runner.getSteps() << ": hero " << type << " on " << spot.x << ","
                            << spot.y << "\n";
        }
        return true;
    }

    // The hero button, pressed as soon as the bar is full: the change of form, then the ultimates.
    void pressHeroButton() {
        if (_outcome.hero == 0) {
            return;
        }
        BaseFort* hero = _manager->findHeroTower(_outcome.hero);
        if (hero == nullptr) {
            return;
        }
        // A full bar triggers the change of form. A full partner bar releases the skill, and only
        // that counts as an ultimate.
        if (hero->getState() == FORT_STATE_FULL) {
            hero->transform();
        } else if (hero->getState() == FORT_STATE_PARTNER_FULL) {
            hero->releaseSkill();
            ++_outcome.ultimates;
        }
    }

    bool buyNext() {
        const int type = _cycle[_bought % _cycle.size()];
        const TowerInfo info = ConfigData::getInstance()->getTowerInfo(type);
        if (info.cost.empty() || info.range.empty()) {
            return false;
        }
        const int price = sharedPrice(info.cost[0]);
        GridCell spot;
        // Short gold and a missing spot both return false here; canBuild tells them apart.
        if (_utils->getBattleGold() < price || !_plan.bestSpot(freeSpots(_map), info.range[0], spot)) {
            return false;
        }
        if (_map->buildTower(Vec2(static_cast<float>(spot.x), static_cast<float>(spot.y)), type, 1, 0) == nullptr) {
            return false;
        }
        // The tower took its price; the rest of the handicap (or the bonus, above a share of 1) too.
        _utils->setBattleGold(_utils->getBattleGold() - (price - info.cost[0]));
        _outcome.goldSpent += price;
        ++_outcome.towersBuilt;
        // The rotation moves on only after a successful build, so a failed purchase retries the
        // same type.
        ++_bought;
        if (_options.trace != nullptr) {
            *_options.trace << "  step " << _runner.getSteps() << " wave " << _manager->getCurrentWave() << ": tower "
                            << type << " on " << spot.x << "," << spot.y << " (covers "
                            << _plan.coverage(spot, info.range[0]) << ")\n";
        }
        return true;
    }

    // A line at each wave start, and the boss's life every 500 steps.
    void traceStep() {
        if (_options.trace == nullptr) {
            return;
        }
        std::ostream& out = *_options.trace;
        BaseMonster* boss = _manager->getBoss();
        // Prints the boss's life every 500 steps while a boss exists.
        if (boss != nullptr && _runner.getSteps() % 500 == 0) {
            out << "  step " << _runner.getSteps() << " boss " << boss->getLife() << "/" << boss->getMaxLife()
                << " state " << boss->getState() << "\n";
        }
        // _tracedWave starts at 0, so the first wave line appears once the wave number differs
        // from 0.
        if (_manager->getCurrentWave() != _tracedWave) {
            _tracedWave = _manager->getCurrentWave();
            Protege* protege = _manager->getProtege();
            out << "  step " << _runner.getSteps() << " wave " << _tracedWave << " gold " << _utils->getBattleGold()
                << " towers " << _outcome.towersBuilt << " monsters " << _runner.getAliveMonsters() << " life "
                << (protege != nullptr ? protege->getLife() : -1) << "\n";
        }
    }

    BattleRunner& _runner;
    // _options and _outcome are references. Both must outlive the player, and the outcome is
    // filled in while it plays.
    const CheckOptions& _options;
    double _goldShare;
    BattleOutcome& _outcome;
    GameManager* _manager;
    Zy_Utils* _utils;
    MapLayer* _map;
    int _mode;
    // Built from _map and _mode in the constructor's list, so it must stay declared after them.
    PlacementPlan _plan;
    std::vector<int> _cycle;
    // Towers bought so far; modulo the cycle's length it also picks the next type.
    size_t _bought = 0;
    int _upgrades = 0;
    bool _heroPlaced = false;
    int _tracedWave = 0;
};

// Every run of a level (bare, defended or bisection) gets the same bundle, step limit and seed
// from the options.
BattleOptions battleOptions(const CheckOptions& options, int level) {
    BattleOptions battle;
    battle.bundleDir = options.bundleDir;
    battle.level = level;
    battle.maxSteps = options.maxSteps;
    battle.seed = options.seed;
    return battle;
}

} // namespace

bool BattleOutcome::won() const {
    if (mode == kGiftBoxMode) {
        // A gift-box level is won only with result 1 and at least half the spawned boxes finished.
        // 3 of 5 wins (6 ≥ 5); 2 of 5 does not.
        return result == 1 && boxesSpawned > 0 && boxesFinished * 2 >= boxesSpawned;
    }
    return result == 1;
}

bool BattleOutcome::lost() const {
    if (mode == kGiftBoxMode) {
        // Here the result code plays no part in losing. With no boxes spawned, the outcome is
        // neither won nor lost.
        return boxesSpawned > 0 && boxesFinished * 2 < boxesSpawned;
    }
    // In other modes result 1 is a win, a negative result a loss, and 0 undecided.
    return result < 0;
}

std::string BattleOutcome::describe() const {
    std::ostringstream text;
    text << (won()    ? "won"
             : lost() ? "lost"
                      : "undecided")
         << " " << steps << " steps wave " << wave << "/" << totalWaves;
    if (mode == kGiftBoxMode) {
        text << " boxes " << boxesFinished << "/" << boxesSpawned;
    } else if (protegeLife >= 0) {
        text << " life " << protegeLife;
    }
    if (mode == 1) {
        text << (bossAwake ? " boss woke" : " boss slept");
    }
    if (towersBuilt > 0) {
        text << " towers " << towersBuilt << " upgrades " << upgrades;
        if (hero != 0) {
            text << " hero " << hero << " ultimates " << ultimates;
        }
        text << " spent " << goldSpent;
    }
    if (allTowers) {
        text << " (every type it may buy)";
    }
    return text.str();
}

double curveShare(int level) {
    constexpr double first = 0.4;
    constexpr double last = 1.58;
    const int place = (level / 100 - 1) * kLevelsPerChapter + (level % 100 - 1);
    return first * std::pow(last / first, place / 83.0);
}

bool LevelVerdict::ok() const {
    // An undecided bare battle fails the level as surely as a won one.
    return error.empty() && bare.lost() && defended.won();
}

std::string LevelVerdict::status() const {
    return ok() ? "ok" : "FAIL";
}

std::string LevelVerdict::line() const {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(2);
    text << level << " mode " << mode << " curve " << curve << ": ";
    if (!error.empty()) {
        text << "error: " << error;
        return text.str();
    }
    text << "bare " << bare.describe() << " | placed " << defended.describe();
    // need is printed only when it is zero or more.
    if (need >= 0) {
        text << " | need " << need;
    }
    text << " | " << status();
    return text.str();
}

BalanceCheck::BalanceCheck(CheckOptions options) : _options(std::move(options)) {}

BattleOutcome BalanceCheck::runBare(int level, std::string& error) const {
    BattleOutcome outcome;
    BattleRunner runner(battleOptions(_options, level));
    // If the runner fails to start, the outcome keeps its defaults and the reason goes into error.
    if (!runner.start()) {
        error = runner.error();
        return outcome;
    }
    outcome.mode = GameManager::getInstance()->getLevelInfo().mode;
    // The bare run buys nothing; only the boss state is sampled.
    while (runner.getSteps() < _options.maxSteps && runner.step() == 0) {
        if (BaseMonster* boss = GameManager::getInstance()->getBoss()) {
            outcome.bossAwake = outcome.bossAwake || boss->getState() >= kBossAwakeState;
        }
    }
    recordEnd(runner, outcome);
    return outcome;
}

BattleOutcome BalanceCheck::runDefended(int level, double goldShare, const std::string& screenshot,
                                        std::string& error) const {
    BattleOutcome outcome;
    BattleRunner runner(battleOptions(_options, level));
    if (!runner.start()) {
        error = runner.error();
        return outcome;
    }
    PlacementPlayer player(runner, _options, goldShare, outcome);
    player.play();
    recordEnd(runner, outcome);
    if (!screenshot.empty()) {
        // Taken after the battle, so it shows the final board; its writer may report into error.
        battletools::writeBattleScreenshot(screenshot, error);
    }
    return outcome;
}

LevelVerdict BalanceCheck::check(int level) const {
    LevelVerdict verdict;
    verdict.level = level;
    // The bare run comes first; an error there stops the check before the defended run.
    verdict.bare = runBare(level, verdict.error);
    if (!verdict.error.empty()) {
        return verdict;
    }
    verdict.mode = verdict.bare.mode;
    const std::string screenshot = _options.screenshotDir.empty()
                                       ? std::string()
                                       : _options.screenshotDir + "/level" + std::to_string(level) + ".png";
    verdict.curve = curveShare(level);
    // A positive goldShare option fixes the share for every level. Otherwise the curve value is
    // scaled by curveFactor.
    const double share = _options.goldShare > 0 ? _options.goldShare : verdict.curve * _options.curveFactor;
    verdict.defended = runDefended(level, share, screenshot, verdict.error);
    if (!verdict.error.empty()) {
        return verdict;
    }
    if (!verdict.error.empty() || !_options.measureNeed) {
        return verdict;
    }
    // Bisection on the share of the gold: won at hi, not won at lo.
    double lo = 0.2;
    double hi = 3.0;
    std::string ignored;
    // If even 0.2 wins, need is 0.2; if 3.0 does not win, need stays unset.
    if (runDefended(level, lo, "", ignored).won()) {
        verdict.need = lo;
        return verdict;
    }
    if (!runDefended(level, hi, "", ignored).won()) {
        return verdict;
    }
    // Stops once the width is 0.05 or less. From 2.8 it halves six times to 0.04375, so six
    // midpoint battles follow the two edge runs. The 1e-9 allows for rounding in the width.
    while (hi - lo > 0.05 + 1e-9) {
        const double mid = (lo + hi) / 2;
        if (runDefended(level, mid, "", ignored).won()) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    // hi is a share that won, at most 0.05 above lo, which did not.
    verdict.need = hi;
    return verdict;
}

// 84 levels in chapter order: 101 to 114, 201 to 214, and so on up to 614.
std::vector<int> BalanceCheck::allLevels() {
    std::vector<int> levels;
    for (int chapter = 1; chapter <= kChapters; ++chapter) {
        for (int n = 1; n <= kLevelsPerChapter; ++n) {
            levels.push_back(chapter * 100 + n);
        }
    }
    return levels;
}

// 24 levels: four per chapter, in the order 9, 7, 10, 14.
std::vector<int> BalanceCheck::representativeLevels() {
    // Per chapter: an ordinary level late in the chapter, the gift boxes (7), the walking escort (10)
    // and the boss (14).
    std::vector<int> levels;
    for (int chapter = 1; chapter <= kChapters; ++chapter) {
        for (int n : {9, 7, 10, 14}) {
            levels.push_back(chapter * 100 + n);
        }
    }
    return levels;
}

} // namespace balance
