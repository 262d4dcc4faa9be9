/*
 * Holds the installed web view factory and URL opener, and the address checks that loads and links
 * go through. createWebView falls back to a view that fails each load when no factory is installed
 * or the factory makes nothing. openUrl hands only web addresses to the opener. originOf reduces
 * an address to its scheme, lowercased host and port so that sites can be compared.
 */
#include "kelno/web/WebView.h"

#include "kelno/core/Log.h"
#include "kelno/core/TextUtils.h"

#include <utility>

USING_NS_CC;

namespace kelno {
namespace web {

namespace {

// Function-local statics are built on first use, so the setters work before or after other static
// objects exist.
WebViewFactory& factory() {
    static WebViewFactory installed;
    return installed;
}

UrlOpener& opener() {
    static UrlOpener installed;
    return installed;
}

// Where no browser engine runs: every load fails, a frame later, with a reason.
class UnavailableWebView final : public WebView {
public:
    // The shared flag outlives the view, so a load callback still scheduled after destruction sees
    // false and does nothing.
    ~UnavailableWebView() override { *m_alive = false; }
    void setFrame(const Rect& frame) override { m_frame = frame; }
    Rect getFrame() const override { return m_frame; }
    void setAlpha(float alpha) override { m_alpha = alpha; }
    float getAlpha() const override { return m_alpha; }
    void setDelegate(WebViewDelegate* delegate) override { m_delegate = delegate; }
    void loadRequest(const std::string& url) override {
        logTag("WebView", "no web view on this system for %s", url.c_str());
        std::shared_ptr<bool> alive = m_alive;
        static int target = 0;
        static unsigned long counter = 0;
        // Runs once on the next frame; each call gets its own key from the counter, so a second
        // load does not replace the first load's callback.
        Director::getInstance()->getScheduler()->schedule(
            [this, alive](float) {
                if (*alive && m_delegate != nullptr) {
                    m_delegate->webViewDidStartLoad(this);
                    m_delegate->didFailLoadWithError(this, "No web view is available on this system.");
                }
            },
            &target, 0, 0, 0, false, "kelno.web." + std::to_string(++counter));
    }
    void followOtherSites() override {}
    void standOnlyWherePainted() override {}
    // Dropping the delegate stops a pending failure from reaching the page's controller.
    void removeFromSuperview() override { m_delegate = nullptr; }
    void setPageBridge(std::shared_ptr<PageBridge>) override {}
    void callPageFunction(const std::string&) override {}
    std::string getUserAgent() override { return std::string(); }
    void coverOtherViews() override {}
    bool isLoading() const override { return false; }

private:
    Rect m_frame;
    float m_alpha = 1.0f;
    WebViewDelegate* m_delegate = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace

void setWebViewFactory(WebViewFactory made) {
    factory() = std::move(made);
}

bool hasWebViews() {
    return static_cast<bool>(factory());
}

std::unique_ptr<WebView> createWebView() {
    if (factory()) {
        // A factory that returns null also ends with the unavailable view, so callers get a view
        // in every case.
        if (std::unique_ptr<WebView> view = factory()()) {
            return view;
        }
    }
    return std::make_unique<UnavailableWebView>();
}

void setUrlOpener(UrlOpener made) {
    opener() = std::move(made);
}

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::string originOf(const std::string& url) {
    const std::string lowered = asciiLower(url.substr(0, 8));
    const std::string scheme =
        lowered.rfind("https://", 0) == 0 ? "https" : (lowered.rfind("http://", 0) == 0 ? "http" : "");
    if (scheme.empty()) {
        return std::string();
    }
    const std::size_t start = scheme.size() + 3;
    // The authority ends at the first slash, question mark, hash or backslash, or at the end of
    // the address.
    std::string authority = url.substr(start, url.find_first_of("/?#\\", start) - start);
    // User and password before the host are no part of the site.
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos) {
        authority.erase(0, at + 1);
    }
    // The port follows the last colon that is not inside an IPv6 address's brackets.
    std::string host = authority;
    std::string port = scheme == "https" ? "443" : "80";
    const std::size_t colon = authority.rfind(':');
    const std::size_t bracket = authority.rfind(']');
    // In [::1] the last colon lies before the closing bracket, so no port is read and the default
    // is kept.
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        host = authority.substr(0, colon);
        const std::string written = authority.substr(colon + 1);
        if (!written.empty()) {
            if (written.find_first_not_of("0123456789") != std::string::npos) {
                return std::string();
            }
            port = std::to_string(std::stoul(written.substr(0, 6)));
        }
    }
    if (host.empty()) {
        return std::string();
    }
    return scheme + "://" + asciiLower(host) + ":" + port;
}

bool loadWebAddress(WebView& view, const std::string& url) {
    if (!isWebAddress(url)) {
        logTag("WebView", "not a web address, not loaded: %s", url.c_str());
        return false;
    }
    // Only the address is checked here, so true means the request was handed to the view, not that
    // the page loaded.
    view.loadRequest(url);
    return true;
}

bool openUrl(const std::string& url) {
    // With no opener installed, every link is refused and logged.
    if (!isWebAddress(url) || !opener()) {
        logTag("WebView", "not opened outside the game: %s", url.c_str());
        return false;
    }
    logTag("WebView", "opening outside the game: %s", url.c_str());
    return opener()(url);
}

} // namespace web
} // namespace kelno
