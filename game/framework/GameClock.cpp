/*
 * Reads the wall clock and the boot uptime, each through an optional replaceable function. When a
 * source is set, every derived value (seconds, 32-bit milliseconds, today's date) follows it,
 * because they all go through getWallMicros.
 */
#include "GameClock.h"

#include "kelno/core/SysConfig.h"
#include "kelno/core/TextUtils.h"

#include <sys/time.h>

#include <ctime>
#include <utility>

namespace {

// A function-local static is built on first use, so every caller sees the same source object.
std::function<std::int64_t()>& wallSource() {
    static std::function<std::int64_t()> source;
    return source;
}

std::function<std::int64_t()>& bootSource() {
    static std::function<std::int64_t()> source;
    return source;
}

} // namespace

std::int64_t GameClock::getWallMicros() {
    if (wallSource()) {
        return wallSource()();
    }
    timeval now{};
    gettimeofday(&now, nullptr);
    // Seconds are widened to 64 bits before scaling, so the microsecond count does not overflow.
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_usec;
}

std::int32_t GameClock::getEpochSeconds() {
    return static_cast<std::int32_t>(getWallMicros() / 1000000);
}

std::uint32_t GameClock::getWallMillis32() {
    const std::int64_t micros = getWallMicros();
    // Whole seconds and the leftover microseconds are converted separately; for example, micros
    // 5000250000 gives 5000 × 1000 + 250 = 5000250 ms.
    const std::int64_t millis = (micros / 1000000) * 1000 + (micros % 1000000) / 1000;
    // Only the low 32 bits are kept, so the value wraps.
    return static_cast<std::uint32_t>(millis);
}

std::string GameClock::getToday() {
    return kelno::formatLocalDate(static_cast<std::time_t>(getWallMicros() / 1000000));
}

std::int64_t GameClock::getBootMillis() {
    if (bootSource()) {
        return bootSource()();
    }
    // With no test source set, uptime comes from kelno::SysConfig.
    return kelno::SysConfig::getInstance()->getBootMillis();
}

void GameClock::setWallMicrosSource(std::function<std::int64_t()> source) {
    wallSource() = std::move(source);
}

void GameClock::setBootMillisSource(std::function<std::int64_t()> source) {
    bootSource() = std::move(source);
}

void GameClock::resetSources() {
    wallSource() = nullptr;
    bootSource() = nullptr;
}
