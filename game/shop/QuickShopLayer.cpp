#include "QuickShopLayer.h"

QuickShopLayer* QuickShopLayer::create() {
    auto* layer = new (std::nothrow) QuickShopLayer();
    if (layer != nullptr && layer->init(0)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool QuickShopLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void QuickShopLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
