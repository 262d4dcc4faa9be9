/*
 * Builds the statistics address from the server base, the identifiers in SysConfig and the four
 * score values. It base64-encodes the whole query as one value parameter, fetches it on a worker
 * thread and reports the result through runOnMainThread. The bonus helpers read the current
 * channel's settings.
 */
#include "kelno/rank/Rank.h"

#include "kelno/channel/MMChnlManager.h"
#include "kelno/channel/ServerSettings.h"
#include "kelno/core/Log.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Net.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/TextUtils.h"
#include "kelno/core/Workers.h"

#include <utility>

namespace kelno {
namespace rank {

namespace {

constexpr int STATISTICS_PORT = 8998;

} // namespace

std::string buildSubmitUrl(int level, int score, int coins, int total) {
    const std::string base = ServerSettings::serviceBase(STATISTICS_PORT);
    if (base.empty()) {
        return std::string();
    }
    SysConfig* config = SysConfig::getInstance();
    const std::string query = "pid=" + config->getPrjId() + "&lsn=" + config->getLsn() + "&imsi=" +
                              config->getImsi() + "&chlid=" + config->getChannelId() + "&appid=" +
                              config->getAppId() + "&imei=" + config->getImei() + "&level=" + std::to_string(level) +
                              "&score=" + std::to_string(score) + "&coins=" + std::to_string(coins) +
                              "&total=" + std::to_string(total);
    // The whole query, e.g. "pid=...&level=3&score=120&coins=5&total=9", is base64-encoded as one
    // value, so its fields are not URL-escaped one by one.
    return base + "/AlonePostServlet?value=" + base64Encode(query);
}

void submit(int level, int score, int coins, int total, std::function<void(int)> callback) {
    const std::string address = buildSubmitUrl(level, score, coins, total);
    if (address.empty()) {
        logTag("Rank", "no statistics server is set; the score is not uploaded");
        if (callback) {
            // Even with no server the callback runs later on the main thread, never inside submit,
            // just as on the upload path.
            runOnMainThread([callback]() { callback(0); });
        }
        return;
    }
    // The address is made above, on the caller's thread: the worker reads no process state. Nothing
    // the player keeps hangs on the answer, so a game that closes does not wait for it.
    startWorker("a score upload", [address, callback]() {
        const net::Response response = net::get(address);
        runOnMainThread([response, callback]() {
            if (callback) {
                // Any status but 200, redirects and other 2xx codes included, gives 0.
                callback(response.status == 200 ? 1 : 0);
            }
        });
    });
}

} // namespace rank

std::string getBonusUrl() {
    MMChnl* channel = MMChnlManager::getInstance()->getMMChnl();
    return channel == nullptr ? std::string() : channel->bonus;
}

int openBonusPage() {
    getBonusUrl();
    return 0;
}

} // namespace kelno
