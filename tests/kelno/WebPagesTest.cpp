// The notice and activity pages and the maker's HTML ads with a web view that the test drives:
// frames, the page stack, the indicator and the alert, the bridge's params and page calls.
#include "OnlineFixture.h"

#include "kelno/ad/adapters/HtmlAdapters.h"
#include "kelno/ad/adapters/VBAdUtils.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/ServiceClock.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/TextUtils.h"
#include "kelno/view/OverlayView.h"
#include "kelno/view/ViewHost.h"
#include "kelno/web/ChannelPages.h"
#include "kelno/web/UIWebViewController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using kelno::view::ViewHost;
using kelno::web::UIWebViewController;

namespace {

// A web view whose page the test plays: it records what the game asks and lets the test finish or
// fail the load and call the bridge.
class ScriptedWebView : public kelno::web::WebView {
public:
    explicit ScriptedWebView(std::vector<ScriptedWebView*>& registry) : m_registry(registry) {
        m_registry.push_back(this);
    }
    ~ScriptedWebView() override { m_registry.erase(std::find(m_registry.begin(), m_registry.end(), this)); }
    void setFrame(const cocos2d::Rect& frame) override { m_frame = frame; }
    cocos2d::Rect getFrame() const override { return m_frame; }
    void setAlpha(float alpha) override { m_alpha = alpha; }
    float getAlpha() const override { return m_alpha; }
    void setDelegate(kelno::web::WebViewDelegate* delegate) override { m_delegate = delegate; }
    void loadRequest(const std::string& url) override { loaded.push_back(url); }
    void removeFromSuperview() override { removed = true; }
    void setPageBridge(std::shared_ptr<kelno::web::PageBridge> bridge) override { this->bridge = std::move(bridge); }
    void callPageFunction(const std::string& name) override { called.push_back(name); }
    std::string getUserAgent() override { return "Scripted/1.0"; }
    void coverOtherViews() override { covering = true; }
    void followOtherSites() override { followsOtherSites = true; }
    void standOnlyWherePainted() override { onlyWherePainted = true; }
    bool isLoading() const override { return false; }

    void finish() {
        m_delegate->webViewDidStartLoad(this);
        m_delegate->webViewDidFinishLoad(this);
    }
    void fail(const std::string& error) {
        m_delegate->webViewDidStartLoad(this);
        m_delegate->didFailLoadWithError(this, error);
    }

    std::vector<std::string> loaded;
    std::vector<std::string> called;
    std::shared_ptr<kelno::web::PageBridge> bridge;
    bool removed = false;
    bool covering = false;
    bool followsOtherSites = false;
    bool onlyWherePainted = false;

private:
    std::vector<ScriptedWebView*>& m_registry;
    cocos2d::Rect m_frame;
    float m_alpha = 1;
    kelno::web::WebViewDelegate* m_delegate = nullptr;
};

class WebPagesTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        useScreen(cocos2d::Size(568, 320), "Linux");
        kelno::web::setWebViewFactory([this]() { return std::make_unique<ScriptedWebView>(views); });
        kelno::web::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        UIWebViewController::popToRoot();
        kelno::ad::VBBannerSingleton::reset();
        kelno::ad::VBSelfInterstailSingleton::reset();
        kelno::web::setWebViewFactory(nullptr);
        kelno::web::setUrlOpener(nullptr);
        kelno::ad::VBAdUtils::setDeviceModel("Linux");
        OnlineFixture::TearDown();
    }
    void useScreen(const cocos2d::Size& points, const std::string& model) {
        cocos2d::HeadlessHarness::Config config;
        config.frameSize = points;
        // One Director at a time: the old harness ends it before the new one starts.
        harness.reset();
        harness = std::make_unique<cocos2d::HeadlessHarness>(config);
        harness->runWithScene(cocos2d::Scene::create());
        harness->step();
        kelno::ad::VBAdUtils::setDeviceModel(model);
    }
    void useChannel(const std::string& children) {
        bundleFile("MMChnl.xml", "<response><Debug>1</Debug>" + children + "</response>");
        kelno::MMChnlManager::getInstance()->init();
    }
    // A plain picture of the given size in points' pixels, as a PNG in the bundle folder.
    void bundlePicture(const std::string& name, int width, int height) {
        std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 200);
        cocos2d::Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8));
        ASSERT_TRUE(image.saveToFile(bundle.file(name), false));
    }
    std::vector<ScriptedWebView*> views;
    std::vector<std::string> opened;
};

TEST_F(WebPagesTest, APageWithoutAnAddressOpensNothing) {
    EXPECT_EQ(kelno::openNoticePage(), 0);
    useChannel("<headline></headline><activity></activity>");
    EXPECT_EQ(kelno::openNoticePage(), 0);
    EXPECT_EQ(kelno::openActivityPage(), 0);
    EXPECT_TRUE(UIWebViewController::getPages().empty());
    EXPECT_TRUE(views.empty());
}

TEST_F(WebPagesTest, ThePageIsLaidOutOverTheWholeScreen) {
    useChannel("<headline>http://notice.example/n</headline>");
    ASSERT_EQ(kelno::openNoticePage(), 1);
    ASSERT_EQ(UIWebViewController::getPages().size(), 1u);
    UIWebViewController* page = UIWebViewController::getPages()[0].get();
    EXPECT_EQ(page->getTitle(), "【公告】");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->loaded, std::vector<std::string>{"http://notice.example/n"});
    EXPECT_EQ(views[0]->getFrame(), cocos2d::Rect(0, 65, 568, 245));
    // It covers the other web views (an ad banner), and without a bridge it goes wherever its links go.
    EXPECT_TRUE(views[0]->covering);
    EXPECT_TRUE(views[0]->followsOtherSites);
    // Every tap in its frame is the page's, whatever the page paints.
    EXPECT_FALSE(views[0]->onlyWherePainted);
    EXPECT_EQ(page->getChrome()->getFrame(), cocos2d::Rect(0, 0, 568, 320));
    EXPECT_EQ(page->getChrome()->getTexts().back(), "【公告】");
    // The close button runs from x 498 to 598, past the right edge.
    EXPECT_EQ(page->getChrome()->getButtonNames(), std::vector<std::string>{"close"});
    EXPECT_TRUE(page->isIndicatorAnimating());
    views[0]->finish();
    EXPECT_FALSE(page->isIndicatorAnimating());
}

TEST_F(WebPagesTest, AFailedLoadShowsItsErrorAndTheCloseButtonReturnsToTheGame) {
    useChannel("<headline>http://notice.example/n</headline><activity>http://activity.example/a</activity>");
    ASSERT_EQ(kelno::openNoticePage(), 1);
    ASSERT_EQ(kelno::openActivityPage(), 1);
    ASSERT_EQ(UIWebViewController::getPages().size(), 2u);
    EXPECT_EQ(UIWebViewController::getPages()[1]->getTitle(), "【活动】");
    views[1]->fail("The server cannot be found.");
    const auto alerts = ViewHost::findViews("alert");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->getTexts()[1], "The server cannot be found.");
    EXPECT_FALSE(UIWebViewController::getPages()[1]->isIndicatorAnimating());
    // The page stays; one press of close takes both pages away.
    ASSERT_TRUE(UIWebViewController::getPages()[1]->getChrome()->press("close"));
    harness->step();
    EXPECT_TRUE(UIWebViewController::getPages().empty());
    EXPECT_TRUE(views.empty());
    EXPECT_TRUE(ViewHost::findViews("page").empty());
}

// The close button is the bundle's picture stretched over its rectangle with nothing drawn on it; a
// bundle without the picture gets a plain button with a cross. Either closes the page at a touch.
TEST_F(WebPagesTest, TheCloseButtonIsTheBundlesPictureOrAPlainCross) {
    useChannel("<headline>http://notice.example/n</headline>");
    const cocos2d::Rect area(498, 20, 100, 49);
    for (const bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "with close.png" : "without close.png");
        if (picture) {
            bundlePicture("close.png", 50, 25);
        }
        ASSERT_EQ(kelno::openNoticePage(), 1);
        kelno::view::OverlayView* chrome = UIWebViewController::getPages()[0]->getChrome();
        const std::vector<std::string> texts = chrome->getTexts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "×"), picture ? 0 : 1);
        // What covers the button's rectangle: the picture alone, or a plain back.
        std::vector<cocos2d::Rect> pictures;
        int backs = 0;
        for (cocos2d::Node* child : chrome->getChildren()) {
            if (dynamic_cast<cocos2d::Sprite*>(child) != nullptr) {
                pictures.push_back(child->getBoundingBox());
            }
            backs += dynamic_cast<cocos2d::LayerColor*>(child) != nullptr &&
                     child->getBoundingBox().equals(ViewHost::toDesign(area));
        }
        EXPECT_EQ(pictures,
                  picture ? std::vector<cocos2d::Rect>{ViewHost::toDesign(area)} : std::vector<cocos2d::Rect>{});
        EXPECT_EQ(backs, picture ? 0 : 1);
        // A touch on the part of the button inside the screen.
        harness->tap(ViewHost::toDesign(cocos2d::Rect(528, 44, 0, 0)).origin);
        harness->step();
        EXPECT_TRUE(UIWebViewController::getPages().empty());
    }
}

TEST_F(WebPagesTest, WithoutWebViewsThePageGoesToTheBrowser) {
    kelno::web::setWebViewFactory(nullptr);
    useChannel("<activity>http://activity.example/a</activity>");
    EXPECT_EQ(kelno::openActivityPage(), 1);
    EXPECT_EQ(opened, std::vector<std::string>{"http://activity.example/a"});
    EXPECT_TRUE(UIWebViewController::getPages().empty());
    // Nothing but http and https leaves the game.
    EXPECT_FALSE(kelno::web::openUrl("file:///etc/passwd"));
    kelno::web::setUrlOpener(nullptr);
    EXPECT_EQ(kelno::openActivityPage(), 0);
}

// The pages' addresses come from the channel server's reply; nothing but a web address loads in a
// web view or reaches the browser.
TEST_F(WebPagesTest, OnlyWebAddressesLoad) {
    const std::string addresses[] = {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,<b>x</b>",
                                     "ftp://files.example/x", "about:blank"};
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        kelno::MMChnlManager::destroyInstance();
        useChannel("<headline>" + address + "</headline><activity>" + address + "</activity>");
        for (const bool webViews : {true, false}) {
            if (!webViews) {
                kelno::web::setWebViewFactory(nullptr);
            }
            EXPECT_EQ(kelno::openNoticePage(), 0);
            EXPECT_EQ(kelno::openActivityPage(), 0);
            EXPECT_TRUE(UIWebViewController::getPages().empty());
            kelno::web::setWebViewFactory([this]() { return std::make_unique<ScriptedWebView>(views); });
        }
        EXPECT_TRUE(views.empty());
        EXPECT_TRUE(opened.empty());

        // The maker's ads: the view is there, transparent, and has loaded nothing.
        auto* banner = kelno::ad::VBBannerSingleton::shared();
        banner->createBanner(address, "app", "code", "5", -1, -1, -1, -1);
        auto* interstitial = kelno::ad::VBSelfInterstailSingleton::shared();
        interstitial->showInterstial(address, "app", "code", "6");
        ASSERT_EQ(views.size(), 2u);
        EXPECT_TRUE(views[0]->loaded.empty());
        EXPECT_TRUE(views[1]->loaded.empty());
        EXPECT_FLOAT_EQ(banner->getWebView()->getAlpha(), 0);
        banner->hiddenBanner();
        interstitial->hideInterstail();

        // A page pushed with such an address loads nothing and says so.
        UIWebViewController* page = UIWebViewController::push("【公告】", address);
        ASSERT_EQ(views.size(), 1u);
        EXPECT_TRUE(views[0]->loaded.empty());
        EXPECT_FALSE(page->isIndicatorAnimating());
        const auto alerts = ViewHost::findViews("alert");
        ASSERT_EQ(alerts.size(), 1u);
        alerts[0]->dismiss();
        UIWebViewController::popToRoot();
    }
}

TEST_F(WebPagesTest, BannerPagesAtTheBottomOfEachScreen) {
    struct Case {
        cocos2d::Size screen;
        const char* model;
        cocos2d::Rect frame;
    };
    const Case cases[] = {
        {cocos2d::Size(568, 320), "Linux", cocos2d::Rect(0, 270, 568, 50)},
        {cocos2d::Size(1024, 768), "iPad", cocos2d::Rect(0, 678, 1024, 90)},
    };
    for (const Case& c : cases) {
        kelno::ad::VBBannerSingleton::reset();
        useScreen(c.screen, c.model);
        auto* banner = kelno::ad::VBBannerSingleton::shared();
        banner->hiddenBanner();
        banner->createBanner("http://ads.example/b", "app", "code", "5", -1, -1, -1, -1);
        ASSERT_NE(banner->getWebView(), nullptr);
        EXPECT_EQ(banner->getWebView()->getFrame(), c.frame) << c.model;
        EXPECT_FLOAT_EQ(banner->getWebView()->getAlpha(), 0);
        // The game takes the taps where the banner's page paints nothing.
        EXPECT_TRUE(views.back()->onlyWherePainted);
        // A second banner changes only the stored values.
        banner->createBanner("http://ads.example/other", "app2", "code2", "6", 10, 10, 10, 10);
        EXPECT_EQ(views.back()->loaded, std::vector<std::string>{"http://ads.example/b"});
        EXPECT_EQ(banner->getWebView()->getFrame(), c.frame);
        EXPECT_EQ(banner->code, "code2");
    }
}

TEST_F(WebPagesTest, ALoadedAdPageGetsItsBridgeAndIsStarted) {
    auto* interstitial = kelno::ad::VBSelfInterstailSingleton::shared();
    interstitial->showInterstial("http://ads.example/p", "app", "pcode", "11");
    ScriptedWebView* view = views.back();
    EXPECT_EQ(view->getFrame(), cocos2d::Rect(0, 0, 568, 320));
    // A page with a bridge keeps to its site; over the whole screen, every tap is the page's,
    // whatever it paints.
    EXPECT_FALSE(view->followsOtherSites);
    EXPECT_FALSE(view->onlyWherePainted);
    view->finish();
    // Transparent until the page says it is ready; "resume", then "showPage".
    EXPECT_FLOAT_EQ(view->getAlpha(), 0);
    EXPECT_EQ(view->called, (std::vector<std::string>{"resume", "showPage"}));
    ASSERT_NE(view->bridge, nullptr);

    const nlohmann::json params = nlohmann::json::parse(view->bridge->getParams());
    const std::vector<std::string> order = {"appid", "code", "sid", "apitype", "platform", "bannerpic", "log_id",
                                            "api_version", "package_name", "W", "H", "IP", "tab", "idfa", "idfv",
                                            "android", "ua", "host_pack", "params"};
    std::vector<std::string> keys;
    const nlohmann::ordered_json inOrder = nlohmann::ordered_json::parse(view->bridge->getParams());
    for (auto it = inOrder.begin(); it != inOrder.end(); ++it) {
        keys.push_back(it.key());
    }
    EXPECT_EQ(keys, order);
    EXPECT_EQ(params["apitype"], "plaque");
    EXPECT_EQ(params["sid"], "11");
    // The size in points: this screen's scale is 1.
    EXPECT_EQ(params["W"], "568");
    EXPECT_EQ(params["H"], "320");
    EXPECT_EQ(params["ua"], "Scripted/1.0");
    const std::string imei = kelno::SysConfig::getInstance()->getImei();
    EXPECT_EQ(params["log_id"].get<std::string>().rfind(imei, 0), 0u);
    // The params text is URL-encoded, then Base64: its "mac" carries the imei.
    const std::string encoded = params["params"];
    EXPECT_NE(encoded.find(kelno::base64Encode("timestamp=").substr(0, 12)), std::string::npos);

    // The page's calls.
    view->bridge->onPageCall("openUrl", R"({"download_url":"http://store.example/app"})");
    view->bridge->onPageCall("openUrl", "not json");
    view->bridge->onPageCall("onAdReady", "");
    EXPECT_EQ(opened, std::vector<std::string>{"http://store.example/app"});
    EXPECT_FLOAT_EQ(view->getAlpha(), 1);
    view->bridge->onPageCall("goBack", "");
    EXPECT_NE(interstitial->getWebView(), nullptr);
    harness->step();
    EXPECT_EQ(interstitial->getWebView(), nullptr);
    EXPECT_TRUE(views.empty());
}

// A page's download links reach the browser one every 3 s at most, each page kind on its own; a
// link that was not handed over (not JSON, not a web address) does not count.
TEST_F(WebPagesTest, DownloadLinksAreHandedOverOneEveryThreeSeconds) {
    std::int64_t now = 50'000'000'000;
    kelno::ServiceClock::setSteadyNanosSource([&now]() { return now; });
    auto* banner = kelno::ad::VBBannerSingleton::shared();
    banner->createBanner("http://ads.example/b", "app", "code", "5", -1, -1, -1, -1);
    views.back()->finish();
    const std::shared_ptr<kelno::web::PageBridge> bannerBridge = views.back()->bridge;
    auto* interstitial = kelno::ad::VBSelfInterstailSingleton::shared();
    interstitial->showInterstial("http://ads.example/p", "app", "pcode", "11");
    views.back()->finish();
    const std::shared_ptr<kelno::web::PageBridge> interstitialBridge = views.back()->bridge;
    ASSERT_NE(bannerBridge, nullptr);
    ASSERT_NE(interstitialBridge, nullptr);

    struct Call {
        std::int64_t atMillis;
        kelno::web::PageBridge* bridge;
        std::string link;
        bool opened;
    };
    const Call calls[] = {
        {0, bannerBridge.get(), "not json", false},
        {0, bannerBridge.get(), "file:///etc/passwd", false},
        {100, bannerBridge.get(), "http://store.example/1", true},
        {200, bannerBridge.get(), "http://store.example/2", false},
        {200, interstitialBridge.get(), "http://store.example/3", true},
        {3099, bannerBridge.get(), "http://store.example/4", false},
        {3100, bannerBridge.get(), "http://store.example/5", true},
        {3101, bannerBridge.get(), "https://store.example/6", false},
    };
    for (const Call& call : calls) {
        now = 50'000'000'000 + call.atMillis * 1'000'000;
        const std::size_t before = opened.size();
        const std::string argument =
            call.link == "not json" ? call.link : nlohmann::json({{"download_url", call.link}}).dump();
        call.bridge->onPageCall("openUrl", argument);
        EXPECT_EQ(opened.size() > before, call.opened) << call.atMillis << " " << call.link;
    }
}

// The banner's page closes it with goBack (its close button), on the next pass; the interstitial's
// onAdReady and the banner's showBannerInClient change nothing.
TEST_F(WebPagesTest, ABannerIgnoresTheInterstitialsCallsAndItsPageClosesIt) {
    auto* banner = kelno::ad::VBBannerSingleton::shared();
    banner->hiddenBanner();
    EXPECT_TRUE(views.empty());
    banner->createBanner("http://ads.example/b", "app", "code", "5", -1, -1, -1, -1);
    ScriptedWebView* view = views.back();
    view->finish();
    EXPECT_FLOAT_EQ(view->getAlpha(), 1);
    const std::shared_ptr<kelno::web::PageBridge> bridge = view->bridge;
    bridge->onPageCall("onAdReady", "");
    bridge->onPageCall("showBannerInClient", "1");
    harness->step();
    ASSERT_NE(banner->getWebView(), nullptr);
    EXPECT_EQ(nlohmann::json::parse(bridge->getParams())["apitype"], "banner");
    bridge->onPageCall("goBack", "");
    EXPECT_NE(banner->getWebView(), nullptr);
    harness->step();
    EXPECT_EQ(banner->getWebView(), nullptr);
    EXPECT_TRUE(views.empty());
}

// The site a web view keeps to: scheme, host and port; the default port written out, the host in
// lower case, user and password left out.
TEST(WebSiteTest, TheSiteOfAnAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8080/ads/page.html?x=1", "http://127.0.0.1:8080"},
        {"http://LocalHost/a", "http://localhost:80"},
        {"http://localhost:80", "http://localhost:80"},
        {"HTTPS://ads.example", "https://ads.example:443"},
        {"https://user:secret@ads.example:8443#top", "https://ads.example:8443"},
        {"http://evil.example\\@ads.example/", "http://evil.example:80"},
        {"http://[::1]:9000/p", "http://[::1]:9000"},
        {"http://[::1]/p", "http://[::1]:80"},
        {"http://ads.example:port/", ""},
        {"http:///path", ""},
        {"file:///etc/passwd", ""},
        {"about:blank", ""},
        {"javascript:alert(1)", ""},
    };
    for (const auto& [address, site] : cases) {
        EXPECT_EQ(kelno::web::originOf(address), site) << address;
    }
}

} // namespace
