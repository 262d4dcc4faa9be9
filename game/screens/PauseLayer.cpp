#include "PauseLayer.h"

#include "LayerManager.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

PauseLayer* PauseLayer::create() {
    return createAutoreleased<PauseLayer>(0);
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
