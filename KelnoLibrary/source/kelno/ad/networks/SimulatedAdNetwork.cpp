/*
 * Simulates ad networks with overlay panels on the game's own view host. Each agent name maps to
 * one SimulatedAdNetwork, created on the first get and kept in a file-wide map until destroyAll.
 * Loads draw fill and failure against the percentages in NetworkSettings; after the configured
 * delay they show coloured panels and raise events. Every event passes through raise, which defers
 * delivery to a one-shot main-thread scheduler timer and hands it to whatever listener is set at
 * that moment. Timers of a network, banner, interstitial or splash carry a weak token of their
 * owner, so destroying the owner silences them.
 */
#include "kelno/ad/networks/SimulatedAdNetwork.h"

#include "kelno/core/Log.h"
#include "kelno/view/OverlayView.h"
#include "kelno/view/ViewHost.h"

#include <cstdlib>
#include <random>
#include <sstream>

USING_NS_CC;

namespace kelno {
namespace ad {

namespace {

std::map<std::string, std::unique_ptr<SimulatedAdNetwork>>& networks() {
    // A function-local static, built on first use, which owns every network.
    static std::map<std::string, std::unique_ptr<SimulatedAdNetwork>> all;
    return all;
}

NetworkSettings& defaultSettings() {
    // Copied into each network when it is created. setDefaultSettings also pushes changes to
    // networks that already exist.
    static NetworkSettings settings;
    return settings;
}

// The networks' own draws, apart from the game's random stream.
std::mt19937& generator() {
    // Seeded once from random_device, so fills and failures differ from run to run.
    static std::mt19937 engine(std::random_device{}());
    return engine;
}

// Values of 0 or less and 100 or more return without drawing. Otherwise a draw of 0..99 is
// compared, so percent 30 passes on 0..29, which is 30 of the 100 values.
bool percentDraw(int percent) {
    if (percent <= 0) {
        return false;
    }
    if (percent >= 100) {
        return true;
    }
    return std::uniform_int_distribution<int>(0, 99)(generator()) < percent;
}

// A timer on the main thread's scheduler that runs once.
void runOnce(float seconds, std::function<void()> function) {
    // target is a shared dummy owner for the scheduler. The counter gives each timer its own key,
    // so no two timers share a key on that target.
    static int target = 0;
    static unsigned long counter = 0;
    const std::string key = "kelno.ad." + std::to_string(++counter);
    // Interval 0, repeat 0 and a delay of seconds make the callback run once after the delay.
    // Negative seconds become an immediate run.
    Director::getInstance()->getScheduler()->schedule([function](float) { function(); }, &target, 0, 0,
                                                      seconds > 0 ? seconds : 0, false, key);
}

// As runOnce; the end of the token's owner cancels it.
void runLater(float seconds, const std::weak_ptr<bool>& token, std::function<void()> function) {
    runOnce(seconds, [token, function]() {
        // The token expires once its owner drops the shared bool. The check happens at firing
        // time, on the main thread.
        if (!token.expired()) {
            function();
        }
    });
}

// A reference on a view for as long as a timer's function holds it: the timer lets it go when it has
// run, or unrun when the scheduler is cleared at the end of the game.
std::shared_ptr<view::OverlayView> holdView(view::OverlayView* view) {
    // The retain here is matched by the release in the deleter, which runs when the last lambda
    // holding this pointer is destroyed.
    view->retain();
    return std::shared_ptr<view::OverlayView>(view, [](view::OverlayView* held) { held->release(); });
}

const char* const FONT_COLOUR_NOTE = "(simulated)";

} // namespace

bool NetworkSettings::parse(const std::string& text, NetworkSettings& settings) {
    // Works on a copy and commits only when every pair passes, so one bad pair leaves settings
    // untouched. For example, "fill=80,delay=0.5" sets both values, while "fill=120" or "a,,b"
    // returns false. An empty text yields no pairs and returns true.
    NetworkSettings parsed = settings;
    std::istringstream in(text);
    for (std::string pair; std::getline(in, pair, ',');) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            return false;
        }
        const std::string key = pair.substr(0, equals);
        const std::string value = pair.substr(equals + 1);
        char* end = nullptr;
        // A non-null end that is not at '\0' rejects trailing text such as "5s", and number < 0
        // rejects negatives.
        const double number = std::strtod(value.c_str(), &end);
        if (value.empty() || *end != '\0' || number < 0) {
            return false;
        }
        if (key == "fill" && number <= 100) {
            // Truncates toward zero, so fill=50.7 stores 50.
            parsed.fill = static_cast<int>(number);
        } else if (key == "failure" && number <= 100) {
            parsed.failure = static_cast<int>(number);
        } else if (key == "delay") {
            parsed.delay = static_cast<float>(number);
        } else if (key == "video" && number > 0) {
            parsed.videoSeconds = static_cast<float>(number);
        } else if (key == "close") {
            parsed.closeSeconds = static_cast<float>(number);
        } else {
            return false;
        }
    }
    settings = parsed;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Network objects

NetworkAd::NetworkAd(SimulatedAdNetwork* network, const std::string& code)
    : m_network(network), m_code(code), m_alive(std::make_shared<bool>(true)) {}

NetworkAd::~NetworkAd() = default;

void NetworkAd::after(float seconds, std::function<void()> function) {
    // m_alive is owned only by this object, so its timers stop once the object is destroyed.
    runLater(seconds, m_alive, std::move(function));
}

void NetworkAd::raise(NetworkEvent event, const std::string& detail) {
    // Forwards to the network, so the event gets the same deferred delivery and listener as every
    // other event.
    m_network->raise(event, detail);
}

BannerView::BannerView(SimulatedAdNetwork* network, const std::string& code, const Rect& frame)
    : NetworkAd(network, code), m_frame(frame) {}

// A dropped banner view stays on the screen (the view host keeps it); only its events end.
BannerView::~BannerView() {
    if (m_view != nullptr) {
        // Balances the retain in show. The view itself may remain in the view host.
        m_view->release();
    }
}

void BannerView::setFrame(const Rect& frame) {
    m_frame = frame;
    // Only a view in the tree gets the new frame now. A later show builds its view from m_frame.
    if (m_view != nullptr && m_view->getParent() != nullptr) {
        m_view->setFrame(frame);
    }
}

void BannerView::load() {
    m_network->record("banner.load " + m_code);
    // The fill is drawn now and applied after the delay. Capturing this is covered by the alive
    // token, which stops the callback once the banner is destroyed.
    const bool filled = m_network->drawFill();
    after(m_network->getSettings().delay, [this, filled]() {
        if (filled) {
            // A later load that fails keeps the ad already delivered on the strip.
            m_hasAd = true;
            if (m_view != nullptr) {
                m_view->setVisible(true);
            }
        }
        raise(filled ? NetworkEvent::BannerReceived : NetworkEvent::BannerFailed, m_code);
    });
}

bool BannerView::isShown() const {
    return m_view != nullptr && m_view->getParent() != nullptr;
}

void BannerView::show() {
    if (isShown()) {
        return;
    }
    m_network->record("banner.show " + m_code);
    // An earlier view that is no longer in the tree is released before a new one replaces it.
    if (m_view != nullptr) {
        m_view->release();
    }
    // See-through enough that a button of the game under the strip still shows; the strip is a picture
    // with nothing to tap, so that button also takes its taps.
    m_view = view::OverlayView::create("banner", m_network->getAgent(), m_frame, Color4B(240, 190, 60, 175), false);
    m_view->setPassesTouches(true);
    // Retained so that m_view stays valid however the view host treats the view.
    m_view->retain();
    const Vec2 scale = view::ViewHost::designScale();
    m_view->addText(m_network->getAgent() + " banner ad " + FONT_COLOUR_NOTE, 18 / scale.y,
                    Vec2(m_frame.size.width / 2, m_frame.size.height / 2), Color3B(40, 30, 10));
    // Hidden until a fill has arrived. A later successful load makes it visible.
    m_view->setVisible(m_hasAd);
    view::ViewHost::addView(m_view, 10);
}

void BannerView::hide() {
    if (m_view != nullptr) {
        m_network->record("banner.hide " + m_code);
        m_view->dismiss();
        m_view->release();
        m_view = nullptr;
    }
}

Interstitial::~Interstitial() = default;

void Interstitial::load() {
    // A second load while one is pending or an ad is ready is ignored and raises nothing.
    if (m_loading || m_ready) {
        return;
    }
    m_loading = true;
    m_network->record("interstitial.load " + m_code);
    const bool filled = m_network->drawFill();
    after(m_network->getSettings().delay, [this, filled]() {
        m_loading = false;
        m_ready = filled;
        raise(filled ? NetworkEvent::InterstitialLoaded : NetworkEvent::InterstitialFailed, m_code);
    });
}

bool Interstitial::present() {
    if (!m_ready) {
        return false;
    }
    // Cleared before the failure draw, so even a failed present uses up the loaded ad and needs a
    // new load.
    m_ready = false;
    m_network->record("interstitial.present " + m_code);
    SimulatedAdNetwork* network = m_network;
    const std::string code = m_code;
    if (network->drawFailure()) {
        // present still returns true. The failure reaches the listener only as this event.
        after(0, [network, code]() { network->raise(NetworkEvent::InterstitialPresentFailed, code); });
        return true;
    }
    view::OverlayView* panel = view::OverlayView::create("plaque", network->getAgent(),
                                                        SimulatedAdNetwork::fullScreen(), Color4B(30, 60, 90, 245), true);
    const Rect frame = panel->getFrame();
    const Vec2 scale = view::ViewHost::designScale();
    panel->addText(network->getAgent() + " interstitial ad " + FONT_COLOUR_NOTE, 30 / scale.y,
                   Vec2(frame.size.width / 2, frame.size.height / 2));
    // The panel may outlive this object: its callbacks hold only the network.
    auto close = [panel, network, code]() {
        // close can run from the button and from the timer. A panel that is no longer in the tree
        // makes a later call do nothing.
        if (panel->getParent() == nullptr) {
            return;
        }
        panel->dismiss();
        network->raise(NetworkEvent::InterstitialDismissed, code);
    };
    panel->addButton("close", "Close", Rect(frame.size.width - 130 / scale.x, 20 / scale.y, 110 / scale.x, 50 / scale.y),
                     close);
    view::ViewHost::addView(panel, 20);
    network->raise(NetworkEvent::InterstitialPresented, code);
    // With closeSeconds 0, the panel stays until its button is tapped.
    if (network->getSettings().closeSeconds > 0) {
        // held keeps the panel until the timer goes.
        runOnce(network->getSettings().closeSeconds, [held = holdView(panel), close]() { close(); });
    }
    return true;
}

Splash::~Splash() = default;

void Splash::loadAndDisplay(const Rect& frame) {
    m_network->record("splash.load " + m_code);
    const bool filled = m_network->drawFill();
    SimulatedAdNetwork* network = m_network;
    const std::string code = m_code;
    // This timer carries the splash's own token, so destroying the splash before the delay cancels
    // the whole display. The panel's callbacks hold only the network.
    after(m_network->getSettings().delay, [network, code, filled, frame]() {
        if (!filled) {
            network->raise(NetworkEvent::SplashFailed, code);
            return;
        }
        view::OverlayView* panel =
            view::OverlayView::create("splash", network->getAgent(), frame, Color4B(255, 255, 255, 255), true);
        const Vec2 scale = view::ViewHost::designScale();
        panel->addText(network->getAgent() + " splash ad " + FONT_COLOUR_NOTE, 30 / scale.y,
                       Vec2(frame.size.width / 2, frame.size.height / 2), Color3B(60, 60, 60));
        auto dismiss = [panel, network, code]() {
            if (panel->getParent() == nullptr) {
                return;
            }
            panel->dismiss();
            network->raise(NetworkEvent::SplashDismissed, code);
        };
        panel->addButton("skip", "Skip", Rect(frame.size.width - 130 / scale.x, 20 / scale.y, 110 / scale.x,
                                              50 / scale.y),
                         dismiss);
        view::ViewHost::addView(panel, 30);
        network->raise(NetworkEvent::SplashPresented, code);
        // With closeSeconds 0 the splash closes after 3 s, unlike the interstitial, which then
        // waits for its button.
        const float seconds = network->getSettings().closeSeconds > 0 ? network->getSettings().closeSeconds : 3.0f;
        // held keeps the panel until the timer goes.
        runOnce(seconds, [held = holdView(panel), dismiss]() { dismiss(); });
    });
}

// ---------------------------------------------------------------------------------------------
// Networks

SimulatedAdNetwork* SimulatedAdNetwork::get(const std::string& agent) {
    // operator[] inserts an empty slot for a new agent. The pointer returned stays valid until
    // destroyAll, because map nodes do not move.
    std::unique_ptr<SimulatedAdNetwork>& slot = networks()[agent];
    if (!slot) {
        slot.reset(new SimulatedAdNetwork(agent));
    }
    return slot.get();
}

void SimulatedAdNetwork::destroyAll() {
    // Destroys every network, so pointers obtained from get no longer refer to live objects.
    networks().clear();
}

void SimulatedAdNetwork::setDefaultSettings(const NetworkSettings& settings) {
    defaultSettings() = settings;
    for (auto& entry : networks()) {
        // Replaces the settings of every existing network, including any that were set one by one.
        entry.second->setSettings(settings);
    }
}

NetworkSettings SimulatedAdNetwork::getDefaultSettings() {
    return defaultSettings();
}

SimulatedAdNetwork::SimulatedAdNetwork(const std::string& agent)
    : m_agent(agent), m_settings(defaultSettings()), m_alive(std::make_shared<bool>(true)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // Reset first, so timers still pending for this network find the token expired.
    m_alive.reset();
    // The scheduler and views are touched only while a Director exists.
    if (Director::isCreated()) {
        if (m_videoView != nullptr) {
            Director::getInstance()->getScheduler()->unschedule("countdown", m_videoView);
        }
        // Dismisses the overlay views the view host finds for this agent.
        for (view::OverlayView* view : view::ViewHost::findViews("", m_agent)) {
            view->dismiss();
        }
    }
}

Rect SimulatedAdNetwork::fullScreen() {
    const Size screen = view::ViewHost::getScreenSize();
    return Rect(0, 0, screen.width, screen.height);
}

void SimulatedAdNetwork::after(float seconds, std::function<void()> function) {
    runLater(seconds, m_alive, std::move(function));
}

void SimulatedAdNetwork::raise(NetworkEvent event, const std::string& detail) {
    // Delivered on a later pass of the main thread, to the listener of that moment.
    after(0, [this, event, detail]() {
        if (m_listener != nullptr) {
            m_listener->onNetworkEvent(event, detail);
        }
    });
}

bool SimulatedAdNetwork::drawFill() const {
    return percentDraw(m_settings.fill);
}

bool SimulatedAdNetwork::drawFailure() const {
    return percentDraw(m_settings.failure);
}

void SimulatedAdNetwork::start(const std::string& appId) {
    record("start " + appId);
}

void SimulatedAdNetwork::requestVideo(const std::string& placement) {
    record("request " + placement);
    // Stored even when the request is ignored, so the next reload and the close events use the
    // latest placement.
    m_placement = placement;
    // Keeps at most one pending request and one ready video at a time.
    if (m_videoRequested || m_videoReady) {
        return;
    }
    m_videoRequested = true;
    const bool filled = drawFill();
    after(m_settings.delay, [this, placement, filled]() {
        m_videoRequested = false;
        if (!filled) {
            raise(NetworkEvent::VideoRequestFailed, placement);
            return;
        }
        m_videoReady = true;
        // Raised in this order, so listeners see VideoReady before PlayableChanged "1".
        raise(NetworkEvent::VideoReady, placement);
        raise(NetworkEvent::PlayableChanged, "1");
    });
}

bool SimulatedAdNetwork::playVideo(const std::string& placement) {
    record("play " + placement);
    // Refused when no video is ready, when one is already on screen, or when the failure draw
    // hits. A failure draw leaves the video ready.
    if (!m_videoReady || m_videoView != nullptr || drawFailure()) {
        logTag("ADLog", "%s: no video can play", m_agent.c_str());
        return false;
    }
    view::OverlayView* panel =
        view::OverlayView::create("video", m_agent, fullScreen(), Color4B(12, 12, 16, 250), true);
    const Rect frame = panel->getFrame();
    const Vec2 scale = view::ViewHost::designScale();
    panel->addText(m_agent + " rewarded video " + FONT_COLOUR_NOTE, 32 / scale.y,
                   Vec2(frame.size.width / 2, frame.size.height * 0.4f));
    Label* countdown = panel->addText("", 26 / scale.y, Vec2(frame.size.width / 2, frame.size.height * 0.55f),
                                      Color3B(255, 220, 120));
    panel->addButton("close", "Close", Rect(frame.size.width - 130 / scale.x, 20 / scale.y, 110 / scale.x, 50 / scale.y),
                     [this]() { finishVideo(false); });
    view::ViewHost::addView(panel, 40);
    m_videoView = panel;
    raise(NetworkEvent::VideoStarted, placement);
    // Shared so that the repeating lambda keeps its count across ticks.
    auto left = std::make_shared<float>(m_settings.videoSeconds);
    // Adding 0.99 rounds up, so 14.2 s left shows 15 and exactly 15.0 also shows 15.
    countdown->setString("Reward in " + std::to_string(static_cast<int>(*left + 0.99f)) + " s");
    // Runs every frame under the "countdown" key on the panel, which lets finishVideo and the
    // destructor unschedule it.
    Director::getInstance()->getScheduler()->schedule(
        [this, countdown, left](float dt) {
            *left -= dt;
            if (*left <= 0) {
                // finishVideo unschedules this same timer and dismisses the panel.
                finishVideo(true);
                return;
            }
            countdown->setString("Reward in " + std::to_string(static_cast<int>(*left + 0.99f)) + " s");
        },
        panel, 0, false, "countdown");
    return true;
}

bool SimulatedAdNetwork::finishVideo(bool completed) {
    // A second call, such as the close button after the countdown, returns false and raises
    // nothing.
    if (m_videoView == nullptr) {
        return false;
    }
    view::OverlayView* panel = m_videoView;
    m_videoView = nullptr;
    Director::getInstance()->getScheduler()->unschedule("countdown", panel);
    panel->dismiss();
    m_videoReady = false;
    // The three events are queued in this order and delivered in it: result, PlayableChanged "0",
    // then VideoClosed.
    raise(completed ? NetworkEvent::VideoCompleted : NetworkEvent::VideoSkipped, m_placement);
    raise(NetworkEvent::PlayableChanged, "0");
    raise(NetworkEvent::VideoClosed, m_placement);
    // The reload draws a new fill, and its events follow after the configured delay.
    if (m_reloadsItself) {
        requestVideo(m_placement);
    }
    return true;
}

} // namespace ad
} // namespace kelno
