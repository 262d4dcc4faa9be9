// Hands the links of one page to the system's browser, at most one every few seconds: a page that
// asks in a loop (through its bridge, or with links and windows it opens) must not open tabs
// without end.
#pragma once

#include <cstdint>
#include <string>

namespace kelno {
namespace web {

class LinkLimiter {
public:
    // The shortest time between two links handed over.
    static constexpr std::int64_t INTERVAL_NANOS = 3000000000LL;

    // True when the link was handed to the browser (see openUrl: web addresses only).
    bool open(const std::string& url);

private:
    // When the last link was handed over (steady clock); none yet while m_opened is false.
    bool m_opened = false;
    std::int64_t m_lastNanos = 0;
};

} // namespace web
} // namespace kelno
