// A web view over the game, in place of the platform's web view: a page shown in a frame of the
// screen (points, origin top left) with an alpha, loading events for its delegate, the page's
// global bridge object `bd_ops_bt`, and calls of the page's global functions. The host installs
// the real one (a browser engine); without it every load fails.
#pragma once

#include "cocos2d.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelno {
namespace web {

class WebView;

class WebViewDelegate {
public:
    virtual void webViewDidStartLoad(WebView* view) = 0;
    virtual void webViewDidFinishLoad(WebView* view) = 0;
    virtual void didFailLoadWithError(WebView* view, const std::string& error) = 0;
    // The player tapped a link to another site in a view that keeps to its site, or a page asked for
    // a new window (window.open, a link with a target): the view shows neither; the delegate may hand
    // the address to the system's browser.
    virtual void webViewOpensLink(WebView* view, const std::string& url) = 0;

protected:
    ~WebViewDelegate() = default;
};

// The page's `bd_ops_bt`. getParams is answered synchronously (the view asks for it when the bridge
// is published and keeps the answer for the page); every other method the page calls arrives
// through onPageCall with its one argument ("" for none), on the main thread.
class PageBridge {
public:
    virtual ~PageBridge() = default;
    // The methods the page sees on the object besides getParams; it has no others.
    virtual std::vector<std::string> getMethods() const = 0;
    virtual std::string getParams() = 0;
    virtual void onPageCall(const std::string& method, const std::string& argument) = 0;
    // An exception the page's script raised.
    virtual void onPageException(const std::string& text) = 0;
};

// A view takes every tap in its frame, whatever its page paints: an interstitial's or a notice
// page's transparent parts are still the page's. A banner's view stands only where its page paints
// (standOnlyWherePainted).
class WebView {
public:
    virtual ~WebView() = default;

    virtual void setFrame(const cocos2d::Rect& frame) = 0;
    virtual cocos2d::Rect getFrame() const = 0;
    virtual void setAlpha(float alpha) = 0;
    virtual float getAlpha() const = 0;
    virtual void setDelegate(WebViewDelegate* delegate) = 0;
    // Loads the address. The view keeps to one site (scheme, host and port): that of the address,
    // or, when its server redirects it (an http address moved to https, say) before any page is
    // shown in the view, that of the page where the redirects end. A page of that site may go to
    // another of its pages in the view; a page of another site is never shown in it (a tapped link to
    // one, and a new window, go to the delegate's webViewOpensLink).
    virtual void loadRequest(const std::string& url) = 0;
    // For a view whose pages never get a bridge (a notice or activity page): redirects, links and a
    // page's own moves to other sites are followed in the view as those within its site are. New
    // windows still go to the delegate. Called before loadRequest.
    virtual void followOtherSites() = 0;
    // The view stands only where its page paints (backgrounds, borders, pictures, frames, controls,
    // links and text): through the rest of its frame the game shows and takes the taps, so that a
    // banner's page covers no more of the screen than it shows. Called before loadRequest; a view
    // that covers other views (coverOtherViews) stands whole all the same.
    virtual void standOnlyWherePainted() = 0;
    // Takes the view off the screen for good.
    virtual void removeFromSuperview() = 0;
    // Publishes the bridge as the loaded page's global `bd_ops_bt`; a page has none until then, and
    // a page of another site than the view's (see loadRequest) gets none.
    virtual void setPageBridge(std::shared_ptr<PageBridge> bridge) = 0;
    // Calls a global function of the page without arguments; its result is not awaited.
    virtual void callPageFunction(const std::string& name) = 0;
    // What the page sees as navigator.userAgent.
    virtual std::string getUserAgent() = 0;
    // The view is the web part of a page over the whole screen (the game draws the page's frame
    // around it): while it is open no other web view is shown (an ad's, made before or after it:
    // the ads belong to the game beneath the page), as a screen pushed over the game hides it; of
    // several pages the last one made is shown. Other views stand above the ones made before them.
    virtual void coverOtherViews() = 0;
    // True from a load's start to its end (finished, failed or refused).
    virtual bool isLoading() const = 0;
};

// True for an http or https address: the only addresses a web view loads and the only ones handed
// to the system's browser. Page addresses come from server replies; anything else (a local file,
// script or data address) is refused.
bool isWebAddress(const std::string& url);
// The site of a web address: its scheme, host (lower case) and port (the scheme's default written
// out), as "http://127.0.0.1:80"; "" for anything but an http or https address.
std::string originOf(const std::string& url);
// Loads the address into the view when it is a web address; otherwise logs it and loads nothing.
// True when the load was asked for.
bool loadWebAddress(WebView& view, const std::string& url);

using WebViewFactory = std::function<std::unique_ptr<WebView>()>;
// The host's web views; an empty factory leaves views that fail every load.
void setWebViewFactory(WebViewFactory factory);
bool hasWebViews();
std::unique_ptr<WebView> createWebView();

// Opens an address outside the game (the system's browser); the host installs how. Without an
// opener, or for anything but an http or https address, the address is only logged. True when it
// was handed over.
using UrlOpener = std::function<bool(const std::string&)>;
void setUrlOpener(UrlOpener opener);
bool openUrl(const std::string& url);

} // namespace web
} // namespace kelno
