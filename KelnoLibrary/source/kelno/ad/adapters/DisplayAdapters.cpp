/*
 * Implements four DisplayAdapter subclasses. Each is built with a table of rows that maps a
 * NetworkEvent to a remembered item-id field and a status; onNetworkEvent applies the matching
 * rows, and then each class's afterReport handles reloading or cleanup. The public load, create
 * and show calls store the item id that later events report on. They create BannerView,
 * Interstitial or Splash objects over m_network and drive their load and present. Every loadBanner
 * reports the item ready at once through readyAtOnce.
 */
#include "kelno/ad/adapters/DisplayAdapters.h"

#include "kelno/ad/ADManagerImpl.h"
#include "kelno/ad/adapters/VBAdUtils.h"

USING_NS_CC;

namespace kelno {
namespace ad {

namespace {

// The rows of the adapters' tables: which remembered item an event reports on, and the status.
constexpr int DisplayAdapter::*BANNER = &DisplayAdapter::bannerItemId;
// These are member pointers, not ids, so a row stores which field to read. A later loadBanner or
// loadInterstial that changes the id redirects that event's report.
constexpr int DisplayAdapter::*INTERSTITIAL = &DisplayAdapter::interstitialItemId;
constexpr int DisplayAdapter::*SPLASH = &DisplayAdapter::splashItemId;
constexpr int READY = ADSourceItem::STATUS_READY;
constexpr int FAILED = ADSourceItem::STATUS_LOAD_FAILED;
constexpr int SHOWN = ADSourceItem::STATUS_SHOWN;

} // namespace

// ---------------------------------------------------------------------------------------------
// Baidu: a banner reports only a failed display; the interstitial and the splash report loads,
// failures and shows.

VBBaiduAdSingleton::VBBaiduAdSingleton()
    : DisplayAdapter("baidu", {
                                  {NetworkEvent::BannerFailed, BANNER, FAILED},
                                  {NetworkEvent::InterstitialLoaded, INTERSTITIAL, READY},
                                  {NetworkEvent::InterstitialFailed, INTERSTITIAL, FAILED},
                                  {NetworkEvent::InterstitialPresented, INTERSTITIAL, SHOWN},
                                  {NetworkEvent::SplashPresented, SPLASH, SHOWN},
                                  {NetworkEvent::SplashFailed, SPLASH, FAILED},
                              }) {}

void VBBaiduAdSingleton::loadConfig(const std::string& appIdText, int bannerId) {
    appId = appIdText;
    // -1 keeps the remembered banner id; any other value replaces it. For example,
    // loadConfig(text, 12) makes later BannerFailed events report on item 12.
    if (bannerId != -1) {
        bannerItemId = bannerId;
    }
}

void VBBaiduAdSingleton::loadBanner(bool, const std::string&, const std::string& appIdText, int itemId) {
    appId = appIdText;
    // The network loads a banner only when it is created.
    readyAtOnce(bannerItemId, itemId);
}

void VBBaiduAdSingleton::createBanner(bool, const std::string& code, const std::string& appIdText, int width,
                                      int height, int x, int y) {
    appId = appIdText;
    bannerView = std::make_shared<BannerView>(m_network, code, bannerFrame(width, height, x, y));
    // The item reported as shown is the one remembered by loadConfig or loadBanner; no id is
    // passed here.
    showBanner();
}

void VBBaiduAdSingleton::hiddenBanner() {
    dropBanner();
}

void VBBaiduAdSingleton::loadInterstial(const std::string& code, int itemId) {
    // The id is updated even when an interstitial already exists, so later events report on the
    // newest item while the existing object is reused without another load.
    interstitialItemId = itemId;
    if (interstitial) {
        return;
    }
    interstitial = std::make_shared<Interstitial>(m_network, code);
    interstitial->load();
}

void VBBaiduAdSingleton::showInterstial(const std::string& text, const std::string& code,
                                        const std::string& appIdText) {
    lastText = text;
    appId = appIdText;
    if (!interstitial) {
        // With no object yet, one is created with the remembered id and starts loading. If it is
        // not ready below, load is asked again.
        loadInterstial(code, interstitialItemId);
    }
    if (interstitial->isReady()) {
        interstitial->present();
        // The next one loads at once.
        interstitial->load();
    } else {
        // Not ready: the network is asked again. The InterstitialLoaded row later reports READY,
        // but nothing here presents the ad when it arrives.
        interstitial->load();
    }
}

void VBBaiduAdSingleton::loadSplash(const std::string&, int itemId) {
    // Reported ready without any network request; the Splash object is made only in openSplash.
    readyAtOnce(splashItemId, itemId);
}

void VBBaiduAdSingleton::openSplash(const std::string& code, const std::string&) {
    // Only one splash exists at a time. Further opens do nothing until SplashDismissed resets the
    // pointer in afterReport.
    if (splash) {
        return;
    }
    splash = std::make_shared<Splash>(m_network, code);
    // Set before the request; afterReport clears it on SplashFailed or SplashDismissed.
    splashBacking = true;
    splash->loadAndDisplay(SimulatedAdNetwork::fullScreen());
}

// Runs after the table's rows for the event, so the item's status is already set when the object
// is reloaded or dropped.
void VBBaiduAdSingleton::afterReport(NetworkEvent event) {
    switch (event) {
    case NetworkEvent::InterstitialDismissed:
        if (interstitial) {
            // Preloads the next interstitial after one is closed, reusing the same object.
            interstitial->load();
        }
        break;
    case NetworkEvent::SplashFailed:
        splashBacking = false;
        break;
    case NetworkEvent::SplashDismissed:
        splash.reset();
        splashBacking = false;
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// AdMob: the banner reports what its network delivers; the interstitial counts as shown when it
// is dismissed.

VBAdmobSingleton::VBAdmobSingleton()
    : DisplayAdapter("admob", {
                                  {NetworkEvent::BannerReceived, BANNER, READY},
                                  {NetworkEvent::BannerFailed, BANNER, FAILED},
                                  {NetworkEvent::InterstitialLoaded, INTERSTITIAL, READY},
                                  {NetworkEvent::InterstitialFailed, INTERSTITIAL, FAILED},
                                  {NetworkEvent::InterstitialDismissed, INTERSTITIAL, SHOWN},
                              }) {}

void VBAdmobSingleton::loadBanner(int itemId) {
    readyAtOnce(bannerItemId, itemId);
}

void VBAdmobSingleton::createBanner(bool, const std::string& code, int width, int height, int x, int y) {
    // Keeps the stored view while the unit code matches, and a different code makes a new one.
    // Example: code A twice uses one view; code B then replaces it.
    if (!bannerView || bannerView->getCode() != code) {
        // The rule places the view; the view keeps the network's own size.
        const Rect placed = bannerFrame(width, height, x, y);
        // Only the origin of the computed frame is used; the size is always BANNER_WIDTH by
        // BANNER_HEIGHT.
        bannerView = std::make_shared<BannerView>(m_network, code,
                                                  Rect(placed.origin.x, placed.origin.y, BANNER_WIDTH, BANNER_HEIGHT));
    }
    // A request naming the developer's test device.
    m_network->record("test device");
    showBanner();
}

void VBAdmobSingleton::hiddenBanner() {
    // The view stays stored for the next banner of the same unit.
    if (bannerView) {
        bannerView->hide();
    }
}

void VBAdmobSingleton::loadInterstial(const std::string& code, int itemId) {
    // Stored so afterReport can request the replacement interstitial with the same code after a
    // dismissal.
    interstitialPlacementId = code;
    interstitialItemId = itemId;
    // An existing object is kept as it is; only a missing one is created and loaded.
    if (interstitial) {
        return;
    }
    interstitial = std::make_shared<Interstitial>(m_network, code);
    m_network->record("test device");
    interstitial->load();
}

void VBAdmobSingleton::showInterstial(const std::string& code, const std::string&) {
    interstitialPlacementId = code;
    // Presents only a loaded ad. loadInterstial then runs either way, and it only updates the code
    // and id while the object still exists.
    if (interstitial && interstitial->isReady()) {
        interstitial->present();
    }
    loadInterstial(code, interstitialItemId);
}

void VBAdmobSingleton::afterReport(NetworkEvent event) {
    switch (event) {
    // The table has already reported READY for the remembered id. This also marks every matching
    // item ready, including ones this adapter never remembered.
    case NetworkEvent::InterstitialLoaded:
        // Every interstitial item of the agent as the configuration spells it, case and all.
        markItemsReady([](const ADSourceItem& item) {
            return item.getPlacement()->type == "plaque" && item.getSource()->agent == "Admob";
        });
        break;
    case NetworkEvent::InterstitialDismissed:
        // The dismissed object is dropped so loadInterstial creates and loads a fresh one with the
        // last code and id; the SHOWN row has already run.
        interstitial.reset();
        loadInterstial(interstitialPlacementId, interstitialItemId);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// GDT: banner and interstitial report what their network delivers; the interstitial counts as
// shown when it is presented.

VBGDTSingleton::VBGDTSingleton()
    : DisplayAdapter("gdt", {
                                {NetworkEvent::BannerReceived, BANNER, READY},
                                {NetworkEvent::BannerFailed, BANNER, FAILED},
                                {NetworkEvent::InterstitialLoaded, INTERSTITIAL, READY},
                                {NetworkEvent::InterstitialFailed, INTERSTITIAL, FAILED},
                                {NetworkEvent::InterstitialPresented, INTERSTITIAL, SHOWN},
                            }) {}

void VBGDTSingleton::loadBanner(int itemId) {
    readyAtOnce(bannerItemId, itemId);
}

void VBGDTSingleton::createBanner(const std::string& code, const std::string&, int width, int height, int x, int y) {
    // The first view is kept for all later calls, whatever code is passed.
    if (!bannerView) {
        bannerView = std::make_shared<BannerView>(m_network, code, bannerFrame(width, height, x, y));
    }
    // Every call: refresh every 30 s, location off, close button, animation; added, loaded, shown.
    m_network->record("banner.options");
    showBanner();
}

void VBGDTSingleton::hiddenBanner() {
    dropBanner();
}

void VBGDTSingleton::loadInterstial(const std::string& code, const std::string&, int itemId) {
    interstitialItemId = itemId;
    // Every call makes and loads a new object, replacing any earlier one.
    interstitial = std::make_shared<Interstitial>(m_network, code);
    interstitial->load();
}

void VBGDTSingleton::showInterstial(const std::string& text, const std::string& code, const std::string&) {
    lastText = text;
    if (!interstitial) {
        // Without a prior loadInterstial the object is made here with the given code, and events
        // still report on the id remembered before.
        interstitial = std::make_shared<Interstitial>(m_network, code);
    }
    if (interstitial->isReady()) {
        interstitial->present();
        // After presenting, a new object takes the pointer, so the load below goes to a new object
        // rather than the one on screen.
        interstitial = std::make_shared<Interstitial>(m_network, code);
    }
    // Reached on every call; an unready object is asked to load again.
    interstitial->load();
}

// ---------------------------------------------------------------------------------------------
// AdView: the mediation network's answers, the banner's and the interstitial's alike, go to the
// interstitial item; nothing reports a show.

VBAdView::VBAdView()
    : DisplayAdapter("adview", {
                                   {NetworkEvent::BannerReceived, INTERSTITIAL, READY},
                                   {NetworkEvent::InterstitialLoaded, INTERSTITIAL, READY},
                                   {NetworkEvent::BannerFailed, INTERSTITIAL, FAILED},
                                   {NetworkEvent::InterstitialFailed, INTERSTITIAL, FAILED},
                               }) {}

void VBAdView::loadBanner(const std::string& code, int itemId) {
    // The code stored as appId keys every later view and interstitial of this adapter.
    // createBanner and the interstitial calls fill it only while it is empty.
    appId = code;
    readyAtOnce(bannerItemId, itemId);
}

void VBAdView::createBanner(const std::string&, const std::string& appIdText, int width, int height, int x, int y) {
    if (appId.empty()) {
        appId = appIdText;
    }
    // The view is made, shown and loaded only once. Later calls only report SHOWN for the
    // remembered banner id.
    if (!bannerView) {
        bannerView = std::make_shared<BannerView>(m_network, appId, bannerFrame(width, height, x, y));
        bannerView->show();
        bannerView->load();
    }
    reportStatus(bannerItemId, ADSourceItem::STATUS_SHOWN);
}

void VBAdView::hiddenBanner() {
    dropBanner();
}

void VBAdView::requestInterstitial() {
    // Always a new object keyed by appId, replacing any earlier one.
    interstitial = std::make_shared<Interstitial>(m_network, appId);
    interstitial->load();
}

void VBAdView::loadInterstial(const std::string&, const std::string& code, int itemId) {
    interstitialItemId = itemId;
    if (appId.empty()) {
        appId = code;
    }
    requestInterstitial();
}

void VBAdView::showInterstial(const std::string&, const std::string&, const std::string& appIdText) {
    if (appId.empty()) {
        appId = appIdText;
    }
    if (!interstitial) {
        requestInterstitial();
    }
    // Presents only a loaded interstitial and then requests the next one at once; when not ready,
    // this call does nothing more.
    if (interstitial->isReady()) {
        interstitial->present();
        requestInterstitial();
    }
}

} // namespace ad
} // namespace kelno
