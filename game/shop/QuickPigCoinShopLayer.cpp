/*
 * Sets up the shared quick shop from one static Offer: 300 pig coins for a video and pay id 32.
 */
#include "QuickPigCoinShopLayer.h"

#include "TwoPhaseCreate.h"

QuickPigCoinShopLayer* QuickPigCoinShopLayer::create() {
    return createAutoreleased<QuickPigCoinShopLayer>();
}

bool QuickPigCoinShopLayer::init() {
    static const Offer offer{
        "css/QuickShop_1/QuickPigCoinShop_ios.json", "k361", "pig_mfzs", 6, 300, cocos2d::Vec2(107, -70), true, 32};
    return initWithOffer(offer);
}
