/*
 * Static entry points for ads. Each call goes to the single platform manager from
 * ADManagerImplApple::getInstance(), which creates that manager on first use. A test can install a
 * ScriptedNetwork, which is kept in one function-local static. isAdReady asks its isReady while
 * that is set. The callback form of openAd goes to its open only when both open and a callback are
 * present. Every other call always reaches the platform manager.
 */
#include "kelno/ad/ADManager.h"

#include "kelno/ad/ADManagerImplApple.h"

#include <utility>

namespace kelno {
namespace ad {

namespace {

// A function-local static, built on the first call, so it exists before any setter or reader
// touches it.
ADManager::ScriptedNetwork& scripted() {
    static ADManager::ScriptedNetwork network;
    return network;
}

} // namespace

void ADManager::setScriptedNetwork(ScriptedNetwork network) {
    scripted() = std::move(network);
}

// Only isReady is tested: a scripted network with open but no isReady reports false here.
bool ADManager::hasScriptedNetwork() {
    return static_cast<bool>(scripted().isReady);
}

void ADManager::init() {
    ADManagerImplApple::getInstance()->init();
}

void ADManager::setAdListener(AdListener listener) {
    ADManagerImplApple::getInstance()->setAdListener(std::move(listener));
}

bool ADManager::isAdReady(const std::string& position) {
    if (scripted().isReady) {
        return scripted().isReady(position);
    }
    return ADManagerImplApple::getInstance()->isAdReady(position);
}

void ADManager::openAd(const std::string& position) {
    ADManagerImplApple::getInstance()->openAd(position);
}

void ADManager::openAd(const std::string& position, int width, int height, int x, int y) {
    ADManagerImplApple::getInstance()->openAd(position, width, height, x, y);
}

void ADManager::openAd(const std::string& position, int flag, AdResultCallback callback) {
    // With an empty callback the scripted open is skipped, and the platform manager opens the ad
    // even while a scripted network is set.
    if (scripted().open && callback) {
        scripted().open(position, std::move(callback));
        return;
    }
    ADManagerImplApple::getInstance()->openAd(position, flag, std::move(callback));
}

void ADManager::closeAd(const std::string& position) {
    ADManagerImplApple::getInstance()->closeAd(position);
}

} // namespace ad
} // namespace kelno
