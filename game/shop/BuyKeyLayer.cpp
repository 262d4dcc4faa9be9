#include "BuyKeyLayer.h"

#include "TwoPhaseCreate.h"

BuyKeyLayer* BuyKeyLayer::create() {
    return createAutoreleased<BuyKeyLayer>(0);
}

bool BuyKeyLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void BuyKeyLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
