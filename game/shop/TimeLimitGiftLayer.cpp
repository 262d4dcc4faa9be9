#include "TimeLimitGiftLayer.h"

namespace {
constexpr int REFUSED_KIND = 1;
constexpr int LAST_KIND = 7;
} // namespace

TimeLimitGiftLayer* TimeLimitGiftLayer::create(int kind) {
    auto* layer = new (std::nothrow) TimeLimitGiftLayer();
    if (layer != nullptr && layer->initWithKind(kind)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

TimeLimitGiftLayer::TimeLimitGiftLayer() : m_kind(0) {}

bool TimeLimitGiftLayer::initWithKind(int kind) {
    if (kind == REFUSED_KIND || kind < 0 || kind > LAST_KIND) {
        return false;
    }
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    m_kind = kind;
    runScaleBigAction();
    return true;
}

void TimeLimitGiftLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
