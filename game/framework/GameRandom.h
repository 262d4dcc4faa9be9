// The game's draws from the C generator. Zy_Utils seeds it once at start-up (battlesim with its own
// seed), so a seed replays a battle exactly as long as every draw goes through here in the same order.
#pragma once

#include <cstdlib>

// rand() scaled into [0, 1): the generator's range is 0 .. 2^31 - 1. Kept in double: as a float the
// largest draws would round up to 1.
inline double randomUnit() {
    return static_cast<double>(std::rand()) / 2147483648.0;
}
