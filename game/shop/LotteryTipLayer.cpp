#include "LotteryTipLayer.h"

#include "TwoPhaseCreate.h"

LotteryTipLayer* LotteryTipLayer::create(int type, int value, int extra) {
    return createAutoreleased<LotteryTipLayer>(type, value, extra);
}

LotteryTipLayer::LotteryTipLayer() : m_type(0), m_value(0), m_extra(0) {}

bool LotteryTipLayer::init(int type, int value, int extra) {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    m_type = type;
    m_value = value;
    m_extra = extra;
    runScaleBigAction();
    return true;
}
