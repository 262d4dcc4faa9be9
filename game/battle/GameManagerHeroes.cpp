// Hero energy sharing, the hero ultimates' blows and the grade of a won level.
#include "GameManager.h"

#include "BaseBarrier.h"
#include "BaseFort.h"
#include "BaseMonster.h"
#include "ConfigData.h"
#include "GameRandom.h"
#include "GiftBox.h"
#include "MapLayer.h"
#include "Protege.h"
#include "TiledDate.h"

#include <algorithm>
#include <utility>

using cocos2d::Vec2;

namespace {

// Energy share percents by the number of hero towers standing (more than five share as five).
std::vector<int> sharePercents(int heroes) {
    // Each table starts with the largest share and adds up to more than 100 once there are two or
    // more heroes. For example, three heroes share 130, 15 and 5 percent, 150 in all. Any count
    // outside 1 to 4 takes the five-entry table.
    switch (heroes) {
    case 1:
        return {100};
    case 2:
        return {120, 10};
    case 3:
        return {130, 15, 5};
    case 4:
        return {160, 20, 15, 5};
    default:
        return {200, 40, 15, 10, 5};
    }
}

// Index of a hero type's skill timer: the timers are kept for types 13, 12, 15 and 11.
int timerIndex(int heroType) {
    // Maps a hero type to its slot in _heroSkillTimers. Any other type gives -1, so the getter
    // reads 0 and the setter does nothing.
    switch (heroType) {
    case 13:
        return 0;
    case 12:
        return 1;
    case 15:
        return 2;
    case 11:
        return 3;
    default:
        return -1;
    }
}

// Turns the item's hit rectangle into a quad and tests it against the circle. The ultimates use
// this for monsters and gift boxes; the boss is tested by its own hit box.
bool meetsCircle(BaseItems* item, const Vec2& centre, float radius) {
    return CollisionQuad::fromRect(item->getHitRect()).intersectsCircle(centre, radius);
}

} // namespace

void GameManager::setHeroSkillTimer(int heroType, float ms) {
    const int index = timerIndex(heroType);
    if (index >= 0) {
        _heroSkillTimers[index] = ms;
    }
}

float GameManager::getHeroSkillTimer(int heroType) const {
    const int index = timerIndex(heroType);
    return index >= 0 ? _heroSkillTimers[index] : 0.0f;
}

// Every standing hero tower counts towards which table is used, but only heroes in state 0 or 3
// get a share, in list order, after the table is shuffled. With four heroes of which two are
// eligible, two of the four shuffled percents are paid and the rest go to no one.
void GameManager::shareEnergy(int amount) {
    int heroes = 0;
    std::vector<BaseFort*> eligible;
    for (BaseFort* tower : _towers) {
        if (tower == nullptr || !tower->isHero()) {
            continue;
        }
        ++heroes;
        const int state = tower->getState();
        if (state == 0 || state == 3) {
            eligible.push_back(tower);
        }
    }
    // No hero tower: the energy is lost, and sharePercents is never asked for a count of zero.
    if (heroes == 0) {
        return;
    }
    std::vector<int> percents = sharePercents(heroes);
    // Shuffles the table from the back. Slot i swaps with a slot j found by scaling randomUnit()
    // by i+1 and truncating. A one-entry table is never touched, and percents is never empty here,
    // so size()-1 cannot wrap.
    for (size_t i = percents.size() - 1; i > 0; --i) {
        const size_t j = static_cast<size_t>(randomUnit() * static_cast<double>(i + 1));
        std::swap(percents[i], percents[j]);
    }
    for (size_t i = 0; i < eligible.size() && i < percents.size(); ++i) {
        // The share is worked out in float. For example, an amount of 20 at 130 percent gives 26.0
        // energy.
        eligible[i]->addEnergy(static_cast<float>(amount * percents[i]) / 100.0f);
    }
}

void GameManager::useHeroSkill(int heroType) {
    const TowerInfo row = ConfigData::getInstance()->getTowerInfo(heroType);
    if (heroType == 11) {
        // Hero 11's timer is a fixed 10000 ms of battle time, not read from the row.
        setHeroSkillTimer(11, 10000.0f);
        // The previous cell is freed before a new one is picked, so this skill keeps at most one
        // cell blocked; heroSkillBlast frees it again.
        if (_heroSkillCell != nullptr) {
            _heroSkillCell->setBlocked(false);
        }
        pickHeroSkillCell();
        if (_heroSkillCell != nullptr) {
            _heroSkillCell->setBlocked(true);
        }
        // The radius in pixels is value17 cells of 70 each. For example, value17 = 2 gives 140.
        const float radius = row.value17 * 70.0f;
        for (size_t i = 0; i < _monsters.size(); ++i) {
            BaseMonster* monster = _monsters[i];
            if (monster == nullptr || !monster->isAlive() || !meetsCircle(monster, _heroSkillPoint, radius)) {
                continue;
            }
            monster->hurt(static_cast<float>(row.value15));
            // collectKill only acts if the blow killed the monster: it shows the gold label,
            // queues the removal and shares the energy.
            collectKill(monster);
        }
        // The boss is not in the monster list. It is tested by its hit box, and only once its
        // state is at least 1.
        if (_boss != nullptr && _boss->isAlive() && _boss->getState() >= 1 &&
            _boss->getHitBox()->intersectsCircle(_heroSkillPoint, radius)) {
            _boss->hurt(static_cast<float>(row.value15));
            if (!_boss->isAlive()) {
                rewardKill(_boss, true);
            }
        }
        // Hero 11's first blow leaves the gift boxes alone.
        return;
    }
    if (heroType == 12 || heroType == 13 || heroType == 15) {
        // These timers start at the row's time less 1000 ms. For example, a time of 30000 gives
        // 29000.
        setHeroSkillTimer(heroType, static_cast<float>(row.time) - 1000.0f);
    }
    // Type 14 goes on to the blows below without a timer change; types outside 12 to 15 stop here.
    if (heroType < 12 || heroType > 15) {
        return;
    }
    for (size_t i = 0; i < _monsters.size(); ++i) {
        BaseMonster* monster = _monsters[i];
        if (monster == nullptr || !monster->isAlive()) {
            continue;
        }
        monster->applyHeroSkill(heroType);
        collectKill(monster);
    }
    for (size_t i = 0; i < _giftBoxes.size(); ++i) {
        GiftBox* box = _giftBoxes[i];
        // Gift boxes that are still falling are skipped, as they are in the hit test.
        if (box == nullptr || !box->isAlive() || box->isFalling()) {
            continue;
        }
        box->applyHeroSkill(heroType);
        collectKill(box);
    }
    if (_boss != nullptr && _boss->isAlive() && _boss->getState() >= 1) {
        _boss->applyHeroSkill(heroType);
        if (!_boss->isAlive()) {
            rewardKill(_boss, true);
        }
    }
}

// The second blow of hero 11: the blocked cell is freed and cleared, then everything whose hit
// area meets a circle of value18 cells of 70 pixels around the last picked point takes damage,
// gift boxes included.
void GameManager::heroSkillBlast() {
    const TowerInfo row = ConfigData::getInstance()->getTowerInfo(11);
    if (_heroSkillCell != nullptr) {
        _heroSkillCell->setBlocked(false);
        _heroSkillCell = nullptr;
    }
    const float radius = row.value18 * 70.0f;
    for (size_t i = 0; i < _monsters.size(); ++i) {
        BaseMonster* monster = _monsters[i];
        if (monster == nullptr || !monster->isAlive() || !meetsCircle(monster, _heroSkillPoint, radius)) {
            continue;
        }
        monster->hurt(static_cast<float>(row.value16));
        collectKill(monster);
    }
    for (size_t i = 0; i < _giftBoxes.size(); ++i) {
        GiftBox* box = _giftBoxes[i];
        if (box == nullptr || !box->isAlive() || box->isFalling() || !meetsCircle(box, _heroSkillPoint, radius)) {
            continue;
        }
        box->hurt(static_cast<float>(row.value16));
        collectKill(box);
    }
    if (_boss != nullptr && _boss->isAlive() && _boss->getHitBox()->intersectsCircle(_heroSkillPoint, radius)) {
        _boss->hurt(static_cast<float>(row.value15));
        if (!_boss->isAlive()) {
            rewardKill(_boss, true);
        }
    }
}

void GameManager::pickHeroSkillCell() {
    // Cleared first, so a missing map, or a case that finds no tile, leaves no cell, while
    // _heroSkillPoint keeps its old value.
    _heroSkillCell = nullptr;
    if (_map == nullptr) {
        return;
    }
    // Only live objects count: dead ones stay in the lists until the start of the next step.
    TiledDate* cell = nullptr;
    // On gift-box levels it aims at the tile of a random live box, or at a random road tile when
    // no box is alive.
    if (_giftBoxMode) {
        std::vector<GiftBox*> live;
        for (GiftBox* box : _giftBoxes) {
            if (box != nullptr && box->isAlive()) {
                live.push_back(box);
            }
        }
        if (live.empty()) {
            std::vector<TiledDate*> road = _map->getRoadTiles();
            if (!road.empty()) {
                cell = road[static_cast<size_t>(randomUnit() * static_cast<double>(road.size()))];
            }
        } else {
            cell = live[static_cast<size_t>(randomUnit() * static_cast<double>(live.size()))]->getTile();
        }
    } else if (std::none_of(_monsters.begin(), _monsters.end(),
                            [](BaseMonster* monster) { return monster != nullptr && monster->isAlive(); })) {
        // With no live monster it aims at the third tile of the road, two successors on from the
        // first start, or at null if the road ends sooner.
        cell = _map->getFirstStart();
        for (int i = 0; i < 2 && cell != nullptr; ++i) {
            cell = cell->getFirstSuccessor();
        }
    } else {
        // Otherwise it picks the live monster with the most road steps. The strict test keeps the
        // first of equals and never picks a monster with zero steps; the boss takes over only with
        // strictly more steps.
        BaseMonster* best = nullptr;
        int bestSteps = 0;
        for (BaseMonster* monster : _monsters) {
            if (monster != nullptr && monster->isAlive() && monster->getRoadSteps() > bestSteps) {
                best = monster;
                bestSteps = monster->getRoadSteps();
            }
        }
        if (_boss != nullptr && _boss->isAlive() && _boss->getState() >= 1 && _boss->getRoadSteps() > bestSteps) {
            best = _boss;
        }
        // The cell is the tile the leader walks onto next.
        cell = best != nullptr ? best->getNextTile() : nullptr;
    }
    _heroSkillCell = cell;
    if (cell != nullptr) {
        // The tile centre plus the shared screen offset gives the point both blows centre their
        // circles on.
        _heroSkillPoint = cell->getCentre() + BaseItems::getScreenOffset();
    }
}

// Gift-box levels grade by the share of dropped boxes the player broke. 8 of 10 (0.8) gives 4, 6
// of 10 gives 2 and 4 of 10 gives 1. If no box was dropped the grade is 1, which also avoids
// dividing by zero.
int GameManager::getGrade() {
    if (_giftBoxMode) {
        if (_giftBoxesSpawned <= 0) {
            return 1;
        }
        const float ratio = static_cast<float>(_giftBoxesFinished) / static_cast<float>(_giftBoxesSpawned);
        if (ratio >= 0.8f) {
            return 4;
        }
        return ratio >= 0.5f ? 2 : 1;
    }
    // On other levels the base is 2 when the escorted character is unhurt, else 1. While any
    // barrier stands, that is the grade; with every barrier cleared it becomes 4 or 3.
    const int a = (_protege != nullptr && _protege->isUnhurt()) ? 2 : 1;
    if (!_barriers.empty()) {
        return a;
    }
    return a == 2 ? 4 : 3;
}
