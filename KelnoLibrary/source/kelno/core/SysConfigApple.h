// This platform's identity: Info.plist from the bundle folder, the fee file through the file layer,
// an advertising identifier created once and kept in the writable folder, a vendor identifier
// derived from the machine identity, the first hardware interface's MAC address, the network type
// from the interfaces that are up and the boot time from CLOCK_BOOTTIME.
#pragma once

#include "kelno/core/SysConfig.h"

#include <map>
#include <string>

namespace kelno {

class SysConfigApple : public SysConfig {
public:
    void init() override;
    // 2 when any interface other than loopback is up, else 0 (this platform has no mobile data).
    int getNetworkType() override;
    std::int64_t getBootMillis() override;

    // The string values of a property-list dictionary file, by key; empty when it does not parse.
    static std::map<std::string, std::string> readPropertyList(const std::string& path);
    // "%02X:%02X:%02X:%02X:%02X:%02X" of the first interface other than loopback; "" when none.
    static std::string readMacAddress();
    // Upper-case UUID texts, stable across runs.
    static std::string advertisingIdentifier();
    static std::string vendorIdentifier();
    // Country part of the locale in the environment ("en_US.UTF-8" gives "US"); "" when none.
    static std::string localeCountryCode();

private:
    void readFeeFile();
};

} // namespace kelno
