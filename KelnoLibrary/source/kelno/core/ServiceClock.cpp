/*
 * Each reading calls the test source when one is set. Otherwise it reads the std::chrono clock and
 * converts it to whole units. The setters replace the sources, and an empty function falls back to
 * the clock.
 */
#include "kelno/core/ServiceClock.h"

#include <chrono>
#include <utility>

namespace kelno {

namespace {

// Read on the main thread only; the sources are set by tests before anything reads them.
std::function<std::int64_t()> s_wallSource;
std::function<std::int64_t()> s_steadySource;

} // namespace

std::int64_t ServiceClock::wallMicros() {
    if (s_wallSource) {
        return s_wallSource();
    }
    // The count of the system clock since its epoch, in microseconds.
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t ServiceClock::steadyNanos() {
    if (s_steadySource) {
        return s_steadySource();
    }
    // The epoch of steady_clock is unspecified, so only differences between two readings mean
    // anything.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ServiceClock::setWallMicrosSource(std::function<std::int64_t()> source) {
    s_wallSource = std::move(source);
}

void ServiceClock::setSteadyNanosSource(std::function<std::int64_t()> source) {
    s_steadySource = std::move(source);
}

} // namespace kelno
