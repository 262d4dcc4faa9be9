/*
 * Holds one pay type's fee table and reads it from the fee file's XML. Each feeinfo child of data
 * becomes a FeeItem, in file order, and every other element child becomes a named value. Lookups
 * scan the items in order, so the first match wins when IDs repeat.
 */
#include "kelno/pay/FeeInfo.h"

#include "kelno/core/BoundedParse.h"
#include "kelno/core/Log.h"
#include "kelno/core/TextUtils.h"

#include <boost/property_tree/ptree.hpp>

#include <exception>

namespace kelno {
namespace pay {

namespace {

// A child's whole text as an integer (blanks around the digits allowed), else the fallback.
int optionalInt(const boost::property_tree::ptree& node, const char* name, int fallback) {
    // get_optional gives no value for a missing child or for text that is not wholly an integer;
    // for example, "12a" yields the fallback.
    const boost::optional<int> value = node.get_optional<int>(name);
    return value ? *value : fallback;
}

} // namespace

void FeeInfo::addFeeItem(const std::shared_ptr<FeeItem>& item) {
    m_items.push_back(item);
}

std::shared_ptr<FeeItem> FeeInfo::getFeeItem(int id) const {
    for (const std::shared_ptr<FeeItem>& item : m_items) {
        if (item->getId() == id) {
            return item;
        }
    }
    return nullptr;
}

std::shared_ptr<FeeItem> FeeInfo::getFeeItem(int id, int price) const {
    for (const std::shared_ptr<FeeItem>& item : m_items) {
        if (item->getId() == id && item->getPrice() == price) {
            return item;
        }
    }
    return nullptr;
}

int FeeInfo::getPrice(int id) const {
    const std::shared_ptr<FeeItem> item = getFeeItem(id);
    return item ? item->getPrice() : 0;
}

std::shared_ptr<FeeInfo> readFeeInfo(const std::string& text) {
    auto info = std::make_shared<FeeInfo>();
    try {
        boost::property_tree::ptree document;
        readXml(text, document);
        // get_child throws when there is no data element, so such a text gives an empty table
        // through the catch below.
        for (const auto& child : document.get_child("data")) {
            if (!isChildElement(child.first)) {
                continue;
            }
            if (child.first == "feeinfo") {
                const boost::property_tree::ptree& node = child.second;
                // An item without an ID gets -1 and one without a price gets 0; a missing code or
                // desc becomes "".
                info->addFeeItem(std::make_shared<FeeItem>(optionalInt(node, "ID", -1), optionalInt(node, "price", 0),
                                                           node.get<std::string>("code", ""),
                                                           node.get<std::string>("desc", "")));
            } else {
                // addValue uses emplace, so a name that repeats keeps its first text.
                info->addValue(child.first, trimBlanks(child.second.data()));
            }
        }
    } catch (const std::exception& error) {
        // Items and values read before the throw stay in the returned table.
        logTag("PayManager", "the fee file does not read whole: %s", error.what());
    }
    return info;
}

} // namespace pay
} // namespace kelno
