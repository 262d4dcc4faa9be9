/*
 * A layer scaled to twice its size that, while in the scene, holds a swallowing touch listener
 * whose began handler claims every touch, so nodes beneath get none.
 */
#include "ShadeLayer.h"

#include "TwoPhaseCreate.h"

USING_NS_CC;

ShadeLayer* ShadeLayer::create() {
    return createAutoreleased<ShadeLayer>();
}

bool ShadeLayer::init() {
    if (!LayerColor::init()) {
        return false;
    }
    // Twice the window: it covers the screen wherever its caller puts it.
    setScale(2.0f);
    return true;
}

void ShadeLayer::onEnter() {
    LayerColor::onEnter();
    // Added on entering and taken off on exiting, so a removed shade stops blocking and a re-added
    // one registers anew.
    addTouchListener(this, 0, true);
}

void ShadeLayer::onExit() {
    LayerColor::onExit();
    removeTouchListener(this);
}

bool ShadeLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void ShadeLayer::onTouchEnded(Touch*, Event*) {}

void ShadeLayer::onTouchMoved(Touch*, Event*) {}

void ShadeLayer::onTouchCancelled(Touch*, Event*) {}
