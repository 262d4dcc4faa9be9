// Device facts for the ad adapters, the page bridge and the web pages: the view the platform's
// views are added to, the screen, the device's identifiers and addresses, the network's name.
#pragma once

#include "cocos2d.h"

#include <string>

namespace kelno {
namespace ad {

class VBAdUtils {
public:
    // The view that takes the platform's views: the view host's root over the game.
    static cocos2d::Node* getUIViewController();
    static bool isRetinaDisplay();
    // True when the device model contains "iPad", and when there is no model.
    static bool isIPad();
    // The host's device model ("Linux", or "iPad" for a tablet run).
    static void setDeviceModel(const std::string& model);
    static std::string getDeviceModel();
    // The advertising identifier.
    static std::string getIdfa();
    // The vendor identifier's UUID text.
    static std::string getIdfv();
    // The device's hardware address as the identity service reads it; "" when there is none.
    static std::string getMacAddress();
    // The IPv4 address of the first interface up that is not the loopback, or "an error occurred
    // when obtaining ip address".
    static std::string getIPAddress();
    // A value of the bundle's Info.plist.
    static std::string getPackageName(const std::string& key);
    // "无网络", "4G" or "wf" for no network, mobile data and Wi-Fi.
    static std::string getNetWorkStates();
    // The screen in points.
    static cocos2d::Size getScreenSize();
};

// The frame of a display network's banner (screen points, origin top left) from the arguments,
// -1 asking for the default: the full width of a phone at the network's 320 x 50 proportions, or a
// 728 x 90 leaderboard on an iPad, centred on the bottom edge.
cocos2d::Rect bannerFrame(int width, int height, int x, int y);

// Byte by byte: letters, digits and "-._~" stay, a blank becomes "+", every other byte "%XX".
std::string urlEncode(const std::string& text);

} // namespace ad
} // namespace kelno
