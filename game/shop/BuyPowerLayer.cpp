#include "BuyPowerLayer.h"

#include "MessageCenter.h"
#include "PowerRefill.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

USING_NS_CC;

BuyPowerLayer* BuyPowerLayer::create() {
    return createAutoreleased<BuyPowerLayer>(0);
}

bool BuyPowerLayer::init(int unused) {
    if (!BaseDialogLayer::init(unused)) {
        return false;
    }
    schedule(CC_SCHEDULE_SELECTOR(BuyPowerLayer::onPowerTick), 1.0f);
    runScaleBigAction();
    return true;
}

void BuyPowerLayer::onEnter() {
    BaseDialogLayer::onEnter();
    MessageCenter::getInstance()->addDelegator(this);
}

void BuyPowerLayer::onExit() {
    BaseDialogLayer::onExit();
    MessageCenter::getInstance()->removeDelegator(this);
}

void BuyPowerLayer::onMessage(int id) {
    if (id == MSG_POWER && Zy_Utils::getInstance()->getPower() >= PowerRefill::REFILL_LIMIT) {
        Zy_Utils::getInstance()->setIntegerForKey("k28", 0);
    }
}

void BuyPowerLayer::onPowerTick(float) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (utils->isPowerUnlimited() == 1 || utils->getPower() >= PowerRefill::REFILL_LIMIT) {
        return;
    }
    m_powerCountdownText = PowerRefill::tick().countdownText;
}

void BuyPowerLayer::close() {
    if (isOpen()) {
        runScaleSmallAction(true);
    }
}
