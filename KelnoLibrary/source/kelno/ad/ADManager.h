// Static facade of the ad manager. The day's video counters and the answers without an ad network
// are built; the ad configuration and the ad networks belong to the online services, so no ad is
// ever ready in this build.
#pragma once

#include "kelno/ad/ADSourceItem.h"

#include <functional>
#include <string>

namespace kelno {
namespace ad {

using AdListener = std::function<void(ADSourceItem*, int, int, std::string)>;
// Called on the main thread with the item (or null) and 0 when the ad was watched to its reward.
using AdResultCallback = std::function<void(ADSourceItem*, int)>;

class ADManager {
public:
    // Test hook: a scripted network that answers readiness and plays the rewarded videos in place of
    // the ad networks (its open calls back like a network, on the main thread). Empty functions
    // restore the networks.
    struct ScriptedNetwork {
        std::function<bool(const std::string& position)> isReady;
        std::function<void(const std::string& position, AdResultCallback callback)> open;
    };
    static void setScriptedNetwork(ScriptedNetwork network);

    static void init();
    static void setAdListener(AdListener listener);
    static bool isAdReady(const std::string& position);
    static void openAd(const std::string& position);
    // A banner of that size in points at (x, y); -1 leaves a value to the ad system (y -1: the bottom edge).
    static void openAd(const std::string& position, int width, int height, int x, int y);
    static void openAd(const std::string& position, int flag, AdResultCallback callback);
    static void closeAd(const std::string& position);
};

} // namespace ad
} // namespace kelno
