#include "LinuxHost.h"

#include "kelno/core/Log.h"
#include "kelno/core/Platform.h"
#include "kelno/core/ZpFileCache.h"

#include "cocos2d.h"

#include <fstream>
#include <map>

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

LinuxHost::LinuxHost(const HostOptions& options) : m_options(options) {}

const std::string& LinuxHost::getDeviceModel() {
    return deviceModel();
}

void LinuxHost::setDeviceModel(const std::string& model) {
    deviceModel() = model;
}

GLView* LinuxHost::createView() {
    // Landscape: the frame of a phone or of a tablet, in points.
    const Size frame = m_options.ipad ? Size(960, 640) : Size(1136, 640);
    if (!m_options.headless) {
        kelno::logTag("LinuxHost", "this build has no desktop window yet; running headless");
    }
    return GLViewHeadless::create("tdgame", frame);
}

void LinuxHost::startPushService() {
    m_push.requestPermission();
    m_push.registerWithLaunchOptions(infoPlistValue("PushApiKey"), "");
    m_push.clearBadge();
}

bool LinuxHost::writeScreenshot() {
    kelno::logTag("LinuxHost", "cannot write %s: there is no drawn frame without a window",
                  m_options.screenshot.c_str());
    return false;
}

int LinuxHost::run() {
    Application* application = Application::getInstance();
    if (application == nullptr) {
        kelno::logTag("LinuxHost", "no application object");
        return 1;
    }
    // The view is built with the attributes the application asks for.
    application->initGLContextAttrs();
    GLView* view = createView();
    startPushService();
    Director::getInstance()->setOpenGLView(view);
    application->setFrameLimit(m_options.frames);
    int exitCode = application->run();
    if (exitCode == 0 && !m_options.screenshot.empty() && !writeScreenshot()) {
        exitCode = 1;
    }
    UserDefault::destroyInstance();
    // Deletes the sound copies written to the writable folder during this run.
    ZpFileCache::destroyInstance();
    return exitCode;
}
