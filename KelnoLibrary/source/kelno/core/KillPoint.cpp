/*
 * Holds one kill point in a mutex-guarded, process-wide state: setKillPoint stores the parsed name
 * and passing and restarts the count, and passKillPoint counts passings of that name and raises
 * SIGKILL on the chosen one.
 */
#include "kelno/core/KillPoint.h"

#include "kelno/core/Log.h"

#include <csignal>
#include <cstdlib>
#include <mutex>

namespace kelno {

namespace {

// Never destroyed: the redeem worker passes a point after its write, which may be after main has
// returned.
struct PointState {
    std::mutex mutex;
    std::string point;
    long passing = 1;
    long passed = 0;
};

PointState& state() {
    // Never freed, so no exit-time destructor runs on it.
    static PointState* const instance = new PointState();
    return *instance;
}

} // namespace

bool parseKillPoint(const std::string& spec, std::string& name, long& passing) {
    name = spec;
    passing = 1;
    const std::size_t at = spec.find('@');
    if (at != std::string::npos) {
        name = spec.substr(0, at);
        const std::string count = spec.substr(at + 1);
        char* end = nullptr;
        // An empty count gives 0, and strtol leaves end at the first non-digit, so "p@", "p@2x"
        // and "p@0" read false.
        passing = count.empty() ? 0 : std::strtol(count.c_str(), &end, 10);
        if (end == nullptr || *end != '\0' || passing < 1) {
            return false;
        }
    }
    return !name.empty();
}

bool setKillPoint(const std::string& spec) {
    std::string name;
    long passing = 1;
    if (!parseKillPoint(spec, name, passing)) {
        return false;
    }
    PointState& points = state();
    std::lock_guard<std::mutex> lock(points.mutex);
    points.point = name;
    points.passing = passing;
    points.passed = 0;
    return true;
}

void passKillPoint(const char* name) {
    {
        PointState& points = state();
        std::lock_guard<std::mutex> lock(points.mutex);
        // Only passings of the set name count; the N-th fires, after the lock is let go for the
        // log line.
        if (points.point.empty() || points.point != name || ++points.passed != points.passing) {
            return;
        }
    }
    log("kill point %s reached: the process ends here", name);
    std::raise(SIGKILL);
}

} // namespace kelno
