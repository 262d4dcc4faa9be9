// The maker's own ads (agent "lorp"): a banner and an interstitial that are web pages from the
// channel configuration's "api" address, shown in web views over the game. When a page has loaded
// it gets the bridge object `bd_ops_bt` (BannerJsModel, InterstailJsModel), through which it asks
// for the device and app facts it sends to its ad server, opens download links and shows or closes
// the interstitial; then the page's "resume" and "showPage" are called.
#pragma once

#include "kelno/ad/adapters/AdapterSupport.h"
#include "kelno/web/LinkLimiter.h"
#include "kelno/web/WebView.h"

#include <memory>
#include <string>
#include <vector>

namespace kelno {
namespace ad {

// What both ad pages share: the web view, the last values handed over and the page's loading.
class HtmlAdAdapter : public web::WebViewDelegate {
public:
    virtual ~HtmlAdAdapter();

    web::WebView* getWebView() const { return m_webView.get(); }
    // Hands a page's download link to the system's browser, at most one every few seconds (links the
    // player tapped and new windows count too): a page that asks in a loop must not open tabs
    // without end. True when the link was handed over.
    bool openLink(const std::string& url);
    // The page's goBack: the ad closes on the next pass of the main loop (not inside the page's
    // own call, whose view goes away with it).
    void closeFromPage();
    // The JSON text the page's getParams answers, its "apitype" the adapter's.
    std::string buildParams();
    void webViewDidStartLoad(web::WebView* view) override;
    void webViewDidFinishLoad(web::WebView* view) override;
    void didFailLoadWithError(web::WebView* view, const std::string& error) override;
    void webViewOpensLink(web::WebView* view, const std::string& url) override;

    std::string appId;
    std::string code;
    std::string sourceItemId;

protected:
    explicit HtmlAdAdapter(const char* apiType) : m_apiType(apiType) {}
    // Keeps the values of a request and logs it; false while a page is open (it is not loaded again).
    bool takeRequest(const char* logLine, const std::string& app, const std::string& codeText, const std::string& item);
    // A view at the frame, transparent until its page has loaded (the banner) or says it is ready
    // (the interstitial). It stands only where its page paints when onlyWherePainted, else it takes
    // every tap in its frame.
    void open(const std::string& url, const cocos2d::Rect& frame, bool onlyWherePainted);
    void close();
    virtual std::shared_ptr<web::PageBridge> makeBridge() = 0;
    virtual void onLoadStarted() {}
    virtual void onLoadFinished() {}
    // What the page's goBack closes; still this adapter's shared instance.
    virtual void closedByPage() = 0;

    std::unique_ptr<web::WebView> m_webView;

private:
    const char* m_apiType;
    web::LinkLimiter m_links;
    // Gone with the adapter: a close handed to the next pass finds it no more.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class VBBannerSingleton : public HtmlAdAdapter, public SharedAdapter<VBBannerSingleton> {
public:
    VBBannerSingleton() : HtmlAdAdapter("banner") {}
    // Frame in points, -1 for each default: the full width, 50 high (90 on an iPad), at the bottom.
    // The banner stands only where its page paints: the game takes the taps in the rest of the frame.
    void createBanner(const std::string& url, const std::string& app, const std::string& codeText,
                      const std::string& item, int width, int height, int x, int y);
    void hiddenBanner();

protected:
    std::shared_ptr<web::PageBridge> makeBridge() override;
    void onLoadStarted() override;
    void onLoadFinished() override;
    // The page's close button: the ad manager closes the banner's open position, as a screen's
    // closeAd would, so that it knows the banner is gone; the banner comes back at the screen's
    // next open.
    void closedByPage() override;
};

class VBSelfInterstailSingleton : public HtmlAdAdapter, public SharedAdapter<VBSelfInterstailSingleton> {
public:
    VBSelfInterstailSingleton() : HtmlAdAdapter("plaque") {}
    // Over the whole screen, transparent until the page calls onAdReady; then every tap on the
    // screen is the page's, whatever it paints, until it closes.
    void showInterstial(const std::string& url, const std::string& app, const std::string& codeText,
                        const std::string& item);
    // The page's goBack.
    void hideInterstail();
    void loadInterstial() {}

protected:
    std::shared_ptr<web::PageBridge> makeBridge() override;
    void closedByPage() override { hideInterstail(); }
};

// The bridge of the pages: each method is the page's call of the same name.
class BannerJsModel : public web::PageBridge {
public:
    explicit BannerJsModel(HtmlAdAdapter* adapter) : m_adapter(adapter) {}
    // The banner page's methods: the common ones and showBannerInClient; its goBack closes the
    // banner.
    std::vector<std::string> getMethods() const override;
    std::string getParams() override;
    void onPageCall(const std::string& method, const std::string& argument) override;
    void onPageException(const std::string& text) override;

protected:
    // The calls both pages answer alike; false for a method left to the page kind.
    bool onCommonCall(const std::string& method, const std::string& argument);
    HtmlAdAdapter* m_adapter;
};

class InterstailJsModel : public BannerJsModel {
public:
    explicit InterstailJsModel(VBSelfInterstailSingleton* adapter) : BannerJsModel(adapter), m_owner(adapter) {}
    // The interstitial page's methods: the common ones and onAdReady.
    std::vector<std::string> getMethods() const override;
    void onPageCall(const std::string& method, const std::string& argument) override;

private:
    VBSelfInterstailSingleton* m_owner;
};

} // namespace ad
} // namespace kelno
