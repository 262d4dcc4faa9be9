#include "kelno/stats/AnalyticsSink.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"
#include "kelno/core/ServiceClock.h"

#include "platform/HeldFolder.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <utility>

namespace kelno {
namespace tj {

namespace {

using Json = nlohmann::ordered_json;

Sink& currentSink() {
    static Sink sink;
    return sink;
}

std::mutex s_instanceMutex;
std::unique_ptr<AnalyticsSink> s_instance;

} // namespace

// One report, built field by field in the order of the SDK's call: each field goes into the
// observer's record and, under its name, into the line.
class AnalyticsSink::Entry {
public:
    explicit Entry(const char* call) {
        record.call = call;
        line["call"] = call;
    }
    Entry& channel(const std::string& value) { return text(record.label, "channel", value); }
    Entry& time(long long millis) {
        line["time"] = millis;
        return *this;
    }
    Entry& user(const std::string& value) { return text(record.id, "user", value); }
    Entry& id(const std::string& value) { return text(record.id, "id", value); }
    Entry& item(const std::string& value) { return text(record.id, "item", value); }
    Entry& level(const std::string& value) { return text(record.id, "level", value); }
    // setLevel's level is a number.
    Entry& level(int value) { return number(record.amount, "level", value); }
    Entry& label(const std::string& value) { return text(record.label, "label", value); }
    Entry& amount(int value) { return number(record.amount, "amount", value); }
    Entry& price(double value) { return number(record.price, "price", value); }
    Entry& source(int value) { return number(record.source, "source", value); }
    Entry& cash(double value) { return number(record.cash, "cash", value); }
    Entry& coin(double value) { return number(record.coin, "coin", value); }
    Entry& attributes(const std::map<std::string, std::string>& value) {
        record.attributes = value;
        line["attributes"] = value;
        return *this;
    }
    Entry& counter(int value) { return number(record.counter, "counter", value); }

    // Texts of the game are UTF-8; anything else is written with replacement characters.
    std::string dump() const { return line.dump(-1, ' ', false, Json::error_handler_t::replace); }

    Record record;

private:
    Entry& text(std::string& field, const char* name, const std::string& value) {
        field = value;
        line[name] = value;
        return *this;
    }
    template <typename T>
    Entry& number(T& field, const char* name, T value) {
        field = value;
        line[name] = value;
        return *this;
    }

    Json line;
};

const char* const AnalyticsSink::FILE_NAME = "analytics.jsonl";

void setSink(Sink sink) {
    currentSink() = std::move(sink);
}

AnalyticsSink* AnalyticsSink::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        s_instance.reset(new AnalyticsSink());
    }
    return s_instance.get();
}

void AnalyticsSink::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    s_instance.reset();
}

void AnalyticsSink::start(const std::string& appKey, const std::string& channel) {
    if (appKey.empty()) {
        return;
    }
    m_started = true;
    m_channel = channel;
    report(Entry("init").channel(channel).time(ServiceClock::wallMicros() / 1000));
}

void AnalyticsSink::signIn(const std::string& userId) {
    report(Entry("signIn").user(userId));
}

void AnalyticsSink::signOff() {
    report(Entry("signOff"));
}

void AnalyticsSink::setLevel(int level) {
    report(Entry("setLevel").level(level));
}

void AnalyticsSink::onPay(double cash, int source, double coin) {
    report(Entry("pay").cash(cash).source(source).coin(coin));
}

void AnalyticsSink::onPayItem(double cash, int source, const std::string& item, int amount, double price) {
    report(Entry("payItem").cash(cash).source(source).item(item).amount(amount).price(price));
}

void AnalyticsSink::onPurchase(const std::string& item, int amount, double price) {
    report(Entry("buy").item(item).amount(amount).price(price));
}

void AnalyticsSink::onUse(const std::string& item, int amount, double price) {
    report(Entry("use").item(item).amount(amount).price(price));
}

void AnalyticsSink::onReward(double coin, int source) {
    report(Entry("bonusCoins").coin(coin).source(source));
}

void AnalyticsSink::onRewardItem(const std::string& item, int amount, double price, int source) {
    report(Entry("bonus").item(item).amount(amount).price(price).source(source));
}

void AnalyticsSink::onBegin(const std::string& level) {
    report(Entry("startLevel").level(level));
}

void AnalyticsSink::onCompleted(const std::string& level) {
    report(Entry("finishLevel").level(level));
}

void AnalyticsSink::onFailed(const std::string& level) {
    report(Entry("failLevel").level(level));
}

void AnalyticsSink::onEvent(const std::string& id, const std::string& label) {
    report(Entry("event").id(id).label(label));
}

void AnalyticsSink::onEvent(const std::string& id, const std::map<std::string, std::string>& attributes) {
    report(Entry("event").id(id).attributes(attributes));
}

void AnalyticsSink::onEvent(const std::string& id, const std::map<std::string, std::string>& attributes, int counter) {
    report(Entry("event").id(id).attributes(attributes).counter(counter));
}

void AnalyticsSink::report(const Entry& entry) {
    if (currentSink()) {
        currentSink()(entry.record);
    }
    // An SDK that was never started keeps nothing.
    if (m_started) {
        append(entry.dump());
    }
}

void AnalyticsSink::append(const std::string& line) {
    if (!cocos2d::HeldFolder::stillHeld()) {
        return;
    }
    const std::string path = FileUtils::getInstance()->getWritablePath() + FILE_NAME;
    {
        std::ifstream existing(path, std::ios::binary | std::ios::ate);
        if (existing && static_cast<long>(existing.tellg()) >= MAX_FILE_BYTES) {
            existing.close();
            const std::string aside = path + ".1";
            std::rename(path.c_str(), aside.c_str());
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) {
        logTag("DataTJ", "the analytics file %s cannot be written", path.c_str());
        return;
    }
    out << line << '\n';
}

} // namespace tj
} // namespace kelno
