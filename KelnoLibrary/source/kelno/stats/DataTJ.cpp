/*
 * Each function passes its arguments unchanged to the Apple statistics singleton through impl(),
 * in the argument order of the DataTJManagerImpl interface.
 */
#include "kelno/stats/DataTJ.h"

#include "kelno/stats/DataTJManagerImplApple.h"

namespace kelno {
namespace tj {

namespace {

DataTJManagerImpl* impl() {
    // The singleton is made on first use, so a report before init still works; only init starts
    // the file output.
    return DataTJManagerImplApple::getInstance();
}

} // namespace

void init() {
    impl()->init();
}

void pay(double cash, double coin, int source) {
    impl()->pay(cash, coin, source);
}

void buy(const std::string& item, int amount, double price) {
    impl()->buy(item, amount, price);
}

void use(const std::string& item, int amount, double price) {
    impl()->use(item, amount, price);
}

void bonus(const std::string& item, int amount, double price, int source) {
    impl()->bonus(item, amount, price, source);
}

void startLevel(const std::string& level) {
    impl()->startLevel(level);
}

void finishLevel(const std::string& level) {
    impl()->finishLevel(level);
}

void failLevel(const std::string& level) {
    impl()->failLevel(level);
}

void event(const std::string& id, const std::string& label) {
    impl()->event(id, label);
}

} // namespace tj
} // namespace kelno
