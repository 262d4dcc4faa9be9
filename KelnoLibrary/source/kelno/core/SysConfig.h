// Who and where the application is: package name and version, the maker's app and project ids
// from the fee file, the channel id, the device identifiers every server request carries, the
// country, a few Info.plist settings; plus the network type and the milliseconds since boot,
// computed on each call. Filled once by the platform's init, then only read.
#pragma once

#include <cstdint>
#include <string>

namespace kelno {

class SysConfig {
public:
    // The one identity object, a SysConfigApple, created and initialised on first use.
    static SysConfig* getInstance();

    SysConfig();

    virtual void init();
    // 0 no network, 1 mobile data, 2 WiFi.
    virtual int getNetworkType() = 0;
    virtual std::string getReservedA() const;
    virtual std::string getReservedB() const;
    virtual std::string getImsi() const;
    virtual std::string getImei() const;
    virtual std::string getLsn() const;
    virtual std::string getMacAddress() const;
    virtual std::string getMobile() const;
    virtual std::string getDeviceType() const;
    virtual std::string getReservedC() const;
    virtual std::string getAppId() const;
    virtual std::string getPrjId() const;
    virtual std::string getChannelId() const;
    virtual std::string getMmAppId() const;
    virtual int getCyclePays() const;
    virtual std::string getPackageName() const;
    virtual std::string getAppName() const;
    virtual std::string getAppVersion() const;
    virtual std::string getCountryCode() const;
    virtual std::string getWeChatOpenId() const;
    virtual std::string getWeChatSecret() const;
    virtual std::string getAppDownloadUrl() const;
    virtual bool isAppInstalled(const std::string& appId) const;
    // Milliseconds since the device booted.
    virtual std::int64_t getBootMillis() = 0;
    // One line of JSON with the identity fields the servers want.
    virtual std::string toJson() const;

    // The ELF hash of the System V ABI, the decimal form of which is the lsn.
    static std::uint32_t elfHash(const std::string& text);

protected:
    bool m_initialised;
    std::string m_reservedA;
    std::string m_reservedB;
    std::string m_imsi;
    std::string m_imei;
    std::string m_lsn;
    std::string m_mac;
    std::string m_mobile;
    std::string m_deviceType;
    std::string m_reservedC;
    std::string m_appId;
    std::string m_prjId;
    std::string m_channelId;
    std::string m_mmAppId;
    std::string m_packageName;
    std::string m_appName;
    std::string m_version;
    std::int32_t m_cyclePays;
    std::string m_countryCode;
    std::string m_weChatOpenId;
    std::string m_weChatSecret;
    std::string m_appDownloadUrl;
};

} // namespace kelno
