// The statistics implementation of this platform: each report goes to the analytics SDK (the
// analytics sink) with its arguments in the SDK's order. One instance for the process.
#pragma once

#include "kelno/stats/DataTJManagerImpl.h"

namespace kelno {
namespace tj {

class DataTJManagerImplApple final : public DataTJManagerImpl {
public:
    static DataTJManagerImplApple* getInstance();

    // Starts the SDK with the Info.plist's analytics key and the channel "app store"; without a
    // key nothing starts and later reports go to an SDK that was never started.
    void init() override;
    void signIn(const std::string& userId) override;
    void signOff() override;
    void setUserLevel(int level) override;
    void pay(double cash, double coin, int source) override;
    void payForItem(double cash, const std::string& item, int amount, double price, int source) override;
    void buy(const std::string& item, int amount, double price) override;
    void use(const std::string& item, int amount, double price) override;
    void bonusCoins(double coin, int source) override;
    void bonus(const std::string& item, int amount, double price, int source) override;
    void startLevel(const std::string& level) override;
    void finishLevel(const std::string& level) override;
    void failLevel(const std::string& level) override;
    void event(const std::string& id, const std::string& label) override;
    void flush() override {}
    void event(const std::string& id, const std::unordered_map<std::string, std::string>& attributes) override;
    void event(const std::string& id, const std::unordered_map<std::string, std::string>& attributes,
               int counter) override;

    // The Info.plist key that holds the analytics application key.
    static const char* const APP_KEY_NAME;
};

} // namespace tj
} // namespace kelno
