#include "PowerRefill.h"

#include "Zy_Utils.h"

#include <algorithm>
#include <cstdio>

// Each tick measures device uptime since the start stored in "k28" and formats the time left to
// the next point. It grants the whole periods that are due, capped so that power reaches at most
// 5.
PowerRefill::State PowerRefill::tick() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int now = utils->getUptimeSeconds();
    int start = utils->getIntegerForKey("k28", now);
    if (start > now) {
        // Uptime below the start: the device rebooted, so count from boot.
        start = 0;
    }
    const int elapsed = now - start;
    // With start 100 and now 2000, elapsed is 1900 and toNext is 900 − 100 = 800, shown as
    // "00:13:20". An exact multiple gives 900.
    const int toNext = PERIOD_SECONDS - elapsed % PERIOD_SECONDS;
    State state;
    char text[32];
    std::snprintf(text, sizeof text, "00:%.2d:%.2d", toNext / 60, toNext % 60);
    state.countdownText = text;

    const int power = utils->getPower();
    if (utils->isPowerUnlimited() != 1 && elapsed >= PERIOD_SECONDS && power <= REFILL_LIMIT - 1) {
        // Continuing that example with power 3, min(2, 2) grants 2 points and brings power to 5.
        // With power 1 it grants 2 points and moves "k28" to 100 + 1800 = 1900.
        const int points = std::min(elapsed / PERIOD_SECONDS, REFILL_LIMIT - power);
        utils->addPower(points);
        if (utils->getPower() >= REFILL_LIMIT) {
            utils->setIntegerForKey("k28", 0);
            state.showCountdown = false;
        } else {
            // The start moves forward only by the periods that were granted, so the part of a
            // period already elapsed carries over.
            utils->setIntegerForKey("k28", start + PERIOD_SECONDS * points);
        }
    }
    return state;
}
