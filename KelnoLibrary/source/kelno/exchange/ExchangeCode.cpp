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

constexpr int REDEEM_TIMEOUT_SECONDS = 10;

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
        logTag("Exchange", "the redeem server's reply does not read: %s", error.what());
        result.msg.clear();
        result.state = -1;
    }
}

} // namespace

void exchangeCode(ExchangeResult& result, const std::string& code) {
    result.msg.clear();
    result.state = -1;
    try {
        SysConfig* config = SysConfig::getInstance();
        const std::string request = config->getLsn() + "#" + config->getImsi() + "#" + config->getAppId() + "#" +
                                    config->getPrjId() + "#" + config->getChannelId() + "#" + code;
        const std::string base = ServerSettings::serviceBase(0);
        if (base.empty()) {
            logTag("Exchange", "no redeem server is set");
            result.state = 4;
            return;
        }
        net::Options options;
        options.cacheResolved = true;
        options.followRedirects = false;
        options.timeout = REDEEM_TIMEOUT_SECONDS;
        const net::Response response = net::get(base + "/dhvm?value=" + base64Encode(request), options);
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

} // namespace kelno
