// The statistics interface: one operation per kind of report. Stateless; the platform's subclass
// passes each report to the analytics SDK.
#pragma once

#include <string>
#include <unordered_map>

namespace kelno {
namespace tj {

class DataTJManagerImpl {
public:
    virtual void init() {}
    virtual void signIn(const std::string& userId) = 0;
    virtual void signOff() = 0;
    virtual void setUserLevel(int level) = 0;
    virtual void pay(double cash, double coin, int source) = 0;
    virtual void payForItem(double cash, const std::string& item, int amount, double price, int source) = 0;
    virtual void buy(const std::string& item, int amount, double price) = 0;
    virtual void use(const std::string& item, int amount, double price) = 0;
    virtual void bonusCoins(double coin, int source) = 0;
    virtual void bonus(const std::string& item, int amount, double price, int source) = 0;
    virtual void startLevel(const std::string& level) = 0;
    virtual void finishLevel(const std::string& level) = 0;
    virtual void failLevel(const std::string& level) = 0;
    virtual void event(const std::string& id, const std::string& label) = 0;
    // Has no effect on this platform.
    virtual void flush() = 0;
    virtual void event(const std::string& id, const std::unordered_map<std::string, std::string>& attributes) = 0;
    virtual void event(const std::string& id, const std::unordered_map<std::string, std::string>& attributes,
                       int counter) = 0;

protected:
    // Never deleted through this interface.
    ~DataTJManagerImpl() = default;
};

} // namespace tj
} // namespace kelno
