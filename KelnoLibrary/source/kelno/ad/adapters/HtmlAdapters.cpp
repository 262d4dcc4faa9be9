/*
 * Implements the web-page ads. HtmlAdAdapter owns at most one WebView: takeRequest checks that
 * none is open, open creates it, and close removes it. It is also the view's delegate, so load
 * events make the banner visible and install a fresh page bridge. The bridges dispatch the page's
 * named calls: common logging and link opening, getParams answered by buildParams, and goBack,
 * which closes through closeFromPage on a later main-loop pass guarded by m_alive. buildParams
 * gathers device and configuration values into a JSON object whose params member holds a
 * URL-encoded, then base64-encoded query string.
 */
#include "kelno/ad/adapters/HtmlAdapters.h"

#include "kelno/ad/ADManagerImpl.h"
#include "kelno/ad/adapters/VBAdUtils.h"
#include "kelno/core/Log.h"
#include "kelno/core/ServiceClock.h"
#include "kelno/core/TextUtils.h"
#include "kelno/core/SysConfig.h"
#include "kelno/core/TextUtils.h"

#include <nlohmann/json.hpp>

#include <cstdio>

USING_NS_CC;

namespace kelno {
namespace ad {

namespace {

// Always six decimals, e.g. 12.5 becomes "12.500000". The same text fills both timestamps and the
// tail of log_id.
std::string sixDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "%.6f", value);
    return buffer;
}

// A JSON string member. The values are the device's and the configuration's own texts; a quote or
// a backslash in one is escaped so that the answer stays one valid object.
std::string member(const char* name, const std::string& value) {
    std::string escaped;
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof(buffer), "\\u%04x", c);
            escaped += buffer;
        } else {
            escaped += static_cast<char>(c);
        }
    }
    return std::string("\"") + name + "\":\"" + escaped + "\"";
}

} // namespace

HtmlAdAdapter::~HtmlAdAdapter() = default;

bool HtmlAdAdapter::takeRequest(const char* logLine, const std::string& app, const std::string& codeText,
                                const std::string& item) {
    // Stored even when a page is already open, so a refused request still changes what buildParams
    // sends.
    appId = app;
    code = codeText;
    sourceItemId = item;
    logTag("ADLog", "%s", logLine);
    // True only when no view exists, which tells the caller to open one.
    return !m_webView;
}

void HtmlAdAdapter::open(const std::string& url, const Rect& frame, bool onlyWherePainted) {
    m_webView = web::createWebView();
    m_webView->setFrame(frame);
    if (onlyWherePainted) {
        m_webView->standOnlyWherePainted();
    }
    // Invisible from the start. onLoadFinished (banner) or the page's onAdReady (interstitial)
    // later sets alpha to 1.
    m_webView->setAlpha(0);
    // Set before loading, so the start and finish callbacks reach this adapter.
    m_webView->setDelegate(this);
    // An address that is no web address loads nothing: the page stays transparent, as after a
    // failed load.
    web::loadWebAddress(*m_webView, url);
}

void HtmlAdAdapter::close() {
    if (m_webView) {
        // Removed from its superview before the owning pointer is dropped; with no view open,
        // close does nothing.
        m_webView->removeFromSuperview();
        m_webView.reset();
    }
}

bool HtmlAdAdapter::openLink(const std::string& url) {
    return m_links.open(url);
}

void HtmlAdAdapter::closeFromPage() {
    // Only a weak reference is captured. If the adapter is destroyed before the function runs,
    // lock fails and closedByPage is skipped.
    std::weak_ptr<bool> alive = m_alive;
    Director::getInstance()->getScheduler()->performFunctionInCocosThread([this, alive]() {
        if (alive.lock()) {
            closedByPage();
        }
    });
}

void HtmlAdAdapter::webViewOpensLink(web::WebView*, const std::string& url) {
    logTag("ADLog", "link %s", url.c_str());
    openLink(url);
}

void HtmlAdAdapter::webViewDidStartLoad(web::WebView*) {
    logTag("ADLog", "webViewDidStartLoad");
    onLoadStarted();
}

void HtmlAdAdapter::webViewDidFinishLoad(web::WebView* view) {
    logTag("ADLog", "webViewDidFinishLoad");
    onLoadFinished();
    // A fresh bridge for every page that loads, then the page's own start.
    view->setPageBridge(makeBridge());
    view->callPageFunction("resume");
    view->callPageFunction("showPage");
}

void HtmlAdAdapter::didFailLoadWithError(web::WebView*, const std::string& error) {
    // Only logged. The view is kept, so takeRequest keeps refusing new requests until the ad is
    // closed.
    logTag("ADLog", "didFailLoadWithError %s", error.c_str());
}

std::string HtmlAdAdapter::buildParams() {
    logTag("ADLog", "getParams");
    SysConfig* config = SysConfig::getInstance();
    const std::string idfa = VBAdUtils::getIdfa();
    const std::string ip = VBAdUtils::getIPAddress();
    const Size screen = VBAdUtils::getScreenSize();
    // Pixel size doubles the point size on a retina display, e.g. 375x667 points give resolution
    // 750x1334.
    const float factor = VBAdUtils::isRetinaDisplay() ? 2.0f : 1.0f;
    const int widthPixels = static_cast<int>(screen.width * factor);
    const int heightPixels = static_cast<int>(screen.height * factor);
    const std::string bundleId = VBAdUtils::getPackageName("CFBundleIdentifier");
    const std::string bundleName = VBAdUtils::getPackageName("CFBundleName");
    const std::string idfv = VBAdUtils::getIdfv();
    // Empty when no view is open.
    const std::string userAgent = m_webView ? m_webView->getUserAgent() : std::string();
    const std::string model = VBAdUtils::getDeviceModel();
    // Microseconds are divided down to milliseconds, keeping the fraction.
    const double millis = static_cast<double>(ServiceClock::wallMicros()) / 1000.0;
    const std::string t = sixDecimals(millis);
    const std::string imei = config->getImei();
    // The imei value fills both the imei and mac fields; empty fields are sent as bare keys.
    const std::string text = "timestamp=" + t + "&prev_timestamp=" + t + "&download_app_name=" + bundleId +
                             "&host_app_name=" + bundleName + "&action_type=1&action=show_list&network=" +
                             VBAdUtils::getNetWorkStates() + "&sdk_version=&product_version=&imei=" + imei +
                             "&gps=&imsi=&os_version=&brand=Apple&model=" + model +
                             "&resolution=" + std::to_string(widthPixels) + "x" + std::to_string(heightPixels) +
                             "&mac=" + imei + "&prjid=" + config->getPrjId() + "&mmid=&lsn=&appid=" + appId;
    // Encoded in that order: URL encoding first, then base64 of the result.
    const std::string params = base64Encode(urlEncode(text));
    const std::string members[] = {
        member("appid", appId),
        member("code", code),
        member("sid", sourceItemId),
        member("apitype", m_apiType),
        member("platform", "ios"),
        member("bannerpic", "0"),
        member("log_id", imei + t),
        member("api_version", "21"),
        member("package_name", config->getPackageName()),
        member("W", std::to_string(widthPixels)),
        member("H", std::to_string(heightPixels)),
        member("IP", ip),
        member("tab", "0"),
        member("idfa", idfa),
        member("idfv", idfv),
        member("android", ""),
        member("ua", userAgent),
        member("host_pack", bundleId),
        member("params", params),
    };
    std::string json = "{";
    for (const std::string& part : members) {
        // A comma goes before every member but the first, because after the first append json is
        // longer than its opening brace.
        json += (json.size() > 1 ? "," : "") + part;
    }
    return json + "}";
}

// ---------------------------------------------------------------------------------------------
// Banner

void VBBannerSingleton::createBanner(const std::string& url, const std::string& app, const std::string& codeText,
                                     const std::string& item, int width, int height, int x, int y) {
    if (!takeRequest("VB create Banner", app, codeText, item)) {
        return;
    }
    const Size screen = VBAdUtils::getScreenSize();
    // -1 picks each default: the full screen width truncated to whole points, and a height of 50,
    // or 90 when VBAdUtils::isIPad is true.
    const float w = width == -1 ? static_cast<float>(static_cast<int>(screen.width)) : static_cast<float>(width);
    const float h = height == -1 ? (VBAdUtils::isIPad() ? 90.0f : 50.0f) : static_cast<float>(height);
    // With all defaults on a 320 by 568 screen, this gives the frame (0, 518, 320, 50): left
    // (320-320)/2 = 0 and top 568-50 = 518.
    const float left = x == -1 ? (screen.width - w) / 2 : static_cast<float>(x);
    const float top = y == -1 ? screen.height - h : static_cast<float>(y);
    open(url, Rect(left, top, w, h), true);
}

void VBBannerSingleton::hiddenBanner() {
    close();
}

std::shared_ptr<web::PageBridge> VBBannerSingleton::makeBridge() {
    return std::make_shared<BannerJsModel>(this);
}

void VBBannerSingleton::closedByPage() {
    if (ADManagerImpl* manager = ADManagerImpl::current()) {
        // Only the first matching shown banner is closed; the loop stops after one closeAd.
        for (const std::shared_ptr<ADCache>& entry : manager->getOpenList()) {
            const ADSourceItem& item = *entry->item;
            // Agents and types are compared without regard to case, as the ad manager's dispatch does.
            if (asciiLower(item.getSource()->agent) == "lorp" &&
                asciiLower(item.getPlacement()->type) == "banner" && item.getStatus() == ADSourceItem::STATUS_SHOWN) {
                // Taken before the close changes the list.
                const std::string position = entry->position->name;
                manager->closeAd(position);
                break;
            }
        }
    }
    // Where no manager holds it open (or it closed it already), the banner goes all the same.
    hiddenBanner();
}

void VBBannerSingleton::onLoadStarted() {
    m_webView->setAlpha(0);
}

void VBBannerSingleton::onLoadFinished() {
    m_webView->setAlpha(1);
}

// ---------------------------------------------------------------------------------------------
// Interstitial

void VBSelfInterstailSingleton::showInterstial(const std::string& url, const std::string& app,
                                               const std::string& codeText, const std::string& item) {
    if (!takeRequest("VB showInterstial", app, codeText, item)) {
        return;
    }
    const Size screen = VBAdUtils::getScreenSize();
    const int h = static_cast<int>(screen.height);
    // h / 2 is integer division, so an odd height leaves a half point. For example, 568 gives top
    // 0, while 667 gives 333.5 - 333 = 0.5.
    const float top = screen.height / 2 - static_cast<float>(h / 2);
    // False: the view takes every tap in its frame rather than only where the page paints.
    open(url, Rect(0, top, screen.width, static_cast<float>(h)), false);
}

void VBSelfInterstailSingleton::hideInterstail() {
    close();
}

std::shared_ptr<web::PageBridge> VBSelfInterstailSingleton::makeBridge() {
    return std::make_shared<InterstailJsModel>(this);
}

// ---------------------------------------------------------------------------------------------
// Bridges

namespace {

// What both pages' bridges answer.
std::vector<std::string> commonMethods() {
    // goBack is listed for both pages, but onCommonCall leaves it to each page kind's onPageCall.
    return {"log", "pause", "resume", "onAdFailed", "openUrl", "logCpm", "openApp", "goBack"};
}

} // namespace

std::vector<std::string> BannerJsModel::getMethods() const {
    std::vector<std::string> methods = commonMethods();
    methods.push_back("showBannerInClient");
    return methods;
}

std::vector<std::string> InterstailJsModel::getMethods() const {
    std::vector<std::string> methods = commonMethods();
    methods.push_back("onAdReady");
    return methods;
}

std::string BannerJsModel::getParams() {
    return m_adapter->buildParams();
}

void BannerJsModel::onPageException(const std::string& text) {
    logTag("ADLog", "异常信息：%s", text.c_str());
}

bool BannerJsModel::onCommonCall(const std::string& method, const std::string& argument) {
    if (method == "log") {
        logTag("ADLog", "%s", argument.c_str());
    } else if (method == "pause" || method == "resume") {
        logTag("ADLog", "%s", method.c_str());
    } else if (method == "onAdFailed" || method == "logCpm" || method == "openApp") {
        logTag("ADLog", "%s %s", method.c_str(), argument.c_str());
    } else if (method == "openUrl") {
        logTag("ADLog", "openUrl %s", argument.c_str());
        // Parsed without exceptions. Malformed text yields a discarded value, which is not an
        // object, so nothing opens.
        const nlohmann::json link = nlohmann::json::parse(argument, nullptr, false);
        if (link.is_object() && link.contains("download_url") && link["download_url"].is_string()) {
            // Goes through openLink, so the rate limit of m_links applies to page requests too.
            m_adapter->openLink(link["download_url"].get<std::string>());
        }
    } else {
        // Not a common call; showBannerInClient, onAdReady and goBack end here and go to the page
        // kind's handler.
        return false;
    }
    return true;
}

void BannerJsModel::onPageCall(const std::string& method, const std::string& argument) {
    if (onCommonCall(method, argument)) {
        return;
    }
    // The page's close button closes the banner; showBannerInClient does nothing on the banner.
    if (method == "goBack") {
        logTag("ADLog", "goBack");
        m_adapter->closeFromPage();
    }
}

void InterstailJsModel::onPageCall(const std::string& method, const std::string& argument) {
    if (onCommonCall(method, argument)) {
        return;
    }
    if (method == "onAdReady") {
        logTag("ADLog", "onAdReady");
        // Alpha is set only while a view exists.
        if (m_owner->getWebView() != nullptr) {
            m_owner->getWebView()->setAlpha(1);
        }
    } else if (method == "goBack") {
        // Closes through the deferred path; closedByPage then runs hideInterstail.
        m_owner->closeFromPage();
    }
}

} // namespace ad
} // namespace kelno
