// One purchase request and its result, a value type copied whole.
#pragma once

#include <cstdint>
#include <string>

namespace kelno {
namespace pay {

class PayParams {
public:
    PayParams();

    int getPayType() const { return m_payType; }
    void setPayType(int type) { m_payType = type; }
    // The fee item's ID.
    int getPayId() const { return m_payId; }
    void setPayId(int id) { m_payId = id; }
    // Fen (hundredths of a yuan).
    int getPrice() const { return m_price; }
    void setPrice(int price) { m_price = price; }
    // The fee item's code: the last part of the store's product id.
    std::string getCode() const { return m_code; }
    void setCode(const std::string& code) { m_code = code; }
    std::string getDesc() const { return m_desc; }
    void setDesc(const std::string& desc) { m_desc = desc; }
    // 0 success, 2 cancelled, any other value failure; -4 while not finished.
    int getPayResult() const { return m_payResult; }
    void setPayResult(int result) { m_payResult = result; }
    // The message that goes with the result.
    std::string getReason() const { return m_reason; }
    void setReason(const std::string& reason) { m_reason = reason; }
    // The store's id of the transaction that paid a successful purchase; empty otherwise.
    std::string getOrderId() const { return m_orderId; }
    void setOrderId(const std::string& id) { m_orderId = id; }
    std::string getUserData() const { return m_userData; }
    // Keeps at most the first 16 bytes.
    void setUserData(const std::string& userData) { m_userData = userData.substr(0, 16); }

private:
    // Carried and copied; nothing sets or reads them after construction.
    int m_version;
    int m_payType;
    int m_payId;
    int m_price;
    std::string m_code;
    std::string m_desc;
    int m_payResult;
    std::string m_orderId;
    std::string m_reason;
    std::string m_extra;
    std::int64_t m_time;
    float m_rate;
    std::string m_userData;
};

} // namespace pay
} // namespace kelno
