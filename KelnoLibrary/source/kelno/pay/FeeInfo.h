// The fee table of one pay type, read from the fee file: its priced items in file order, and the
// other children of the file's `data` element by name.
#pragma once

#include "kelno/pay/FeeItem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelno {
namespace pay {

class FeeInfo {
public:
    void addFeeItem(const std::shared_ptr<FeeItem>& item);
    // The first item with the ID; null when there is none. IDs need not be unique.
    std::shared_ptr<FeeItem> getFeeItem(int id) const;
    // The first item with both the ID and the price; null when there is none.
    std::shared_ptr<FeeItem> getFeeItem(int id, int price) const;
    // The price in fen of the first item with the ID; 0 when there is none.
    int getPrice(int id) const;

    const std::vector<std::shared_ptr<FeeItem>>& getFeeItems() const { return m_items; }
    // "appid", "prjid", "appname", "version" and the like; the first text of a name is kept.
    const std::map<std::string, std::string>& getValues() const { return m_values; }
    void addValue(const std::string& name, const std::string& value) { m_values.emplace(name, value); }

private:
    std::map<std::string, std::string> m_values;
    std::vector<std::shared_ptr<FeeItem>> m_items;
};

// Reads a fee file's text. Never null: a text that does not read gives an empty table (or the
// items read before the error).
std::shared_ptr<FeeInfo> readFeeInfo(const std::string& text);

} // namespace pay
} // namespace kelno
