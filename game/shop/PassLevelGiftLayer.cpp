#include "PassLevelGiftLayer.h"

PassLevelGiftLayer* PassLevelGiftLayer::create() {
    auto* layer = new (std::nothrow) PassLevelGiftLayer();
    if (layer != nullptr && layer->init(0)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool PassLevelGiftLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void PassLevelGiftLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
