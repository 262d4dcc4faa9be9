/*
 * Each touch handler passes straight to the TouchListener mixin's own, so the handlers declared by
 * both bases act as one.
 */
#include "BaseLayer.h"

USING_NS_CC;

bool BaseLayer::onTouchBegan(Touch* touch, Event* event) {
    return TouchListener::onTouchBegan(touch, event);
}

void BaseLayer::onTouchEnded(Touch* touch, Event* event) {
    TouchListener::onTouchEnded(touch, event);
}

void BaseLayer::onTouchMoved(Touch* touch, Event* event) {
    TouchListener::onTouchMoved(touch, event);
}

void BaseLayer::onTouchCancelled(Touch* touch, Event* event) {
    TouchListener::onTouchCancelled(touch, event);
}
