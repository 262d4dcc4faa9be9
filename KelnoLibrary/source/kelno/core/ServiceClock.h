// The clocks the online services read: the wall clock (gift-control window, sandbox receipts) and
// the steady clock (ad start delays). Tests set their own sources so that windows and delays can be
// checked without waiting for them.
#pragma once

#include <cstdint>
#include <functional>

namespace kelno {

class ServiceClock {
public:
    // Microseconds since the Unix epoch.
    static std::int64_t wallMicros();
    // Nanoseconds of a monotonic clock.
    static std::int64_t steadyNanos();

    // An empty function restores the system's clock.
    static void setWallMicrosSource(std::function<std::int64_t()> source);
    static void setSteadyNanosSource(std::function<std::int64_t()> source);
};

} // namespace kelno
