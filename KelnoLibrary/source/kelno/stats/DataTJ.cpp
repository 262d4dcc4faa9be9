#include "kelno/stats/DataTJ.h"

#include "kelno/core/Log.h"

#include <utility>

namespace kelno {
namespace tj {

namespace {

Sink& currentSink() {
    static Sink sink;
    return sink;
}

void logRecord(const Record& record) {
    kelno::logTag("DataTJ", "tj %s id=%s label=%s amount=%d price=%g source=%d cash=%g coin=%g", record.call.c_str(),
                  record.id.c_str(), record.label.c_str(), record.amount, record.price, record.source, record.cash,
                  record.coin);
}

void report(const Record& record) {
    if (currentSink()) {
        currentSink()(record);
    } else {
        logRecord(record);
    }
}

Record makeRecord(const char* call, const std::string& id, const std::string& label = std::string()) {
    Record record;
    record.call = call;
    record.id = id;
    record.label = label;
    return record;
}

// The item calls: an item id, an amount, a price and (for bonuses) a source.
void reportItem(const char* call, const std::string& item, int amount, double price, int source) {
    Record record = makeRecord(call, item);
    record.amount = amount;
    record.price = price;
    record.source = source;
    report(record);
}

} // namespace

void setSink(Sink sink) {
    currentSink() = std::move(sink);
}

void init() {
    report(makeRecord("init", "app store"));
}

void event(const std::string& id, const std::string& label) {
    report(makeRecord("event", id, label));
}

void startLevel(const std::string& level) {
    report(makeRecord("startLevel", level));
}

void failLevel(const std::string& level, const std::string& reason) {
    report(makeRecord("failLevel", level, reason));
}

void use(const std::string& item, int amount, double price) {
    reportItem("use", item, amount, price, 0);
}

void buy(const std::string& item, int amount, double price) {
    reportItem("buy", item, amount, price, 0);
}

void bonus(const std::string& item, int amount, double price, int source) {
    reportItem("bonus", item, amount, price, source);
}

void pay(double cash, int source, double coin) {
    Record record = makeRecord("pay", std::string());
    record.cash = cash;
    record.source = source;
    record.coin = coin;
    report(record);
}

} // namespace tj
} // namespace kelno
