#include "LoginAwardLayer.h"

#include "TwoPhaseCreate.h"

LoginAwardLayer* LoginAwardLayer::create() {
    return createAutoreleased<LoginAwardLayer>(0);
}

bool LoginAwardLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}
