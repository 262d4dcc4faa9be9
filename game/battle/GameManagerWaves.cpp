// Wave spawning: the level loading, the spawner of the two routes, the drop groups, the endless extra
// waves of escort and boss levels, and the gift boxes of the gift-box levels.
#include "GameManager.h"

#include "BaseMonster.h"
#include "ConfigData.h"
#include "CsvReader.h"
#include "GameLayer.h"
#include "GameRandom.h"
#include "GiftBox.h"
#include "MapLayer.h"
#include "TiledObject.h"
#include "Zy_Utils.h"

#include <cmath>

namespace {

// Milliseconds of a time in seconds as the tables give it; a time beyond an int's milliseconds is
// the longest wait an int holds (never one that wraps around to no wait).
int toMillis(float seconds) {
    return truncatedToInt(seconds * 1000.0f);
}

const WaveInfo* findWave(const std::map<int, WaveInfo>& table, int wave) {
    auto it = table.find(wave);
    return it == table.end() ? nullptr : &it->second;
}

// The table's entry for the wave, or the empty invalid record.
WaveInfo waveOrEmpty(const std::map<int, WaveInfo>& table, int wave) {
    const WaveInfo* found = findWave(table, wave);
    return found != nullptr ? *found : WaveInfo();
}

// Makes the table's entry for the wave the route's current record; a valid entry leaves the table.
// True when the entry was valid.
bool takeWave(std::map<int, WaveInfo>& table, int wave, WaveInfo& current) {
    current = waveOrEmpty(table, wave);
    if (!current.valid) {
        return false;
    }
    table.erase(wave);
    return true;
}

// The first wave of a route at the level start: it becomes the current record and gives the route
// its first blood scale. Answers the table's last wave number (0 for an empty table).
int takeFirstWave(std::map<int, WaveInfo>& table, WaveInfo& current, float& bloodScale) {
    if (table.empty()) {
        return 0;
    }
    const int last = table.rbegin()->first;
    if (takeWave(table, 1, current) && !current.bloodScales.empty()) {
        bloodScale = current.bloodScales.front();
    }
    return last;
}

} // namespace

float GameManager::extraWaveFactor(int n) {
    const float nf = static_cast<float>(n);
    return -0.0009f * nf * nf + 0.0194f * nf + 1.0157f;
}

void GameManager::loadLevel(MapLayer* map) {
    const LevelInfo row = ConfigData::getInstance()->getLevelInfo(Zy_Utils::getInstance()->getCurLevel());
    loadLevel(map, row, _waveTablesOverride ? *_waveTablesOverride : readLevelWaves(row));
}

// Resets the per-level state, then takes wave 1 of each route as its current record. Mode 3 turns
// on gift boxes and mode 2 turns on the walking escort; any other mode leaves both flags as they
// were.
void GameManager::loadLevel(MapLayer* map, const LevelInfo& row, const LevelWaves& waves) {
    _route2Elapsed = 0;
    _walkingEscort = false;
    _route1BloodScale = 1.0f;
    _map = map;
    _gameLayer = map != nullptr ? dynamic_cast<GameLayer*>(map->getParent()) : nullptr;

    _levelInfo = row;
    _waves = waves;
    if (_levelInfo.mode == 3) {
        _giftBoxMode = true;
    } else if (_levelInfo.mode == 2) {
        _walkingEscort = true;
    }
    _currentWave = 1;

    const int last1 = takeFirstWave(_waves.route1Waves, _route1Wave, _route1BloodScale);
    const int last2 = takeFirstWave(_waves.otherWaves, _route2Wave, _route2BloodScale);
    // The total is the larger of the two routes' highest wave numbers. For example, route 1 with
    // waves {1,2,5} and the other route with {1,3} gives 5.
    _totalWaves = std::max(last1, last2);
    if (_route1Wave.valid) {
        _route1Interval = toMillis(_route1Wave.delay);
    }
    if (_route2Wave.valid) {
        _route2Interval = toMillis(_route2Wave.delay);
    }
    // Gift-box levels ignore the first wave's delay and drop their first boxes after a fixed 1300
    // ms.
    if (_giftBoxMode) {
        _route1Interval = 1300;
    }
    if (_gameLayer != nullptr) {
        const WaveInfo* first = findWave(_waves.route1Waves, 1);
        _gameLayer->updateMonsterInfo(_totalWaves, 1, first != nullptr ? first->value2 : 0, 0);
    }
}

// Runs one step of the waves. Answers 1 when the level's waves are over (or a boss level's boss is
// gone), 0 when a monster spawned, and -1 otherwise. Gift-box levels always answer -1.
int GameManager::spawnWaves() {
    if (_giftBoxMode) {
        spawnGiftBoxes();
        return -1;
    }
    const bool bossGone = _boss == nullptr || !_boss->isAlive();
    // Once a boss level's boss is gone, route 1 spawns none of its remaining monsters.
    if (_bossLevel && bossGone) {
        _route1Wave.monsters.clear();
    }
    bool spawned = false;
    // The comparison is strict, so with an interval of 800 nothing spawns until more than 800 ms
    // have passed.
    if (_route1Elapsed > _route1Interval && !_route1Wave.monsters.empty()) {
        spawnOnRoute(1);
        spawned = true;
    }
    if (_route2Elapsed > _route2Interval && !_route2Wave.monsters.empty()) {
        spawnOnRoute(2);
        spawned = true;
    }
    // The next wave starts only when the field is empty, both current lists are empty, and a table
    // still holds waves.
    if (_monsters.empty() && _route1Wave.monsters.empty() && _route2Wave.monsters.empty() &&
        (!_waves.route1Waves.empty() || !_waves.otherWaves.empty())) {
        startNextWave();
        if (_bossLevel && (_boss == nullptr || !_boss->isAlive())) {
            return 1;
        }
    }
    fireDropGroups();
    const int finished = finishWaves();
    if (finished == 1) {
        return 1;
    }
    return spawned ? 0 : -1;
}

// Takes one id from the front of the route's current wave and spawns that monster at the route's
// start tile. Each reference selects that route's own state.
void GameManager::spawnOnRoute(int route) {
    WaveInfo& wave = route == 1 ? _route1Wave : _route2Wave;
    int& elapsed = route == 1 ? _route1Elapsed : _route2Elapsed;
    float& bloodScale = route == 1 ? _route1BloodScale : _route2BloodScale;
    int& lastMonster = route == 1 ? _route1LastMonster : _route2LastMonster;
    int& interval = route == 1 ? _route1Interval : _route2Interval;

    elapsed = 0;
    // The first spawn of a wave starts the wave clock, which fireDropGroups compares with each
    // group's drop time.
    if (_waveClock == 0) {
        _waveClock = 1;
    }
    const int id = wave.monsters.front();
    wave.monsters.erase(wave.monsters.begin());
    // A new group of ids (or the first id of a wave) takes the next blood scale and interval.
    if (id != lastMonster || lastMonster == 0) {
        if (!wave.bloodScales.empty()) {
            bloodScale = wave.popBloodScale();
        }
        if (!wave.intervals.empty()) {
            interval = toMillis(wave.popInterval());
        }
    }
    lastMonster = id;
    BaseMonster* monster = createMonster(id, bloodScale, 0);
    // Even on failure, the id is consumed and the route's timer is reset.
    if (monster == nullptr || _map == nullptr) {
        cocos2d::log("Monster create have bug     mCurrentWaves = %d  monsterId = %d", _currentWave, id);
        return;
    }
    monster->setTile(route == 1 ? _map->getFirstStart() : _map->getSecondStart(), _map->getEndTile());
    _map->addChild(monster);
    addMonster(monster);
}

// Both routes' last ids are cleared, so the first spawn of the new wave takes a fresh blood scale
// and interval.
void GameManager::startNextWave() {
    _route1LastMonster = 0;
    _route2LastMonster = 0;
    _waveClock = 0;
    if (!_waves.route1Waves.empty()) {
        // A route with no valid entry for the next wave number keeps its old record, whose monster
        // list is already empty.
        if (takeWave(_waves.route1Waves, _currentWave + 1, _route1Wave)) {
            _route1Elapsed = 0;
            _route1Interval = toMillis(_route1Wave.delay);
        }
        // Each wave change on route 1 records its current blood scale as the base of any extra
        // waves.
        _extraWaveBaseBloodScale = _route1BloodScale;
    }
    if (!_waves.otherWaves.empty() && takeWave(_waves.otherWaves, _currentWave + 1, _route2Wave)) {
        _route2Elapsed = 0;
        _route2Interval = toMillis(_route2Wave.delay);
    }
    _currentWave += 1;

    // This previews the wave after the new one, from route 1 first and then the other route. It
    // stays -1 when neither has a valid entry.
    int nextValue = -1;
    if (const WaveInfo* next = findWave(_waves.route1Waves, _currentWave + 1); next != nullptr && next->valid) {
        nextValue = next->value2;
    } else if (const WaveInfo* next2 = findWave(_waves.otherWaves, _currentWave + 1);
               next2 != nullptr && next2->valid) {
        nextValue = next2->value2;
    }
    const bool wavesLeft = !_waves.route1Waves.empty() || !_waves.otherWaves.empty();
    if (wavesLeft) {
        if (_gameLayer != nullptr) {
            _gameLayer->updateMonsterInfo(_totalWaves, _currentWave, nextValue, 0);
        }
        if (_bossLevel && _boss != nullptr) {
            _boss->advanceBossForm(_currentWave);
        }
    } else if (_gameLayer != nullptr) {
        // Escort and boss levels go on into extra waves, so only ordinary levels flag the last
        // wave as final.
        const int finalWave = (_walkingEscort || _bossLevel) ? 0 : 1;
        _gameLayer->updateMonsterInfo(_totalWaves, _currentWave, nextValue, finalWave);
    }
}

// Handles at most one group per call. The first group that is due fires; otherwise the first group
// of the current wave settles the warning and ends the scan.
void GameManager::fireDropGroups() {
    for (size_t i = 0; i < _dropGroups.size(); ++i) {
        TiledObject* group = _dropGroups[i];
        if (group->getDropWave() == _currentWave && group->getDropTime() < _waveClock) {
            fireDropGroup(group);
            return;
        }
        // Once this wave's warning has shown, the loop only looks for a group that is due.
        if (_dropWarningWave == _currentWave) {
            continue;
        }
        if (group->getDropWave() == _currentWave) {
            // The warning shows once per wave, in a step where route 1 has just spawned.
            if (_dropWarningWave >= 0) {
                // A warning left over from an earlier wave is cleared here. A later call then
                // shows this wave's warning.
                _dropWarningWave = -1;
            } else if (_route1Elapsed == 0) {
                _dropWarningWave = _currentWave;
                showTip(TIP_DROP_WARNING, cocos2d::Vec2::ZERO);
            }
            return;
        }
    }
}

// Removes the group from the list and releases it when done. Its monsters fall in a column along
// the road, starting at the group's cell.
void GameManager::fireDropGroup(TiledObject* group) {
    _dropGroups.erase(std::find(_dropGroups.begin(), _dropGroups.end(), group));
    TiledDate* cell = _map != nullptr ? _map->getTile(group->getColumn(), group->getRow()) : nullptr;
    if (cell == nullptr) {
        cocos2d::log("drop group outside the map: %s", group->getDescription().c_str());
        group->release();
        return;
    }
    const int count = group->getDropMonsterCount();
    // The start height adds 70 for each rising step over the next count cells, and the placement
    // loop takes 70 off at each rise. For example, 3 monsters on a road rising every cell get the
    // heights 900, 830 and 760.
    float height = 690.0f;
    TiledDate* ahead = cell;
    for (int i = 0; i < count && ahead != nullptr; ++i) {
        TiledDate* next = ahead->getFirstSuccessor();
        if (next != nullptr && next->getPosition().y > ahead->getPosition().y) {
            height += 70.0f;
        }
        ahead = next;
    }
    int steps = _map->getGrid().roadStepsTo(cell);
    // The z-order starts at 156 and goes up one for each rise, matching the height steps.
    int z = 156;
    for (int i = 0; i < count && cell != nullptr; ++i) {
        BaseMonster* monster = createMonster(group->getDropMonsterId(), group->getDropBloodScale(), 1);
        if (monster != nullptr) {
            monster->setTile(cell, _map->getEndTile());
            _map->addChild(monster);
            addMonster(monster);
            monster->setLocalZOrder(z);
            monster->setPositionY(height);
            monster->setRoadSteps(steps);
        } else {
            cocos2d::log("Monster create have bug     mCurrentWaves = %d  monsterId = %d", _currentWave,
                         group->getDropMonsterId());
        }
        TiledDate* next = cell->getFirstSuccessor();
        if (next == nullptr) {
            // Every later monster of the group would fall onto the same cell: the road ends here.
            continue;
        }
        if (next->getPosition().y > cell->getPosition().y) {
            z += 1;
            height -= 70.0f;
        } else if (next->getPosition().y < cell->getPosition().y) {
            z -= 1;
            height += 70.0f;
        }
        cell = next;
        steps += 1;
    }
    group->release();
}

// Answers 1 only when no monster is left, both tables and both current lists are empty, and the
// level is neither an escort level nor a boss level with a living boss. Escort levels and living
// bosses get an endless extra wave instead.
int GameManager::finishWaves() {
    if (!_monsters.empty() || !_waves.route1Waves.empty() || !_waves.otherWaves.empty()) {
        return 0;
    }
    const bool route1Done = !_route1Wave.valid || _route1Wave.monsters.empty();
    const bool route2Done = !_route2Wave.valid || _route2Wave.monsters.empty();
    if (!route1Done || !route2Done) {
        return 0;
    }
    if (!_walkingEscort && (!_bossLevel || _boss == nullptr || !_boss->isAlive())) {
        return 1;
    }
    // An endless extra wave on route 1 while the walking character is on its way or the boss lives.
    _extraWaveCount += 1;
    // The id is 2001 plus randomUnit() scaled by six and truncated.
    const int id = 2001 + static_cast<int>(randomUnit() * 6);
    WaveInfo extra;
    extra.wave = _currentWave;
    extra.monsters.assign(15, id);
    extra.value2 = 2;
    // For example, a base of 1.5 on the third extra wave gives 1.5 × 1.0658 ≈ 1.599. The factor
    // stays above 1 up to the 22nd extra wave.
    extra.bloodScales = {_extraWaveBaseBloodScale * extraWaveFactor(_extraWaveCount)};
    // Every id is the same, so only the first spawn pops this interval, and the other 14 monsters
    // come 800 ms apart.
    extra.intervals = {0.8f};
    extra.delay = 3.0f;
    extra.route = 1;
    extra.valid = true;
    _route1Wave = extra;
    return 0;
}

// Runs on route 1's timer. Each drop counts as a wave and places several boxes of the record's
// first id on random road tiles.
void GameManager::spawnGiftBoxes() {
    if (_route1Elapsed <= _route1Interval) {
        return;
    }
    _route1Elapsed = 0;
    if (_route1Wave.monsters.empty()) {
        return;
    }
    const int ids = static_cast<int>(_route1Wave.monsters.size());
    _currentWave += 1;
    // The live box count is the pending boxes plus the placed boxes, minus the removed ones.
    const int alive =
        static_cast<int>(_pendingGiftBoxes.size() + _giftBoxes.size()) - static_cast<int>(_removedGiftBoxes.size());
    const std::vector<float>& thresholds = _levelInfo.giftThresholds;
    const std::vector<float>& factors = _levelInfo.giftFactors;
    // k is the first index whose threshold is below the live count, and the last index when none
    // is. For example, thresholds {20,10,0} and 12 live boxes give k=1. Empty thresholds give -1,
    // which falls back to a multiplier of 1.
    int k = static_cast<int>(thresholds.size()) - 1;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        if (thresholds[i] < static_cast<float>(alive)) {
            k = static_cast<int>(i);
            break;
        }
    }
    float factor = 1.0f;
    if (k >= 0 && k < static_cast<int>(factors.size())) {
        factor = factors[k];
    } else {
        cocos2d::log("gift-box level %d: no box multiplier at index %d, taking 1", _levelInfo.id, k);
    }
    // A drop never takes more than the road's cells, however large the multiplier.
    const int count = truncatedToInt(std::floor(factor * static_cast<float>(ids)));
    const int id = _route1Wave.monsters.front();
    const float bloodScale = _route1Wave.bloodScales.empty() ? 1.0f : _route1Wave.bloodScales.front();
    for (TiledDate* cell : pickGiftBoxTiles(count)) {
        GiftBox* box = createGiftBox(id, bloodScale);
        if (box == nullptr) {
            cocos2d::log("GiftBox create have bug     mCurrentWaves = %d  monsterId = %d", _currentWave, id);
            continue;
        }
        _giftBoxesSpawned += 1;
        box->setRewardWeights(_route1Wave.list7);
        box->setLocalZOrder(156);
        box->setTile(cell);
        if (_map != nullptr) {
            _map->addChild(box);
        }
        _pendingGiftBoxes.push_back(box);
    }
    // A zero delay waits 15 s before the next drop.
    _route1Interval = _route1Wave.delay == 0 ? 15000 : toMillis(_route1Wave.delay);
    // The wave number was already raised, so this looks one wave further ahead. Without a valid
    // entry, the same record drops again at every interval.
    if (!_waves.route1Waves.empty()) {
        const WaveInfo* next = findWave(_waves.route1Waves, _currentWave + 1);
        if (next != nullptr && next->valid) {
            _route1Wave = *next;
        }
    }
}

// When count reaches the road's size, the whole road comes back in its own order. Otherwise, tiles
// are drawn without repeats by erasing each pick from the copy. A count of zero or less picks
// nothing.
std::vector<TiledDate*> GameManager::pickGiftBoxTiles(int count) {
    std::vector<TiledDate*> road = _map != nullptr ? _map->getRoadTiles() : std::vector<TiledDate*>();
    if (count >= static_cast<int>(road.size())) {
        return road;
    }
    std::vector<TiledDate*> picked;
    for (int i = 0; i < count; ++i) {
        const int index = static_cast<int>(randomUnit() * static_cast<double>(road.size()));
        picked.push_back(road[index]);
        road.erase(road.begin() + index);
    }
    return picked;
}
