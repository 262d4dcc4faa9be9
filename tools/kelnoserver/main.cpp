// kelnoserver [--port N] [--audit 0|1]: answers on 127.0.0.1 as the maker's servers do, and prints
// every request with its decoded parameters. Point the game at it with tdgame --server 127.0.0.1:N.
// --port 0 takes a port the system picks (the first line printed names it); --audit 1 sets the
// channel reply's audit switch, which shows the main menu's redeem button (default 0).
//   GET  /MmChnl?value=...            the channel configuration (every switch on, the pages' and the
//                                     ad configuration's addresses on this server)
//   POST /adconfig                    an ad configuration whose banner and interstitials are the
//                                     HTML ads of this server (taken at the game's next start)
//   GET  /AlonePostServlet?value=...  the score upload: 200
//   GET  /dhvm?value=...              redeem codes: GEMS600 gives 600, KEY5 gives 5 keys' price 5;
//                                     a code given once is "used" the next time
//   GET  /pages/notice.html, /pages/activity.html, /ads/page.html   the pages
#include "HttpTestServer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <thread>

using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

std::atomic<bool> s_stop{false};

std::string valueOf(const RecordedRequest& request) {
    const std::size_t at = request.target.find("value=");
    return at == std::string::npos ? std::string() : testsupport::decodeBase64(request.target.substr(at + 6));
}

void print(const RecordedRequest& request, const std::string& decoded) {
    std::printf("%s %s\n  %s\n", request.method.c_str(), request.target.substr(0, request.target.find('?')).c_str(),
                decoded.c_str());
    std::fflush(stdout);
}

// The code is everything after the fifth "#" (a code may hold "#" itself).
std::string codeOf(const std::string& request) {
    std::size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        at = request.find('#', at);
        if (at == std::string::npos) {
            return std::string();
        }
        ++at;
    }
    return request.substr(at);
}

std::string channelReply(const std::string& base, int audit) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<response><resultCode>0</resultCode><mm>1</mm><lorp>1</lorp>"
           "<gift>1</gift><audit>" + std::to_string(audit) + "</audit><headline>" + base +
           "/pages/notice.html</headline><bonus>" + base +
           "/pages/bonus.html</bonus><activity>" + base + "/pages/activity.html</activity>"
           "<giftSequence>1,2,3,4,5,6,7</giftSequence><freeBtn>1</freeBtn><lottery>1</lottery><ad>1</ad>"
           "<apiGet>" + base + "/adconfig</apiGet><api>" + base + "/ads/page.html</api></response>";
}

std::string adConfigReply() {
    std::string positions;
    for (const char* name : {"pause", "pause_menu", "level_win", "level_fail", "choose_level", "tower_detail",
                             "upgrade", "rotary"}) {
        positions += std::string("<adposition name=\"") + name +
                     "\" type=\"plaque\" rate=\"100\" delaytime=\"0\" agent=\"lorp\" agentpecent=\"100\"/>";
    }
    for (const char* name : {"home_mfzs", "shop_mfzs", "pig_mfzs", "power_mfzs", "rotary_mfzs", "level_fail_mfzs",
                             "strong_mfzs", "store_mfzs", "store_pig_mfzb", "store_king_mfzs", "king_gift",
                             "pricess_gift", "unlock_hero_gift"}) {
        positions += std::string("<adposition name=\"") + name +
                     "\" type=\"video\" rate=\"100\" delaytime=\"0\" agent=\"unity,vungle\" agentpecent=\"70,30\"/>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><adsources>"
           "<adsource agent=\"lorp\" appid=\"lorp-local\"><placement type=\"banner\" code=\"local-banner\"/>"
           "<placement type=\"plaque\" code=\"local-plaque\"/></adsource>"
           "<adsource agent=\"baidu\" appid=\"baidu-local\"><placement type=\"splash\" code=\"local-splash\"/>"
           "</adsource><adsource agent=\"unity\" appid=\"unity-local\"><placement type=\"video\" code=\"rv\"/>"
           "</adsource><adsource agent=\"vungle\" appid=\"vungle-local\"><placement type=\"video\" code=\"vv\"/>"
           "</adsource></adsources><adpositions>"
           "<adposition name=\"banner\" type=\"banner\" rate=\"100\" delaytime=\"0\" agent=\"lorp\" agentpecent=\"100\"/>"
           "<adposition name=\"splash\" type=\"splash\" rate=\"100\" delaytime=\"0\" agent=\"baidu\" agentpecent=\"100\"/>" +
           positions + "</adpositions><VideoLimitNum>25</VideoLimitNum><Debug>0</Debug></root>";
}

// The maker's ad page: it reads its params through the bridge, shows them, and answers the game's
// resume and showPage; the interstitial closes with its button.
const char* const AD_PAGE = R"PAGE(<!DOCTYPE html><html><head><meta charset="utf-8"><style>
body { margin: 0; font: 16px sans-serif; background: #2d6a4f; color: #fff; overflow: hidden; }
#box { padding: 8px; } button { font-size: 18px; margin-left: 12px; }
</style></head><body><div id="box">Local ad <span id="kind"></span> <button onclick="bd_ops_bt.goBack()">Close</button>
<button onclick="bd_ops_bt.openUrl(JSON.stringify({download_url: 'https://example.org/'}))">Download</button></div>
<script>
function resume() { bd_ops_bt.log("page resumed"); }
function showPage() {
  var p = JSON.parse(bd_ops_bt.getParams());
  document.getElementById("kind").textContent = p.apitype + " for " + p.package_name + " (" + p.W + "x" + p.H + ")";
  if (p.apitype === "plaque") { document.body.style.background = "#1b4332"; bd_ops_bt.onAdReady(); }
}
</script></body></html>)PAGE";

std::string page(const char* title, const char* text) {
    return std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + title +
           "</title></head><body style=\"font: 20px sans-serif; padding: 16px\"><h2>" + title + "</h2><p>" + text +
           "</p></body></html>";
}

} // namespace

int main(int argc, char** argv) {
    unsigned short port = 8080;
    int audit = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--port" && i + 1 < argc) {
            port = static_cast<unsigned short>(std::atoi(argv[++i]));
        } else if (option == "--audit" && i + 1 < argc) {
            audit = std::atoi(argv[++i]) == 1 ? 1 : 0;
        } else {
            std::fprintf(stderr, "usage: kelnoserver [--port N] [--audit 0|1]\n");
            return option == "--help" ? 0 : 2;
        }
    }
    testsupport::HttpTestServer server(port);
    const std::string base = server.base();
    std::mutex mutex;
    std::set<std::string> redeemed;
    const Reply html{200, "", {{"Content-Type", "text/html; charset=utf-8"}}};

    server.route("/MmChnl", [base, audit](const RecordedRequest& request) {
        print(request, valueOf(request));
        return Reply{200, channelReply(base, audit), {{"Content-Type", "text/xml"}}};
    });
    server.route("/adconfig", [](const RecordedRequest& request) {
        print(request, testsupport::decodeBase64(request.body));
        return Reply{200, adConfigReply(), {{"Content-Type", "text/xml"}}};
    });
    server.route("/AlonePostServlet", [](const RecordedRequest& request) {
        print(request, valueOf(request));
        return Reply{200, "ok", {}};
    });
    server.route("/dhvm", [&mutex, &redeemed](const RecordedRequest& request) {
        const std::string decoded = valueOf(request);
        print(request, decoded);
        const std::string code = codeOf(decoded);
        std::lock_guard<std::mutex> lock(mutex);
        std::string body;
        if (code != "GEMS600" && code != "KEY5") {
            body = "<result><state>0</state><msg>unknown code</msg></result>";
        } else if (!redeemed.insert(code).second) {
            body = "<result><state>2</state><msg>used</msg></result>";
        } else {
            body = std::string("<result><state>1</state><price>") + (code == "GEMS600" ? "600" : "5") +
                   "</price><msg>ok</msg></result>";
        }
        return Reply{200, body, {{"Content-Type", "text/xml"}}};
    });
    server.route("/pages/notice.html", [html](const RecordedRequest& request) {
        print(request, "");
        Reply reply = html;
        reply.body = page("Notice", "This notice page comes from the local server.");
        return reply;
    });
    server.route("/pages/activity.html", [html](const RecordedRequest& request) {
        print(request, "");
        Reply reply = html;
        reply.body = page("Activity", "This activity page comes from the local server.");
        return reply;
    });
    server.route("/ads/page.html", [html](const RecordedRequest& request) {
        print(request, "");
        Reply reply = html;
        reply.body = AD_PAGE;
        return reply;
    });

    std::printf("kelnoserver on %s; run the game with --server %s\n", base.c_str(), server.hostAndPort().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, [](int) { s_stop = true; });
    std::signal(SIGTERM, [](int) { s_stop = true; });
    while (!s_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return 0;
}
