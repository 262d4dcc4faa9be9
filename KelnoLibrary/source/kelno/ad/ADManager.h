// Static facade of the ad manager. Declarations only: built with the online services.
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
    static void init();
    static void setAdListener(AdListener listener);
    static bool isAdReady(const std::string& position);
    static void openAd(const std::string& position);
    static void openAd(const std::string& position, int flag, AdResultCallback callback);
};

} // namespace ad
} // namespace kelno
