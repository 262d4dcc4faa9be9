#include "LinuxHost.h"

#include "DisplayLoss.h"
#include "GameEnd.h"
#include "HostReport.h"
#include "InputScript.h"

#ifdef TDGAME_HAVE_WEBKIT
#include "GtkWebView.h"
#endif

#include "kelno/ad/adapters/VBAdUtils.h"
#include "kelno/ad/networks/SimulatedAdNetwork.h"
#include "kelno/channel/ServerSettings.h"
#include "kelno/channel/StartServices.h"
#include "kelno/core/Log.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/Platform.h"
#include "kelno/core/Workers.h"
#include "kelno/core/ZpFileCache.h"
#include "kelno/pay/SandboxStore.h"
#include "kelno/web/WebView.h"

#include "cocos2d.h"
#include "platform/desktop/GLViewImpl.h"
#include "renderer/Image.h"

#include <chrono>
#include <cstdio>
#include <thread>

USING_NS_CC;

namespace {

std::string& deviceModel() {
    static std::string model = "Linux";
    return model;
}

// The Info.plist value of a key, or "" (a simple reader: the push key is a plain string entry).
std::string infoPlistValue(const std::string& key) {
    const ValueMap info =
        FileUtils::getInstance()->getValueMapFromFile(kelno::Platform::getBundlePath() + "/Info.plist");
    auto found = info.find(key);
    return found == info.end() ? std::string() : found->second.asString();
}

} // namespace

LinuxHost::LinuxHost(const HostOptions& options) : m_options(options), m_lastFrame(nullptr) {}

const std::string& LinuxHost::getDeviceModel() {
    return deviceModel();
}

void LinuxHost::setDeviceModel(const std::string& model) {
    deviceModel() = model;
    kelno::ad::VBAdUtils::setDeviceModel(model);
}

GLView* LinuxHost::createView() {
    // Landscape: the frame of a phone or of a tablet, in points.
    const Size frame = m_options.ipad ? Size(960, 640) : Size(1136, 640);
    if (!m_options.headless) {
        // The player may resize or maximise the window; the game shows letterboxed in it.
        // Without a window nobody would see the game, nor close it: it does not run then.
        return GLViewImpl::createWithRect("tdgame", Rect(0, 0, frame.width, frame.height), 1.0f, true);
    }
    return GLViewHeadless::create("tdgame", frame);
}

void LinuxHost::startPushService() {
    m_push.requestPermission();
    m_push.registerWithLaunchOptions(infoPlistValue("PushApiKey"), "");
    m_push.clearBadge();
}

void LinuxHost::captureLastFrames(GLView* view) {
    auto* window = dynamic_cast<GLViewImpl*>(view);
    if (window == nullptr) {
        return;
    }
    // With a frame limit only the last frame is read; otherwise every frame, keeping the latest,
    // since the window may close at any time.
    Director::getInstance()->getScheduler()->schedule(
        [this, window](float) {
            const unsigned long frame = Director::getInstance()->getTotalFrames() + 1;
            if (m_options.frames != 0 && frame < m_options.frames) {
                return;
            }
            window->requestFrameCapture([this](Image* image) {
                if (image == nullptr) {
                    return;
                }
                image->retain();
                if (m_lastFrame != nullptr) {
                    m_lastFrame->release();
                }
                m_lastFrame = image;
            });
        },
        this, 0, false, "LinuxHost.screenshot");
}

bool LinuxHost::writeScreenshot() {
    if (m_lastFrame == nullptr) {
        kelno::logTag("LinuxHost", "no frame was drawn to write to %s", m_options.screenshot.c_str());
        return false;
    }
    const bool written = m_lastFrame->saveToFile(m_options.screenshot);
    m_lastFrame->release();
    m_lastFrame = nullptr;
    if (!written) {
        kelno::logTag("LinuxHost", "cannot write %s", m_options.screenshot.c_str());
    }
    return written;
}

void LinuxHost::holdMainThreadAt(unsigned long frame) {
    Director::getInstance()->getScheduler()->schedule(
        [frame](float) {
            if (Director::getInstance()->getTotalFrames() + 1 < frame) {
                return;
            }
            kelno::logTag("LinuxHost", "the main thread is held for good at frame %lu (--hold-at)", frame);
            for (;;) {
                std::this_thread::sleep_for(std::chrono::hours(1));
            }
        },
        this, 0, false, "LinuxHost.hold");
}

void LinuxHost::startOnlineServices() {
    kelno::ServerSettings::setServer(m_options.server);
    kelno::pay::SandboxStore::Answer answer = kelno::pay::SandboxStore::Answer::Bought;
    kelno::pay::SandboxStore::parseAnswer(m_options.store, answer);
    kelno::pay::SandboxStore::getInstance()->setDefaultAnswer(answer);
    kelno::ad::NetworkSettings networks;
    // Without a player nobody closes an interstitial: it closes by itself.
    if (m_options.headless) {
        networks.closeSeconds = 3;
    }
    kelno::ad::NetworkSettings::parse(m_options.ads, networks);
    kelno::ad::SimulatedAdNetwork::setDefaultSettings(networks);
    startWebViews();
}

void LinuxHost::startWebViews() {
    // Headless there is no screen for pages: addresses are logged, never opened.
    if (m_options.headless) {
        return;
    }
#ifdef TDGAME_HAVE_WEBKIT
    kelno::web::setUrlOpener(tdgame::openInBrowser);
    if (tdgame::GtkWebViews::start()) {
        kelno::web::setWebViewFactory(tdgame::GtkWebViews::factory());
    }
#endif
}

int LinuxHost::run() {
    Application* application = Application::getInstance();
    if (application == nullptr) {
        kelno::logTag("LinuxHost", "no application object");
        return 1;
    }
    // The view is built with the attributes the application asks for.
    application->initGLContextAttrs();
    // A display that goes away while the window is made ends the game as later on.
    if (!m_options.headless) {
        DisplayLoss::guard();
    }
    GLView* view = createView();
    if (view == nullptr) {
        DisplayLoss::stopWatching();
        std::fprintf(stderr, "tdgame: no window can be opened (its display is not there, or it went away): the game "
                             "does not run without one. Start it with --headless to run it without a window\n");
        return 1;
    }
    startPushService();
    Director::getInstance()->setOpenGLView(view);
    if (!m_options.screenshot.empty()) {
        captureLastFrames(view);
    }
    startOnlineServices();
    // After the web views started: GTK sets the process's handler of a lost display of its own.
    DisplayLoss::watch(view, [this]() { closeAmidFrame(); });
    InputScript input;
    if (!m_options.input.empty()) {
        std::string error;
        if (!input.load(m_options.input, error)) {
            std::fprintf(stderr, "tdgame: %s\n", error.c_str());
            return 2;
        }
        input.attach();
    }
    if (m_options.report) {
        m_report.watch();
    }
    if (m_options.holdAtFrame != 0) {
        holdMainThreadAt(m_options.holdAtFrame);
    }
    application->setFrameLimit(m_options.frames);
    return close(application->run());
}

int LinuxHost::close(int exitCode) {
    m_closing = true;
    DisplayLoss::stopWatching();
    // However the loop ended (the window closed, the frame limit, the back key's quit, a signal, the
    // display gone): a redeem code the server may have used up is kept on disk (its receipt written)
    // before the game closes. Then a worker's result that comes later is dropped: no frame will run
    // it, and no game code may run on a worker's thread.
    GameEnd::waitForCarriedWork();
    kelno::closeMainThreadHandOver();
    printReport();
    // The services' loops (the channel fetch's pause, the ads' watchdog) end with their services.
    kelno::stopServices();
    if (exitCode == 0 && !m_options.screenshot.empty() && !writeScreenshot()) {
        exitCode = 1;
    }
    if (DisplayLoss::happened()) {
        kelno::logTag("LinuxHost", "the game closed without its display");
    }
    UserDefault::destroyInstance();
    // Deletes the sound copies written to the writable folder during this run.
    ZpFileCache::destroyInstance();
    return exitCode;
}

void LinuxHost::closeAmidFrame() {
    if (m_closing) {
        // The usual closing runs already, further down this thread: it cannot go on.
        return;
    }
    m_closing = true;
    GameEnd::waitForCarriedWork();
    kelno::closeMainThreadHandOver();
    printReport();
    kelno::logTag("LinuxHost", "the game closed without its display, amid a frame: the saved values that frame "
                               "changed are not written (they reach the disk whole, at a frame's end)");
    ZpFileCache::destroyInstance();
    GameEnd::finish(1);
}

void LinuxHost::printReport() {
    if (m_options.report) {
        std::fputs(m_report.text().c_str(), stdout);
        std::fflush(stdout);
    }
}
