// The static facade of the ad manager: the game's only road to the ads. Every call forwards to the
// platform's ad manager on the main thread; results come back through the open callback.
#pragma once

#include "kelno/ad/ADManagerImpl.h"
#include "kelno/ad/ADSourceItem.h"

#include <string>

namespace kelno {
namespace ad {

class ADManager {
public:
    // A test double in place of the ad manager: it answers readiness and opens the rewarded videos
    // (the opens with a callback) as a test scripts; its open calls back like the manager, on the
    // main thread. Empty functions restore the manager.
    struct ScriptedNetwork {
        std::function<bool(const std::string& position)> isReady;
        std::function<void(const std::string& position, AdResultCallback callback)> open;
    };
    static void setScriptedNetwork(ScriptedNetwork network);
    // While one is set it stands for the video networks' readiness too.
    static bool hasScriptedNetwork();

    // The platform's start: the day's video count, then the ad configuration.
    static void init();
    static void setAdListener(AdListener listener);
    static bool isAdReady(const std::string& position);
    static void openAd(const std::string& position);
    // A banner's frame in points; -1 for each default.
    static void openAd(const std::string& position, int width, int height, int x, int y);
    // The callback gets the item (or none) and 0 when the ad was watched to its end.
    static void openAd(const std::string& position, int flag, AdResultCallback callback);
    static void closeAd(const std::string& position);
};

} // namespace ad
} // namespace kelno
