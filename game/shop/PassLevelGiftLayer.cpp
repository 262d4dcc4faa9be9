#include "PassLevelGiftLayer.h"

#include "TwoPhaseCreate.h"

PassLevelGiftLayer* PassLevelGiftLayer::create() {
    return createAutoreleased<PassLevelGiftLayer>(0);
}

bool PassLevelGiftLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void PassLevelGiftLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
