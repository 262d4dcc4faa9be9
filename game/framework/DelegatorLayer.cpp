/*
 * Joins the message centre when the layer enters the scene and leaves it on exit; onMessage
 * ignores every id.
 */
#include "DelegatorLayer.h"

#include "MessageCenter.h"

void DelegatorLayer::onMessage(int) {}

void DelegatorLayer::onEnter() {
    cocos2d::Layer::onEnter();
    MessageCenter::getInstance()->addDelegator(this);
}

void DelegatorLayer::onExit() {
    cocos2d::Layer::onExit();
    MessageCenter::getInstance()->removeDelegator(this);
}
