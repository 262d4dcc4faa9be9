#include "QuickPigCoinShopLayer.h"

QuickPigCoinShopLayer* QuickPigCoinShopLayer::create() {
    auto* layer = new (std::nothrow) QuickPigCoinShopLayer();
    if (layer != nullptr && layer->init(0)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool QuickPigCoinShopLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void QuickPigCoinShopLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
