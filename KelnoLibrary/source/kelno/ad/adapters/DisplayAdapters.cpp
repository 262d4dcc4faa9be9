#include "kelno/ad/adapters/DisplayAdapters.h"

#include "kelno/ad/ADManagerImpl.h"
#include "kelno/ad/adapters/VBAdUtils.h"
#include "kelno/core/Log.h"

USING_NS_CC;

namespace kelno {
namespace ad {

namespace {

void logEvent(const char* agent, NetworkEvent event, const std::string& detail) {
    logTag("ADLog", "%s event %d %s", agent, static_cast<int>(event), detail.c_str());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Baidu

VBBaiduAdSingleton::VBBaiduAdSingleton() : DisplayAdapter("baidu") {}

void VBBaiduAdSingleton::loadConfig(const std::string& appIdText, int bannerId) {
    appId = appIdText;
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
    bannerView->show();
    bannerView->load();
    reportStatus(bannerItemId, ADSourceItem::STATUS_SHOWN);
}

void VBBaiduAdSingleton::hiddenBanner() {
    if (bannerView) {
        bannerView->hide();
        bannerView.reset();
    }
}

void VBBaiduAdSingleton::loadInterstial(const std::string& code, int itemId) {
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
        loadInterstial(code, interstitialItemId);
    }
    if (interstitial->isReady()) {
        interstitial->present();
        // The next one loads at once.
        interstitial->load();
    } else {
        interstitial->load();
    }
}

void VBBaiduAdSingleton::loadSplash(const std::string&, int itemId) {
    readyAtOnce(splashItemId, itemId);
}

void VBBaiduAdSingleton::openSplash(const std::string& code, const std::string&) {
    if (splash) {
        return;
    }
    splash = std::make_shared<Splash>(m_network, code);
    splashBacking = true;
    splash->loadAndDisplay(SimulatedAdNetwork::fullScreen());
}

void VBBaiduAdSingleton::onNetworkEvent(NetworkEvent event, const std::string& detail) {
    logEvent("baidu", event, detail);
    switch (event) {
    case NetworkEvent::BannerFailed:
        reportStatus(bannerItemId, ADSourceItem::STATUS_LOAD_FAILED);
        break;
    case NetworkEvent::InterstitialLoaded:
        reportStatus(interstitialItemId, ADSourceItem::STATUS_READY);
        break;
    case NetworkEvent::InterstitialFailed:
        reportStatus(interstitialItemId, ADSourceItem::STATUS_LOAD_FAILED);
        break;
    case NetworkEvent::InterstitialPresented:
        reportStatus(interstitialItemId, ADSourceItem::STATUS_SHOWN);
        break;
    case NetworkEvent::InterstitialDismissed:
        if (interstitial) {
            interstitial->load();
        }
        break;
    case NetworkEvent::SplashPresented:
        reportStatus(splashItemId, ADSourceItem::STATUS_SHOWN);
        break;
    case NetworkEvent::SplashFailed:
        splashBacking = false;
        reportStatus(splashItemId, ADSourceItem::STATUS_LOAD_FAILED);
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
// AdMob

VBAdmobSingleton::VBAdmobSingleton() : DisplayAdapter("admob") {}

void VBAdmobSingleton::loadBanner(int itemId) {
    readyAtOnce(bannerItemId, itemId);
}

void VBAdmobSingleton::createBanner(bool, const std::string& code, int width, int height, int x, int y) {
    if (!bannerView || bannerView->getCode() != code) {
        // The rule places the view; the view keeps the network's own size.
        const Rect placed = bannerFrame(width, height, x, y);
        bannerView = std::make_shared<BannerView>(m_network, code,
                                                  Rect(placed.origin.x, placed.origin.y, BANNER_WIDTH, BANNER_HEIGHT));
    }
    bannerView->show();
    // A request naming the developer's test device.
    m_network->record("test device");
    bannerView->load();
    reportStatus(bannerItemId, ADSourceItem::STATUS_SHOWN);
}

void VBAdmobSingleton::hiddenBanner() {
    // The view stays stored for the next banner of the same unit.
    if (bannerView) {
        bannerView->hide();
    }
}

void VBAdmobSingleton::loadInterstial(const std::string& code, int itemId) {
    interstitialPlacementId = code;
    interstitialItemId = itemId;
    if (interstitial) {
        return;
    }
    interstitial = std::make_shared<Interstitial>(m_network, code);
    m_network->record("test device");
    interstitial->load();
}

void VBAdmobSingleton::showInterstial(const std::string& code, const std::string&) {
    interstitialPlacementId = code;
    if (interstitial && interstitial->isReady()) {
        interstitial->present();
    }
    loadInterstial(code, interstitialItemId);
}

void VBAdmobSingleton::onNetworkEvent(NetworkEvent event, const std::string& detail) {
    logEvent("admob", event, detail);
    switch (event) {
    case NetworkEvent::BannerReceived:
        reportStatus(bannerItemId, ADSourceItem::STATUS_READY);
        break;
    case NetworkEvent::BannerFailed:
        reportStatus(bannerItemId, ADSourceItem::STATUS_LOAD_FAILED);
        break;
    case NetworkEvent::InterstitialLoaded: {
        reportStatus(interstitialItemId, ADSourceItem::STATUS_READY);
        ADManagerImpl* manager = ADManagerImpl::current();
        if (manager == nullptr) {
            break;
        }
        // The agent is compared as the configuration spells it.
        const ADSourceItemList items = manager->getItems();
        for (const std::shared_ptr<ADSourceItem>& item : items) {
            if (item->getPlacement()->type == "plaque" && item->getSource()->agent == "Admob") {
                item->setStatus(ADSourceItem::STATUS_READY);
            }
        }
        break;
    }
    case NetworkEvent::InterstitialFailed:
        reportStatus(interstitialItemId, ADSourceItem::STATUS_LOAD_FAILED);
        break;
    case NetworkEvent::InterstitialDismissed:
        reportStatus(interstitialItemId, ADSourceItem::STATUS_SHOWN);
        interstitial.reset();
        loadInterstial(interstitialPlacementId, interstitialItemId);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// GDT

VBGDTSingleton::VBGDTSingleton() : DisplayAdapter("gdt") {}

void VBGDTSingleton::loadBanner(int itemId) {
    readyAtOnce(bannerItemId, itemId);
}

void VBGDTSingleton::createBanner(const std::string& code, const std::string&, int width, int height, int x, int y) {
    if (!bannerView) {
        bannerView = std::make_shared<BannerView>(m_network, code, bannerFrame(width, height, x, y));
    }
    // Every call: refresh every 30 s, location off, close button, animation; added, loaded, shown.
    m_network->record("banner.options");
    bannerView->show();
    bannerView->load();
    reportStatus(bannerItemId, ADSourceItem::STATUS_SHOWN);
}

void VBGDTSingleton::hiddenBanner() {
    if (bannerView) {
        bannerView->hide();
        bannerView.reset();
    }
}

void VBGDTSingleton::loadInterstial(const std::string& code, const std::string&, int itemId) {
    interstitialItemId = itemId;
    interstitial = std::make_shared<Interstitial>(m_network, code);
    interstitial->load();
}

void VBGDTSingleton::showInterstial(const std::string& text, const std::string& code, const std::string&) {
    lastText = text;
    if (!interstitial) {
        interstitial = std::make_shared<Interstitial>(m_network, code);
    }
    if (interstitial->isReady()) {
        interstitial->present();
        interstitial = std::make_shared<Interstitial>(m_network, code);
    }
    interstitial->load();
}

void VBGDTSingleton::onNetworkEvent(NetworkEvent event, const std::string& detail) {
    logEvent("gdt", event, detail);
    switch (event) {
    case NetworkEvent::BannerReceived:
        reportStatus(bannerItemId, ADSourceItem::STATUS_READY);
        break;
    case NetworkEvent::BannerFailed:
        reportStatus(bannerItemId, ADSourceItem::STATUS_LOAD_FAILED);
        break;
    case NetworkEvent::InterstitialLoaded:
        reportStatus(interstitialItemId, ADSourceItem::STATUS_READY);
        break;
    case NetworkEvent::InterstitialFailed:
        reportStatus(interstitialItemId, ADSourceItem::STATUS_LOAD_FAILED);
        break;
    case NetworkEvent::InterstitialPresented:
        reportStatus(interstitialItemId, ADSourceItem::STATUS_SHOWN);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// AdView

VBAdView::VBAdView() : DisplayAdapter("adview") {}

void VBAdView::loadBanner(const std::string& code, int itemId) {
    appId = code;
    readyAtOnce(bannerItemId, itemId);
}

void VBAdView::createBanner(const std::string&, const std::string& appIdText, int width, int height, int x, int y) {
    if (appId.empty()) {
        appId = appIdText;
    }
    if (!bannerView) {
        bannerView = std::make_shared<BannerView>(m_network, appId, bannerFrame(width, height, x, y));
        bannerView->show();
        bannerView->load();
    }
    reportStatus(bannerItemId, ADSourceItem::STATUS_SHOWN);
}

void VBAdView::hiddenBanner() {
    if (bannerView) {
        bannerView->hide();
        bannerView.reset();
    }
}

void VBAdView::requestInterstitial() {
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
    if (interstitial->isReady()) {
        interstitial->present();
        requestInterstitial();
    }
}

void VBAdView::onNetworkEvent(NetworkEvent event, const std::string& detail) {
    logEvent("adview", event, detail);
    // Banner and interstitial answers alike go to the interstitial item.
    switch (event) {
    case NetworkEvent::BannerReceived:
    case NetworkEvent::InterstitialLoaded:
        reportStatus(interstitialItemId, ADSourceItem::STATUS_READY);
        break;
    case NetworkEvent::BannerFailed:
    case NetworkEvent::InterstitialFailed:
        reportStatus(interstitialItemId, ADSourceItem::STATUS_LOAD_FAILED);
        break;
    default:
        break;
    }
}

} // namespace ad
} // namespace kelno
