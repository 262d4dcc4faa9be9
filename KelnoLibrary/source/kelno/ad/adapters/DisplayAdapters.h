// The adapters of the four display-ad networks (banner, interstitial and, for Baidu, splash). They
// drive their network's objects, put the ads over the game, and report the network's events by
// setting the status of the item of the id they remember: 3 ready, 4 load failed, 7 shown. Each
// adapter's table of those reports stands at the top of its part of DisplayAdapters.cpp.
#pragma once

#include "kelno/ad/adapters/AdapterSupport.h"
#include "kelno/ad/networks/SimulatedAdNetwork.h"

#include <memory>
#include <string>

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

    std::string appId;
    std::string lastText;
    std::shared_ptr<Splash> splash;
    // The white view behind the splash.
    bool splashBacking = false;

protected:
    void afterReport(NetworkEvent event) override;
};

class VBAdmobSingleton final : public DisplayAdapter, public SharedAdapter<VBAdmobSingleton> {
public:
    VBAdmobSingleton();
    void loadBanner(int itemId);
    void createBanner(bool flag, const std::string& code, int width, int height, int x, int y);
    void hiddenBanner();
    void loadInterstial(const std::string& code, int itemId);
    void showInterstial(const std::string& code, const std::string& text);

    // The size of the network's automatic banner, in points.
    static constexpr float BANNER_WIDTH = 320;
    static constexpr float BANNER_HEIGHT = 50;

    std::string interstitialPlacementId;

protected:
    void afterReport(NetworkEvent event) override;
};

class VBGDTSingleton final : public DisplayAdapter, public SharedAdapter<VBGDTSingleton> {
public:
    VBGDTSingleton();
    void loadBanner(int itemId);
    void createBanner(const std::string& code, const std::string& appId, int width, int height, int x, int y);
    void hiddenBanner();
    void loadInterstial(const std::string& code, const std::string& appId, int itemId);
    void showInterstial(const std::string& text, const std::string& code, const std::string& appId);

    std::string lastText;
};

class VBAdView final : public DisplayAdapter, public SharedAdapter<VBAdView> {
public:
    VBAdView();
    void loadBanner(const std::string& code, int itemId);
    void createBanner(const std::string& text, const std::string& appId, int width, int height, int x, int y);
    void hiddenBanner();
    void loadInterstial(const std::string& text, const std::string& code, int itemId);
    void showInterstial(const std::string& text, const std::string& other, const std::string& appId);

    // The key the mediation network asks for; it may hold a placement code.
    std::string appId;

private:
    void requestInterstitial();
};

} // namespace ad
} // namespace kelno
