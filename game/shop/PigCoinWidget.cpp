#include "PigCoinWidget.h"

#include "TwoPhaseCreate.h"

PigCoinWidget* PigCoinWidget::create(int layout) {
    return createAutoreleased<PigCoinWidget>(layout);
}

PigCoinWidget::PigCoinWidget() : m_layout(0) {}

bool PigCoinWidget::init(int layout) {
    if (!Node::init()) {
        return false;
    }
    m_layout = layout;
    return true;
}
