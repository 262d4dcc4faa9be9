#include "BuyKeyLayer.h"

BuyKeyLayer* BuyKeyLayer::create() {
    auto* layer = new (std::nothrow) BuyKeyLayer();
    if (layer != nullptr && layer->init(0)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool BuyKeyLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void BuyKeyLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
