// The local stand-in for the maker's servers on 127.0.0.1: the channel configuration, the ad
// configuration, the score upload, redeem codes, the notice and activity pages and the maker's HTML
// ad page. Every request is printed with its decoded parameters. The web view tests serve the same
// pages from it.
#pragma once

#include "HttpTestServer.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace kelnoserver {

class KelnoServer {
public:
    // On the port (0: one the system picks); audit 1 sets the channel reply's audit switch.
    KelnoServer(unsigned short port, int audit);

    std::string base() const { return m_http.base(); }
    std::string hostAndPort() const { return m_http.hostAndPort(); }
    testsupport::HttpTestServer& http() { return m_http; }

private:
    void routeServices(int audit);
    void routePages();

    std::mutex m_mutex;
    // The redeem codes given once.
    std::set<std::string> m_redeemed;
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

// A page's title in the language the request prefers (its Accept-Language): Chinese for "zh",
// English for anything else. key is "notice" or "activity".
std::string pageTitle(const std::string& key, const std::string& acceptLanguage);

} // namespace kelnoserver
