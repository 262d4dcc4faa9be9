#include "kelno/web/UIWebViewController.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"
#include "kelno/core/Platform.h"
#include "kelno/view/OverlayView.h"
#include "kelno/view/ViewHost.h"

USING_NS_CC;

namespace kelno {
namespace web {

namespace {

std::vector<std::unique_ptr<UIWebViewController>>& stack() {
    static std::vector<std::unique_ptr<UIWebViewController>> pages;
    return pages;
}

// A picture of the bundle, outside the package; null when the bundle has none.
Sprite* bundlePicture(const std::string& name) {
    const std::string path = Platform::getBundlePath() + "/" + name;
    if (!kelno::FileUtils::getInstance()->isFileExist(path)) {
        return nullptr;
    }
    return Sprite::create(path);
}

} // namespace

UIWebViewController* UIWebViewController::push(const std::string& title, const std::string& url) {
    stack().push_back(std::unique_ptr<UIWebViewController>(new UIWebViewController()));
    UIWebViewController* page = stack().back().get();
    page->setTitleAndURL(title, url);
    return page;
}

const std::vector<std::unique_ptr<UIWebViewController>>& UIWebViewController::getPages() {
    return stack();
}

void UIWebViewController::popToRoot() {
    // Taken out first: a page's teardown must not see the list change under it.
    std::vector<std::unique_ptr<UIWebViewController>> pages;
    pages.swap(stack());
    pages.clear();
}

UIWebViewController::~UIWebViewController() {
    if (m_webView) {
        m_webView->setDelegate(nullptr);
        m_webView->removeFromSuperview();
    }
    if (Director::isCreated()) {
        if (m_indicator != nullptr) {
            m_indicator->dismiss();
            m_indicator->release();
        }
        if (m_chrome != nullptr) {
            m_chrome->dismiss();
            m_chrome->release();
        }
    }
}

void UIWebViewController::setTitleAndURL(const std::string& title, const std::string& url) {
    m_title = title;
    m_url = url;
    loadWebPageWithString(url);
}

void UIWebViewController::loadWebPageWithString(const std::string& url) {
    // Asking for the view builds it.
    if (m_chrome == nullptr) {
        viewDidLoad();
    }
    const Size screen = view::ViewHost::getScreenSize();
    const Vec2 scale = view::ViewHost::designScale();
    const float side = 32;
    m_indicator = view::OverlayView::create("indicator", "page",
                                            Rect((screen.width - side) / 2, (screen.height - side) / 2, side, side),
                                            Color4B(120, 120, 120, 200), false);
    m_indicator->retain();
    m_indicator->addText("…", 24 / scale.y, Vec2(side / 2, side / 2));
    view::ViewHost::addView(m_indicator, 61);
    m_indicator->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    if (!loadWebAddress(*m_webView, url)) {
        // Shown as a failed load: the page says why and its close button returns to the game.
        didFailLoadWithError(m_webView.get(), "Only web addresses (http, https) are opened.");
    }
}

void UIWebViewController::viewDidLoad() {
    const Size screen = view::ViewHost::getScreenSize();
    const float width = screen.width;
    const float height = screen.height;
    const Vec2 scale = view::ViewHost::designScale();
    m_chrome = view::OverlayView::create("page", "page", Rect(0, 0, width, height), Color4B(245, 240, 228, 255), true);
    m_chrome->retain();
    // Title bar: the bundle's "kuang_d.png", or a plain bar.
    if (Sprite* bar = bundlePicture("kuang_d.png")) {
        m_chrome->addPicture(bar, Rect(0, 0, width, 70));
    } else {
        LayerColor* plain = LayerColor::create(Color4B(150, 98, 52, 255), width * scale.x, 70 * scale.y);
        plain->setPosition(0, (height - 70) * scale.y);
        m_chrome->addChild(plain, 1);
    }
    // The close button runs 30 points past the right edge, as on the device: the bundle's
    // "close.png", or a plain button with a cross.
    const Rect closeArea(width - 70, 20, 100, 49);
    if (Sprite* close = bundlePicture("close.png")) {
        m_chrome->addPictureButton("close", close, closeArea, [this]() { btnClose(); });
    } else {
        m_chrome->addButton("close", "×", closeArea, [this]() { btnClose(); });
    }
    m_chrome->addText(m_title, 25 / scale.y, Vec2(width / 2, 10 + 35));
    view::ViewHost::addView(m_chrome, 60);
    if (!m_webView) {
        m_webView = createWebView();
        m_webView->setFrame(Rect(0, 65, width, height - 75));
        m_webView->setDelegate(this);
        // The page has no bridge: it is followed wherever its server and its links send it.
        m_webView->followOtherSites();
        // The page covers the game, and with it the ads' web views (a banner), whenever they were made.
        m_webView->coverOtherViews();
    }
}

bool UIWebViewController::isIndicatorAnimating() const {
    return m_indicator != nullptr && m_indicator->isVisible() && m_indicator->getNumberOfRunningActions() > 0;
}

void UIWebViewController::webViewDidStartLoad(WebView*) {
    if (m_indicator != nullptr) {
        m_indicator->setVisible(true);
        m_indicator->stopAllActions();
        m_indicator->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
    }
}

void UIWebViewController::webViewDidFinishLoad(WebView*) {
    if (m_indicator != nullptr) {
        m_indicator->stopAllActions();
        m_indicator->setVisible(false);
    }
}

void UIWebViewController::didFailLoadWithError(WebView*, const std::string& error) {
    view::ViewHost::showAlert("", error, "OK");
    if (m_indicator != nullptr) {
        m_indicator->stopAllActions();
        m_indicator->setVisible(false);
    }
}

void UIWebViewController::webViewOpensLink(WebView*, const std::string& url) {
    m_links.open(url);
}

void UIWebViewController::btnClose() {
    // Not inside the button's own call: the button's view goes away with the page.
    Director::getInstance()->getScheduler()->performFunctionInCocosThread([]() { popToRoot(); });
}

} // namespace web
} // namespace kelno
