// One purchase request and its result, passed by value.
#pragma once

#include <string>

namespace kelno {
namespace pay {

class PayParams {
public:
    PayParams();
    // 0 success, 2 cancelled, any other value failure.
    int getPayResult() const { return m_payResult; }
    int getPayType() const { return m_payType; }
    int getPayId() const { return m_payId; }
    int getPrice() const { return m_price; }
    std::string getReason() const { return m_reason; }
    std::string getCode() const { return m_code; }
    std::string getDesc() const { return m_desc; }
    std::string getUserData() const { return m_userData; }

    void setPayResult(int result) { m_payResult = result; }
    void setPayType(int type) { m_payType = type; }
    void setPayId(int id) { m_payId = id; }
    void setPrice(int price) { m_price = price; }
    void setReason(const std::string& reason) { m_reason = reason; }
    void setCode(const std::string& code) { m_code = code; }
    void setDesc(const std::string& desc) { m_desc = desc; }
    // Kept to its first 16 bytes.
    void setUserData(const std::string& userData) { m_userData = userData.substr(0, 16); }

private:
    int m_payResult;
    int m_payType;
    int m_payId;
    int m_price; // fen
    std::string m_reason;
    std::string m_code;
    std::string m_desc;
    std::string m_userData;
};

} // namespace pay
} // namespace kelno
