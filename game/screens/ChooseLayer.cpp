#include "ChooseLayer.h"

#include "PowerRefill.h"
#include "TwoPhaseCreate.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"

USING_NS_CC;

namespace {
const char* const BANNER_POSITION = "banner";
}

ChooseLayer* ChooseLayer::create(int arg) {
    return createAutoreleased<ChooseLayer>(arg);
}

ChooseLayer::ChooseLayer() : m_entryArg(-1), m_powerCountdownShown(false) {}

bool ChooseLayer::init(int arg) {
    if (!BaseLayer::init()) {
        return false;
    }
    m_entryArg = arg;
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The countdown shows while power can still refill.
    m_powerCountdownShown = utils->isPowerUnlimited() != 1 && utils->getPower() < PowerRefill::REFILL_LIMIT;
    schedule(CC_SCHEDULE_SELECTOR(ChooseLayer::onPowerTick), POWER_TICK_INTERVAL);
    return true;
}

void ChooseLayer::hideBanner() {
    kelno::ad::ADManager::closeAd(BANNER_POSITION);
}

void ChooseLayer::showBanner() {
    kelno::ad::ADManager::openAd(BANNER_POSITION);
}

void ChooseLayer::onPowerTick(float) {
    if (!m_powerCountdownShown) {
        Zy_Utils* utils = Zy_Utils::getInstance();
        m_powerCountdownShown = utils->isPowerUnlimited() != 1 && utils->getPower() < PowerRefill::REFILL_LIMIT;
        if (!m_powerCountdownShown) {
            return;
        }
    }
    const PowerRefill::State state = PowerRefill::tick();
    m_powerCountdownText = state.countdownText;
    m_powerCountdownShown = state.showCountdown;
}
