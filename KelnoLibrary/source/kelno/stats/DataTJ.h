// Statistics events. Declarations only: built with the online services.
#pragma once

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

} // namespace tj
} // namespace kelno
