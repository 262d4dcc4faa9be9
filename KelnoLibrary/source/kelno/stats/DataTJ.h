// Statistics events. Until the analytics platform part exists every call goes to a sink: by default
// one log line per call; tests install a recording sink.
#pragma once

#include <functional>
#include <string>

namespace kelno {
namespace tj {

void init();
// An empty label reports the event without a label.
void event(const std::string& id, const std::string& label = std::string());
void startLevel(const std::string& level);
void failLevel(const std::string& level, const std::string& reason);
void use(const std::string& item, int amount, double price);
void buy(const std::string& item, int amount, double price);
void bonus(const std::string& item, int amount, double price, int source);
void pay(double cash, int source, double coin);

// One statistics call as the sink sees it: the operation ("init", "event", "startLevel",
// "failLevel", "use", "buy", "bonus", "pay") and its arguments.
struct Record {
    std::string call;
    std::string id;    // event id, level or item
    std::string label; // event label or fail reason
    int amount = 0;
    double price = 0;
    int source = 0;
    double cash = 0;
    double coin = 0;
};
using Sink = std::function<void(const Record&)>;
// Replaces the sink; an empty function restores the log sink.
void setSink(Sink sink);

} // namespace tj
} // namespace kelno
