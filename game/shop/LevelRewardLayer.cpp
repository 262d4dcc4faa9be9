#include "LevelRewardLayer.h"

#include "TwoPhaseCreate.h"

LevelRewardLayer* LevelRewardLayer::create() {
    return createAutoreleased<LevelRewardLayer>(0);
}

bool LevelRewardLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

bool LevelRewardLayer::hasRewardToClaim() {
    return false;
}
