#include "MainLayer.h"

#include "LayerManager.h"
#include "Zy_Utils.h"

USING_NS_CC;

bool MainLayer::s_displayedThisRun = false;

bool MainLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    // Reaching the main menu means the level choice is no longer entered from a battle.
    Zy_Utils::getInstance()->setIntegerForKey("k13", 0);
    return true;
}

void MainLayer::onEnter() {
    Layer::onEnter();
    if (!s_displayedThisRun) {
        s_displayedThisRun = true;
        onFirstDisplay();
    }
}

void MainLayer::onFirstDisplay() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int today = utils->getToday();
    if (utils->getIntegerForKey("k31", 0) < today) {
        utils->setFreeLottery(true);
    }
    if (utils->getIntegerForKey("k11", 0) < today) {
        utils->setLoginAward(true);
    }
}

int MainLayer::onStartPressed() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (utils->getIntegerForKey("agree", 1) == 0) {
        return 0;
    }
    utils->setIntegerForKey("agree", 2);
    return LayerManager::getInstance()->changeLayer(LayerManager::SCREEN_CHOOSE, -1);
}

void MainLayer::onAgreeToggled(bool ticked) {
    Zy_Utils::getInstance()->setIntegerForKey("agree", ticked ? 1 : 0);
}

bool MainLayer::onTouchBegan(Touch* touch, Event* event) {
    return TouchListener::onTouchBegan(touch, event);
}

void MainLayer::onTouchEnded(Touch* touch, Event* event) {
    TouchListener::onTouchEnded(touch, event);
}

void MainLayer::onTouchMoved(Touch* touch, Event* event) {
    TouchListener::onTouchMoved(touch, event);
}

void MainLayer::onTouchCancelled(Touch* touch, Event* event) {
    TouchListener::onTouchCancelled(touch, event);
}

void MainLayer::resetFirstDisplay() {
    s_displayedThisRun = false;
}
