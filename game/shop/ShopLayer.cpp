#include "ShopLayer.h"

#include "TwoPhaseCreate.h"

ShopLayer* ShopLayer::create() {
    return createAutoreleased<ShopLayer>(0);
}

bool ShopLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void ShopLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
