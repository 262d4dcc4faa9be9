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
