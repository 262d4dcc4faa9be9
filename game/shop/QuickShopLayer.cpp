#include "QuickShopLayer.h"

#include "TwoPhaseCreate.h"

QuickShopLayer* QuickShopLayer::create() {
    return createAutoreleased<QuickShopLayer>(0);
}

bool QuickShopLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void QuickShopLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
