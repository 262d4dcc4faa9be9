/*
 * Answers the ad code's questions about the device on a desktop host. The root view and the screen
 * size come from the view host, and the identifiers and MAC address come from the system
 * configuration. The IPv4 address comes from the system's interface list, and Info.plist values
 * come from a property-list read of the bundle. The device model is a file-wide string that starts
 * as "Linux" until setDeviceModel replaces it, and isIPad and bannerFrame read it on each call.
 * bannerFrame builds a banner rectangle from the screen size and the model, and urlEncode
 * form-encodes text byte by byte.
 */
#include "kelno/ad/adapters/VBAdUtils.h"

#include "kelno/core/Platform.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/SysConfigApple.h"
#include "kelno/view/ViewHost.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cctype>
#include <map>

USING_NS_CC;

namespace kelno {
namespace ad {

namespace {

// Written only by setDeviceModel. An empty value makes isIPad answer true.
std::string s_deviceModel = "Linux";

// The first interface that is up and is not the loopback.
bool isOutsideInterface(const ifaddrs* entry) {
    // ifa_addr is tested first because an entry of getifaddrs may carry no address. The address
    // family is checked by the caller.
    return entry->ifa_addr != nullptr && (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0;
}

} // namespace

Node* VBAdUtils::getUIViewController() {
    return view::ViewHost::getRoot();
}

bool VBAdUtils::isRetinaDisplay() {
    // A desktop window measures its views in pixels: its scale is 1.
    return false;
}

bool VBAdUtils::isIPad() {
    // An empty model counts as a tablet, so bannerFrame then falls back to the 728 x 90 default.
    return s_deviceModel.empty() || s_deviceModel.find("iPad") != std::string::npos;
}

void VBAdUtils::setDeviceModel(const std::string& model) {
    s_deviceModel = model;
}

std::string VBAdUtils::getDeviceModel() {
    return s_deviceModel;
}

std::string VBAdUtils::getIdfa() {
    return SysConfig::getInstance()->getImei();
}

std::string VBAdUtils::getIdfv() {
    return SysConfigApple::vendorIdentifier();
}

std::string VBAdUtils::getMacAddress() {
    return SysConfig::getInstance()->getMacAddress();
}

std::string VBAdUtils::getIPAddress() {
    ifaddrs* list = nullptr;
    // Returned unchanged both when getifaddrs fails and when no IPv4 interface that is up and not
    // the loopback is found.
    std::string address = "an error occurred when obtaining ip address";
    if (getifaddrs(&list) != 0) {
        return address;
    }
    // Walks the list in the system's order and stops at the first IPv4 address that converts. IPv6
    // entries are skipped.
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (!isOutsideInterface(entry) || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        char buffer[INET_ADDRSTRLEN];
        const auto* ip = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &ip->sin_addr, buffer, sizeof(buffer)) != nullptr) {
            address = buffer;
            break;
        }
    }
    // Runs on every path that obtained a list. The early return above happens before any list
    // exists.
    freeifaddrs(list);
    return address;
}

std::string VBAdUtils::getPackageName(const std::string& key) {
    std::map<std::string, std::string> info = SysConfigApple::readPropertyList(Platform::getBundlePath() + "/Info.plist");
    // operator[] on the local copy yields "" for a key the plist lacks.
    return info[key];
}

std::string VBAdUtils::getNetWorkStates() {
    // Every type other than 0 and 1 reads as Wi-Fi.
    switch (SysConfig::getInstance()->getNetworkType()) {
    case 0:
        return "无网络";
    case 1:
        return "4G";
    default:
        return "wf";
    }
}

Size VBAdUtils::getScreenSize() {
    return view::ViewHost::getScreenSize();
}

Rect bannerFrame(int width, int height, int x, int y) {
    const Size screen = VBAdUtils::getScreenSize();
    const bool pad = VBAdUtils::isIPad();
    const float w = width == -1 ? (pad ? 728.0f : screen.width) : static_cast<float>(width);
    // The default height scales the screen width, not w, even when an explicit width was given.
    // For example, a 480-point-wide phone gets 480 / 320 * 50 = 75.
    const float h = height == -1 ? (pad ? 90.0f : screen.width / 320.0f * 50.0f) : static_cast<float>(height);
    // Centres the banner horizontally. For example, a 1024-point-wide tablet with the 728 default
    // gives left (1024 - 728) / 2 = 148.
    const float left = x == -1 ? (screen.width - w) / 2 : static_cast<float>(x);
    // The origin is top left, so screen height minus height puts the banner on the bottom edge.
    const float top = y == -1 ? screen.height - h : static_cast<float>(y);
    return Rect(left, top, w, h);
}

std::string urlEncode(const std::string& text) {
    static const char* const HEX = "0123456789ABCDEF";
    std::string out;
    // Reading each byte as unsigned char keeps bytes above 0x7F non-negative for std::isalnum and
    // for the nibble shift.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High nibble, then low nibble. A comma (0x2C) gives "%2C", and the UTF-8 byte 0xE6
            // gives "%E6".
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

} // namespace ad
} // namespace kelno
