#include "UnlockNewTowerLayer.h"

#include "Zy_Utils.h"

UnlockNewTowerLayer* UnlockNewTowerLayer::create(int type) {
    auto* layer = new (std::nothrow) UnlockNewTowerLayer();
    if (layer != nullptr && layer->initWithType(type)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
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
