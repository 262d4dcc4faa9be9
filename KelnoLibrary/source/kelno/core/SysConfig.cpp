/*
 * Holds the application's identity strings and serves them through plain getters. getInstance
 * builds the one SysConfigApple and runs its init once. toJson writes a fixed set of the fields as
 * one JSON object, with each value escaped by jsonText.
 */
#include "kelno/core/SysConfig.h"

#include "kelno/core/SysConfigApple.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace kelno {

namespace {

std::once_flag s_once;
std::unique_ptr<SysConfigApple> s_instance;

// JSON string content: quotes, backslashes and control characters escaped.
std::string jsonText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

SysConfig* SysConfig::getInstance() {
    // call_once also holds back other first callers until init has returned, so none of them sees
    // a half-filled object.
    std::call_once(s_once, [] {
        s_instance = std::make_unique<SysConfigApple>();
        s_instance->init();
    });
    return s_instance.get();
}

SysConfig::SysConfig() : m_initialised(false), m_cyclePays(0) {}

void SysConfig::init() {}

std::string SysConfig::getReservedA() const {
    return m_reservedA;
}
std::string SysConfig::getReservedB() const {
    return m_reservedB;
}
std::string SysConfig::getImsi() const {
    return m_imsi;
}
std::string SysConfig::getImei() const {
    return m_imei;
}
std::string SysConfig::getLsn() const {
    return m_lsn;
}
std::string SysConfig::getMacAddress() const {
    return m_mac;
}
std::string SysConfig::getMobile() const {
    return m_mobile;
}
std::string SysConfig::getDeviceType() const {
    return m_deviceType;
}
std::string SysConfig::getReservedC() const {
    return m_reservedC;
}
std::string SysConfig::getAppId() const {
    return m_appId;
}
std::string SysConfig::getPrjId() const {
    return m_prjId;
}
std::string SysConfig::getChannelId() const {
    return m_channelId;
}
std::string SysConfig::getMmAppId() const {
    return m_mmAppId;
}
int SysConfig::getCyclePays() const {
    return m_cyclePays;
}
std::string SysConfig::getPackageName() const {
    return m_packageName;
}
std::string SysConfig::getAppName() const {
    return m_appName;
}
std::string SysConfig::getAppVersion() const {
    return m_version;
}
std::string SysConfig::getCountryCode() const {
    return m_countryCode;
}
std::string SysConfig::getWeChatOpenId() const {
    return m_weChatOpenId;
}
std::string SysConfig::getWeChatSecret() const {
    return m_weChatSecret;
}
std::string SysConfig::getAppDownloadUrl() const {
    return m_appDownloadUrl;
}

// Answers true for any id.
bool SysConfig::isAppInstalled(const std::string& /*appId*/) const {
    return true;
}

std::string SysConfig::toJson() const {
    // Pointers to the members, so no string is copied before it is escaped; the order here is the
    // order of the output.
    const std::pair<const char*, const std::string*> pairs[] = {
        {"lsn", &m_lsn},         {"imsi", &m_imsi},           {"mobile", &m_mobile},   {"lorpPrjId", &m_prjId},
        {"lorpAppId", &m_appId}, {"mmChannel", &m_channelId}, {"version", &m_version}, {"packageName", &m_packageName},
    };
    std::string json = "{";
    for (const auto& pair : pairs) {
        // Before the first pair json holds only the opening brace, so a comma goes before every
        // pair but the first, giving {"lsn" : "...","imsi" : "1000",...}.
        if (json.size() > 1) {
            json += ",";
        }
        json += std::string("\"") + pair.first + "\" : \"" + jsonText(*pair.second) + "\"";
    }
    return json + "}";
}

std::uint32_t SysConfig::elfHash(const std::string& text) {
    std::uint32_t hash = 0;
    for (unsigned char byte : text) {
        // For "ab", 'a' gives 97, then (97 << 4) + 98 = 1650; whenever the top four bits get set
        // they are folded into bits 4 to 7 and then cleared, so the result always fits in 28 bits.
        hash = (hash << 4) + byte;
        const std::uint32_t high = hash & 0xF0000000u;
        if (high != 0) {
            hash ^= high >> 24;
        }
        hash &= ~high;
    }
    return hash;
}

} // namespace kelno
