/*
 * Lets one link through and refuses any others for three seconds after it.
 */
#include "kelno/web/LinkLimiter.h"

#include "kelno/core/Log.h"
#include "kelno/core/ServiceClock.h"
#include "kelno/web/WebView.h"

namespace kelno {
namespace web {

bool LinkLimiter::open(const std::string& url) {
    const std::int64_t now = ServiceClock::steadyNanos();
    // A link exactly 3 s after the last one passes, because 3000000000 is not below the interval.
    if (m_opened && now - m_lastNanos < INTERVAL_NANOS) {
        logTag("WebView", "link refused: a link was opened less than 3 s ago");
        return false;
    }
    // A failed open leaves the time untouched, so it starts no wait.
    if (!openUrl(url)) {
        return false;
    }
    m_opened = true;
    m_lastNanos = now;
    return true;
}

} // namespace web
} // namespace kelno
