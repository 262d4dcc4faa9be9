// The game's only road to the wall clock and the device uptime. Game logic takes its time from the
// scheduler; only dates, play periods, the sound limiter and the uptime-based power refill read real
// clocks, and they do it here so that tests can set the time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class GameClock {
public:
    // Microseconds since the Unix epoch.
    static std::int64_t getWallMicros();
    // Whole seconds since the epoch, held as a signed 32-bit value.
    static std::int32_t getEpochSeconds();
    // Milliseconds of the time of day as an unsigned 32-bit value that wraps.
    static std::uint32_t getWallMillis32();
    // The local date of the wall clock as "%04d%02d%02d".
    static std::string getToday();
    // Milliseconds since the device booted (kelno::SysConfig unless a test set a source).
    static std::int64_t getBootMillis();

    // Test hooks: replace a source; an empty function restores the real clock.
    static void setWallMicrosSource(std::function<std::int64_t()> source);
    static void setBootMillisSource(std::function<std::int64_t()> source);
    static void resetSources();
};
