#include "ProtegeGameOverLayer.h"

#include "BattleCalls.h"
#include "GameManager.h"
#include "TwoPhaseCreate.h"

ProtegeGameOverLayer* ProtegeGameOverLayer::create() {
    return createAutoreleased<ProtegeGameOverLayer>(0);
}

bool ProtegeGameOverLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    runScaleBigAction();
    return true;
}

void ProtegeGameOverLayer::onContinueAfterVideo() {
    continueWithLife(LIFE_AFTER_VIDEO);
}

void ProtegeGameOverLayer::onContinueAfterPurchase() {
    continueWithLife(LIFE_AFTER_PURCHASE);
}

void ProtegeGameOverLayer::continueWithLife(int life) {
    if (!isOpen()) {
        return;
    }
    GameManager::getInstance()->reviveProtege(life);
    runScaleSmallAction(true);
}

void ProtegeGameOverLayer::onGiveUp() {
    if (!isOpen()) {
        return;
    }
    if (GameLayer* battle = battlecalls::currentBattle()) {
        battlecalls::showLoseLayer(battle);
    }
    runScaleSmallAction(true);
}
