/*
 * Sets up the shared quick shop from one static Offer: 20 gems for a video and pay id 11.
 */
#include "QuickShopLayer.h"

#include "TwoPhaseCreate.h"

QuickShopLayer* QuickShopLayer::create() {
    return createAutoreleased<QuickShopLayer>();
}

bool QuickShopLayer::init() {
    static const Offer offer{
        "css/QuickShop_1/QuickShop_ios.json", "k36", "shop_mfzs", 1, 20, cocos2d::Vec2(107, -70), true, 11};
    return initWithOffer(offer);
}
