#include "ProtegeGameOverLayer.h"

ProtegeGameOverLayer* ProtegeGameOverLayer::create() {
    auto* layer = new (std::nothrow) ProtegeGameOverLayer();
    if (layer != nullptr && layer->init(0)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool ProtegeGameOverLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}
