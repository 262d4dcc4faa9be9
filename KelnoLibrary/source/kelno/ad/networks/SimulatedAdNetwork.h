// The ad networks of this platform: one simulated network per agent ("unity", "chance", "vungle",
// "baidu", "admob", "gdt", "adview") in place of the networks' SDKs. A network fills a load after
// a delay (or fails it), shows its ads in the game window (a rewarded video as a panel with a
// countdown and a close button, banners as a strip once a load is filled, interstitials and
// splashes over the whole screen) and raises its events later on the main thread, never inside
// the call that caused them.
// Fill, delay, failure and lengths are settings, so that tests and players can script them.
#pragma once

#include "cocos2d.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelno {
namespace view {
class OverlayView;
}
namespace ad {

struct NetworkSettings {
    // Percent of loads that deliver an ad.
    int fill = 100;
    // Seconds from a load request to its answer.
    float delay = 1.0f;
    // Percent of shows that fail (a play error, a presentation that does not happen).
    int failure = 0;
    // Length of a rewarded video in seconds.
    float videoSeconds = 6.0f;
    // Interstitials and splashes close by themselves after this many seconds; 0: the player closes them.
    float closeSeconds = 0.0f;

    // "fill=N,delay=S,failure=N,video=S,close=S", any subset; false (and nothing changed) for other text.
    static bool parse(const std::string& text, NetworkSettings& settings);
};

enum class NetworkEvent {
    VideoReady,
    VideoRequestFailed,
    VideoStarted,
    VideoCompleted,
    VideoSkipped,
    VideoError,
    VideoClosed,
    PlayableChanged,
    BannerReceived,
    BannerFailed,
    InterstitialLoaded,
    InterstitialFailed,
    InterstitialPresented,
    InterstitialPresentFailed,
    InterstitialDismissed,
    SplashPresented,
    SplashFailed,
    SplashDismissed,
};

class NetworkListener {
public:
    // detail: the placement code, or the error's text.
    virtual void onNetworkEvent(NetworkEvent event, const std::string& detail) = 0;

protected:
    ~NetworkListener() = default;
};

class SimulatedAdNetwork;

// A network object the adapters hold (a banner view, an interstitial, a splash). Its events stop
// when it is dropped; a banner it showed stays on screen until it is hidden.
class NetworkAd {
public:
    virtual ~NetworkAd();
    const std::string& getCode() const { return m_code; }

protected:
    NetworkAd(SimulatedAdNetwork* network, const std::string& code);
    // Runs the function after the delay on the main thread, unless this object is gone by then.
    void after(float seconds, std::function<void()> function);
    void raise(NetworkEvent event, const std::string& detail);

    SimulatedAdNetwork* m_network;
    std::string m_code;

private:
    std::shared_ptr<bool> m_alive;
};

class BannerView : public NetworkAd {
public:
    // Frame in screen points (origin top left).
    BannerView(SimulatedAdNetwork* network, const std::string& code, const cocos2d::Rect& frame);
    ~BannerView() override;
    const cocos2d::Rect& getFrame() const { return m_frame; }
    void setFrame(const cocos2d::Rect& frame);
    // Asks the network for an ad: received or failed after the delay.
    void load();
    // Puts the view on the screen (again); nothing while it stands. It stays empty (nothing drawn)
    // until a load has delivered an ad: a network that fills nothing shows nothing. It takes no
    // touch: a tap on it reaches the game's button under it.
    void show();
    void hide();
    bool isShown() const;
    // Whether a load has delivered an ad, so that the strip is drawn while the view stands.
    bool hasAd() const { return m_hasAd; }

private:
    cocos2d::Rect m_frame;
    view::OverlayView* m_view = nullptr;
    bool m_hasAd = false;
};

class Interstitial : public NetworkAd {
public:
    Interstitial(SimulatedAdNetwork* network, const std::string& code) : NetworkAd(network, code) {}
    ~Interstitial() override;
    void load();
    bool isReady() const { return m_ready; }
    // Shows the ad over the whole screen: presented, then dismissed when closed. False (and
    // nothing shown) when it is not ready.
    bool present();

private:
    bool m_ready = false;
    bool m_loading = false;
    view::OverlayView* m_view = nullptr;
};

class Splash : public NetworkAd {
public:
    Splash(SimulatedAdNetwork* network, const std::string& code) : NetworkAd(network, code) {}
    ~Splash() override;
    // Loads and shows itself in the frame (screen points): presented or failed, then dismissed.
    void loadAndDisplay(const cocos2d::Rect& frame);

private:
    view::OverlayView* m_view = nullptr;
};

class SimulatedAdNetwork {
public:
    // The network of an agent, made on first use with the default settings.
    static SimulatedAdNetwork* get(const std::string& agent);
    // Every network goes away, with its views (tests, shutdown).
    static void destroyAll();
    // For networks made from now on and for those that exist.
    static void setDefaultSettings(const NetworkSettings& settings);
    static NetworkSettings getDefaultSettings();

    ~SimulatedAdNetwork();

    const std::string& getAgent() const { return m_agent; }
    const NetworkSettings& getSettings() const { return m_settings; }
    void setSettings(const NetworkSettings& settings) { m_settings = settings; }

    // Events go to the listener set when they are delivered.
    void setListener(NetworkListener* listener) { m_listener = listener; }
    void raise(NetworkEvent event, const std::string& detail);

    // What was asked of the network, in order ("start", "request", "play", ...), for tests.
    const std::vector<std::string>& getCalls() const { return m_calls; }
    void record(const std::string& call) { m_calls.push_back(call); }

    // Rewarded video. start() records the app id; requestVideo() gets a video ready (or not) after
    // the delay; a network that reloads by itself asks for the next video after each one it shows.
    void start(const std::string& appId);
    void requestVideo(const std::string& placement);
    bool isVideoReady() const {
        ++m_readinessQueries;
        return m_videoReady;
    }
    // How many times the network has been asked whether a video is ready (tests).
    int getReadinessQueries() const { return m_readinessQueries; }
    // False for a play error (nothing ready, or a failure draw); otherwise the video panel shows.
    bool playVideo(const std::string& placement);
    // Ends a playing video as if its countdown ran out or its close button was pressed.
    bool finishVideo(bool completed);
    bool isPlaying() const { return m_videoView != nullptr; }
    void setReloadsItself(bool reloads) { m_reloadsItself = reloads; }

    // Whether this load is filled, and whether this show fails, by the settings.
    bool drawFill() const;
    bool drawFailure() const;

    // A frame over the whole screen, in screen points.
    static cocos2d::Rect fullScreen();

private:
    explicit SimulatedAdNetwork(const std::string& agent);
    void after(float seconds, std::function<void()> function);

    std::string m_agent;
    NetworkSettings m_settings;
    NetworkListener* m_listener = nullptr;
    std::vector<std::string> m_calls;
    bool m_videoReady = false;
    mutable int m_readinessQueries = 0;
    bool m_videoRequested = false;
    bool m_reloadsItself = false;
    std::string m_placement;
    view::OverlayView* m_videoView = nullptr;
    std::shared_ptr<bool> m_alive;
};

} // namespace ad
} // namespace kelno
