/*
 * init sets up the dialog base, then always returns false.
 */
#include "PassLevelGiftLayer.h"

PassLevelGiftLayer::PassLevelGiftLayer() = default;

bool PassLevelGiftLayer::init() {
    BaseDialogLayer::init(0);
    return false;
}
