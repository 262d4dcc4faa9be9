// Statistics: the game's reports of purchases, item and currency movements, level starts, ends and
// failures, and named events. Each function forwards to the one statistics implementation.
#pragma once

#include "kelno/stats/AnalyticsSink.h"

#include <string>

namespace kelno {
namespace tj {

void init();
// A real-money payment: cash and its coin value, from a source (the pay type).
void pay(double cash, double coin, int source);
void buy(const std::string& item, int amount, double price);
// The amount as a positive number.
void use(const std::string& item, int amount, double price);
void bonus(const std::string& item, int amount, double price, int source);
void startLevel(const std::string& level);
void finishLevel(const std::string& level);
void failLevel(const std::string& level);
void event(const std::string& id, const std::string& label = std::string());

} // namespace tj
} // namespace kelno
