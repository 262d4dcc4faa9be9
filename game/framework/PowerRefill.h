// The power refill clock that the level choice and the power shop run every second while their
// power countdown shows: one point per full 900 s of device uptime since "k28", while power is 4
// or less and not unlimited, up to 5.
#pragma once

#include <string>

class PowerRefill {
public:
    struct State {
        std::string countdownText; // "00:%.2d:%.2d", the time to the next point
        bool showCountdown = true; // false once power reached 5 through the refill
    };

    static constexpr int PERIOD_SECONDS = 900;
    static constexpr int REFILL_LIMIT = 5;

    // One tick: grants the points that are due and says what the countdown shows.
    static State tick();
};
