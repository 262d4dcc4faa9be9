// The web views of the desktop game, for real: WebKitGTK pages from a local server with the page
// bridge `bd_ops_bt` both ways (getParams, the page's calls, the game's calls of "resume" and
// "showPage"), the maker's interstitial and banner ads, and a notice page with its failure alert.
// Runs under an X server (xvfb-run).
#include "GtkWebView.h"
#include "HttpTestServer.h"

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
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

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
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    int started = 0;
    int finished = 0;
    std::vector<std::string> failures;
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

} // namespace
