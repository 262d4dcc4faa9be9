// The adapters of the three rewarded-video networks. They load (initConfig), show (playVideo) and,
// for Unity and Chance, answer the watchdog's polls (checkCanPlay); they report by setting the
// status of the item of the id they remember and by passing a shown video's result to it.
#pragma once

#include "kelno/ad/adapters/AdapterSupport.h"
#include "kelno/ad/networks/SimulatedAdNetwork.h"

#include <map>
#include <string>

namespace kelno {
namespace ad {

class VBUnitySingleton : public NetworkAdapter, public SharedAdapter<VBUnitySingleton> {
public:
    VBUnitySingleton();
    // First call: the network starts with this adapter as its listener. Every call: the id is
    // remembered.
    void initConfig(const std::string& appId, int itemId);
    // Only when the network is ready: the video of the placement, and the id remembered.
    void playVideo(const std::string& code, int itemId);
    // When the network is ready, every item of type "video" becomes ready, whatever its agent.
    void checkCanPlay();
    bool isCanPlay();
    void onNetworkEvent(NetworkEvent event, const std::string& detail) override;

    int currentSourceItemId = 0;
    bool playComplete = false;
    bool isFirstConfig = false;
    std::string appId;
    std::map<int, int> sourceItemIdMap;
};

class ChanceSingleton : public NetworkAdapter, public SharedAdapter<ChanceSingleton> {
public:
    ChanceSingleton();
    void initConfig(const std::string& appId, int itemId, const std::string& placementId);
    // First call only: the placement is kept and the network started, asked for a video and told
    // to report here.
    void initConfig(const std::string& appId, const std::string& placementId);
    void playVideo(const std::string& appId, int itemId);
    // When the network's video status is ready (3), the remembered item becomes ready.
    void checkCanPlay();
    bool isChanceCanPlay();
    // The network's video status: 3 when a video is ready.
    int videoStatus();
    // 1 when the screen is taller than wide (so 0 in this landscape game).
    static int orientationFlag();
    void onNetworkEvent(NetworkEvent event, const std::string& detail) override;

    int sourceItemId = 0;
    std::string placeId;
    bool isFirstConfig = false;
    bool haveVideoAd = false;

private:
    void requestVideo();
};

class VBVungleSingleton : public NetworkAdapter, public SharedAdapter<VBVungleSingleton> {
public:
    VBVungleSingleton();
    // Starts the network with the app id and this adapter as its listener, at every call.
    void initConfig(const std::string& appId);
    void initConfig(const std::string& appId, int itemId);
    // A play error fails the remembered item; otherwise, while an ad is playable, it is shown (7).
    void playVideo(const std::string& text, const std::string& appId, int itemId);
    bool isVungleCanPlay();
    void onNetworkEvent(NetworkEvent event, const std::string& detail) override;

    int sourceItemId = 0;
    std::string appId;
    std::string nSId;
    std::string adKey;
    // Whether the video shown now has been watched to its end (the network's completed view).
    bool completedView = false;
};

} // namespace ad
} // namespace kelno
