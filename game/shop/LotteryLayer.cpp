#include "LotteryLayer.h"

#include "TwoPhaseCreate.h"

LotteryLayer* LotteryLayer::create() {
    return createAutoreleased<LotteryLayer>(0);
}

bool LotteryLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}
