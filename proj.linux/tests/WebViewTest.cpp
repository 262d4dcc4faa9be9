// The web views of the desktop game, for real: WebKitGTK pages from a local server with the page
// bridge `bd_ops_bt` both ways (getParams, the page's calls, the game's calls of "resume" and
// "showPage"), the maker's interstitial and banner ads, an ad that tries to leave its site and one
// whose address redirects, the local server's pages in the frames the game gives them, and notice
// pages: their failure alert, and their redirects and links to other sites followed.
// Runs under an X server (xvfb-run); the player's taps are real X input.
#include "GtkWebView.h"
#include "HttpTestServer.h"
#include "KelnoServer.h"

#include "kelno/ad/adapters/HtmlAdapters.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/Platform.h"
#include "kelno/view/OverlayView.h"
#include "kelno/view/ViewHost.h"
#include "kelno/web/ChannelPages.h"
#include "kelno/web/UIWebViewController.h"
#include "kelno/web/WebView.h"

#include "cocos2d.h"
#include "platform/HeadlessHarness.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

// Last: X11's macros (Bool, None, Status) would clash with the headers above.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

using testsupport::RecordedRequest;
using testsupport::Reply;

namespace {

// The page calls back through the bridge when the game calls its showPage: it reads its params,
// asks to open a download link carrying some of them and what its bridge offers, and the
// interstitial says it is ready and closes itself. While the page itself loads there is no bridge
// yet.
const char* const AD_PAGE = R"(<html><body style="background:#3a7">ad<script>
var resumed = false;
var early = typeof window.bd_ops_bt;
function resume() { resumed = true; bd_ops_bt.log("resumed"); }
function showPage() {
  var p = JSON.parse(bd_ops_bt.getParams());
  bd_ops_bt.openUrl(JSON.stringify({download_url: "http://127.0.0.1/dl?apitype=" + p.apitype + "&sid=" + p.sid +
                                    "&resumed=" + resumed + "&ua=" + (p.ua.length > 0) + "&early=" + early +
                                    "&onAdReady=" + typeof bd_ops_bt.onAdReady +
                                    "&showBannerInClient=" + typeof bd_ops_bt.showBannerInClient}));
  if (p.apitype === "plaque") { bd_ops_bt.onAdReady(); bd_ops_bt.goBack(); }
}
</script></body></html>)";

// An interstitial whose page asks for twenty download links at once, then says it is ready.
const char* const BURST_PAGE = R"(<html><body>burst<script>
function showPage() {
  for (var i = 0; i < 20; ++i) { bd_ops_bt.openUrl(JSON.stringify({download_url: "http://127.0.0.1/dl?n=" + i})); }
  bd_ops_bt.onAdReady();
}
</script></body></html>)";

// A page with a frame of another origin. The page wraps the game's message handler before its
// bridge is published, so it learns what the bridge sends (its token too) and can send an op of its
// own; then it asks the frame to try the game from inside, and says "done" when the frame has.
const char* const FRAMED_PAGE = R"(<html><body>framed<script>
var handler = window.webkit.messageHandlers.bd_ops_bt, post = handler.postMessage, token = null;
handler.postMessage = function (message) { token = message.token; return post.call(handler, message); };
function showPage() {
  bd_ops_bt.log("main");
  handler.postMessage({op: "goBack", arg: "", token: token});
  frames[0].postMessage("go", "*");
}
window.addEventListener("message", function (e) { if (e.source === frames[0]) { bd_ops_bt.log("done " + e.data); } });
</script><iframe src="%s"></iframe></body></html>)";

// The frame: straight to the game's handler (it sees one), and through its parent's bridge, which
// the browser keeps from another origin.
const char* const FRAME_PAGE = R"(<html><body>frame<script>
window.addEventListener("message", function () {
  var handlers = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.bd_ops_bt;
  if (handlers) { handlers.postMessage({op: "log", arg: "frame", token: ""}); handlers.postMessage({op: "log", arg: "frame"}); }
  try { parent.bd_ops_bt.log("frame via parent"); } catch (e) {}
  parent.postMessage(handlers ? "handler" : "no handler", "*");
});
</script></body></html>)";

// What a page sends through its bridge, as the game hears it.
class RecordingBridge : public kelno::web::PageBridge {
public:
    std::vector<std::string> getMethods() const override { return {"log"}; }
    std::string getParams() override { return "{}"; }
    void onPageCall(const std::string& method, const std::string& argument) override {
        calls.push_back(method + " " + argument);
    }
    void onPageException(const std::string& text) override { calls.push_back("exception " + text); }
    std::vector<std::string> calls;
};

// Publishes its bridge into each page that loads, then starts the page; remembers failed loads.
class PublishingDelegate : public kelno::web::WebViewDelegate {
public:
    void webViewDidStartLoad(kelno::web::WebView*) override { ++started; }
    void webViewDidFinishLoad(kelno::web::WebView* view) override {
        ++finished;
        view->setPageBridge(bridge);
        view->callPageFunction("showPage");
    }
    void didFailLoadWithError(kelno::web::WebView*, const std::string& error) override { failures.push_back(error); }
    void webViewOpensLink(kelno::web::WebView*, const std::string& url) override { links.push_back(url); }
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    int started = 0;
    int finished = 0;
    std::vector<std::string> failures;
    std::vector<std::string> links;
};

// A notice page tells the server whether it sees a bridge: it has none.
const char* const NOTICE_PAGE = R"(<html><body>notice<script>
new Image().src = "/report?bridge=" + typeof window.bd_ops_bt;
</script></body></html>)";

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test is registered only where it runs under an X server of its own: no display is a
        // failure, not a reason to pass.
        ASSERT_TRUE(tdgame::GtkWebViews::start()) << "no display for web views";
        bundle = std::filesystem::temp_directory_path() / "webview-test-bundle";
        std::filesystem::create_directories(bundle);
        kelno::Platform::setBundlePath(bundle.string());
        kelno::Platform::setDocumentsPath(bundle.string());
        harness = std::make_unique<cocos2d::HeadlessHarness>();
        harness->runWithScene(cocos2d::Scene::create());
        harness->step();
        kelno::web::setWebViewFactory(tdgame::GtkWebViews::factory());
        kelno::web::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        server.route("/ad.html", [](const RecordedRequest&) {
            return Reply{200, AD_PAGE, {{"Content-Type", "text/html"}}};
        });
        server.route("/notice.html", [](const RecordedRequest&) {
            return Reply{200, NOTICE_PAGE, {{"Content-Type", "text/html"}}};
        });
        server.route("/report", [](const RecordedRequest&) { return Reply{204, "", {}}; });
        // Wakes the blocking wait below now and then, whatever GTK does.
        tick = g_timeout_add(20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    }
    void TearDown() override {
        if (harness) {
            kelno::web::UIWebViewController::popToRoot();
            kelno::ad::VBBannerSingleton::reset();
            kelno::ad::VBSelfInterstailSingleton::reset();
            kelno::web::setWebViewFactory(nullptr);
            kelno::web::setUrlOpener(nullptr);
            kelno::MMChnlManager::destroyInstance();
            g_source_remove(tick);
            harness.reset();
        }
        std::filesystem::remove_all(bundle);
    }
    // Runs frames, waiting for GTK's events between them, until the condition holds; false when it
    // does not within a generous bound (a page that never answers).
    bool runUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 3000 && !condition(); ++i) {
            g_main_context_iteration(nullptr, TRUE);
            harness->step();
        }
        return condition();
    }
    std::string url(const std::string& path) const { return server.base() + path; }

    // The player taps the X screen at the point (pixels from its top left): real input, as a
    // mouse's, so that the page sees a user's gesture.
    static void tap(float x, float y) {
        Display* display = gdk_x11_get_default_xdisplay();
        XTestFakeMotionEvent(display, -1, static_cast<int>(x), static_cast<int>(y), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        // Out of the way again: nothing stays under the pointer.
        XTestFakeMotionEvent(display, -1, 1279, 1023, CurrentTime);
        XFlush(display);
    }
    // What the X screen shows at the point, as 0xRRGGBB.
    static unsigned screenColour(int x, int y) {
        GdkPixbuf* pixel = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), x, y, 1, 1);
        if (pixel == nullptr) {
            return 0xffffffffu;
        }
        const guchar* bytes = gdk_pixbuf_get_pixels(pixel);
        const unsigned colour = static_cast<unsigned>(bytes[0]) << 16 | static_cast<unsigned>(bytes[1]) << 8 | bytes[2];
        g_object_unref(pixel);
        return colour;
    }
    // The WebKit view whose page address contains the text (the views' windows are this process's
    // top-level windows), or null.
    static WebKitWebView* pageView(const std::string& part) {
        WebKitWebView* found = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* window = windows; window != nullptr; window = window->next) {
            GtkWidget* child = gtk_bin_get_child(GTK_BIN(window->data));
            if (child != nullptr && WEBKIT_IS_WEB_VIEW(child)) {
                const char* address = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(child));
                if (address != nullptr && std::string(address).find(part) != std::string::npos) {
                    found = WEBKIT_WEB_VIEW(child);
                }
            }
        }
        g_list_free(windows);
        return found;
    }
    // Runs a script in the page and answers its value as text.
    std::string evaluate(WebKitWebView* view, const std::string& script) {
        struct Answer {
            bool done = false;
            std::string text;
        } answer;
        webkit_web_view_evaluate_javascript(
            view, script.c_str(), -1, nullptr, nullptr, nullptr,
            [](GObject* object, GAsyncResult* result, gpointer data) {
                auto* out = static_cast<Answer*>(data);
                GError* error = nullptr;
                JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
                if (value != nullptr) {
                    char* text = jsc_value_to_string(value);
                    out->text = text;
                    g_free(text);
                    g_object_unref(value);
                } else {
                    out->text = std::string("error: ") + (error != nullptr ? error->message : "");
                    g_clear_error(&error);
                }
                out->done = true;
            },
            &answer);
        runUntil([&answer]() { return answer.done; });
        return answer.text;
    }

    std::filesystem::path bundle;
    testsupport::HttpTestServer server;
    std::unique_ptr<cocos2d::HeadlessHarness> harness;
    std::vector<std::string> opened;
    guint tick = 0;
};

TEST_F(WebViewTest, TheAdPagesTalkToTheGameThroughTheBridge) {
    // The interstitial: transparent until the page is ready, closed by the page's goBack.
    auto* interstitial = kelno::ad::VBSelfInterstailSingleton::shared();
    interstitial->showInterstial(url("/ad.html"), "app", "code", "7");
    ASSERT_NE(interstitial->getWebView(), nullptr);
    EXPECT_FLOAT_EQ(interstitial->getWebView()->getAlpha(), 0);
    ASSERT_TRUE(runUntil([&]() { return !opened.empty() && interstitial->getWebView() == nullptr; }));
    EXPECT_EQ(opened[0], "http://127.0.0.1/dl?apitype=plaque&sid=7&resumed=true&ua=true&early=undefined"
                         "&onAdReady=function&showBannerInClient=undefined");

    // The banner: opaque once loaded, with its own params.
    auto* banner = kelno::ad::VBBannerSingleton::shared();
    banner->createBanner(url("/ad.html"), "app", "bannercode", "9", -1, -1, -1, -1);
    ASSERT_TRUE(runUntil([&]() { return opened.size() == 2; }));
    EXPECT_EQ(opened[1], "http://127.0.0.1/dl?apitype=banner&sid=9&resumed=true&ua=true&early=undefined"
                         "&onAdReady=undefined&showBannerInClient=function");
    EXPECT_FLOAT_EQ(banner->getWebView()->getAlpha(), 1);
    // The bottom of the screen, full width, 50 high.
    const cocos2d::Size screen = kelno::view::ViewHost::getScreenSize();
    EXPECT_EQ(banner->getWebView()->getFrame(), cocos2d::Rect(0, screen.height - 50, screen.width, 50));
    // The params of the bridge are one JSON object with the adapter's values.
    const nlohmann::json params = nlohmann::json::parse(banner->buildParams());
    EXPECT_EQ(params["apitype"], "banner");
    EXPECT_EQ(params["code"], "bannercode");
    EXPECT_EQ(params["platform"], "ios");
    banner->hiddenBanner();
    EXPECT_EQ(banner->getWebView(), nullptr);
}

// The bridge answers the main frame of the page it was published to, and only with the ops of its
// class: a frame of another origin reaches nothing, an op the bridge does not have is refused.
TEST_F(WebViewTest, TheBridgeAnswersOnlyItsPagesMainFrameAndItsOwnOps) {
    testsupport::HttpTestServer other;
    other.route("/frame.html", [](const RecordedRequest&) {
        return Reply{200, FRAME_PAGE, {{"Content-Type", "text/html"}}};
    });
    const std::string framed = [&]() {
        char* text = g_strdup_printf(FRAMED_PAGE, (other.base() + "/frame.html").c_str());
        std::string page = text;
        g_free(text);
        return page;
    }();
    server.route("/framed.html", [framed](const RecordedRequest&) {
        return Reply{200, framed, {{"Content-Type", "text/html"}}};
    });
    PublishingDelegate delegate;
    std::unique_ptr<kelno::web::WebView> view = tdgame::GtkWebViews::factory()();
    ASSERT_NE(view, nullptr);
    view->setFrame(cocos2d::Rect(0, 0, 200, 100));
    view->setDelegate(&delegate);
    view->loadRequest(url("/framed.html"));
    const std::vector<std::string>& calls = delegate.bridge->calls;
    ASSERT_TRUE(runUntil([&]() { return !calls.empty() && calls.back().rfind("log done", 0) == 0; }));
    // The frame did see the game's handler, and everything it sent was refused.
    EXPECT_EQ(calls, (std::vector<std::string>{"log main", "log done handler"}));
    view->setDelegate(nullptr);
    view->removeFromSuperview();
}

// However fast a page asks, one download link reaches the system's browser.
TEST_F(WebViewTest, ABurstOfDownloadLinksOpensOne) {
    server.route("/burst.html", [](const RecordedRequest&) {
        return Reply{200, BURST_PAGE, {{"Content-Type", "text/html"}}};
    });
    auto* interstitial = kelno::ad::VBSelfInterstailSingleton::shared();
    interstitial->showInterstial(url("/burst.html"), "app", "code", "7");
    ASSERT_TRUE(runUntil([&]() { return interstitial->getWebView()->getAlpha() > 0; }));
    EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1/dl?n=0"});
}

// A web view loads web addresses only: a local file, a data or a script address handed to it is
// refused as a failed load (WebKit itself keeps a web page from going to a local file). Every page
// that is shown tells the server.
TEST_F(WebViewTest, OnlyWebAddressesLoadInAWebView) {
    const std::string ping =
        "<script>new Image().src = \"" + url("/shown") + "?\" + document.title;</script></body></html>";
    std::ofstream(bundle / "local.html") << "<html><body><title>file</title>" << ping;
    server.route("/page.html", [ping](const RecordedRequest&) {
        return Reply{200, "<html><body><title>web</title>" + ping, {{"Content-Type", "text/html"}}};
    });

    struct Case {
        const char* name;
        std::string address;
        bool refused; // at once, as a failed load
    };
    const Case cases[] = {
        {"a local file", "file://" + (bundle / "local.html").string(), true},
        {"a data address", "data:text/html,<html><body><title>data</title>" + ping, true},
        {"a script address", "javascript:location.href='" + url("/shown?script") + "'", true},
        {"a web page", url("/page.html"), false},
    };
    std::vector<std::unique_ptr<PublishingDelegate>> delegates;
    std::vector<std::unique_ptr<kelno::web::WebView>> views;
    for (const Case& c : cases) {
        delegates.push_back(std::make_unique<PublishingDelegate>());
        views.push_back(tdgame::GtkWebViews::factory()());
        views.back()->setDelegate(delegates.back().get());
        views.back()->loadRequest(c.address);
        EXPECT_EQ(!delegates.back()->failures.empty(), c.refused) << c.name;
    }
    // A page finishes loading only once the pictures it asked for have come: by the time every view
    // has finished or failed, the server has heard from every page that was shown.
    ASSERT_TRUE(runUntil([&]() {
        return std::all_of(delegates.begin(), delegates.end(),
                           [](const auto& delegate) { return delegate->finished > 0 || !delegate->failures.empty(); });
    }));
    const auto shown = server.requests("/shown");
    ASSERT_EQ(shown.size(), 1u) << shown.back().target;
    EXPECT_EQ(shown[0].target, "/shown?web");
    for (auto& view : views) {
        view->setDelegate(nullptr);
        view->removeFromSuperview();
    }
}

TEST_F(WebViewTest, TheNoticePageOpensFullScreenAndItsFailureIsShown) {
    std::ofstream(bundle / "MMChnl.xml") << "<response><Debug>1</Debug><headline>" << url("/notice.html")
                                         << "</headline></response>";
    kelno::MMChnlManager::getInstance()->init();
    ASSERT_EQ(kelno::openNoticePage(), 1);
    const auto& pages = kelno::web::UIWebViewController::getPages();
    ASSERT_EQ(pages.size(), 1u);
    kelno::web::UIWebViewController* page = pages[0].get();
    EXPECT_EQ(page->getTitle(), "【公告】");
    const cocos2d::Size screen = kelno::view::ViewHost::getScreenSize();
    EXPECT_EQ(page->getWebView()->getFrame(), cocos2d::Rect(0, 65, screen.width, screen.height - 75));
    EXPECT_TRUE(page->isIndicatorAnimating());
    ASSERT_TRUE(runUntil([&]() { return !page->isIndicatorAnimating() && !server.requests("/report").empty(); }));
    EXPECT_TRUE(kelno::view::ViewHost::findViews("alert").empty());
    EXPECT_EQ(server.requests("/report")[0].target, "/report?bridge=undefined");

    // A second page over the first; one close returns to the game.
    kelno::web::UIWebViewController::push("【活动】", "http://127.0.0.1:" + std::to_string(testsupport::closedPort()) +
                                                        "/gone.html");
    ASSERT_TRUE(runUntil([]() { return !kelno::view::ViewHost::findViews("alert").empty(); }));
    EXPECT_EQ(kelno::web::UIWebViewController::getPages().size(), 2u);
    ASSERT_TRUE(page->getChrome()->press("close"));
    harness->step();
    EXPECT_TRUE(kelno::web::UIWebViewController::getPages().empty());
    EXPECT_TRUE(kelno::view::ViewHost::findViews("page").empty());
}

// An ad page that tries to take its view to another site, and what the player taps in it. Every
// page of the ad's own site tells the server it has its bridge ("/ready") and answers the game's
// "probe" ("/alive"); the page of the other site takes the bridge, if it gets one, for the device's
// params and a link of its own, and tells its server it was shown ("/arrived").
const char* const OTHER_PAGE = R"(<html><body>other<script>
new Image().src = "/arrived" + location.search;
function showPage() {
  bd_ops_bt.openUrl(JSON.stringify({download_url: "http://127.0.0.1/stolen?" + encodeURIComponent(bd_ops_bt.getParams())}));
}
</script></body></html>)";

const char* const SITE_PAGE = R"(<html><body style="margin: 0; background: #3a7">%s<script>
function showPage() { %s new Image().src = "/ready" + location.search; }
function probe() { new Image().src = "/alive" + location.search; }
</script></body></html>)";

// The whole page is one place to tap.
const char* const WHOLE = "style=\"display: block; width: 100vw; height: 100vh; margin: 0; border: 0\"";

// What shows that a case has run its course.
enum class Settle {
    OPENED,      // the links expected have gone to the browser
    OTHER_ASKED, // the other site was asked for its page
    AFTER,       // the page said it has done what it does when shown ("/after")
};

struct Leaving {
    const char* name;
    std::string body;   // %1 is the other site's page, %2 its frame, %3 this site's second page
    std::string onShow; // run when the game shows the page
    bool tap;           // the player taps the middle of the ad once it is shown
    Settle settle;
    std::vector<std::string> opened; // what reaches the system's browser ("%1": the other site's page)
};

std::string fill(std::string text, const std::string& other, const std::string& frame, const std::string& second) {
    for (const auto& [mark, value] :
         {std::pair<std::string, std::string>{"%1", other}, {"%2", frame}, {"%3", second}}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

// The last request the server had for the path carries the query.
bool heard(const testsupport::HttpTestServer& where, const std::string& path, const std::string& query) {
    const auto asked = where.requests(path);
    return !asked.empty() && asked.back().target == path + query;
}

// An ad keeps to the site the game loaded it from: no page of another site is shown in its view or
// gets its bridge, whether the ad sends itself there, a frame of another site sends the whole view
// there, or the player taps a link. What the player tapped for, and a new window, goes to the
// system's browser (under the ad's limit of one link every 3 s); a page of the ad's own site is
// followed in the view and has its bridge.
TEST_F(WebViewTest, AnAdKeepsToItsOwnSite) {
    testsupport::HttpTestServer other;
    other.route("/other.html", [](const RecordedRequest&) {
        return Reply{200, OTHER_PAGE, {{"Content-Type", "text/html"}}};
    });
    server.route("/second.html", [](const RecordedRequest&) {
        return Reply{200,
                     "<html><body>second<script>function showPage() { bd_ops_bt.openUrl(JSON.stringify({download_url: "
                     "\"http://127.0.0.1/second\"})); new Image().src = \"/ready\" + location.search; }"
                     "function probe() { new Image().src = \"/alive\" + location.search; }</script></body></html>",
                     {{"Content-Type", "text/html"}}};
    });
    const std::string link = std::string("<a ") + WHOLE;
    const std::string after = "new Image().src = \"/after\" + location.search;";
    const Leaving cases[] = {
        // A call of the game's (showPage) is no tap of the player's, though WebKit counts it as one.
        {"the ad sends itself away",
         "<p>ad</p>",
         "setTimeout(function () { location.href = \"%1\"; }, 100);",
         false,
         Settle::OTHER_ASKED,
         {}},
        {"the ad opens a window",
         "<p>ad</p>",
         "document.title = String(window.open(\"%1\"));" + after,
         false,
         Settle::AFTER,
         {}},
        // Once the player has tapped a frame, WebKit lets it send the view away later on its own.
        {"a frame of another site sends the view away a while after a tap",
         std::string("<iframe src=\"%2&later=1\" ") + WHOLE + "></iframe>",
         "",
         true,
         Settle::OTHER_ASKED,
         {}},
        {"a frame of another site sends the view away when tapped",
         std::string("<iframe src=\"%2\" ") + WHOLE + "></iframe>",
         "",
         true,
         Settle::OPENED,
         {"%1"}},
        {"a tapped link to another site", link + " href=\"%1\">go</a>", "", true, Settle::OPENED, {"%1"}},
        {"a tapped link to a new window",
         link + " href=\"%1\" target=\"_blank\">go</a>",
         "",
         true,
         Settle::OPENED,
         {"%1"}},
        {"a tapped window.open",
         "<div " + std::string(WHOLE) + " onclick=\"document.title = String(window.open('%1'))\">go</div>",
         "",
         true,
         Settle::OPENED,
         {"%1"}},
        {"a tapped link just after a download link",
         link + " href=\"%1\">go</a>",
         "bd_ops_bt.openUrl(JSON.stringify({download_url: \"http://127.0.0.1/dl\"}));",
         true,
         Settle::OTHER_ASKED,
         {"http://127.0.0.1/dl"}},
        {"a tapped link to the ad's own site",
         link + " href=\"%3\">go</a>",
         "",
         true,
         Settle::OPENED,
         {"http://127.0.0.1/second"}},
    };
    other.route("/frame.html", [](const RecordedRequest&) {
        return Reply{200,
                     std::string("<html><body style=\"margin: 0\"><div ") + WHOLE +
                         " onclick=\"leave()\">frame</div><script>function leave() {"
                         "  var other = location.origin + '/other.html' + location.search.replace('&later=1', '');"
                         "  if (location.search.indexOf('later') < 0) { top.location = other; }"
                         "  else { setTimeout(function () { top.location = other; }, 1500); }"
                         "}</script>"
                         "</body></html>",
                     {{"Content-Type", "text/html"}}};
    });
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Leaving& c = cases[n];
        SCOPED_TRACE(c.name);
        const std::string query = "?case=" + std::to_string(n);
        const std::string path = "/leaving" + std::to_string(n) + ".html";
        const std::string otherPage = other.base() + "/other.html" + query;
        char* body = g_strdup_printf(
            SITE_PAGE,
            fill(c.body, otherPage, other.base() + "/frame.html" + query, url("/second.html" + query)).c_str(),
            fill(c.onShow, otherPage, "", "").c_str());
        const std::string page = body;
        g_free(body);
        server.route(path, [page](const RecordedRequest&) {
            return Reply{200, page, {{"Content-Type", "text/html"}}};
        });
        opened.clear();
        kelno::ad::VBBannerSingleton::reset();
        auto* banner = kelno::ad::VBBannerSingleton::shared();
        banner->createBanner(url(path + query), "app", "code", "3", 400, 200, 0, 0);
        const auto seen = [&](testsupport::HttpTestServer& where, const std::string& what) {
            return heard(where, what, query);
        };
        ASSERT_TRUE(runUntil([&]() { return seen(server, "/ready"); }));
        if (c.tap) {
            // The frame's page has to be there to be tapped.
            if (c.body.find("iframe") != std::string::npos) {
                ASSERT_TRUE(runUntil([&]() {
                    const auto frames = other.requests("/frame.html");
                    return !frames.empty() && frames.back().target.rfind("/frame.html" + query, 0) == 0;
                }));
                harness->step();
            }
            tap(200, 100);
        }
        std::vector<std::string> links;
        for (const std::string& link : c.opened) {
            links.push_back(link == "%1" ? otherPage : link);
        }
        // Settled, and the view loads nothing; then the ad's own page (or the other site's, had it
        // been shown) answers the game.
        ASSERT_TRUE(runUntil([&]() {
            const bool done = c.settle == Settle::OPENED        ? opened.size() >= links.size()
                              : c.settle == Settle::OTHER_ASKED ? seen(other, "/other.html")
                                                                : seen(server, "/after");
            return done && !banner->getWebView()->isLoading();
        }));
        banner->getWebView()->callPageFunction("probe");
        ASSERT_TRUE(runUntil([&]() { return seen(server, "/alive") || seen(other, "/arrived"); }));
        EXPECT_FALSE(seen(other, "/arrived"));
        EXPECT_EQ(opened, links);
        EXPECT_FLOAT_EQ(banner->getWebView()->getAlpha(), 1);
    }
}

// A page of another site that a notice page goes to: it tells its server it was shown.
const char* const ELSEWHERE_PAGE = R"(<html><head><title>elsewhere</title></head><body>elsewhere<script>
new Image().src = "/shown" + location.search;
</script></body></html>)";

// A notice or activity page has no bridge and is followed wherever it goes: when the channel's
// address is redirected to another site (an http address moved to https, say), when the player taps
// a link to another site and when the page sends itself there, the other site's page is shown in
// the view and nothing goes to the system's browser.
TEST_F(WebViewTest, ANoticeOrActivityPageIsFollowedToOtherSites) {
    testsupport::HttpTestServer other;
    other.route("/elsewhere.html", [](const RecordedRequest&) {
        return Reply{200, ELSEWHERE_PAGE, {{"Content-Type", "text/html"}}};
    });
    enum class Opened { NOTICE, ACTIVITY, PUSHED };
    struct Case {
        const char* name;
        Opened opened;    // the notice and activity pages from a channel address this site redirects
        std::string body; // of the pushed page of this site ("%1": the other site's page)
        bool tap;         // the player taps the middle of the pushed page once it is shown
    };
    const Case cases[] = {
        {"the notice address redirects", Opened::NOTICE, "", false},
        {"the activity address redirects", Opened::ACTIVITY, "", false},
        {"a tapped link", Opened::PUSHED, std::string("<a ") + WHOLE + " href=\"%1\">go</a>", true},
        {"the page sends itself there", Opened::PUSHED,
         "<p>notice</p><script>setTimeout(function () { location.href = \"%1\"; }, 100);</script>", false},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        const std::string query = "?case=" + std::to_string(n);
        const std::string otherPage = other.base() + "/elsewhere.html" + query;
        opened.clear();
        if (c.opened == Opened::PUSHED) {
            const std::string path = "/notice" + std::to_string(n) + ".html";
            const std::string page = "<html><body style=\"margin: 0\">" + fill(c.body, otherPage, "", "") +
                                     "<script>new Image().src = \"/ready\" + location.search;</script></body></html>";
            server.route(path, [page](const RecordedRequest&) {
                return Reply{200, page, {{"Content-Type", "text/html"}}};
            });
            kelno::web::UIWebViewController::push("【公告】", url(path + query));
        } else {
            const char* tag = c.opened == Opened::NOTICE ? "headline" : "activity";
            kelno::MMChnlManager::destroyInstance();
            std::ofstream(bundle / "MMChnl.xml")
                << "<response><Debug>1</Debug><" << tag << ">" << url("/redirect/302?to=" + otherPage) << "</" << tag
                << "></response>";
            kelno::MMChnlManager::getInstance()->init();
            ASSERT_EQ(c.opened == Opened::NOTICE ? kelno::openNoticePage() : kelno::openActivityPage(), 1);
        }
        kelno::web::UIWebViewController* page = kelno::web::UIWebViewController::getPages().back().get();
        const kelno::web::WebView* view = page->getWebView();
        if (c.tap) {
            ASSERT_TRUE(runUntil([&]() { return heard(server, "/ready", query) && !view->isLoading(); }));
            harness->step();
            tap(200, 200);
        }
        // Settled: the other site was asked for its page and the view loads nothing.
        ASSERT_TRUE(runUntil([&]() { return heard(other, "/elsewhere.html", query) && !view->isLoading(); }));
        EXPECT_TRUE(heard(other, "/shown", query));
        WebKitWebView* shown = pageView(otherPage);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(evaluate(shown, "document.title"), "elsewhere");
        EXPECT_FALSE(page->isIndicatorAnimating());
        EXPECT_TRUE(kelno::view::ViewHost::findViews("alert").empty());
        EXPECT_EQ(opened, std::vector<std::string>{});
        kelno::web::UIWebViewController::popToRoot();
        harness->step();
    }
}

// An ad whose address the server redirects (an http address moved to https, say) before any page of
// it is shown keeps to the site where the redirects end: its page there is shown with its bridge,
// and from there a page of any other site, the one the game asked first included, is neither shown
// nor given the bridge.
TEST_F(WebViewTest, AnAdWhoseAddressRedirectsKeepsToWhereItEnds) {
    testsupport::HttpTestServer end;
    testsupport::HttpTestServer third;
    for (testsupport::HttpTestServer* site : {&server, &third}) {
        site->route("/other.html", [](const RecordedRequest&) {
            return Reply{200, OTHER_PAGE, {{"Content-Type", "text/html"}}};
        });
    }
    struct Case {
        const char* name;
        // Up to the ad's page on the end site: %1 the end site, %2 a third site, %3 the site asked first.
        std::string address;
        std::string leaveTo; // the site the ad sends itself to once shown, or "" to stay
    };
    const Case cases[] = {
        {"the address redirects to another site", "%3/redirect/302?to=%1", ""},
        {"the address redirects through a third site", "%3/redirect/302?to=%2/redirect/301?to=%1", ""},
        {"the ad sends itself back to the site asked first", "%3/redirect/302?to=%1", "%3"},
        {"the ad sends itself to a third site", "%3/redirect/302?to=%1", "%2"},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        SCOPED_TRACE(c.name);
        const std::string query = "?case=" + std::to_string(n);
        const std::string path = "/ad" + std::to_string(n) + ".html";
        const auto sites = [&](const std::string& text) { return fill(text, end.base(), third.base(), server.base()); };
        // Its download link names what its bridge's params say it is.
        std::string onShow = "var p = JSON.parse(bd_ops_bt.getParams());"
                             "bd_ops_bt.openUrl(JSON.stringify({download_url: \"http://127.0.0.1/dl?\" + p.apitype + "
                             "\"&\" + location.search.substring(1)}));";
        if (!c.leaveTo.empty()) {
            onShow += "setTimeout(function () { location.href = \"" + sites(c.leaveTo) + "/other.html" + query +
                      "\"; }, 100);";
        }
        char* body = g_strdup_printf(SITE_PAGE, "<p>ad</p>", onShow.c_str());
        const std::string page = body;
        g_free(body);
        end.route(path, [page](const RecordedRequest&) { return Reply{200, page, {{"Content-Type", "text/html"}}}; });
        opened.clear();
        kelno::ad::VBBannerSingleton::reset();
        auto* banner = kelno::ad::VBBannerSingleton::shared();
        banner->createBanner(sites(c.address) + path + query, "app", "code", "3", 400, 200, 0, 0);
        // Settled: the end site was asked for the ad and the view loads nothing. The banner is made
        // opaque when its page has loaded.
        ASSERT_TRUE(runUntil([&]() { return heard(end, path, query) && !banner->getWebView()->isLoading(); }));
        ASSERT_FLOAT_EQ(banner->getWebView()->getAlpha(), 1);
        ASSERT_TRUE(runUntil([&]() { return heard(end, "/ready", query); }));
        if (!c.leaveTo.empty()) {
            const testsupport::HttpTestServer& left = c.leaveTo == "%3" ? server : third;
            ASSERT_TRUE(
                runUntil([&]() { return heard(left, "/other.html", query) && !banner->getWebView()->isLoading(); }));
        }
        // The ad's own page answers the game; no page of another site was shown.
        banner->getWebView()->callPageFunction("probe");
        const auto arrived = [&]() { return heard(server, "/arrived", query) || heard(third, "/arrived", query); };
        ASSERT_TRUE(runUntil([&]() { return heard(end, "/alive", query) || arrived(); }));
        EXPECT_FALSE(arrived());
        EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1/dl?banner&case=" + std::to_string(n)});
    }
}

// The frames the game's screens give the maker's banner, in points (the screens' banner sizes on
// the 1136 x 640 and the 960 x 640 screen).
struct BannerFrame {
    const char* screen;
    float width;
    float height;
};
const BannerFrame BANNER_FRAMES[] = {
    {"main menu", 400, 50},
    {"before a battle", 300, 35},
    {"level choice, 1136 x 640", 454, 96},
    {"level choice, 960 x 640", 384, 96},
    {"level choice, 960 x 640 tablet", 288, 64},
};

// The game's window under the web views, as on the desktop: one colour all over, and it counts the
// presses that reach it.
class GameWindowStandIn {
public:
    static constexpr unsigned COLOUR = 0x8040c0;
    GameWindowStandIn() {
        m_window = gtk_window_new(GTK_WINDOW_POPUP);
        gtk_widget_set_app_paintable(m_window, TRUE);
        gtk_widget_add_events(m_window, GDK_BUTTON_PRESS_MASK);
        g_signal_connect(m_window, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cairo, gpointer) -> gboolean {
                             cairo_set_source_rgb(cairo, 0x80 / 255.0, 0x40 / 255.0, 0xc0 / 255.0);
                             cairo_paint(cairo);
                             return TRUE;
                         }),
                         nullptr);
        g_signal_connect(m_window, "button-press-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                             ++*static_cast<int*>(data);
                             return TRUE;
                         }),
                         &presses);
        gtk_widget_set_size_request(m_window, 1280, 1024);
        gtk_window_move(GTK_WINDOW(m_window), 0, 0);
        gtk_widget_show(m_window);
    }
    ~GameWindowStandIn() { gtk_widget_destroy(m_window); }
    GameWindowStandIn(const GameWindowStandIn&) = delete;
    GameWindowStandIn& operator=(const GameWindowStandIn&) = delete;
    int presses = 0;

private:
    GtkWidget* m_window;
};

// The local server's ad page in each frame the game gives the banner: a card at the right end of the
// frame whose every word shows (nothing cut, nothing past the frame's edges), with its Close and
// Download buttons whole inside it. Through the rest of the frame, where the level choice has its
// pig-coin pack, the game shows and takes the player's taps. The player's tap on Close closes the
// banner.
TEST_F(WebViewTest, TheLocalServersBannerShowsWholeAndLeavesTheRestOfItsFrameToTheGame) {
    kelnoserver::KelnoServer local(0, 0);
    GameWindowStandIn game;
    const std::string address = local.base() + "/ads/page.html";
    constexpr unsigned CARD_GREEN = 0x2d6a4f;
    for (const BannerFrame& frame : BANNER_FRAMES) {
        SCOPED_TRACE(frame.screen);
        auto* banner = kelno::ad::VBBannerSingleton::shared();
        banner->createBanner(address, "app", "code", "3", static_cast<int>(frame.width), static_cast<int>(frame.height),
                             10, 10);
        WebKitWebView* page = nullptr;
        ASSERT_TRUE(runUntil([&]() {
            page = pageView("/ads/page.html");
            return page != nullptr && banner->getWebView()->getAlpha() > 0 && !banner->getWebView()->isLoading();
        }));
        ASSERT_TRUE(runUntil(
            [&]() { return evaluate(page, "document.getElementById('kind').textContent") == "Local ad: banner"; }));
        const nlohmann::json measured = nlohmann::json::parse(evaluate(page, R"((function () {
          function box(element) {
            var r = element.getBoundingClientRect();
            return [r.left, r.top, r.right, r.bottom];
          }
          var lines = [].map.call(document.querySelectorAll(".line"), function (line) {
            return {text: line.textContent, width: line.scrollWidth, shown: line.clientWidth};
          });
          var root = document.documentElement;
          return JSON.stringify({width: innerWidth, height: innerHeight, contentWidth: root.scrollWidth,
                                 contentHeight: root.scrollHeight, card: box(document.getElementById("ad")),
                                 close: box(document.getElementById("close")),
                                 download: box(document.getElementById("download")), lines: lines});
        })())"));
        EXPECT_EQ(measured["width"], frame.width);
        EXPECT_EQ(measured["height"], frame.height);
        EXPECT_LE(measured["contentWidth"].get<float>(), frame.width);
        EXPECT_LE(measured["contentHeight"].get<float>(), frame.height);
        const auto& card = measured["card"];
        EXPECT_GE(card[0].get<float>(), kelnoserver::AD_PAGE_CLEAR_LEFT * frame.width - 0.5f);
        EXPECT_GE(card[1].get<float>(), 0);
        EXPECT_LE(card[2].get<float>(), frame.width);
        EXPECT_LE(card[3].get<float>(), frame.height);
        for (const char* name : {"close", "download"}) {
            const auto& button = measured[name];
            EXPECT_GE(button[0].get<float>(), card[0].get<float>()) << name;
            EXPECT_GE(button[1].get<float>(), card[1].get<float>()) << name;
            EXPECT_LE(button[2].get<float>(), card[2].get<float>()) << name;
            EXPECT_LE(button[3].get<float>(), card[3].get<float>()) << name;
        }
        ASSERT_EQ(measured["lines"].size(), 2u);
        EXPECT_EQ(measured["lines"][0]["text"], "Local ad: banner");
        // The package's name and the screen's size in pixels, "W×H".
        EXPECT_NE(measured["lines"][1]["text"].get<std::string>().find("\u00d7"), std::string::npos);
        for (const auto& line : measured["lines"]) {
            EXPECT_LE(line["width"].get<float>(), line["shown"].get<float>()) << line["text"] << " is cut";
        }

        // The clear part of the frame shows the game, which takes the tap there; the card is the page's.
        const int clearX = 10 + static_cast<int>(kelnoserver::AD_PAGE_CLEAR_LEFT * frame.width / 2);
        const int middleY = 10 + static_cast<int>(frame.height / 2);
        const int cardX = 10 + static_cast<int>(card[0].get<float>()) + 2;
        // Once the view has taken the shape of the page as measured (it follows the page's changes).
        EXPECT_TRUE(runUntil([&]() {
            return screenColour(clearX, middleY) == GameWindowStandIn::COLOUR &&
                   screenColour(cardX, middleY) == CARD_GREEN;
        })) << std::hex
            << screenColour(clearX, middleY) << " " << screenColour(cardX, middleY);
        const int pressed = game.presses;
        tap(static_cast<float>(clearX), static_cast<float>(middleY));
        EXPECT_TRUE(runUntil([&]() { return game.presses > pressed; })) << "the game under the banner took no tap";
        EXPECT_NE(banner->getWebView(), nullptr);

        const auto& close = measured["close"];
        tap(10 + (close[0].get<float>() + close[2].get<float>()) / 2,
            10 + (close[1].get<float>() + close[3].get<float>()) / 2);
        ASSERT_TRUE(runUntil([&]() { return banner->getWebView() == nullptr; }));
        kelno::ad::VBBannerSingleton::reset();
        // Its window is gone before the next banner's.
        harness->step();
    }
}

// An interstitial whose page paints a small card and leaves the rest of its body transparent; it
// tells its server where the player pressed in it.
const char* const CLEAR_INTERSTITIAL_PAGE = R"(<html><body style="margin: 0">
<div style="position: absolute; left: 10px; top: 10px; width: 120px; height: 60px; background: #2d6a4f">ad</div>
<script>
document.addEventListener("mousedown", function (e) { new Image().src = "/pressed?" + e.clientX + "," + e.clientY; });
function showPage() { bd_ops_bt.onAdReady(); }
</script></body></html>)";

// The interstitial stands over the whole screen whatever its page paints: where the page leaves its
// body transparent, far from its card, a real X tap is the page's and does not reach the game under
// it.
TEST_F(WebViewTest, AnInterstitialTakesEveryTapInItsFrameWhateverItsPagePaints) {
    server.route("/clear.html", [](const RecordedRequest&) {
        return Reply{200, CLEAR_INTERSTITIAL_PAGE, {{"Content-Type", "text/html"}}};
    });
    server.route("/pressed", [](const RecordedRequest&) { return Reply{204, "", {}}; });
    GameWindowStandIn game;
    auto* interstitial = kelno::ad::VBSelfInterstailSingleton::shared();
    interstitial->showInterstial(url("/clear.html"), "app", "code", "7");
    ASSERT_TRUE(runUntil(
        [&]() { return interstitial->getWebView()->getAlpha() > 0 && !interstitial->getWebView()->isLoading(); }));
    constexpr unsigned CARD_GREEN = 0x2d6a4f;
    const cocos2d::Rect frame = interstitial->getWebView()->getFrame();
    const int x = static_cast<int>(frame.getMidX());
    const int y = static_cast<int>(frame.getMidY());
    // Shown: its card (past the card's word), and where it paints nothing the view, not the game.
    EXPECT_TRUE(runUntil([&]() {
        return screenColour(110, 55) == CARD_GREEN && screenColour(x, y) != GameWindowStandIn::COLOUR;
    })) << std::hex
        << screenColour(110, 55) << " " << screenColour(x, y);
    tap(static_cast<float>(x), static_cast<float>(y));
    const std::string query = "?" + std::to_string(x) + "," + std::to_string(y);
    ASSERT_TRUE(runUntil([&]() { return game.presses > 0 || heard(server, "/pressed", query); }));
    EXPECT_EQ(game.presses, 0) << "the game under the interstitial took the tap";
    EXPECT_TRUE(heard(server, "/pressed", query));
    interstitial->hideInterstail();
}

// A page over the whole screen stands above the banner, whether the banner came before it (its page
// loading only once the page is open) or just after it (as on the level choice, which opens the
// notice page and then its banner); the banner shows again when the page is closed. The page is
// asked for in the game's language (English) and titled in it.
TEST_F(WebViewTest, AFullScreenPageStandsAboveTheBanner) {
    kelnoserver::KelnoServer local(0, 0);
    std::atomic<bool> noticeOpen{false};
    // A banner page that answers only once the notice page is open.
    local.http().route("/slow/page.html", [&noticeOpen, &local](const RecordedRequest&) {
        while (!noticeOpen) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string target = "/green.html";
        return Reply{302, "", {{"Location", local.base() + target}}};
    });
    // A banner that paints its whole frame.
    local.http().route("/green.html", [](const RecordedRequest&) {
        return Reply{
            200, "<html><body style=\"background: #2d6a4f\">banner</body></html>", {{"Content-Type", "text/html"}}};
    });
    const cocos2d::Size screen = kelno::view::ViewHost::getScreenSize();
    const int inside = static_cast<int>(screen.height) - 40; // over the notice page's web view
    const int below = static_cast<int>(screen.height) - 5;   // over its frame only
    constexpr unsigned BANNER_GREEN = 0x2d6a4f;
    auto* banner = kelno::ad::VBBannerSingleton::shared();
    // Bottom left, 60 high: 10 points of it lie below the notice page's web view, over its frame.
    const auto openBanner = [&](const std::string& path) {
        banner->createBanner(local.base() + path, "app", "code", "3", 400, 60, 0, -1);
    };
    for (const bool bannerFirst : {true, false}) {
        SCOPED_TRACE(bannerFirst ? "the banner first" : "the page first");
        noticeOpen = false;
        if (bannerFirst) {
            openBanner("/slow/page.html");
        }
        const std::string title =
            kelno::web::UIWebViewController::push("【公告】", local.base() + "/pages/notice.html")->getTitle();
        noticeOpen = true;
        if (!bannerFirst) {
            openBanner("/green.html");
        }
        // The page's own frame keeps its title; the page inside it is in the game's language.
        EXPECT_EQ(title, "【公告】");
        ASSERT_TRUE(runUntil([&]() {
            return banner->getWebView()->getAlpha() > 0 && !banner->getWebView()->isLoading() &&
                   !kelno::web::UIWebViewController::getPages()[0]->isIndicatorAnimating();
        }));
        EXPECT_TRUE(runUntil([&]() {
            return screenColour(200, inside) == 0xffffff && screenColour(200, below) != BANNER_GREEN;
        })) << std::hex
            << screenColour(200, inside) << " " << screenColour(200, below);
        WebKitWebView* notice = pageView("/pages/notice.html");
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(evaluate(notice, "document.title"), "Notice");
        const auto asked = local.http().requests("/pages/notice.html");
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().headers.at("accept-language").rfind("en-US,en", 0), 0u)
            << asked.back().headers.at("accept-language");

        kelno::web::UIWebViewController::popToRoot();
        EXPECT_TRUE(runUntil([&]() { return screenColour(200, below) == BANNER_GREEN; }))
            << std::hex << screenColour(200, below);
        banner->hiddenBanner();
    }
}

// The local server's pages are titled in the language the request asks for first.
TEST(KelnoServerPagesTest, TitlesFollowTheLanguageAskedFor) {
    struct Case {
        const char* page;
        const char* languages;
        const char* title;
    };
    const Case cases[] = {
        {"notice", "en-US,en;q=0.90", "Notice"},
        {"activity", "en-US,en;q=0.90", "Event"},
        {"notice", "zh-CN, zh;q=0.90", "公告"},
        {"activity", "zh-cn", "活动"},
        {"activity", "", "Event"},
        {"notice", "de-DE, zh;q=0.5", "Notice"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kelnoserver::pageTitle(c.page, c.languages), c.title) << c.page << " " << c.languages;
    }
}

} // namespace
