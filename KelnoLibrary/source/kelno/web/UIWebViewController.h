// A web page over the whole game, pushed onto the page stack: a title bar with the page's title
// and a close button, the page's web view under it and a turning indicator while it loads. A load
// failure shows an alert; the close button takes every pushed page away at once.
#pragma once

#include "kelno/web/LinkLimiter.h"
#include "kelno/web/WebView.h"

#include <memory>
#include <string>
#include <vector>

namespace kelno {
namespace view {
class OverlayView;
}
namespace web {

class UIWebViewController final : public WebViewDelegate {
public:
    // Pushes a page (the top of the page stack is the last); answers the controller.
    static UIWebViewController* push(const std::string& title, const std::string& url);
    // The pages pushed and not closed, bottom first.
    static const std::vector<std::unique_ptr<UIWebViewController>>& getPages();
    // Pops the stack back to the game (the close button's action on every page).
    static void popToRoot();

    ~UIWebViewController();

    void setTitleAndURL(const std::string& title, const std::string& url);
    void loadWebPageWithString(const std::string& url);
    // Builds the page's views once: title bar, close button, title label, web view.
    void viewDidLoad();
    void btnClose();

    void webViewDidStartLoad(WebView* view) override;
    void webViewDidFinishLoad(WebView* view) override;
    void didFailLoadWithError(WebView* view, const std::string& error) override;
    // A tapped new window (a link with a target, window.open): the system's browser, one every few
    // seconds.
    void webViewOpensLink(WebView* view, const std::string& url) override;

    const std::string& getTitle() const { return m_title; }
    const std::string& getUrl() const { return m_url; }
    WebView* getWebView() const { return m_webView.get(); }
    bool isIndicatorAnimating() const;
    view::OverlayView* getChrome() const { return m_chrome; }

private:
    UIWebViewController() = default;

    std::string m_title;
    std::string m_url;
    view::OverlayView* m_indicator = nullptr;
    std::unique_ptr<WebView> m_webView;
    view::OverlayView* m_chrome = nullptr;
    LinkLimiter m_links;
};

} // namespace web
} // namespace kelno
