// Targeting, the bullet hit test of a step (with the escorted character's contacts, the dead sweep
// and the two hint timers), area damage, the king item's full-screen attack and the selected target.
#include "GameManager.h"

#include "BarrierOnPath.h"
#include "BaseBarrier.h"
#include "BaseBullet.h"
#include "BaseFort.h"
#include "BaseMonster.h"
#include "CsvReader.h"
#include "GameLayer.h"
#include "GameRandom.h"
#include "GiftBox.h"
#include "HeroBulletKrag.h"
#include "HeroBulletTiger.h"
#include "MapLayer.h"
#include "Protege.h"

using cocos2d::Vec2;

namespace {

// Bullet codes as returned by getCode. A magnet hits only its own target and stays alive after a
// monster hit. The sound wave is not stopped after its passes. Codes 14 and 20 are the hero
// bullets below.
constexpr int CODE_MAGNET = 4;
constexpr int CODE_SOUND_WAVE = 3;
constexpr int CODE_KRAG = 14;
constexpr int CODE_TIGER = 20;
// 10 s of battle time without a hit before a hint shows, which is 323 steps of 31 ms (322 steps
// make only 9982 ms).
constexpr int HINT_DELAY_MS = 10000;

// The hero bullets 14 and 20 answer for themselves: the beam once it is spent, the tiger while it
// is armed on its target.
bool isSpentKrag(BaseBullet* bullet) {
    auto* beam = dynamic_cast<HeroBulletKrag*>(bullet);
    return beam != nullptr && beam->isFinished();
}

bool isArmedTiger(BaseBullet* bullet) {
    auto* tiger = dynamic_cast<HeroBulletTiger*>(bullet);
    return tiger != nullptr && tiger->isArmed();
}

// Whether the bullet hits the candidate this step. useQuad: the gift-box pass always tests the
// candidate's hit quad.
bool bulletHits(BaseBullet* bullet, BaseItems* target, bool useQuad) {
    // A piercing bullet may hit any item it overlaps, but each item only once, and always by the
    // item's hit quad. Other bullets hit only their own target, except a live Krag beam.
    const int code = bullet->getCode();
    bool forced = false;
    CollisionQuad* shape = nullptr;
    if (bullet->isPiercing()) {
        if (bullet->hasHit(target)) {
            return false;
        }
        shape = target->getHitQuad();
    } else {
        // A magnet or an armed tiger hits its own target with no overlap test. For example, an
        // ordinary bullet aimed at monster A that passes over monster B returns false for B.
        if (code == CODE_MAGNET) {
            if (target != bullet->getTarget()) {
                return false;
            }
            forced = true;
        } else if (code == CODE_KRAG) {
            if (isSpentKrag(bullet)) {
                return false;
            }
            forced = target == bullet->getTarget();
        } else if (code == CODE_TIGER && isArmedTiger(bullet)) {
            if (target != bullet->getTarget()) {
                return false;
            }
            forced = true;
        } else if (target != bullet->getTarget()) {
            return false;
        }
        // Only the gift-box pass asks for the hit quad; the other passes use the hit box.
        shape = useQuad ? target->getHitQuad() : target->getHitBox();
    }
    return forced || bullet->overlaps(*shape);
}

// Checks the monster's row kind, not the _boss pointer; the selected-target pass and the boss hint
// rely on it.
bool isBossRow(BaseMonster* monster) {
    return monster->monsterInfo().kind == MONSTER_KIND_BOSS;
}

} // namespace

// The same circle test that findTarget runs on each candidate.
bool GameManager::isInRange(BaseFort* tower, BaseItems* item) {
    if (tower == nullptr || item == nullptr) {
        return false;
    }
    return CollisionQuad::fromRect(item->getHitRect())
        .intersectsCircle(tower->getScreenPosition(), tower->getRangeOfLevel());
}

BaseItems* GameManager::findTarget(BaseFort* tower) {
    // No target is given once a step has reported a result.
    if (_result != 0 || tower == nullptr) {
        return nullptr;
    }
    const float range = tower->getRangeOfLevel();
    const Vec2 centre = tower->getScreenPosition();
    auto inRange = [&](BaseItems* item) {
        return CollisionQuad::fromRect(item->getHitRect()).intersectsCircle(centre, range);
    };

    // The player's selected target wins whenever it is alive and in range, whatever its kind.
    if (_selectedTarget != nullptr && _selectedTarget->isAlive() && inRange(_selectedTarget)) {
        return _selectedTarget;
    }
    if (_giftBoxMode) {
        GiftBox* best = nullptr;
        // Picks the lowest truncated life among live, non-falling boxes in range. A tie replaces
        // the choice on a coin flip, so of three equal boxes the last wins 1/2 of the time and
        // each of the first two 1/4.
        int lowest = 999999;
        for (size_t i = 0; i < _giftBoxes.size(); ++i) {
            GiftBox* box = _giftBoxes[i];
            if (box == nullptr || !box->isAlive() || box->isFalling() || !inRange(box)) {
                continue;
            }
            const int life = truncatedToInt(box->getLife());
            if (life < lowest) {
                best = box;
                lowest = life;
            } else if (life == lowest && randomUnit() < 0.5) {
                best = box;
            }
        }
        return best;
    }
    BaseMonster* best = nullptr;
    int bestSteps = 0;
    float bestDistance = 0;
    for (size_t i = 0; i < _monsters.size(); ++i) {
        BaseMonster* monster = _monsters[i];
        // Monsters on a balloon are never targeted. Among the rest, the one furthest along wins by
        // road steps, then by walked distance squared. A monster with zero of both is never
        // chosen, since both tests are strict from zero.
        if (monster == nullptr || !monster->isAlive() || monster->isOnBalloon() || !inRange(monster)) {
            continue;
        }
        const int steps = monster->getRoadSteps();
        const float distance = monster->getWalkedDistanceSq();
        if (steps > bestSteps || (steps == bestSteps && distance > bestDistance)) {
            best = monster;
            bestSteps = steps;
            bestDistance = distance;
        }
    }
    // The boss, tested apart from the list, is taken when nothing else was found or when it is
    // further along. On equal progress the monster keeps the aim.
    if (_boss != nullptr && _boss->isAlive() && _boss->getState() >= 1 && inRange(_boss)) {
        const int steps = _boss->getRoadSteps();
        const float distance = _boss->getWalkedDistanceSq();
        if (best == nullptr || steps > bestSteps || (steps == bestSteps && distance > bestDistance)) {
            best = _boss;
        }
    }
    return best;
}

// For kills made outside the hit test: rewardKill shows the gold label without energy, and the
// energy is shared here, so it is paid once. A monster that survived is left untouched.
void GameManager::collectKill(BaseMonster* monster) {
    if (!monster->isAlive()) {
        rewardKill(monster, false);
        queueMonsterRemoval(monster);
        shareEnergy(monster->monsterInfo().energy);
    }
}

// A gift box gets no gold label, only the queued removal and its energy.
void GameManager::collectKill(GiftBox* box) {
    if (!box->isAlive()) {
        queueGiftBoxRemoval(box);
        shareEnergy(box->monsterInfo().energy);
    }
}

// shareEnergyToo is false where the caller shares the energy itself, or where none is given, as in
// splashDamage.
void GameManager::rewardKill(BaseMonster* monster, bool shareEnergyToo) {
    if (_map != nullptr) {
        _map->showGoldDrop(monster->monsterInfo().gold, monster->getHitPoint());
    }
    if (shareEnergyToo) {
        shareEnergy(monster->monsterInfo().energy);
    }
}

// bossHit and boxHit gather over every bullet of the step and drive the two hint timers.
int GameManager::checkBulletHits(int ms) {
    bool bossHit = false;
    bool boxHit = false;
    for (size_t i = 0; i < _bullets.size(); ++i) {
        BaseBullet* bullet = _bullets[i];
        // Dead or hidden bullets take no part.
        if (bullet == nullptr || !bullet->isAlive() || !bullet->isVisible()) {
            continue;
        }
        bulletHitPasses(bullet, bossHit, boxHit);
    }
    // A target the player unselected during the passes is taken out of the towers' aim and out of
    // _selectedTarget here.
    if (_selectedTarget != nullptr && !_selectedTarget->isSelected()) {
        dropTarget(_selectedTarget);
    }
    const int result = protegeContacts();
    // The boss reaching the escorted character ends the step at once, before the sweep and the
    // hints. A -1 still lets them run.
    if (result == -2) {
        return -2;
    }
    sweepDead();
    updateBossHint(ms, bossHit);
    updateBoxHint(ms, boxHit);
    return result;
}

void GameManager::bulletHitPasses(BaseBullet* bullet, bool& bossHit, bool& boxHit) {
    const bool piercing = bullet->isPiercing();
    const float damage = static_cast<float>(bullet->getDamage());
    // A non-piercing bullet that hit the selected target is done. A piercing one goes on, and its
    // addHit record keeps later passes from hitting that item again.
    if (hitSelectedTarget(bullet, damage, piercing, bossHit, boxHit) && !piercing) {
        return;
    }
    hitMonsters(bullet, damage, piercing);
    hitGiftBoxes(bullet, damage, piercing);
    // The boss, unless it is the selected target (tested above).
    if (_boss != nullptr && _boss != _selectedTarget && _boss->isAlive() && bulletHits(bullet, _boss, false)) {
        hitMonster(bullet, _boss, damage, piercing);
    }
    if (piercing) {
        hitRoadObstacles(bullet, damage, boxHit);
    }
    // A started bullet is stopped after its passes whether or not it hit anything, except the
    // sound wave.
    if (bullet->isStarted() && bullet->getCode() != CODE_SOUND_WAVE) {
        bullet->stop();
    }
}

// Returns true when the selected target was hit. The kind decides what the blow pays: gold and
// energy for a monster, gold for a barrier, energy for a gift box, and the box hint for a path
// box.
bool GameManager::hitSelectedTarget(BaseBullet* bullet, float damage, bool piercing, bool& bossHit, bool& boxHit) {
    BaseItems* selected = _selectedTarget;
    if (selected == nullptr || !selected->isAlive() || !selected->isSelected() ||
        !bulletHits(bullet, selected, false)) {
        return false;
    }
    switch (selected->getKind()) {
    case ITEM_KIND_MONSTER: {
        auto* monster = static_cast<BaseMonster*>(selected);
        const int dealt = monster->hurt(damage);
        monster->onHitBy(bullet);
        showDamage(dealt, monster);
        if (!monster->isAlive()) {
            rewardKill(monster, true);
        }
        // Only a monster of the boss row sets bossHit, which holds back the boss hint.
        if (isBossRow(monster)) {
            bossHit = true;
        }
        break;
    }
    case ITEM_KIND_BARRIER: {
        auto* barrier = static_cast<BaseBarrier*>(selected);
        barrier->hurt(damage);
        barrier->onHitBy(bullet);
        if (!barrier->isAlive()) {
            showBarrierGold(barrier);
        }
        break;
    }
    case ITEM_KIND_PATH_BOX:
        selected->hurt(damage);
        selected->onHitBy(bullet);
        boxHit = true;
        break;
    case ITEM_KIND_GIFT_BOX: {
        auto* box = static_cast<GiftBox*>(selected);
        // A falling box takes no damage, yet the hit still counts: true is returned and the bullet
        // is removed below.
        if (!box->isFalling()) {
            box->hurt(damage);
            box->onHitBy(bullet);
            if (!box->isAlive()) {
                shareEnergy(box->monsterInfo().energy);
            }
        }
        break;
    }
    default:
        break;
    }
    if (piercing) {
        bullet->addHit(selected);
    }
    // For a monster the bullet ends at its aim point; for other kinds, at their position.
    bullet->remove(selected->getKind() == ITEM_KIND_MONSTER ? static_cast<BaseMonster*>(selected)->getAimPoint()
                                                            : selected->getPosition());
    return true;
}

void GameManager::hitMonsters(BaseBullet* bullet, float damage, bool piercing) {
    // The Krag beam scans the whole list, since it can also hit monsters other than its own
    // target.
    if (!piercing && bullet->getCode() != CODE_KRAG) {
        // Such a bullet hits nothing but its own target: only that monster (alive, and so in the
        // list unless it is the boss, which has a pass of its own) is tested.
        BaseItems* target = bullet->getTarget();
        if (target == nullptr || target == _boss || target->getKind() != ITEM_KIND_MONSTER) {
            return;
        }
        auto* monster = static_cast<BaseMonster*>(target);
        if (monster->isAlive() && !monster->isOnBalloon() && bulletHits(bullet, monster, false)) {
            hitMonster(bullet, monster, damage, piercing);
        }
        return;
    }
    for (size_t j = 0; j < _monsters.size(); ++j) {
        BaseMonster* monster = _monsters[j];
        if (monster == nullptr || !monster->isAlive() || monster->isOnBalloon() ||
            !bulletHits(bullet, monster, false)) {
            continue;
        }
        hitMonster(bullet, monster, damage, piercing);
        // A non-piercing bullet (the Krag beam) stops at its first hit; a piercing one goes
        // through every monster it overlaps.
        if (!piercing) {
            break;
        }
    }
}

// Shared by the monster pass and the boss pass. It shows the damage label, and on a kill pays gold
// and energy.
void GameManager::hitMonster(BaseBullet* bullet, BaseMonster* monster, float damage, bool piercing) {
    const int dealt = monster->hurt(damage);
    monster->onHitBy(bullet);
    showDamage(dealt, monster);
    if (piercing) {
        bullet->addHit(monster);
    }
    if (!monster->isAlive()) {
        rewardKill(monster, true);
    }
    // A magnet stays alive after a hit; every other bullet ends at the monster's aim point.
    if (bullet->getCode() != CODE_MAGNET) {
        bullet->remove(monster->getAimPoint());
    }
}

// Gift boxes are always tested by their hit quad.
void GameManager::hitGiftBoxes(BaseBullet* bullet, float damage, bool piercing) {
    // Every box hit is recorded with addHit, piercing or not.
    for (size_t j = 0; j < _giftBoxes.size(); ++j) {
        GiftBox* box = _giftBoxes[j];
        if (box == nullptr || !box->isAlive() || box->isFalling() || !bulletHits(bullet, box, true)) {
            continue;
        }
        box->hurt(damage);
        box->onHitBy(bullet);
        bullet->addHit(box);
        bullet->remove(box->getPosition());
        if (!box->isAlive()) {
            shareEnergy(box->monsterInfo().energy);
        }
        if (bullet->getCode() != CODE_MAGNET) {
            bullet->remove(box->getAimPoint());
        }
        if (!piercing) {
            break;
        }
    }
}

// Piercing bullets also break the wooden boxes on the road and the barriers they cross.
void GameManager::hitRoadObstacles(BaseBullet* bullet, float damage, bool& boxHit) {
    // Only wooden path boxes can be broken, and each hit sets boxHit for the hint.
    for (size_t j = 0; j < _pathBoxes.size(); ++j) {
        BarrierOnPath* box = _pathBoxes[j];
        if (box == nullptr || !box->isAlive() || box->getState() != PATH_BOX_WOODEN || bullet->hasHit(box) ||
            !bullet->overlaps(*box->getHitQuad())) {
            continue;
        }
        box->hurt(damage);
        box->onHitBy(bullet);
        bullet->addHit(box);
        boxHit = true;
    }
    // A barrier shows its gold label on death and shares energy only when its energy value is
    // positive.
    for (size_t j = 0; j < _barriers.size(); ++j) {
        BaseBarrier* barrier = _barriers[j];
        if (barrier == nullptr || !barrier->isAlive() || bullet->hasHit(barrier) ||
            !bullet->overlaps(*barrier->getHitQuad())) {
            continue;
        }
        barrier->hurt(damage);
        if (!barrier->isAlive()) {
            showBarrierGold(barrier);
            if (barrier->getEnergyValue() > 0) {
                shareEnergy(barrier->getEnergyValue());
            }
        }
        barrier->onHitBy(bullet);
        bullet->addHit(barrier);
        bullet->remove(barrier->getPosition());
    }
}

void GameManager::showDamage(int dealt, BaseItems* item) {
    if (_map != nullptr) {
        _map->showDamage(dealt, item->getHitPoint());
    }
}

void GameManager::showBarrierGold(BaseBarrier* barrier) {
    if (_map != nullptr) {
        _map->showGoldDrop(barrier->getGoldReward(), barrier->getHitPoint());
    }
}

// Returns 0 when nothing ends the battle, -1 once monster damage has used up the escorted
// character's life, and -2 when the boss reached it. With no escorted character it is always 0.
int GameManager::protegeContacts() {
    if (_protege == nullptr) {
        return 0;
    }
    int result = 0;
    // Copies the escorted character's quad once, for all the tests below.
    const CollisionQuad protegeQuad = *_protege->getHitQuad();
    for (size_t i = 0; i < _monsters.size(); ++i) {
        BaseMonster* monster = _monsters[i];
        if (monster == nullptr || !monster->isAlive() || !monster->getHitBox()->intersectsBounds(protegeQuad)) {
            continue;
        }
        // Every live monster touching it is destroyed and deals its row's damage. The loop goes on
        // after a -1, so every contact of the step still lands.
        monster->onDestory(false);
        if (_protege->hurt(static_cast<float>(monster->monsterInfo().damage)) == -1) {
            result = -1;
        }
    }
    // The boss's touch takes the whole remaining life and overrides any -1.
    if (_boss != nullptr && _boss->isAlive() && _boss->getHitBox()->intersectsBounds(protegeQuad)) {
        _protege->hurt(static_cast<float>(_protege->getLife()));
        return -2;
    }
    // Path boxes act only while the character still lives. A monkey box is hidden, moved to (-100,
    // -100) and applies its hazard; any wooden box in contact stops the walk, and otherwise the
    // character runs.
    if (result != -1) {
        bool walk = true;
        for (size_t i = 0; i < _pathBoxes.size(); ++i) {
            BarrierOnPath* box = _pathBoxes[i];
            if (box == nullptr || !box->isAlive() || !box->getHitBox()->intersectsBounds(protegeQuad)) {
                continue;
            }
            if (box->getState() == PATH_BOX_MONKEY) {
                box->setVisible(false);
                box->setPosition(-100.0f, -100.0f);
                _protege->onBoxEffect(box->getHazardType());
            } else if (box->getState() == PATH_BOX_WOODEN) {
                walk = false;
            }
        }
        _protege->setRunning(walk);
    }
    return result;
}

// Queues the null or dead entries of four lists for removal at the start of the next step. Towers
// and path boxes are not swept here.
void GameManager::sweepDead() {
    for (BaseMonster* monster : _monsters) {
        if (monster == nullptr || !monster->isAlive()) {
            _removedMonsters.push_back(monster);
        }
    }
    for (BaseBullet* bullet : _bullets) {
        if (bullet == nullptr || !bullet->isAlive()) {
            _removedBullets.push_back(bullet);
        }
    }
    for (GiftBox* box : _giftBoxes) {
        if (box == nullptr || !box->isAlive()) {
            _removedGiftBoxes.push_back(box);
        }
    }
    for (BaseBarrier* barrier : _barriers) {
        if (barrier == nullptr || !barrier->isAlive()) {
            _removedBarriers.push_back(barrier);
        }
    }
}

void GameManager::updateBossHint(int ms, bool bossHit) {
    // The timer restarts while the boss is being hit, is missing, or is in a state at or past
    // MONSTER_STATE_CHANGING.
    if (bossHit || _boss == nullptr || _boss->getState() >= MONSTER_STATE_CHANGING) {
        _bossHintTimer = 0;
        return;
    }
    _bossHintTimer += ms;
    auto* selectedMonster = (_selectedTarget != nullptr && _selectedTarget->getKind() == ITEM_KIND_MONSTER)
                                ? static_cast<BaseMonster*>(_selectedTarget)
                                : nullptr;
    // Having a boss-row monster selected also keeps the hint away.
    if (selectedMonster != nullptr && isBossRow(selectedMonster)) {
        _bossHintTimer = 0;
    }
    // Once past 10000 ms (323 steps of 31 ms), the hand guide shows 30 pixels above the boss and
    // the count starts again.
    if (_bossHintTimer > HINT_DELAY_MS) {
        _bossHintTimer = 0;
        showTip(TIP_HAND_GUIDE, _boss->getScreenPosition() + Vec2(0, 30));
    }
}

void GameManager::updateBoxHint(int ms, bool boxHit) {
    // The box hint counts only while path boxes exist and none was hit this step.
    if (boxHit || _pathBoxes.empty()) {
        _boxHintTimer = 0;
        return;
    }
    _boxHintTimer += ms;
    if (_boxHintTimer <= HINT_DELAY_MS) {
        return;
    }
    _boxHintTimer = 0;
    BarrierOnPath* farthest = nullptr;
    int bestDistance = 0;
    // Points at the wooden box with the greatest road distance. The strict test from 0 skips a box
    // at distance 0, and no tip shows if there is no wooden box.
    for (BarrierOnPath* box : _pathBoxes) {
        if (box == nullptr || box->getState() != PATH_BOX_WOODEN) {
            continue;
        }
        const int distance = box->getRoadDistance();
        if (distance > bestDistance) {
            bestDistance = distance;
            farthest = box;
        }
    }
    if (farthest != nullptr) {
        showTip(TIP_HAND_POINTER, farthest->getScreenPosition());
    }
}

void GameManager::splashDamage(BaseBullet* bullet) {
    if (bullet == nullptr) {
        return;
    }
    // The shell's place on the screen whether or not it has already ended (a shell that arrives ends
    // before it explodes, and a dead item's own screen position is the screen origin).
    const Vec2 centre = BaseItems::getNodeScreenPosition(bullet);
    // Every non-balloon monster and every barrier whose rectangle meets a circle of radius
    // effectValue2 takes effectValue1 times the bullet's damage, e.g. 0.5 times 40 gives 20. The
    // bullet's own target is left out, and gift boxes and the boss are not touched.
    const float radius = bullet->getEffectValue2();
    const float amount = bullet->getEffectValue1() * static_cast<float>(bullet->getDamage());
    BaseItems* target = bullet->getTarget();
    for (size_t i = 0; i < _monsters.size(); ++i) {
        BaseMonster* monster = _monsters[i];
        if (monster == nullptr || !monster->isAlive() || monster->isOnBalloon() || monster == target ||
            !CollisionQuad::fromRect(monster->getHitRect()).intersectsCircle(centre, radius)) {
            continue;
        }
        showDamage(monster->hurt(amount), monster);
        if (!monster->isAlive()) {
            // rewardKill without energy, so splash kills share none.
            rewardKill(monster, false);
        }
    }
    for (size_t i = 0; i < _barriers.size(); ++i) {
        BaseBarrier* barrier = _barriers[i];
        if (barrier == nullptr || !barrier->isAlive() || barrier == target ||
            !CollisionQuad::fromRect(barrier->getHitRect()).intersectsCircle(centre, radius)) {
            continue;
        }
        barrier->hurt(amount);
        if (!barrier->isAlive()) {
            showBarrierGold(barrier);
        }
    }
}

// Staged monsters lose 40 percent of their max life (200 of 500); every other monster takes more
// than its max life, 100 above it. Gift boxes take their max life plus 1000.
void GameManager::killAll() {
    for (size_t i = 0; i < _monsters.size(); ++i) {
        BaseMonster* monster = _monsters[i];
        if (monster == nullptr || !monster->isAlive()) {
            continue;
        }
        const float life = static_cast<float>(monster->getMaxLife());
        const float damage = monster->monsterInfo().kind == MONSTER_KIND_STAGED ? 0.4f * life : life + 100.0f;
        showDamage(monster->hurt(damage), monster);
        collectKill(monster);
    }
    // The boss, once its state is above 0, loses 20 percent of its max life. If that kills it, it
    // is cleared with setBoss(nullptr).
    if (_boss != nullptr && _boss->getState() > 0) {
        showDamage(_boss->hurt(0.2f * static_cast<float>(_boss->getMaxLife())), _boss);
        if (!_boss->isAlive()) {
            setBoss(nullptr);
        }
    }
    for (size_t i = 0; i < _giftBoxes.size(); ++i) {
        GiftBox* box = _giftBoxes[i];
        if (box == nullptr || !box->isAlive()) {
            continue;
        }
        showDamage(box->hurt(static_cast<float>(box->getMaxLife()) + 1000.0f), box);
        collectKill(box);
    }
}

// Selecting the same item again does nothing. A new selection first unselects the old one and
// clears every tower aimed at it.
void GameManager::setSelectedTarget(BaseItems* item) {
    if (item == _selectedTarget) {
        return;
    }
    if (_selectedTarget != nullptr) {
        dropTarget(_selectedTarget);
    }
    _selectedTarget = item;
}

void GameManager::dropTowerTargets(BaseItems* item) {
    for (BaseFort* tower : _towers) {
        if (tower != nullptr && tower->getTarget() == item) {
            tower->setTarget(nullptr);
        }
    }
}

// Clears the item from every tower's aim even when it is not the selected one; only the selected
// item is unselected.
void GameManager::dropTarget(BaseItems* item) {
    dropTowerTargets(item);
    if (item != nullptr && item == _selectedTarget) {
        item->unselect();
        _selectedTarget = nullptr;
    }
}

// The removal path: towers and bullets forget the item, and the selected target is cleared without
// calling unselect.
void GameManager::dropTargetOnRemove(BaseItems* item) {
    dropTowerTargets(item);
    dropBulletTarget(item);
    // The selected target is normally dropped by the hit test once it is no longer selected; but an
    // object that leaves the lists while the steps are paused (escort failure, a hero ultimate) would
    // stay selected past its removal from the map, and the next step would read a freed node.
    if (item != nullptr && item == _selectedTarget) {
        _selectedTarget = nullptr;
    }
}

// The queued bullets too: they join the live list after this step's removals (and an object
// removed outside a step, by the king item, a hero skill or a revive, is dropped while they wait).
void GameManager::dropBulletTarget(BaseItems* item) {
    for (const std::vector<BaseBullet*>* list : {&_bullets, &_pendingBullets}) {
        for (BaseBullet* bullet : *list) {
            if (bullet != nullptr) {
                bullet->forgetItem(item);
            }
        }
    }
}
