#include "PauseLayer.h"

#include "LayerManager.h"
#include "Zy_Utils.h"

PauseLayer* PauseLayer::create() {
    auto* layer = new (std::nothrow) PauseLayer();
    if (layer != nullptr && layer->init(0)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool PauseLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void PauseLayer::onResume() {
    if (!isOpen()) {
        return;
    }
    Zy_Utils::getInstance()->setDialogPause(0);
    runScaleSmallAction(true);
}

int PauseLayer::onRestart() {
    return isOpen() ? LayerManager::getInstance()->restartLevel() : 0;
}

int PauseLayer::onBack() {
    return isOpen() ? LayerManager::getInstance()->backToChoose() : 0;
}
