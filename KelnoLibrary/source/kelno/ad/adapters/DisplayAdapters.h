// The adapters of the four display-ad networks (banner, interstitial and, for Baidu, splash). They
// drive their network's objects, put the ads over the game, and report the network's events by
// setting the status of the item of the id they remember: 3 ready, 4 load failed, 7 shown.
#pragma once

#include "kelno/ad/adapters/AdapterSupport.h"
#include "kelno/ad/networks/SimulatedAdNetwork.h"

#include <memory>
#include <string>
#include <vector>

namespace kelno {
namespace ad {

class VBBaiduAdSingleton final : public DisplayAdapter, public SharedAdapter<VBBaiduAdSingleton> {
public:
    VBBaiduAdSingleton();
    void loadConfig(const std::string& appId, int bannerItemId);
    void loadBanner(bool flag, const std::string& code, const std::string& appId, int itemId);
    void createBanner(bool flag, const std::string& code, const std::string& appId, int width, int height, int x,
                      int y);
    void hiddenBanner();
    void loadInterstial(const std::string& code, int itemId);
    void showInterstial(const std::string& text, const std::string& code, const std::string& appId);
    void loadSplash(const std::string& code, int itemId);
    void openSplash(const std::string& code, const std::string& appId);
    void onNetworkEvent(NetworkEvent event, const std::string& detail) override;

    int bannerItemId = 0;
    int interstitialItemId = 0;
    int splashItemId = 0;
    std::string appId;
    std::string lastText;
    // A view replaced without being hidden stays on the screen.
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<Interstitial> interstitial;
    std::shared_ptr<Splash> splash;
    // The white view behind the splash.
    bool splashBacking = false;
};

class VBAdmobSingleton final : public DisplayAdapter, public SharedAdapter<VBAdmobSingleton> {
public:
    VBAdmobSingleton();
    void loadBanner(int itemId);
    void createBanner(bool flag, const std::string& code, int width, int height, int x, int y);
    void hiddenBanner();
    void loadInterstial(const std::string& code, int itemId);
    void showInterstial(const std::string& code, const std::string& text);
    void onNetworkEvent(NetworkEvent event, const std::string& detail) override;

    // The size of the network's automatic banner, in points.
    static constexpr float BANNER_WIDTH = 320;
    static constexpr float BANNER_HEIGHT = 50;

    int bannerItemId = 0;
    int interstitialItemId = 0;
    std::string interstitialPlacementId;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<Interstitial> interstitial;
};

class VBGDTSingleton final : public DisplayAdapter, public SharedAdapter<VBGDTSingleton> {
public:
    VBGDTSingleton();
    void loadBanner(int itemId);
    void createBanner(const std::string& code, const std::string& appId, int width, int height, int x, int y);
    void hiddenBanner();
    void loadInterstial(const std::string& code, const std::string& appId, int itemId);
    void showInterstial(const std::string& text, const std::string& code, const std::string& appId);
    void onNetworkEvent(NetworkEvent event, const std::string& detail) override;

    int bannerItemId = 0;
    int interstitialItemId = 0;
    std::string lastText;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<Interstitial> interstitial;
};

class VBAdView final : public DisplayAdapter, public SharedAdapter<VBAdView> {
public:
    VBAdView();
    void loadBanner(const std::string& code, int itemId);
    void createBanner(const std::string& text, const std::string& appId, int width, int height, int x, int y);
    void hiddenBanner();
    void loadInterstial(const std::string& text, const std::string& code, int itemId);
    void showInterstial(const std::string& text, const std::string& other, const std::string& appId);
    void onNetworkEvent(NetworkEvent event, const std::string& detail) override;

    int bannerItemId = 0;
    int interstitialItemId = 0;
    // The key the mediation network asks for; it may hold a placement code.
    std::string appId;
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<Interstitial> interstitial;

private:
    void requestInterstitial();
};

} // namespace ad
} // namespace kelno
