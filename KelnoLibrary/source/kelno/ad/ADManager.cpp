#include "kelno/ad/ADManager.h"

#include "kelno/ad/AdBridge.h"
#include "kelno/core/Log.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Prefs.h"
#include "kelno/core/TextUtils.h"

#include <sys/time.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kelno {
namespace ad {

namespace {

struct AdState {
    AdListener listener;
    ADManager::ScriptedNetwork scripted;
    std::int64_t startMillis = 0;
};

AdState& state() {
    static AdState adState;
    return adState;
}

std::int64_t wallMillis() {
    timeval now{};
    gettimeofday(&now, nullptr);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_usec / 1000;
}

} // namespace

void ADManager::init() {
    state().startMillis = wallMillis();
    // The day's count of opened videos starts again on a new day.
    Prefs* prefs = Prefs::getInstance();
    const int today = std::atoi(getTodayString().c_str());
    if (prefs->getInt("VideoDay", 0) != today) {
        prefs->setInt("VideoDay", today);
        prefs->setInt("VideoDayOpenNum", 0);
        prefs->save();
    }
}

void ADManager::setAdListener(AdListener listener) {
    state().listener = std::move(listener);
}

void ADManager::setScriptedNetwork(ScriptedNetwork network) {
    state().scripted = std::move(network);
}

bool ADManager::isAdReady(const std::string& position) {
    if (state().scripted.isReady) {
        return state().scripted.isReady(position);
    }
    return false;
}

void ADManager::openAd(const std::string& position) {
    kelno::logTag("ADLog", "openAd %s: no ad network in this build", position.c_str());
}

void ADManager::openAd(const std::string& position, int width, int height, int x, int y) {
    kelno::logTag("ADLog", "openAd %s %dx%d at (%d, %d): no ad network in this build", position.c_str(), width, height,
                  x, y);
}

void ADManager::openAd(const std::string& position, int, AdResultCallback callback) {
    if (position == "banner" || !callback) {
        openAd(position);
        return;
    }
    if (state().scripted.open) {
        state().scripted.open(position, std::move(callback));
        return;
    }
    // No item is ready for the position: the caller hears at once, with no item and a failure.
    runOnMainThread([callback = std::move(callback)]() { callback(nullptr, 1); });
}

void ADManager::closeAd(const std::string&) {}

} // namespace ad
} // namespace kelno

bool AdBridge::isVideoNetworkReady() {
    // A scripted network stands for the video networks too.
    return static_cast<bool>(kelno::ad::state().scripted.isReady);
}
