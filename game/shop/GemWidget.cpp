/*
 * Supplies the gem case of the currency widget: a fixed look, the balance read from the Zy_Utils
 * coin count, MSG_COINS as its message id, and a new QuickShopLayer as the shop node it creates.
 */
#include "GemWidget.h"

#include "MessageCenter.h"
#include "QuickShopLayer.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

USING_NS_CC;

GemWidget* GemWidget::create(int layout) {
    return createAutoreleased<GemWidget>(layout);
}

bool GemWidget::init(int layout) {
    static const Look look{"hole_coin.png", "normal_coin.png", Vec2(30, 3), Vec2(172, 0), true, true};
    return initWithLayout(layout, look);
}

int GemWidget::getBalance() {
    return Zy_Utils::getInstance()->getCoins();
}

int GemWidget::getMessageId() const {
    return MSG_COINS;
}

Node* GemWidget::createQuickShop() {
    return QuickShopLayer::create();
}
