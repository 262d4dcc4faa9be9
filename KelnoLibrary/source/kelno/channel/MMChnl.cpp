/*
 * Reads a channel configuration reply. parse checks the text against the reply limits and reads it
 * as XML; readFields copies each child of the response element into the value map, then fills the
 * typed fields from that map. A nonzero resultCode rejects the reply after the map is filled but
 * before any field is set. The raw text is kept on every path except empty input.
 */
#include "kelno/channel/MMChnl.h"

#include "kelno/channel/ReplyLimits.h"
#include "kelno/core/BoundedParse.h"
#include "kelno/core/Log.h"
#include "kelno/core/TextUtils.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <climits>
#include <cstdlib>
#include <exception>
#include <sstream>

namespace kelno {

namespace {

// An optional sign and the leading digits; 0 without digits; held to the range of an int.
int toInt(const std::string& text) {
    // strtoll stops at the first non-digit, so "12abc" gives 12 and "abc" gives 0; a value beyond
    // long long saturates in strtoll and is then clamped here, e.g. "3000000000" gives INT_MAX.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

} // namespace

MMChnl::~MMChnl() = default;

bool MMChnl::parse(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    bool result = false;
    // Text over the limits is kept as raw text, but the values of an earlier parse stay untouched.
    if (!isReplyWithinLimits(text, "MMChannelLog", "the channel configuration")) {
        m_rawText = text;
        return false;
    }
    try {
        std::istringstream stream(text);
        boost::property_tree::ptree document;
        boost::property_tree::read_xml(stream, document);
        const boost::property_tree::ptree& response = document.get_child("response");
        // The map is cleared only once the text parsed and has a response element; a reply without
        // one throws from get_child and leaves the earlier values in place.
        m_values.clear();
        result = readFields(response);
    } catch (const std::exception& error) {
        kelno::logTag("MMChannelLog", "channel configuration does not parse: %s", error.what());
        result = false;
    }
    m_rawText = text;
    return result;
}

bool MMChnl::readFields(const boost::property_tree::ptree& response) {
    for (const auto& child : response) {
        if (isChildElement(child.first)) {
            m_values[child.first] = trimBlanks(child.second.data());
        }
    }
    const std::string* resultCode = getValue("resultCode");
    // An absent resultCode, "0" or text without digits passes; a rejected reply leaves its values
    // in the map.
    if (resultCode != nullptr && toInt(*resultCode) != 0) {
        kelno::logTag("MMChannelLog", "init MMChnlNet Fail, resultCode = %d", toInt(*resultCode));
        return false;
    }
    // A field whose child is absent keeps its current value, so a second parse overlays the first
    // rather than resetting it.
    auto setInt = [this](const char* name, int& field) {
        if (const std::string* value = getValue(name)) {
            field = toInt(*value);
        }
    };
    auto setText = [this](const char* name, std::string& field) {
        if (const std::string* value = getValue(name)) {
            field = *value;
        }
    };
    setInt("mm", mm);
    setInt("lorp", lorp);
    setInt("more", more);
    setInt("gift", gift);
    setInt("audit", audit);
    setText("headline", headline);
    setText("bonus", bonus);
    setText("activity", activity);
    setInt("wxshare", wxshare);
    // Read as a 64-bit value without the int clamp.
    if (const std::string* value = getValue("timestamp")) {
        timestamp = std::strtoll(value->c_str(), nullptr, 10);
    }
    setText("timesegment", timesegment);
    setText("giftSequence", giftSequence);
    setText("adSequence", adSequence);
    setInt("freeBtn", freeBtn);
    setInt("lottery", lottery);
    setInt("wxpay", wxpay);
    setInt("wxred", wxred);
    setInt("ad", ad);
    return true;
}

bool MMChnl::load() {
    return false;
}

std::string MMChnl::getRawText() const {
    return m_rawText;
}

const std::string* MMChnl::getValue(const std::string& name) const {
    auto found = m_values.find(name);
    return found == m_values.end() ? nullptr : &found->second;
}

} // namespace kelno
