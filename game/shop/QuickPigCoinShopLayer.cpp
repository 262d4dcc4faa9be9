#include "QuickPigCoinShopLayer.h"

#include "TwoPhaseCreate.h"

QuickPigCoinShopLayer* QuickPigCoinShopLayer::create() {
    return createAutoreleased<QuickPigCoinShopLayer>(0);
}

bool QuickPigCoinShopLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void QuickPigCoinShopLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
