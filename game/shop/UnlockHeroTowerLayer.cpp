#include "UnlockHeroTowerLayer.h"

#include "BattleCalls.h"
#include "SaveKeys.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include "kelno/stats/DataTJ.h"

UnlockHeroTowerLayer* UnlockHeroTowerLayer::create(int id) {
    return createAutoreleasedWith<UnlockHeroTowerLayer>(
        [&](UnlockHeroTowerLayer& layer) { return layer.initWithId(id); });
}

UnlockHeroTowerLayer::UnlockHeroTowerLayer() : m_unlockId(0) {}

bool UnlockHeroTowerLayer::initWithId(int id) {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    m_unlockId = id;
    runScaleBigAction();
    return true;
}

void UnlockHeroTowerLayer::onUnlockSucceeded() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    kelno::tj::buy(savekey::format("unlock_%d", m_unlockId), 1, 0);
    utils->setDialogPause(0);
    utils->setHeroUnlocked(m_unlockId, 1);
    GameLayer* battle = battlecalls::currentBattle();
    if (battle != nullptr && battle->getResult() == 0) {
        battlecalls::onHeroUnlocked(battle, m_unlockId);
    }
}

void UnlockHeroTowerLayer::onKingVideoWatched() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setDialogPause(0);
    utils->addKing(1, 0);
    if (GameLayer* battle = battlecalls::currentBattle()) {
        battlecalls::onKingBought(battle);
    }
}

void UnlockHeroTowerLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
