/*
 * Sets up the free-gems quick-shop dialog from one fixed offer. Once the base layer has built the
 * layout, it swaps the layout's placeholder label for a bitmap-font number showing the count it is
 * given.
 */
#include "FreeCoin.h"

#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "TwoPhaseCreate.h"

USING_NS_CC;

FreeCoin* FreeCoin::create() {
    return createAutoreleased<FreeCoin>();
}

bool FreeCoin::init() {
    static const Offer offer{
        "css/QuickShop_1/QuickShop_free_ios.json", "k371", "home_mfzs", 1, 20, Vec2(107, -75), false, 0};
    return initWithOffer(offer);
}

void FreeCoin::decorateLayout(int count) {
    Node* placeholder = shopkit::findWidget(m_layoutRoot, "Label_13");
    // Without the placeholder there is no position to copy, so no number is added.
    if (placeholder == nullptr) {
        return;
    }
    if (Label* number = screens::charMapLabel("fonts/startdlg_font.png", 30, 46, '0', shopkit::format("%d", count))) {
        number->setPosition(placeholder->getPosition());
        m_layoutRoot->addChild(number, 0, COUNT_TAG);
    }
    placeholder->removeFromParent();
}
