#include "FreeCoin.h"

#include "TwoPhaseCreate.h"

FreeCoin* FreeCoin::create() {
    return createAutoreleased<FreeCoin>(0);
}

bool FreeCoin::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}
