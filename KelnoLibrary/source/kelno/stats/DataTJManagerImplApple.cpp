/*
 * Adapts the statistics interface to the AnalyticsSink singleton. init reads the analytics key
 * from the bundle's Info.plist and starts the sink with the channel "app store". Every other
 * method forwards one report, reordering the arguments to fit the sink's signature. Reports made
 * before a successful init still reach the observer set with setSink, but they write no file line.
 */
#include "kelno/stats/DataTJManagerImplApple.h"

#include "kelno/core/Log.h"
#include "kelno/core/Platform.h"
#include "kelno/core/SysConfigApple.h"
#include "kelno/stats/AnalyticsSink.h"

#include <map>
#include <memory>
#include <mutex>

namespace kelno {
namespace tj {

namespace {

// std::map orders the attributes by key, so the same attributes always give the same JSON line
// whatever the hash order.
std::map<std::string, std::string> ordered(const std::unordered_map<std::string, std::string>& attributes) {
    return std::map<std::string, std::string>(attributes.begin(), attributes.end());
}

AnalyticsSink* sdk() {
    return AnalyticsSink::getInstance();
}

} // namespace

const char* const DataTJManagerImplApple::APP_KEY_NAME = "AnalyticsAppKey";

DataTJManagerImplApple* DataTJManagerImplApple::getInstance() {
    static std::once_flag once;
    static std::unique_ptr<DataTJManagerImplApple> instance;
    // call_once makes the first construction race-free; the instance lives until static
    // destruction.
    std::call_once(once, []() { instance.reset(new DataTJManagerImplApple()); });
    return instance.get();
}

void DataTJManagerImplApple::init() {
    DataTJManagerImpl::init();
    std::map<std::string, std::string> info = SysConfigApple::readPropertyList(Platform::getBundlePath() + "/Info.plist");
    // operator[] yields an empty string for a missing key, so a missing key and an empty key both
    // stop here.
    const std::string key = info[APP_KEY_NAME];
    if (key.empty()) {
        logTag("DataTJ", "no analytics key in the Info.plist; analytics not started");
        return;
    }
    sdk()->start(key, "app store");
}

void DataTJManagerImplApple::signIn(const std::string& userId) {
    sdk()->signIn(userId);
}

void DataTJManagerImplApple::signOff() {
    sdk()->signOff();
}

void DataTJManagerImplApple::setUserLevel(int level) {
    // The sink records a numeric level in the record's amount field, not in its id.
    sdk()->setLevel(level);
}

void DataTJManagerImplApple::pay(double cash, double coin, int source) {
    // The sink takes (cash, source, coin), so coin and source trade places here; a swap would
    // still compile through double/int conversion.
    sdk()->onPay(cash, source, coin);
}

void DataTJManagerImplApple::payForItem(double cash, const std::string& item, int amount, double price, int source) {
    // source moves from last place to second.
    sdk()->onPayItem(cash, source, item, amount, price);
}

void DataTJManagerImplApple::buy(const std::string& item, int amount, double price) {
    sdk()->onPurchase(item, amount, price);
}

void DataTJManagerImplApple::use(const std::string& item, int amount, double price) {
    sdk()->onUse(item, amount, price);
}

void DataTJManagerImplApple::bonusCoins(double coin, int source) {
    sdk()->onReward(coin, source);
}

void DataTJManagerImplApple::bonus(const std::string& item, int amount, double price, int source) {
    sdk()->onRewardItem(item, amount, price, source);
}

void DataTJManagerImplApple::startLevel(const std::string& level) {
    sdk()->onBegin(level);
}

void DataTJManagerImplApple::finishLevel(const std::string& level) {
    sdk()->onCompleted(level);
}

void DataTJManagerImplApple::failLevel(const std::string& level) {
    sdk()->onFailed(level);
}

void DataTJManagerImplApple::event(const std::string& id, const std::string& label) {
    sdk()->onEvent(id, label);
}

void DataTJManagerImplApple::event(const std::string& id,
                                   const std::unordered_map<std::string, std::string>& attributes) {
    sdk()->onEvent(id, ordered(attributes));
}

void DataTJManagerImplApple::event(const std::string& id, const std::unordered_map<std::string, std::string>& attributes,
                                   int counter) {
    sdk()->onEvent(id, ordered(attributes), counter);
}

} // namespace tj
} // namespace kelno
