/*
 * Builds the channel server's request address from the server setting and the device's
 * configuration values, then fetches it in a loop on the calling thread until a 200 reply arrives
 * or the stop signal ends a pause. The base class parses the body; the loaded flag is set with
 * release order only after the parse succeeds.
 */
#include "kelno/channel/MMChnlNet.h"

#include "kelno/channel/ServerSettings.h"
#include "kelno/core/Log.h"
#include "kelno/core/Net.h"
#include "kelno/core/StopSignal.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/TextUtils.h"

namespace kelno {

namespace {

constexpr int CHANNEL_PORT = 6502;
constexpr int FETCH_TIMEOUT_SECONDS = 120;
constexpr std::chrono::seconds RETRY_PERIOD(120);

} // namespace

MMChnlNet::MMChnlNet() : m_loaded(false) {}

std::chrono::nanoseconds MMChnlNet::retryPause(std::int64_t elapsedNanos) {
    // A try that failed after 30 s pauses 90 s; one that took 130 s pauses 0, so the next try
    // starts at once.
    const std::chrono::nanoseconds pause = RETRY_PERIOD - std::chrono::nanoseconds(elapsedNanos);
    return pause.count() > 0 ? pause : std::chrono::nanoseconds(0);
}

std::string MMChnlNet::buildUrl() {
    const std::string base = ServerSettings::serviceBase(CHANNEL_PORT);
    if (base.empty()) {
        logTag("MMChannelLog", "no channel server is set; the channel configuration stays local");
        m_url.clear();
        return m_url;
    }
    SysConfig* config = SysConfig::getInstance();
    const std::string query = "pid=" + config->getPrjId() + "&lsn=" + config->getLsn() + "&imsi=" +
                              config->getImsi() + "&chlid=" + config->getChannelId() + "&imei=" +
                              config->getImei() + "&appid=" + config->getAppId() + "&mmappid=" +
                              config->getMmAppId() + "&cyclepays=" + std::to_string(config->getCyclePays()) +
                              "&wx=" + (config->isAppInstalled("com.tencent.mm") ? "1" : "0");
    const std::string path = base + "/MmChnl?";
    // The whole query goes base64-encoded in a single value parameter; the address is kept for
    // load.
    m_url = path + "value=" + base64Encode(query);
    // The query carries the device's identity; the log names only where the request goes.
    logTag("MMChannelLog", "%s", path.c_str());
    return m_url;
}

bool MMChnlNet::load() {
    if (m_url.empty()) {
        return false;
    }
    // Created when the manager set none, so every pause has a signal to wait on.
    if (!m_stop) {
        m_stop = StopSignal::create();
    }
    net::Options options;
    options.cacheResolved = true;
    options.followRedirects = false;
    options.timeout = FETCH_TIMEOUT_SECONDS;
    for (;;) {
        const net::Response response = net::get(m_url, options);
        if (response.status == 200) {
            // A 200 whose body does not parse ends the loop for good, unlike other statuses, which
            // are retried.
            if (!parse(response.body)) {
                logTag("MMChannelLog", "the channel server's reply does not load; no further fetch in this run");
                return false;
            }
            // Set after the parse so that a reader seeing it true with acquire order also sees the
            // filled fields.
            m_loaded.store(true, std::memory_order_release);
            return true;
        }
        logTag("MMChannelLog", "channel fetch answered %d; trying again in 120 s", response.status);
        // A stopped signal makes the pause answer false, which ends the fetch without loading.
        if (!m_stop->pause(retryPause(response.elapsed))) {
            return false;
        }
    }
}

} // namespace kelno
