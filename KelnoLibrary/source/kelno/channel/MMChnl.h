// The channel configuration record: switches and addresses handed out by the channel server, read
// from its XML reply (document element `response`, one child per value).
#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace kelno {

class MMChnl {
public:
    virtual ~MMChnl();
    virtual bool parse(const std::string& text);
    virtual bool readFields(const boost::property_tree::ptree& response);
    virtual bool load();
    virtual std::string getRawText() const;
    // The stored value of a reply child by name, or null when the reply had no such child.
    const std::string* getValue(const std::string& name) const;

    int mm = 1;
    int lorp = 0;
    int more = 0;
    int gift = 0;
    int audit = 0;
    std::string headline;
    std::string bonus;
    std::string activity;
    int wxshare = 0;
    std::int64_t timestamp = 0;
    std::string timesegment;
    std::string giftSequence;
    std::string adSequence;
    // The gift-control window in seconds; no reply child fills it, and -1 asks the pay manager for
    // its default window.
    int giftCtrlSeconds = -1;
    int freeBtn = 0;
    int lottery = 0;
    int wxpay = 0;
    int wxred = 0;
    int ad = 1;

protected:
    std::string m_rawText;
    std::map<std::string, std::string> m_values;
};

} // namespace kelno
