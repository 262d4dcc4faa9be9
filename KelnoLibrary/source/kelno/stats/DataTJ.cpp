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

} // namespace

void setSink(Sink sink) {
    currentSink() = std::move(sink);
}

void init() {
    Record record;
    record.call = "init";
    record.id = "app store";
    report(record);
}

void event(const std::string& id, const std::string& label) {
    Record record;
    record.call = "event";
    record.id = id;
    record.label = label;
    report(record);
}

void startLevel(const std::string& level) {
    Record record;
    record.call = "startLevel";
    record.id = level;
    report(record);
}

void failLevel(const std::string& level, const std::string& reason) {
    Record record;
    record.call = "failLevel";
    record.id = level;
    record.label = reason;
    report(record);
}

void use(const std::string& item, int amount, double price) {
    Record record;
    record.call = "use";
    record.id = item;
    record.amount = amount;
    record.price = price;
    report(record);
}

void buy(const std::string& item, int amount, double price) {
    Record record;
    record.call = "buy";
    record.id = item;
    record.amount = amount;
    record.price = price;
    report(record);
}

void bonus(const std::string& item, int amount, double price, int source) {
    Record record;
    record.call = "bonus";
    record.id = item;
    record.amount = amount;
    record.price = price;
    record.source = source;
    report(record);
}

void pay(double cash, int source, double coin) {
    Record record;
    record.call = "pay";
    record.cash = cash;
    record.source = source;
    record.coin = coin;
    report(record);
}

} // namespace tj
} // namespace kelno
