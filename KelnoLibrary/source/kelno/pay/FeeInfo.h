// The fee table of one pay type: the priced items read from the fee file.
#pragma once

#include <string>
#include <vector>

namespace kelno {
namespace pay {

struct FeeItem {
    int id = 0;
    int price = 0; // fen
    std::string code;
    std::string desc;
};

class FeeInfo {
public:
    // Reads the "feeinfo" items of a fee file's text; an unreadable text gives an empty table.
    static FeeInfo fromXml(const std::string& text);

    // Price in fen of the first item with the id; 0 when there is none.
    int getPrice(int payId) const;
    // The first item with both the id and the price; null when there is none.
    const FeeItem* getFeeItem(int payId, int price) const;
    const std::vector<FeeItem>& getItems() const { return m_items; }
    void addItem(const FeeItem& item) { m_items.push_back(item); }

private:
    std::vector<FeeItem> m_items;
};

} // namespace pay
} // namespace kelno
