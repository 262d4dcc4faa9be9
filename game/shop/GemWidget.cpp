#include "GemWidget.h"

#include "TwoPhaseCreate.h"

GemWidget* GemWidget::create(int layout) {
    return createAutoreleased<GemWidget>(layout);
}

GemWidget::GemWidget() : m_layout(0) {}

bool GemWidget::init(int layout) {
    if (!Node::init()) {
        return false;
    }
    m_layout = layout;
    return true;
}
