#include "UnlockNewTowerLayer.h"

#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

UnlockNewTowerLayer* UnlockNewTowerLayer::create(int type) {
    return createAutoreleasedWith<UnlockNewTowerLayer>(
        [&](UnlockNewTowerLayer& layer) { return layer.initWithType(type); });
}

UnlockNewTowerLayer::UnlockNewTowerLayer() : m_towerType(-1) {}

bool UnlockNewTowerLayer::initWithType(int type) {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    m_towerType = type;
    runScaleBigAction();
    return true;
}

void UnlockNewTowerLayer::close() {
    if (!isOpen()) {
        return;
    }
    Zy_Utils::getInstance()->setUnlockPause(0);
    runScaleSmallAction(true);
}
