/*
 * Builds a redeem request address from the device's identity and the typed code, sends it with a
 * plain GET and fills an ExchangeResult from the XML reply. exchangeAddress reads process state
 * (the server setting and SysConfig), while exchangeAt reads only its arguments, so one thread can
 * make the address and another can send it; exchangeCode simply chains the two. Every failure is
 * caught here and becomes a state value instead of an exception.
 */
#include "kelno/exchange/ExchangeCode.h"

#include "kelno/channel/ReplyLimits.h"
#include "kelno/channel/ServerSettings.h"
#include "kelno/core/BoundedParse.h"
#include "kelno/core/Log.h"
#include "kelno/core/Net.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/TextUtils.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <exception>
#include <sstream>

namespace kelno {

namespace {

// Only the first child element of the reply fills the record, with "" for a missing msg, 0 for a
// missing price and -1 for a missing state. An over-limit reply, or one with no child element,
// leaves msg and state as exchangeAt cleared them (state -1).
void readReply(ExchangeResult& result, const std::string& body) {
    if (!isReplyWithinLimits(body, "Exchange", "the redeem server's reply")) {
        return;
    }
    try {
        std::istringstream stream(body);
        boost::property_tree::ptree document;
        boost::property_tree::read_xml(stream, document);
        for (const auto& top : document) {
            if (!isChildElement(top.first)) {
                continue;
            }
            const boost::property_tree::ptree& element = top.second;
            result.msg = element.get<std::string>("msg", "");
            result.price = element.get_optional<int>("price").value_or(0);
            result.state = element.get_optional<int>("state").value_or(-1);
            return;
        }
    } catch (const std::exception& error) {
        // A reply that does not parse resets msg and state, so a half-read reply is not taken for
        // an answer.
        logTag("Exchange", "the redeem server's reply does not read: %s", error.what());
        result.msg.clear();
        result.state = -1;
    }
}

} // namespace

std::string exchangeAddress(const std::string& code) {
    try {
        // An empty service base means no redeem server is set; the empty address then makes
        // exchangeAt report state 4.
        const std::string base = ServerSettings::serviceBase(0);
        if (base.empty()) {
            return std::string();
        }
        SysConfig* config = SysConfig::getInstance();
        // The fields are joined with '#' in a fixed order (lsn#imsi#app#prj#channel#code) and the
        // whole string is base64-encoded into the value parameter; the code goes in exactly as
        // typed.
        const std::string request = config->getLsn() + "#" + config->getImsi() + "#" + config->getAppId() + "#" +
                                    config->getPrjId() + "#" + config->getChannelId() + "#" + code;
        return base + "/dhvm?value=" + base64Encode(request);
    } catch (const std::exception& error) {
        logTag("Exchange", "the redeem request cannot be made: %s", error.what());
        return std::string();
    }
}

void exchangeAt(ExchangeResult& result, const std::string& address) {
    // These are reset before any early return, so a reused record never keeps an earlier answer;
    // price is not reset.
    result.msg.clear();
    result.state = -1;
    if (address.empty()) {
        logTag("Exchange", "no redeem server is set");
        result.state = 4;
        return;
    }
    try {
        net::Options options;
        options.cacheResolved = true;
        // Redirects are not followed, so a redirect counts like any other non-200 status: state 4.
        options.followRedirects = false;
        options.timeout = EXCHANGE_TIMEOUT_SECONDS;
        const net::Response response = net::get(address, options);
        if (response.status != 200) {
            result.state = 4;
            return;
        }
        readReply(result, response.body);
    } catch (const std::exception& error) {
        logTag("Exchange", "redeem request failed: %s", error.what());
        result.msg.clear();
        result.state = -1;
    }
}

void exchangeCode(ExchangeResult& result, const std::string& code) {
    exchangeAt(result, exchangeAddress(code));
}

} // namespace kelno
