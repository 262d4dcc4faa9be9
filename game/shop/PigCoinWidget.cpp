/*
 * Gives CurrencyWidget the pig-coin parts: a fixed look, the balance from Zy_Utils, the pig-coin
 * message id and the quick shop to open.
 */
#include "PigCoinWidget.h"

#include "MessageCenter.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

USING_NS_CC;

PigCoinWidget* PigCoinWidget::create(int layout) {
    return createAutoreleased<PigCoinWidget>(layout);
}

bool PigCoinWidget::init(int layout) {
    // Built once, and every widget shares it; only the layout number varies.
    static const Look look{"hole_pig.png", "normal_pig_coin.png", Vec2(30, 8), Vec2(190, 3), false, false};
    return initWithLayout(layout, look);
}

int PigCoinWidget::getBalance() {
    return Zy_Utils::getInstance()->getPigCoins();
}

int PigCoinWidget::getMessageId() const {
    return MSG_PIG_COINS;
}

Node* PigCoinWidget::createQuickShop() {
    return Zy_Utils::getInstance()->createPigCoinShop();
}
