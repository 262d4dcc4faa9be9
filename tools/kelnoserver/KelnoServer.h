// The local stand-in for the maker's servers on 127.0.0.1: the channel configuration, the ad
// configuration, the score upload, redeem codes, the notice and activity pages and the maker's HTML
// ad page. Every request is printed with its decoded parameters. The web view tests serve the same
// pages from it.
#pragma once

#include "HttpTestServer.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace kelnoserver {

// How the ad configuration it answers times the ads.
enum class AdTiming {
    // Each position at the rate and after the delay of the game's packaged configuration: a player
    // meets the ads as the shipped game shows them.
    PACKAGED,
    // Every position at every open and from the start (rate 100, no delay): for trying the ads.
    ALWAYS,
};

class KelnoServer {
public:
    // On the port (0: one the system picks); audit 1 sets the channel reply's audit switch; ads
    // times the ads of its ad configuration.
    KelnoServer(unsigned short port, int audit, AdTiming ads = AdTiming::PACKAGED);

    std::string base() const { return m_http.base(); }
    std::string hostAndPort() const { return m_http.hostAndPort(); }
    testsupport::HttpTestServer& http() { return m_http; }
    // Redeem answers leave this long after the request came (the code is used up at once), as over a
    // slow network: a test can end the game while an accepted code's answer is on its way.
    void setRedeemDelay(std::chrono::milliseconds delay) { m_redeemDelayMillis = delay.count(); }

private:
    void routeServices(int audit, AdTiming ads);
    void routePages();

    std::mutex m_mutex;
    // The redeem codes given once.
    std::set<std::string> m_redeemed;
    std::atomic<long long> m_redeemDelayMillis{0};
    // Declared last, so destroyed first: its session threads, which use the codes above, are joined
    // before the codes and their mutex go.
    testsupport::HttpTestServer m_http;
};

// The share of a banner's frame, from its left edge, where the ad page paints nothing: the level
// choice's pig-coin pack stands under that part of its banner.
constexpr float AD_PAGE_CLEAR_LEFT = 0.4f;

// The channel configuration it answers: every switch on but the audit switch (audit), the pages' and
// the ad configuration's addresses on the server at base, and the gift sequence of the pop-ups.
std::string channelReply(const std::string& base, int audit);

// The ad configuration it answers: the positions of the game's packaged configuration, each at its
// rate and delay there (or every one at rate 100 without a delay, AdTiming::ALWAYS), shown by this
// server's HTML ads (banners and interstitials, agent "lorp"), a simulated splash (baidu) and
// simulated rewarded videos (unity, vungle).
std::string adConfigReply(AdTiming ads);

// The game's packaged ad configuration (the bundle's ConfigAD.xml), built into the server.
const char* packagedAdConfig();

// A page's title in the language the request prefers (its Accept-Language): Chinese for "zh",
// English for anything else. key is "notice" or "activity".
std::string pageTitle(const std::string& key, const std::string& acceptLanguage);

} // namespace kelnoserver
