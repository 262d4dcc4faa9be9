#include "ShopLayer.h"

ShopLayer* ShopLayer::create() {
    auto* layer = new (std::nothrow) ShopLayer();
    if (layer != nullptr && layer->init(0)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ShopLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void ShopLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
