/*
 * Connects three ad networks to the game's items through each adapter's network object, m_network.
 * Each adapter starts its network, registers itself as the listener and requests a video. It then
 * turns the network's events into ready, shown, success or failure reports on the item id it
 * remembers. Unity and Vungle tell the network to reload after each video, while Chance requests
 * again itself when a video closes. The id used for reports is whichever one the last initConfig
 * or playVideo stored, so calls for different items overwrite one another.
 */
#include "kelno/ad/adapters/VideoAdapters.h"

#include "kelno/ad/ADManagerImpl.h"
#include "kelno/ad/adapters/VBAdUtils.h"

namespace kelno {
namespace ad {

// ---------------------------------------------------------------------------------------------
// Unity

VBUnitySingleton::VBUnitySingleton() : NetworkAdapter("unity") {
    // The network loads its next video by itself after each one it shows.
    m_network->setReloadsItself(true);
}

// isFirstConfig guards the start, so later calls with another app id only change the remembered
// item.
void VBUnitySingleton::initConfig(const std::string& appIdText, int itemId) {
    if (!isFirstConfig) {
        m_network->start(appIdText);
        m_network->setListener(this);
        // An empty placement is also what the network keeps for its own reloads.
        m_network->requestVideo("");
        isFirstConfig = true;
    }
    // Set on every call, so the next completion or failure goes to the item of the latest call.
    currentSourceItemId = itemId;
}

void VBUnitySingleton::playVideo(const std::string& code, int itemId) {
    // When no video is ready nothing is played and no event follows, so the item receives no
    // report.
    if (!m_network->isVideoReady()) {
        return;
    }
    m_network->playVideo(code);
    // Stored even if the network's playVideo refuses. That refusal is not turned into an event
    // here.
    currentSourceItemId = itemId;
}

void VBUnitySingleton::checkCanPlay() {
    if (m_network->isVideoReady()) {
        markItemsReady([](const ADSourceItem& item) { return item.getPlacement()->type == "video"; });
    }
}

bool VBUnitySingleton::isCanPlay() {
    return m_network->isVideoReady();
}

void VBUnitySingleton::onNetworkEvent(NetworkEvent event, const std::string& detail) {
    logNetworkEvent("unity", event, detail);
    switch (event) {
    // Runs the same check the watchdog polls, as soon as the network says a video is ready.
    case NetworkEvent::VideoReady:
        checkCanPlay();
        break;
    case NetworkEvent::VideoCompleted:
        playComplete = true;
        reportSuccess(currentSourceItemId);
        break;
    // A video closed early and a video that errors both fail the item.
    case NetworkEvent::VideoSkipped:
    case NetworkEvent::VideoError:
        playComplete = false;
        reportFailure(currentSourceItemId);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Chance

ChanceSingleton::ChanceSingleton() : NetworkAdapter("chance") {}

int ChanceSingleton::orientationFlag() {
    const cocos2d::Size screen = VBAdUtils::getScreenSize();
    // A square screen counts as portrait: 768 x 768 gives 1.
    return screen.height >= screen.width ? 1 : 0;
}

void ChanceSingleton::initConfig(const std::string& appIdText, int itemId, const std::string& placementId) {
    sourceItemId = itemId;
    // The id is set before the one-time guard of the other overload, so repeated calls still
    // retarget reports even though the network starts only once.
    initConfig(appIdText, placementId);
}

void ChanceSingleton::initConfig(const std::string& appIdText, const std::string& placementId) {
    if (isFirstConfig) {
        return;
    }
    // Set before starting, so a re-entrant call cannot start the network twice.
    isFirstConfig = true;
    placeId = placementId;
    m_network->start(appIdText);
    requestVideo();
}

void ChanceSingleton::requestVideo() {
    // The orientation flag and downloads that are not held to Wi-Fi go with every request.
    m_network->record("orientation " + std::to_string(orientationFlag()));
    m_network->requestVideo(placeId);
    haveVideoAd = false;
    // Events are delivered on a later pass (see SimulatedAdNetwork::raise), so a listener set
    // after the request still receives its result.
    m_network->setListener(this);
}

// Both arguments are ignored. The play uses the placement and the item id kept by initConfig.
void ChanceSingleton::playVideo(const std::string&, int) {
    m_network->record("orientation " + std::to_string(orientationFlag()));
    // A refused play becomes a VideoError event, so it reaches onNetworkEvent and fails the item
    // like any other error.
    if (!m_network->playVideo(placeId)) {
        m_network->raise(NetworkEvent::VideoError, "no video to show");
    }
}

int ChanceSingleton::videoStatus() {
    return m_network->isVideoReady() ? 3 : 0;
}

void ChanceSingleton::checkCanPlay() {
    if (videoStatus() == 3) {
        // Only the one remembered item is marked ready, unlike Unity, which marks every video
        // item.
        reportStatus(sourceItemId, ADSourceItem::STATUS_READY);
    }
}

bool ChanceSingleton::isChanceCanPlay() {
    return videoStatus() == 3;
}

void ChanceSingleton::onNetworkEvent(NetworkEvent event, const std::string& detail) {
    logNetworkEvent("chance", event, detail);
    switch (event) {
    // Cancelled while playing, or an error while showing.
    case NetworkEvent::VideoSkipped:
    case NetworkEvent::VideoError:
        reportFailure(sourceItemId);
        break;
    case NetworkEvent::VideoCompleted:
        reportSuccess(sourceItemId);
        break;
    case NetworkEvent::VideoClosed:
        // The next video, always for the placement of the first initConfig.
        requestVideo();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Vungle

VBVungleSingleton::VBVungleSingleton() : NetworkAdapter("vungle") {
    m_network->setReloadsItself(true);
}

// Has no guard, so each call records another start and request. The network ignores the request
// while one is pending or a video is ready.
void VBVungleSingleton::initConfig(const std::string& appIdText) {
    m_network->start(appIdText);
    m_network->setListener(this);
    m_network->requestVideo("");
}

void VBVungleSingleton::initConfig(const std::string& appIdText, int itemId) {
    sourceItemId = itemId;
    initConfig(appIdText);
}

void VBVungleSingleton::playVideo(const std::string& text, const std::string& appIdText, int itemId) {
    // appId is assigned only here, so the first playVideo starts the network even if initConfig
    // was called before.
    if (appId.empty()) {
        appId = appIdText;
        sourceItemId = itemId;
        initConfig(appIdText);
    }
    nSId = text;
    if (!m_network->playVideo(nSId)) {
        // A refused play fails the item at once, without waiting for an event.
        reportFailure(sourceItemId);
        return;
    }
    // The network's ready flag stays set while a video plays, so a successful play normally
    // reports the item as shown here.
    if (m_network->isVideoReady()) {
        reportStatus(sourceItemId, ADSourceItem::STATUS_SHOWN);
    }
}

bool VBVungleSingleton::isVungleCanPlay() {
    return m_network->isVideoReady();
}

void VBVungleSingleton::onNetworkEvent(NetworkEvent event, const std::string& detail) {
    logNetworkEvent("vungle", event, detail);
    switch (event) {
    case NetworkEvent::PlayableChanged:
        // "1" means a video became playable. The "0" raised when a video ends is ignored.
        if (detail == "1") {
            reportStatus(sourceItemId, ADSourceItem::STATUS_READY);
        }
        break;
    case NetworkEvent::VideoStarted:
        // Cleared at each start so a completion from an earlier video cannot reward this one.
        completedView = false;
        break;
    case NetworkEvent::VideoCompleted:
        completedView = true;
        break;
    case NetworkEvent::VideoClosed:
        // The ad view closes: the reward only for a video watched to its end; one closed early is
        // a failed open, as on the other networks.
        if (completedView) {
            reportSuccess(sourceItemId);
        } else {
            reportFailure(sourceItemId);
        }
        // Reset so that a later close without a completion event fails.
        completedView = false;
        break;
    default:
        break;
    }
}

} // namespace ad
} // namespace kelno
