#include "kelno/core/KillPoint.h"

#include "kelno/core/Log.h"

#include <csignal>
#include <cstdlib>
#include <mutex>

namespace kelno {

namespace {

std::mutex s_mutex;
std::string s_point;
long s_passing = 1;
long s_passed = 0;

} // namespace

bool parseKillPoint(const std::string& spec, std::string& name, long& passing) {
    name = spec;
    passing = 1;
    const std::size_t at = spec.find('@');
    if (at != std::string::npos) {
        name = spec.substr(0, at);
        const std::string count = spec.substr(at + 1);
        char* end = nullptr;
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
    std::lock_guard<std::mutex> lock(s_mutex);
    s_point = name;
    s_passing = passing;
    s_passed = 0;
    return true;
}

void passKillPoint(const char* name) {
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (s_point.empty() || s_point != name || ++s_passed != s_passing) {
            return;
        }
    }
    log("kill point %s reached: the process ends here", name);
    std::raise(SIGKILL);
}

} // namespace kelno
