#include "kelno/stats/AnalyticsSink.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"
#include "kelno/core/ServiceClock.h"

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

Record makeRecord(const char* call, const std::string& id = std::string()) {
    Record record;
    record.call = call;
    record.id = id;
    return record;
}

Json lineOf(const char* call) {
    Json line;
    line["call"] = call;
    return line;
}

// Texts of the game are UTF-8; anything else is written with replacement characters.
std::string dump(const Json& line) {
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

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
    Record record = makeRecord("init");
    record.label = channel;
    Json line = lineOf("init");
    line["channel"] = channel;
    line["time"] = ServiceClock::wallMicros() / 1000;
    report(record, dump(line));
}

void AnalyticsSink::signIn(const std::string& userId) {
    Json line = lineOf("signIn");
    line["user"] = userId;
    report(makeRecord("signIn", userId), dump(line));
}

void AnalyticsSink::signOff() {
    report(makeRecord("signOff"), dump(lineOf("signOff")));
}

void AnalyticsSink::setLevel(int level) {
    Record record = makeRecord("setLevel");
    record.amount = level;
    Json line = lineOf("setLevel");
    line["level"] = level;
    report(record, dump(line));
}

void AnalyticsSink::onPay(double cash, int source, double coin) {
    Record record = makeRecord("pay");
    record.cash = cash;
    record.source = source;
    record.coin = coin;
    Json line = lineOf("pay");
    line["cash"] = cash;
    line["source"] = source;
    line["coin"] = coin;
    report(record, dump(line));
}

void AnalyticsSink::onPayItem(double cash, int source, const std::string& item, int amount, double price) {
    Record record = makeRecord("payItem", item);
    record.cash = cash;
    record.source = source;
    record.amount = amount;
    record.price = price;
    Json line = lineOf("payItem");
    line["cash"] = cash;
    line["source"] = source;
    line["item"] = item;
    line["amount"] = amount;
    line["price"] = price;
    report(record, dump(line));
}

namespace {

// buy and use: item, amount, price.
std::pair<Record, Json> itemReport(const char* call, const std::string& item, int amount, double price) {
    Record record = makeRecord(call, item);
    record.amount = amount;
    record.price = price;
    Json line = lineOf(call);
    line["item"] = item;
    line["amount"] = amount;
    line["price"] = price;
    return {record, line};
}

} // namespace

void AnalyticsSink::onPurchase(const std::string& item, int amount, double price) {
    auto made = itemReport("buy", item, amount, price);
    report(made.first, dump(made.second));
}

void AnalyticsSink::onUse(const std::string& item, int amount, double price) {
    auto made = itemReport("use", item, amount, price);
    report(made.first, dump(made.second));
}

void AnalyticsSink::onReward(double coin, int source) {
    Record record = makeRecord("bonusCoins");
    record.coin = coin;
    record.source = source;
    Json line = lineOf("bonusCoins");
    line["coin"] = coin;
    line["source"] = source;
    report(record, dump(line));
}

void AnalyticsSink::onRewardItem(const std::string& item, int amount, double price, int source) {
    auto made = itemReport("bonus", item, amount, price);
    made.first.source = source;
    made.second["source"] = source;
    report(made.first, dump(made.second));
}

namespace {

std::pair<Record, Json> levelReport(const char* call, const std::string& level) {
    Json line = lineOf(call);
    line["level"] = level;
    return {makeRecord(call, level), line};
}

} // namespace

void AnalyticsSink::onBegin(const std::string& level) {
    auto made = levelReport("startLevel", level);
    report(made.first, dump(made.second));
}

void AnalyticsSink::onCompleted(const std::string& level) {
    auto made = levelReport("finishLevel", level);
    report(made.first, dump(made.second));
}

void AnalyticsSink::onFailed(const std::string& level) {
    auto made = levelReport("failLevel", level);
    report(made.first, dump(made.second));
}

void AnalyticsSink::onEvent(const std::string& id, const std::string& label) {
    Record record = makeRecord("event", id);
    record.label = label;
    Json line = lineOf("event");
    line["id"] = id;
    line["label"] = label;
    report(record, dump(line));
}

void AnalyticsSink::onEvent(const std::string& id, const std::map<std::string, std::string>& attributes) {
    Record record = makeRecord("event", id);
    record.attributes = attributes;
    Json line = lineOf("event");
    line["id"] = id;
    line["attributes"] = attributes;
    report(record, dump(line));
}

void AnalyticsSink::onEvent(const std::string& id, const std::map<std::string, std::string>& attributes,
                            int counter) {
    Record record = makeRecord("event", id);
    record.attributes = attributes;
    record.counter = counter;
    Json line = lineOf("event");
    line["id"] = id;
    line["attributes"] = attributes;
    line["counter"] = counter;
    report(record, dump(line));
}

void AnalyticsSink::report(const Record& record, const std::string& jsonLine) {
    if (currentSink()) {
        currentSink()(record);
    }
    // An SDK that was never started keeps nothing.
    if (m_started) {
        append(jsonLine);
    }
}

void AnalyticsSink::append(const std::string& line) {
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
