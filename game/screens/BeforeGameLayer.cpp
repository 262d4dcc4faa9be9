#include "BeforeGameLayer.h"

#include "ConfigData.h"
#include "TwoPhaseCreate.h"
#include "UnlockNewTowerLayer.h"
#include "Zy_Utils.h"

USING_NS_CC;

BeforeGameLayer* BeforeGameLayer::create() {
    return createAutoreleased<BeforeGameLayer>(0);
}

bool BeforeGameLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    Zy_Utils::getInstance()->setUnlockPause(1);
    runScaleBigAction();
    return true;
}

void BeforeGameLayer::close() {
    if (!isOpen()) {
        return;
    }
    setCallFuncAfterClose([this]() { handOverAfterClose(); });
    runScaleSmallAction(true);
}

void BeforeGameLayer::handOverAfterClose() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int newTower = ConfigData::getInstance()->getLevelInfo(utils->getCurLevel()).newTower;
    if (newTower == -1 || utils->isHeroUnlocked(newTower) != 0) {
        utils->setUnlockPause(0);
        return;
    }
    // The new-tower dialog keeps the unlock pause until the player closes it. It joins the battle
    // scene this dialog sits in (still our parent: the callback runs before we leave it).
    Node* battle = getParent();
    UnlockNewTowerLayer* dialog = UnlockNewTowerLayer::create(newTower);
    if (battle != nullptr && dialog != nullptr) {
        battle->addChild(dialog, NEW_TOWER_DIALOG_Z);
    } else {
        utils->setUnlockPause(0);
    }
}
