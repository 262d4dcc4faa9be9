#include "TimeLimitGiftLayer.h"

#include "TwoPhaseCreate.h"

namespace {
constexpr int REFUSED_KIND = 1;
constexpr int LAST_KIND = 7;
} // namespace

TimeLimitGiftLayer* TimeLimitGiftLayer::create(int kind) {
    return createAutoreleasedWith<TimeLimitGiftLayer>(
        [&](TimeLimitGiftLayer& layer) { return layer.initWithKind(kind); });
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
