#include "SettingLayer.h"

#include "TwoPhaseCreate.h"

SettingLayer* SettingLayer::create() {
    return createAutoreleased<SettingLayer>(0);
}

bool SettingLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}
