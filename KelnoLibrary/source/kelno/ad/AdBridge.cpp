/*
 * Forwards each bridge operation to one network adapter's shared() instance, passing the arguments
 * on in the order they arrive. The bridge keeps no state, and isVungleCanPlay is its only
 * operation that returns anything. getInstance builds the single bridge on its first call. Each
 * operation fetches shared() anew, so it uses whatever adapter instance shared() yields at that
 * moment.
 */
#include "kelno/ad/AdBridge.h"

#include "kelno/ad/ADManager.h"

#include "kelno/ad/adapters/DisplayAdapters.h"
#include "kelno/ad/adapters/HtmlAdapters.h"
#include "kelno/ad/adapters/VideoAdapters.h"

#include <memory>
#include <mutex>

using namespace kelno::ad;

AdBridge* AdBridge::getInstance() {
    // call_once builds the bridge exactly once, even when several threads make the first call
    // together; later calls skip the lambda.
    static std::once_flag once;
    // Held by a unique_ptr, so the bridge is deleted at static destruction; callers get a raw
    // pointer and must not delete it.
    static std::unique_ptr<AdBridge> instance;
    std::call_once(once, []() { instance.reset(new AdBridge()); });
    return instance.get();
}

void AdBridge::baiduLoadConfig(const std::string& appid, int bannerItemId) {
    VBBaiduAdSingleton::shared()->loadConfig(appid, bannerItemId);
}

void AdBridge::baiduLoadBanner(bool flag, const std::string& code, const std::string& appid, int id) {
    // The bridge checks none of the arguments, so an empty code or appid reaches the adapter as it
    // is.
    VBBaiduAdSingleton::shared()->loadBanner(flag, code, appid, id);
}

void AdBridge::baiduCreateBanner(bool flag, const std::string& code, const std::string& appid, int width, int height,
                                 int x, int y) {
    VBBaiduAdSingleton::shared()->createBanner(flag, code, appid, width, height, x, y);
}

void AdBridge::baiduHiddenBanner() {
    // Takes no arguments, so no item or code names the banner to hide.
    VBBaiduAdSingleton::shared()->hiddenBanner();
}

void AdBridge::baiduLoadInterstial(const std::string& code, int id) {
    VBBaiduAdSingleton::shared()->loadInterstial(code, id);
}

void AdBridge::baiduShowInterstial(const std::string& text, const std::string& code, const std::string& appid) {
    // The text comes first here, while admobShowInterstial puts the code first.
    VBBaiduAdSingleton::shared()->showInterstial(text, code, appid);
}

void AdBridge::baiduLoadSplash(const std::string& code, int id) {
    // Of all the bridge's operations, only the VBBaiduAdSingleton ones offer splash ads.
    VBBaiduAdSingleton::shared()->loadSplash(code, id);
}

void AdBridge::baiduOpenSplash(const std::string& code, const std::string& appid) {
    VBBaiduAdSingleton::shared()->openSplash(code, appid);
}

void AdBridge::admobLoadBanner(int id) {
    VBAdmobSingleton::shared()->loadBanner(id);
}

void AdBridge::admobCreateBanner(bool flag, const std::string& code, int width, int height, int x, int y) {
    // Width, height, x and y are passed on in that order, with no unit or range checks.
    VBAdmobSingleton::shared()->createBanner(flag, code, width, height, x, y);
}

void AdBridge::admobHiddenBanner() {
    VBAdmobSingleton::shared()->hiddenBanner();
}

void AdBridge::admobLoadInterstial(const std::string& code, int id) {
    VBAdmobSingleton::shared()->loadInterstial(code, id);
}

void AdBridge::admobShowInterstial(const std::string& code, const std::string& text) {
    VBAdmobSingleton::shared()->showInterstial(code, text);
}

void AdBridge::gdtLoadBanner(int id) {
    VBGDTSingleton::shared()->loadBanner(id);
}

void AdBridge::gdtCreateBanner(const std::string& code, const std::string& appid, int width, int height, int x,
                               int y) {
    VBGDTSingleton::shared()->createBanner(code, appid, width, height, x, y);
}

void AdBridge::gdtHiddenBanner() {
    VBGDTSingleton::shared()->hiddenBanner();
}

void AdBridge::gdtLoadInterstial(const std::string& code, const std::string& appid, int id) {
    // Unlike gdtLoadBanner, the interstitial load carries the code and appid along with the id.
    VBGDTSingleton::shared()->loadInterstial(code, appid, id);
}

void AdBridge::gdtShowInterstial(const std::string& text, const std::string& code, const std::string& appid) {
    VBGDTSingleton::shared()->showInterstial(text, code, appid);
}

void AdBridge::adviewLoadBanner(const std::string& code, int id) {
    VBAdView::shared()->loadBanner(code, id);
}

void AdBridge::adviewCreateBanner(const std::string& text, const std::string& appid, int width, int height, int x,
                                  int y) {
    VBAdView::shared()->createBanner(text, appid, width, height, x, y);
}

void AdBridge::adviewHiddenBanner() {
    VBAdView::shared()->hiddenBanner();
}

void AdBridge::adviewLoadInterstial(const std::string& text, const std::string& code, int id) {
    VBAdView::shared()->loadInterstial(text, code, id);
}

void AdBridge::adviewShowInterstial(const std::string& text, const std::string& other, const std::string& appid) {
    VBAdView::shared()->showInterstial(text, other, appid);
}

void AdBridge::lorpCreateBanner(const std::string& url, const std::string& appid, const std::string& code,
                                const std::string& item, int width, int height, int x, int y) {
    // Lorp banners go to VBBannerSingleton and lorp interstitials to VBSelfInterstailSingleton;
    // every lorp operation takes url, appid, code and item in that order.
    VBBannerSingleton::shared()->createBanner(url, appid, code, item, width, height, x, y);
}

void AdBridge::lorpHiddenBanner() {
    VBBannerSingleton::shared()->hiddenBanner();
}

void AdBridge::lorpShowInterstial(const std::string& url, const std::string& appid, const std::string& code,
                                  const std::string& item) {
    VBSelfInterstailSingleton::shared()->showInterstial(url, appid, code, item);
}

void AdBridge::vungleInitConfig(const std::string& appid, int id) {
    VBVungleSingleton::shared()->initConfig(appid, id);
}

void AdBridge::vunglePlayVideo(const std::string& text, const std::string& appid, int id) {
    VBVungleSingleton::shared()->playVideo(text, appid, id);
}

bool AdBridge::isVungleCanPlay() {
    // When the ad manager reports a scripted network, the answer is true without asking the
    // VBVungleSingleton instance, or even fetching it.
    if (kelno::ad::ADManager::hasScriptedNetwork()) {
        return true;
    }
    return VBVungleSingleton::shared()->isVungleCanPlay();
}

void AdBridge::unityInitConfig(const std::string& appid, int id) {
    VBUnitySingleton::shared()->initConfig(appid, id);
}

void AdBridge::unityPlayVideo(const std::string& code, int id) {
    // Takes a code and an id but no appid; among the calls to this adapter, only unityInitConfig
    // passes an appid.
    VBUnitySingleton::shared()->playVideo(code, id);
}

void AdBridge::unityCheckCanPlay() {
    VBUnitySingleton::shared()->checkCanPlay();
}

void AdBridge::chanceInitConfig(const std::string& appid, int id, const std::string& code) {
    // The code comes last, after the id, while the other init calls take only an appid and an id.
    ChanceSingleton::shared()->initConfig(appid, id, code);
}

void AdBridge::chancePlayVideo(const std::string& appid, int id) {
    // Takes an appid and an id but no code, the reverse of unityPlayVideo.
    ChanceSingleton::shared()->playVideo(appid, id);
}

void AdBridge::chanceCheckCanPlay() {
    ChanceSingleton::shared()->checkCanPlay();
}
