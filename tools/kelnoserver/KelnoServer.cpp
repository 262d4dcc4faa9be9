#include "KelnoServer.h"

#include "kelno/core/TextUtils.h"

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include <cstdio>
#include <exception>
#include <sstream>
#include <thread>

using testsupport::RecordedRequest;
using testsupport::Reply;

namespace kelnoserver {

namespace {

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

// The agents that show a position of the type here: this server's HTML ads for banners and
// interstitials, the simulated networks for splashes and rewarded videos; null for a type it does
// not show.
const char* agentsOf(const std::string& type, const char*& shares) {
    shares = "100";
    if (type == "banner" || type == "plaque") {
        return "lorp";
    }
    if (type == "splash") {
        return "baidu";
    }
    if (type == "video") {
        shares = "70,30";
        return "unity,vungle";
    }
    return nullptr;
}

// An attribute value as XML writes it.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The positions of the packaged configuration with this server's agents; a position of a type it
// does not show, or a packaged text that does not read, is left out with a line on standard error.
std::string positionsOf(AdTiming ads) {
    boost::property_tree::ptree packaged;
    try {
        std::istringstream text(packagedAdConfig());
        boost::property_tree::read_xml(text, packaged);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelnoserver: the packaged ad configuration does not read (%s): no ad positions\n",
                     error.what());
        return std::string();
    }
    std::string positions;
    const auto list = packaged.get_child_optional("root.adpositions");
    if (!list) {
        std::fprintf(stderr, "kelnoserver: the packaged ad configuration has no positions\n");
        return positions;
    }
    for (const auto& [tag, element] : *list) {
        if (tag != "adposition") {
            continue;
        }
        const std::string name = element.get<std::string>("<xmlattr>.name", "");
        const std::string type = element.get<std::string>("<xmlattr>.type", "");
        const char* shares = nullptr;
        const char* agents = agentsOf(type, shares);
        if (agents == nullptr) {
            std::fprintf(stderr, "kelnoserver: ad position \"%s\" of type \"%s\" left out: no agent here shows it\n",
                         name.c_str(), type.c_str());
            continue;
        }
        const bool always = ads == AdTiming::ALWAYS;
        positions += "<adposition name=\"" + escaped(name) + "\" type=\"" + escaped(type) + "\" rate=\"" +
                     (always ? "100" : escaped(element.get<std::string>("<xmlattr>.rate", "0"))) + "\" delaytime=\"" +
                     (always ? "0" : escaped(element.get<std::string>("<xmlattr>.delaytime", "0"))) + "\" agent=\"" +
                     agents + "\" agentpecent=\"" + shares + "\"/>";
    }
    return positions;
}

// The maker's ad page, for the banner and the interstitial alike: it reads its params through the
// bridge, shows them, and answers the game's resume and showPage; Close is the page's goBack (it
// closes the banner or the interstitial), Download a download link. As a banner it paints only a
// card at the right end of the frame the game gives it, no wider than the frame's share past
// AD_PAGE_CLEAR_LEFT: the rest of the frame shows the game, and the game's buttons there take their
// taps. Its text is as large as lets every word of it show (the buttons below the text where the
// frame is tall enough), from a 300 x 35 banner to the whole screen. As the interstitial it fills
// the screen.
const char* const AD_PAGE = R"PAGE(<!DOCTYPE html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; width: 100%; height: 100%; overflow: hidden; }
body { display: flex; align-items: center; justify-content: flex-end; font-family: sans-serif; }
body.plaque { justify-content: center; background: #1b4332; }
#ad { box-sizing: border-box; display: flex; flex-wrap: wrap; align-items: center; justify-content: flex-end;
      gap: 0.2em 0.5em; padding: 0.2em 0.5em;
      max-width: %WIDE%%; max-height: 100%; overflow: hidden; border-radius: 0.4em;
      background: #2d6a4f; color: #fff; font-size: 16px; line-height: 1.2; }
body.plaque #ad { max-width: 100%; }
#label { flex: 1 1 auto; min-width: 0; }
.line { white-space: nowrap; overflow: hidden; text-overflow: ellipsis; }
#kind { font-weight: bold; }
#facts { font-size: 0.8em; }
button { flex: none; font: inherit; margin: 0; padding: 0.15em 0.5em; }
</style></head><body><div id="ad"><div id="label"><div class="line" id="kind">Local ad</div>
<div class="line" id="facts"></div></div>
<button id="close" onclick="bd_ops_bt.goBack()">Close</button>
<button id="download" onclick="bd_ops_bt.openUrl(JSON.stringify({download_url: 'https://example.org/'}))">Download</button>
</div><script>
// The largest text (up to 24 px) with which the card's every line shows whole inside the view.
function fit() {
  var ad = document.getElementById("ad"), lines = document.querySelectorAll(".line");
  for (var size = 24; size >= 6; size -= 0.5) {
    ad.style.fontSize = size + "px";
    var whole = ad.scrollWidth <= ad.clientWidth && ad.scrollHeight <= ad.clientHeight && ad.offsetHeight <= innerHeight;
    for (var i = 0; whole && i < lines.length; ++i) { whole = lines[i].scrollWidth <= lines[i].clientWidth; }
    if (whole) { return; }
  }
}
function resume() { bd_ops_bt.log("page resumed"); }
function showPage() {
  var p = JSON.parse(bd_ops_bt.getParams());
  document.getElementById("kind").textContent = "Local ad: " + p.apitype;
  document.getElementById("facts").textContent = (p.package_name ? p.package_name + " " : "") + p.W + "\u00d7" + p.H;
  if (p.apitype === "plaque") { document.body.className = "plaque"; bd_ops_bt.onAdReady(); }
  fit();
}
addEventListener("resize", fit);
fit();
</script></body></html>)PAGE";

std::string adPage() {
    std::string text = AD_PAGE;
    const std::string mark = "%WIDE%";
    text.replace(text.find(mark), mark.size(), std::to_string(static_cast<int>((1.0f - AD_PAGE_CLEAR_LEFT) * 100)));
    return text;
}

std::string page(const std::string& title, const char* text) {
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body style=\"font: 20px sans-serif; padding: 16px\"><h2>" + title + "</h2><p>" + text +
           "</p></body></html>";
}

std::string headerOf(const RecordedRequest& request, const char* name) {
    const auto found = request.headers.find(name);
    return found == request.headers.end() ? std::string() : found->second;
}

} // namespace

std::string channelReply(const std::string& base, int audit) {
    // The gift sequence, as the game's own channel file: no gift for the level choice's first offer
    // (the starter pack there has nothing to claim), the king's pack for its later ones, and the
    // gifts of their own positions elsewhere.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<response><resultCode>0</resultCode><mm>1</mm><lorp>1</lorp>"
           "<gift>1</gift><audit>" +
           std::to_string(audit) + "</audit><headline>" + base + "/pages/notice.html</headline><bonus>" + base +
           "/pages/bonus.html</bonus><activity>" + base +
           "/pages/activity.html</activity>"
           "<giftSequence>0,2,10,4,5,6,7</giftSequence><freeBtn>1</freeBtn><lottery>1</lottery><ad>1</ad>"
           "<apiGet>" +
           base + "/adconfig</apiGet><api>" + base + "/ads/page.html</api></response>";
}

std::string pageTitle(const std::string& key, const std::string& acceptLanguage) {
    // The first language named is the one preferred (WebKit writes them in order).
    const bool chinese = kelno::asciiLower(acceptLanguage).rfind("zh", 0) == 0;
    if (key == "notice") {
        return chinese ? "公告" : "Notice";
    }
    return chinese ? "活动" : "Event";
}

std::string adConfigReply(AdTiming ads) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><adsources>"
           "<adsource agent=\"lorp\" appid=\"lorp-local\"><placement type=\"banner\" code=\"local-banner\"/>"
           "<placement type=\"plaque\" code=\"local-plaque\"/></adsource>"
           "<adsource agent=\"baidu\" appid=\"baidu-local\"><placement type=\"splash\" code=\"local-splash\"/>"
           "</adsource><adsource agent=\"unity\" appid=\"unity-local\"><placement type=\"video\" code=\"rv\"/>"
           "</adsource><adsource agent=\"vungle\" appid=\"vungle-local\"><placement type=\"video\" code=\"vv\"/>"
           "</adsource></adsources><adpositions>" +
           positionsOf(ads) + "</adpositions><VideoLimitNum>25</VideoLimitNum><Debug>0</Debug></root>";
}

KelnoServer::KelnoServer(unsigned short port, int audit, AdTiming ads) : m_http(port) {
    routeServices(audit, ads);
    routePages();
}

void KelnoServer::routeServices(int audit, AdTiming ads) {
    const std::string base = m_http.base();
    m_http.route("/MmChnl", [base, audit](const RecordedRequest& request) {
        print(request, valueOf(request));
        return Reply{200, channelReply(base, audit), {{"Content-Type", "text/xml"}}};
    });
    m_http.route("/adconfig", [ads](const RecordedRequest& request) {
        print(request, testsupport::decodeBase64(request.body));
        return Reply{200, adConfigReply(ads), {{"Content-Type", "text/xml"}}};
    });
    m_http.route("/AlonePostServlet", [](const RecordedRequest& request) {
        print(request, valueOf(request));
        return Reply{200, "ok", {}};
    });
    m_http.route("/dhvm", [this](const RecordedRequest& request) {
        const std::string decoded = valueOf(request);
        print(request, decoded);
        const std::string code = codeOf(decoded);
        std::string body;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (code != "GEMS60" && code != "GEMS140") {
                body = "<result><state>0</state><msg>unknown code</msg></result>";
            } else if (!m_redeemed.insert(code).second) {
                body = "<result><state>2</state><msg>used</msg></result>";
            } else {
                body = std::string("<result><state>1</state><price>") + (code == "GEMS60" ? "600" : "5") +
                       "</price><msg>ok</msg></result>";
            }
        }
        // The code is used up above; only its answer is late.
        std::this_thread::sleep_for(std::chrono::milliseconds(m_redeemDelayMillis.load()));
        return Reply{200, body, {{"Content-Type", "text/xml"}}};
    });
}

void KelnoServer::routePages() {
    const Reply html{200, "", {{"Content-Type", "text/html; charset=utf-8"}}};
    struct Page {
        const char* path;
        const char* key;
        const char* text;
    };
    const Page pages[] = {
        {"/pages/notice.html", "notice", "This notice page comes from the local server."},
        {"/pages/activity.html", "activity", "This event page comes from the local server."},
    };
    for (const Page& entry : pages) {
        m_http.route(entry.path, [html, entry](const RecordedRequest& request) {
            print(request, headerOf(request, "accept-language"));
            Reply reply = html;
            reply.body = page(pageTitle(entry.key, headerOf(request, "accept-language")), entry.text);
            return reply;
        });
    }
    m_http.route("/ads/page.html", [html](const RecordedRequest& request) {
        print(request, "");
        Reply reply = html;
        reply.body = adPage();
        return reply;
    });
}

} // namespace kelnoserver
