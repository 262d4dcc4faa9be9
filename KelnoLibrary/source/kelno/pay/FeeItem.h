// One priced item of the fee table: the pay id the game asks for, its price in fen, its code (the
// last part of the store's product id) and its description. Immutable once made.
#pragma once

#include <string>

namespace kelno {
namespace pay {

class FeeItem {
public:
    FeeItem(int id, int price, const std::string& code, const std::string& desc)
        : m_id(id), m_price(price), m_code(code), m_desc(desc) {}

    int getId() const { return m_id; }
    int getPrice() const { return m_price; }
    const std::string& getCode() const { return m_code; }
    const std::string& getDesc() const { return m_desc; }

private:
    int m_id;
    int m_price;
    std::string m_code;
    std::string m_desc;
};

} // namespace pay
} // namespace kelno
