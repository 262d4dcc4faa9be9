// The purchase-wait overlay: a dark veil with a looping wait animation that swallows every touch
// while the store handles a purchase. The store adds it to the running scene (z and tag 10000) when
// a purchase starts and hides it when the store answers.
#pragma once

#include "cocos2d.h"

class ShopBuyLoadingLayer : public cocos2d::Layer {
public:
    static constexpr int TAG = 10000;
    static constexpr int Z_ORDER = 10000;

    static ShopBuyLoadingLayer* create();
    // Removes the first overlay found on the running scene, if any.
    static void hide();

    bool init() override;
    void onEnter() override;
};
