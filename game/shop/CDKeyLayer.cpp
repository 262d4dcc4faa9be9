#include "CDKeyLayer.h"

#include "TwoPhaseCreate.h"

CDKeyLayer* CDKeyLayer::create() {
    return createAutoreleased<CDKeyLayer>(0);
}

bool CDKeyLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}
