#include "kelno/pay/FeeInfo.h"

#include "kelno/core/Log.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <exception>
#include <sstream>

namespace kelno {
namespace pay {

FeeInfo FeeInfo::fromXml(const std::string& text) {
    FeeInfo info;
    if (text.empty()) {
        return info;
    }
    try {
        std::istringstream stream(text);
        boost::property_tree::ptree document;
        boost::property_tree::read_xml(stream, document);
        for (const auto& child : document.get_child("data")) {
            if (child.first != "feeinfo") {
                continue;
            }
            FeeItem item;
            item.id = child.second.get<int>("ID", 0);
            item.price = child.second.get<int>("price", 0);
            item.code = child.second.get<std::string>("code", "");
            item.desc = child.second.get<std::string>("desc", "");
            info.addItem(item);
        }
    } catch (const std::exception& error) {
        kelno::logTag("PayManager", "the fee file does not read: %s", error.what());
        return FeeInfo();
    }
    return info;
}

int FeeInfo::getPrice(int payId) const {
    for (const FeeItem& item : m_items) {
        if (item.id == payId) {
            return item.price;
        }
    }
    return 0;
}

const FeeItem* FeeInfo::getFeeItem(int payId, int price) const {
    for (const FeeItem& item : m_items) {
        if (item.id == payId && item.price == price) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace pay
} // namespace kelno
