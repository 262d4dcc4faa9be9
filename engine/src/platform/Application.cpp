#include "platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/Director.h"
#include "base/ccMacros.h"
#include "platform/FileUtils.h"
#include "platform/GLView.h"

namespace cocos2d {

Application* Application::sm_pSharedApplication = nullptr;

namespace {

// Set from signal handlers: a plain lock-free atomic, never destroyed.
std::atomic<const char*> s_endRequest{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "a signal handler may store the end request");

} // namespace

void Application::requestEnd(const char* why) {
    const char* none = nullptr;
    s_endRequest.compare_exchange_strong(none, why);
}

const char* Application::endRequest() {
    return s_endRequest.load();
}

Application::Application() : _animationInterval(16666667), _frameLimit(0) {
    sm_pSharedApplication = this;
}

Application::~Application() {
    if (sm_pSharedApplication == this)
        sm_pSharedApplication = nullptr;
}

Application* Application::getInstance() {
    return sm_pSharedApplication;
}

void Application::setAnimationInterval(float interval) {
    _animationInterval = static_cast<long>(interval * 1000000000.0);
}

void Application::setResourceRootPath(const std::string& rootResDir) {
    _resourceRootPath = rootResDir;
    if (!_resourceRootPath.empty() && _resourceRootPath.back() != '/')
        _resourceRootPath += '/';
    FileUtils* fileUtils = FileUtils::getInstance();
    std::vector<std::string> searchPaths = fileUtils->getSearchPaths();
    searchPaths.insert(searchPaths.begin(), _resourceRootPath);
    fileUtils->setSearchPaths(searchPaths);
}

const char* Application::whyLoopEnded(GLView* glview, bool directorEnded, unsigned long frames) const {
    if (glview->isDisplayLost())
        return "the display went away";
    if (const char* why = endRequest())
        return why;
    if (directorEnded)
        return "the game ended it";
    if (glview->windowShouldClose())
        return "the window was closed";
    if (_frameLimit > 0 && frames >= _frameLimit)
        return "the frame limit was reached";
    return "the game ended it";
}

int Application::run() {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching())
        return 1;

    Director* director = Director::getInstance();
    GLView* glview = director->getOpenGLView();
    if (glview == nullptr) {
        CCLOG("Application::run: the application set no view on the Director");
        return 1;
    }
    glview->retain();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    unsigned long frames = 0;
    bool directorEnded = false;
    // Headless frames take the animation interval as dt. With a frame limit (tests, measurements) they
    // follow each other at once; without one somebody is playing without a display, and the frames are
    // paced like a window's so that the run neither holds a core nor runs ahead of the wall clock.
    // A window's frames with a limit (scripted runs, screenshots) take the same fixed dt: frame N of
    // such a run shows the game where the same headless run is at frame N, however slow the drawing.
    const bool headless = glview->isHeadless();
    const bool paced = !headless || _frameLimit == 0;
    const bool fixedStep = headless || _frameLimit > 0;
    // Checked before every frame and every pause between frames: an end asked for (a signal) ends
    // the loop within one frame's pause.
    while (!glview->windowShouldClose() && endRequest() == nullptr) {
        if (paced) {
            auto now = Clock::now();
            auto interval = std::chrono::nanoseconds(_animationInterval);
            if (now - last < interval) {
                std::this_thread::sleep_for(interval - (now - last));
                continue;
            }
            last = now;
        }
        if (fixedStep)
            director->mainLoop(director->getAnimationInterval());
        else
            director->mainLoop();
        if (!Director::isCreated()) {
            directorEnded = true;
            break;
        }
        glview->pollEvents();
        ++frames;
        if (_frameLimit > 0 && frames >= _frameLimit)
            break;
    }
    log("the game loop ends after %lu frames: %s", frames, whyLoopEnded(glview, directorEnded, frames));

    if (glview->isDisplayLost()) {
        // The Director's end would release the window, its GL context and what lives on the display:
        // nothing may touch a display that is gone. The process ends without them.
        glview->release();
        return 0;
    }
    if (!directorEnded && Director::isCreated()) {
        director->end();
        director->mainLoop();
    }
    glview->release();
    return 0;
}

LanguageType Application::getCurrentLanguage() {
    const char* code = getCurrentLanguageCode();
    struct Entry {
        const char* code;
        LanguageType type;
    };
    static const Entry table[] = {
        {"zh", LanguageType::CHINESE},   {"en", LanguageType::ENGLISH},   {"fr", LanguageType::FRENCH},
        {"it", LanguageType::ITALIAN},   {"de", LanguageType::GERMAN},    {"es", LanguageType::SPANISH},
        {"nl", LanguageType::DUTCH},     {"ru", LanguageType::RUSSIAN},   {"ko", LanguageType::KOREAN},
        {"ja", LanguageType::JAPANESE},  {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE},
        {"ar", LanguageType::ARABIC},    {"nb", LanguageType::NORWEGIAN}, {"pl", LanguageType::POLISH},
        {"tr", LanguageType::TURKISH},   {"uk", LanguageType::UKRAINIAN}, {"ro", LanguageType::ROMANIAN},
        {"bg", LanguageType::BULGARIAN},
    };
    for (const auto& entry : table) {
        if (std::strcmp(entry.code, code) == 0)
            return entry.type;
    }
    return LanguageType::ENGLISH;
}

// The two-letter language of LC_ALL, LC_MESSAGES or LANG ("en" when none is set).
const char* Application::getCurrentLanguageCode() {
    static char code[3] = {0};
    const char* sources[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : sources) {
        const char* value = std::getenv(name);
        if (value && std::strlen(value) >= 2 && std::strcmp(value, "C") != 0 && std::strncmp(value, "POSIX", 5) != 0) {
            code[0] = value[0];
            code[1] = value[1];
            code[2] = '\0';
            return code;
        }
    }
    return "en";
}

std::string Application::getVersion() {
    FileUtils* files = FileUtils::getInstance();
    const ValueMap info = files->getValueMapFromFile(files->getDefaultResourceRootPath() + "Info.plist");
    for (const char* key : {"CFBundleShortVersionString", "CFBundleVersion"}) {
        auto found = info.find(key);
        if (found != info.end() && !found->second.asString().empty())
            return found->second.asString();
    }
    return "";
}

namespace {

// Only web addresses reach the browser: an address from outside cannot pick another program, a
// file or a command-line option of the opener.
bool isWebAddress(const std::string& url) {
    std::string lower(url.size(), ' ');
    std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
    return web && std::none_of(url.begin(), url.end(), [](unsigned char c) { return std::iscntrl(c); });
}

} // namespace

bool Application::openURL(const std::string& url) {
    GLView* view = Director::isCreated() ? Director::getInstance()->getOpenGLView() : nullptr;
    if (view == nullptr || view->isHeadless()) {
        log("Application::openURL: %s (headless: not opened)", url.c_str());
        return false;
    }
    if (!isWebAddress(url)) {
        log("Application::openURL: %s refused (not an http or https address)", url.c_str());
        return false;
    }
    std::string address = url;
    char program[] = "xdg-open";
    char* argv[] = {program, address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        log("Application::openURL: %s (xdg-open could not be started)", url.c_str());
        return false;
    }
    log("Application::openURL: %s (handed to xdg-open)", url.c_str());
    // The opener returns as soon as the browser has the address; collect it without holding the loop.
    // The thread holds the child's id alone and asks only the system, nothing of the process that
    // exit destroys: it may outlive main, and the end of a run need not wait for it.
    std::thread([pid]() {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace cocos2d
