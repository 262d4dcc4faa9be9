/*
 * Keeps one shared battle state for the whole program: lists of monsters, bullets, towers,
 * barriers, gift boxes, road boxes and drop groups, plus the wave clocks, the boss, the protected
 * unit and the hero-skill timers. GameLayer::onBattleTick calls update once per tick, and each
 * call moves the battle forward by one fixed STEP_MS. update returns 0 while the battle goes on, 1
 * on a win and -1 or -2 on a loss. New bullets, towers, barriers and gift boxes, and the removals
 * of most kinds, are queued and only take effect at the start of the next update. reset must run
 * between battles so that nothing from the previous battle is reached again.
 */
#include "GameManager.h"

#include "BarrierOnPath.h"
#include "BaseBarrier.h"
#include "BaseBullet.h"
#include "BaseFort.h"
#include "BaseMonster.h"
#include "GameLayer.h"
#include "GiftBox.h"
#include "LayerManager.h"
#include "MapLayer.h"
#include "Protege.h"
#include "TiledObject.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include <algorithm>

namespace {

// Lets go of every node the list holds, and empties it.
template <typename T>
void releaseAll(std::vector<T*>& list) {
    // The items must be non-null. Each release matches the retain that addBarrier takes.
    for (T* item : list) {
        item->release();
    }
    list.clear();
}

// Erases the first occurrence; true when one was found.
template <typename T>
bool eraseFirst(std::vector<T*>& list, T* item) {
    // Only the first match is erased, so a pointer listed twice keeps its other entry.
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

} // namespace

// A function-local static, so every caller shares this one object for the life of the program.
GameManager* GameManager::getInstance() {
    static GameManager instance;
    return &instance;
}

GameManager::GameManager()
    : _totalWaves(0), _currentWave(0), _result(0), _route1Elapsed(0), _route2Elapsed(0), _waveClock(0),
      _giftBoxMode(false), _bossLevel(false), _boss(nullptr), _walkingEscort(false), _extraWaveBaseBloodScale(0),
      _extraWaveCount(0), _route1BloodScale(0), _route2BloodScale(0), _route1LastMonster(0), _route2LastMonster(0),
      _route1Interval(0), _route2Interval(0), _protege(nullptr), _map(nullptr), _gameLayer(nullptr),
      _selectedTarget(nullptr), _giftBoxesFinished(0), _giftBoxesSpawned(0), _bossHintTimer(0), _boxHintTimer(0),
      _dropWarningWave(0), _heroSkillTimers{0, 0, 0, 0}, _heroSkillCell(nullptr) {}

void GameManager::reset() {
    _heroSkillCell = nullptr;
    _heroSkillPoint = cocos2d::Vec2::ZERO;
    _extraWaveCount = 0;
    _route1LastMonster = 0;
    _route2LastMonster = 0;
    _extraWaveBaseBloodScale = 0;
    _giftBoxesFinished = 0;
    _giftBoxesSpawned = 0;
    _bossHintTimer = 0;
    _boxHintTimer = 0;
    _dropWarningWave = 0;
    std::fill(std::begin(_heroSkillTimers), std::end(_heroSkillTimers), 0.0f);
    _route1Interval = 1500;
    _selectedTarget = nullptr;
    _protege = nullptr;
    _result = 0;
    _totalWaves = 0;
    _route1Elapsed = 0;
    _route2Elapsed = 0;
    _waveClock = 0;
    _monsters.clear();
    _bullets.clear();
    _towers.clear();
    // Barriers in both the live and the pending lists hold the retain from addBarrier, so both
    // lists are released. _removedBarriers only names barriers that are already in _barriers, so
    // it is cleared without a release to avoid a second one.
    releaseAll(_barriers);
    _pathBoxes.clear();
    _giftBoxes.clear();
    _pendingBullets.clear();
    _pendingTowers.clear();
    releaseAll(_pendingBarriers);
    _pendingGiftBoxes.clear();
    _removedMonsters.clear();
    _removedBullets.clear();
    _removedTowers.clear();
    _removedBarriers.clear();
    _removedGiftBoxes.clear();
    _waves.route1Waves.clear();
    _waves.otherWaves.clear();
    // The current records too: a level without a route-2 table (or a route-1 one) must not spawn the
    // ids left over from the previous battle.
    _route1Wave = WaveInfo();
    _route2Wave = WaveInfo();
    for (TiledObject* group : _dropGroups) {
        group->release();
    }
    _dropGroups.clear();
    _boss = nullptr;
    _giftBoxMode = false;
    _bossLevel = false;
    // Not in the battle's own reset list, but a map and battle layer of a finished battle must never
    // be reached again (the next battle's loadLevel sets both).
    _map = nullptr;
    _gameLayer = nullptr;
}

int GameManager::update() {
    // Queued changes are applied before the pause check, so removals made while a lesson holds the
    // battle still take effect.
    applyPendingLists();
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Once _result is set, every later call returns 0, so each result is reported only once. Only
    // reviveProtege or reset sets it back to 0.
    if (utils->isUnlockPause() || utils->isDialogPause() || utils->isBattlePause() || _result != 0 ||
        utils->getSkillFreeze() >= 1) {
        return 0;
    }
    _route1Elapsed += STEP_MS;
    _route2Elapsed += STEP_MS;
    // The wave clock moves only after something has started it, that is, once it is non-zero.
    if (_waveClock != 0) {
        _waveClock += STEP_MS;
    }
    // A return of 1 from spawnWaves, or from the protected unit finishing its walk, wins the
    // battle. The towers get one last step before the result goes back.
    if (spawnWaves() == 1) {
        _result = 1;
        updateTowers(STEP_MS);
        return 1;
    }
    if (_protege != nullptr && _protege->walkStep() == 1) {
        _result = 1;
        updateTowers(STEP_MS);
        return 1;
    }
    runHeroSkillTimers();
    updateBullets(STEP_MS);
    updateMonsters(STEP_MS);
    updateTowers(STEP_MS);
    const int rc = checkBulletHits(STEP_MS);
    // Both losing codes store -1. Code -2 skips the final tower step, and GameLayer treats -2 as a
    // plain loss through gameOver, while -1 opens the protected unit's dialog.
    if (rc == -2) {
        _result = -1;
        return -2;
    }
    if (rc == -1) {
        _result = -1;
        updateTowers(STEP_MS);
        return -1;
    }
    return 0;
}

// Hero ultimates whose hold time runs out end their armature: types 12, 13, 15, 11 in that order.
void GameManager::runHeroSkillTimers() {
    for (int type : {12, 13, 15, 11}) {
        float timer = getHeroSkillTimer(type);
        // Timers count down in milliseconds. When one reaches zero or less, the map ends that
        // hero's ultimate and the timer is clamped to 0, so it is not counted again.
        if (timer > 0) {
            timer -= STEP_MS;
            if (timer <= 0 && _map != nullptr) {
                _map->stopHeroUltimate(type);
                timer = 0;
            }
            setHeroSkillTimer(type, timer);
        }
    }
}

void GameManager::applyPendingLists() {
    // Monster removals come first. Each kind is then handled in the same way: new entries are
    // added, then removals are made.
    applyMonsterRemovals();
    applyBulletChanges();
    applyTowerChanges();
    applyGiftBoxChanges();
    applyBarrierChanges();
    removeOneEndedPathBox();
}

void GameManager::applyMonsterRemovals() {
    for (BaseMonster* monster : _removedMonsters) {
        // Only monsters still in the list are handled, so one queued twice has its targets dropped
        // only once.
        if (std::find(_monsters.begin(), _monsters.end(), monster) != _monsters.end()) {
            dropTargetOnRemove(monster);
            eraseFirst(_monsters, monster);
        }
    }
    _removedMonsters.clear();
}

void GameManager::applyBulletChanges() {
    _bullets.insert(_bullets.end(), _pendingBullets.begin(), _pendingBullets.end());
    _pendingBullets.clear();
    for (BaseBullet* bullet : _removedBullets) {
        eraseFirst(_bullets, bullet);
    }
    _removedBullets.clear();
}

void GameManager::applyTowerChanges() {
    _towers.insert(_towers.end(), _pendingTowers.begin(), _pendingTowers.end());
    _pendingTowers.clear();
    std::vector<BaseFort*> removedTowers;
    // The removal list is swapped out first. Any removal queued while the loop runs lands in the
    // new, empty list and waits for the next step instead of changing the list being walked.
    removedTowers.swap(_removedTowers);
    for (BaseFort* tower : removedTowers) {
        if (eraseFirst(_towers, tower) && _map != nullptr) {
            _map->removeTower(tower);
        }
    }
}

void GameManager::applyGiftBoxChanges() {
    _giftBoxes.insert(_giftBoxes.end(), _pendingGiftBoxes.begin(), _pendingGiftBoxes.end());
    _pendingGiftBoxes.clear();
    std::vector<GiftBox*> removedBoxes;
    removedBoxes.swap(_removedGiftBoxes);
    for (GiftBox* box : removedBoxes) {
        if (std::find(_giftBoxes.begin(), _giftBoxes.end(), box) != _giftBoxes.end()) {
            dropTargetOnRemove(box);
            eraseFirst(_giftBoxes, box);
        }
    }
}

void GameManager::applyBarrierChanges() {
    _barriers.insert(_barriers.end(), _pendingBarriers.begin(), _pendingBarriers.end());
    _pendingBarriers.clear();
    std::vector<BaseBarrier*> removedBarriers;
    removedBarriers.swap(_removedBarriers);
    bool barrierRemoved = false;
    for (BaseBarrier* barrier : removedBarriers) {
        if (std::find(_barriers.begin(), _barriers.end(), barrier) != _barriers.end()) {
            dropTargetOnRemove(barrier);
            eraseFirst(_barriers, barrier);
            if (_map != nullptr) {
                _map->onBarrierDestroyed(barrier);
            }
            // This release matches the retain taken in addBarrier, and it comes after
            // onBarrierDestroyed, which still needs the barrier.
            barrier->release();
            barrierRemoved = true;
        }
    }
    // The tip shows only when this step emptied the list. For example, if two barriers are
    // destroyed in one step while a third remains, no tip appears.
    if (barrierRemoved && _barriers.empty()) {
        showTip(TIP_BARRIERS_CLEARED, cocos2d::Vec2::ZERO);
    }
}

// At most one box on the road leaves per step.
void GameManager::removeOneEndedPathBox() {
    for (auto it = _pathBoxes.begin(); it != _pathBoxes.end(); ++it) {
        BarrierOnPath* box = *it;
        // An entry counts as ended when it is null or no longer alive. A live box has its targets
        // dropped before it is erased.
        if (box == nullptr || !box->isAlive()) {
            if (box != nullptr) {
                dropTargetOnRemove(box);
            }
            _pathBoxes.erase(std::find(_pathBoxes.begin(), _pathBoxes.end(), box));
            break;
        }
    }
}

void GameManager::updateBullets(int ms) {
    (void)ms;
    // The index loop reads the size again on every pass. New bullets go to the pending list and do
    // not join until the next step.
    for (size_t i = 0; i < _bullets.size(); ++i) {
        BaseBullet* bullet = _bullets[i];
        if (bullet != nullptr && bullet->isAlive()) {
            bullet->step();
        }
    }
}

void GameManager::updateMonsters(int ms) {
    // Gift boxes always update. In gift-box mode, ordinary monsters stand still, while the boss,
    // which is kept apart from the list, still updates.
    for (size_t i = 0; i < _giftBoxes.size(); ++i) {
        GiftBox* box = _giftBoxes[i];
        if (box != nullptr && box->isAlive()) {
            box->updateState(ms);
        }
    }
    if (!_giftBoxMode) {
        for (size_t i = 0; i < _monsters.size(); ++i) {
            BaseMonster* monster = _monsters[i];
            if (monster != nullptr && monster->isAlive()) {
                monster->updateState(ms);
            }
        }
    }
    if (_boss != nullptr) {
        _boss->updateState(ms);
    }
}

void GameManager::updateTowers(int ms) {
    for (size_t i = 0; i < _towers.size(); ++i) {
        BaseFort* tower = _towers[i];
        if (tower != nullptr) {
            tower->update(ms);
        }
    }
}

void GameManager::addMonster(BaseMonster* monster) {
    if (monster != nullptr) {
        _monsters.push_back(monster);
    }
}

void GameManager::addBullet(BaseBullet* bullet) {
    if (bullet == nullptr) {
        return;
    }
    _pendingBullets.push_back(bullet);
    // A bullet left at z order 0 is raised to 5. It is attached to the map only on the battle
    // screen and only if it has no parent yet.
    if (bullet->getLocalZOrder() == 0) {
        bullet->setLocalZOrder(5);
    }
    if (LayerManager::getInstance()->getLayerType() == LayerManager::SCREEN_BATTLE && _map != nullptr &&
        bullet->getParent() == nullptr) {
        _map->addChild(bullet);
    }
}

void GameManager::removeBullet(BaseBullet* bullet) {
    if (bullet == nullptr) {
        return;
    }
    // The bullet is hidden at once but stays in _bullets until the next update applies the
    // removal.
    bullet->setVisible(false);
    _removedBullets.push_back(bullet);
}

void GameManager::addTower(BaseFort* tower) {
    if (tower != nullptr) {
        _pendingTowers.push_back(tower);
    }
}

void GameManager::removeTower(BaseFort* tower) {
    if (tower != nullptr) {
        _removedTowers.push_back(tower);
    }
}

void GameManager::addBarrier(BaseBarrier* barrier) {
    if (barrier != nullptr) {
        // Held until the lists let it go: a barrier destroyed while the battle is held still (a
        // lesson) leaves the map after its puff, but its cells and the lists name it until the next
        // step clears them.
        barrier->retain();
        _pendingBarriers.push_back(barrier);
    }
}

void GameManager::addPathBox(BarrierOnPath* box) {
    if (box != nullptr) {
        _pathBoxes.push_back(box);
    }
}

void GameManager::addDropGroup(TiledObject* group) {
    if (group != nullptr) {
        _dropGroups.push_back(group);
    }
}

void GameManager::setBoss(BaseMonster* boss) {
    if (boss == nullptr && _boss != nullptr) {
        // The boss never passes through the monster list, so nothing else would take it out of the
        // towers' and bullets' hands before its node goes 2 s after its death.
        dropTargetOnRemove(_boss);
    }
    _boss = boss;
    // _bossLevel stays true after the boss is cleared with null, until reset.
    if (boss != nullptr) {
        _bossLevel = true;
    }
}

BaseFort* GameManager::findHeroTower(int heroType) {
    // Pending towers are searched too, so a hero placed during this step is already found, for
    // example by GameLayer::checkIdleHeroes.
    for (const std::vector<BaseFort*>* list : {&_towers, &_pendingTowers}) {
        for (BaseFort* tower : *list) {
            if (tower != nullptr && tower->isHero() && tower->getType() == heroType) {
                return tower;
            }
        }
    }
    return nullptr;
}

void GameManager::reviveProtege(int life) {
    if (_protege != nullptr) {
        _protege->setLife(life);
    }
    // Monsters are queued for removal and destroyed. Unpausing and resetting both results to 0
    // then lets update step the battle again.
    killAllMonsters();
    Zy_Utils::getInstance()->setBattlePause(false);
    if (_gameLayer != nullptr) {
        _gameLayer->setResult(0);
    }
    _result = 0;
}

void GameManager::killAllMonsters() {
    for (size_t i = 0; i < _monsters.size(); ++i) {
        BaseMonster* monster = _monsters[i];
        if (monster != nullptr && monster->isAlive()) {
            _removedMonsters.push_back(monster);
            monster->onDestory(false);
        }
    }
}

void GameManager::onGiftBoxBroken() {
    _giftBoxesFinished += 1;
}

void GameManager::collectGiftBoxes() {
    // After each live box pays out, the list is emptied, and the towers get a step of zero time.
    for (GiftBox* box : _giftBoxes) {
        if (box != nullptr && box->isAlive()) {
            box->payOut();
        }
    }
    _giftBoxes.clear();
    updateTowers(0);
}

BaseMonster* GameManager::createMonster(int id, float bloodScale, int balloon) {
    return createAutoreleased<BaseMonster>(id, bloodScale, balloon);
}

GiftBox* GameManager::createGiftBox(int id, float bloodScale) {
    return createAutoreleased<GiftBox>(id, bloodScale);
}

void GameManager::queueMonsterRemoval(BaseMonster* monster) {
    _removedMonsters.push_back(monster);
}

void GameManager::queueGiftBoxRemoval(GiftBox* box) {
    _removedGiftBoxes.push_back(box);
}

void GameManager::showTip(int type, const cocos2d::Vec2& point) {
    if (_gameLayer != nullptr) {
        _gameLayer->showTip(type, point);
    }
}
