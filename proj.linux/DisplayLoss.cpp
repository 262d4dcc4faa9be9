#include "DisplayLoss.h"

#ifdef TDGAME_HAVE_WEBKIT
#include "GtkWebView.h"
#endif

#include "kelno/core/Log.h"

#include "platform/Application.h"
#include "platform/desktop/GLViewImpl.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

cocos2d::GLViewImpl* s_window = nullptr;
std::atomic<bool> s_lost{false};

// Called by Xlib on the thread whose call found the connection broken (in this game the main
// thread: only it uses the displays). Makes no call of the display.
void onLost(Display* display) {
    const int error = errno;
    if (s_lost.exchange(true)) {
        return;
    }
    kelno::log("the display %s is gone (%s): the game closes as when its window is closed, without it",
               DisplayString(display), std::strerror(error));
    if (s_window != nullptr) {
        s_window->loseDisplay();
    }
    cocos2d::Application::requestEnd("the display went away");
#ifdef TDGAME_HAVE_WEBKIT
    tdgame::GtkWebViews::loseDisplay();
#endif
}

// The process's handler, in place of Xlib's and GDK's (which end the process).
int onIOError(Display* display) {
    onLost(display);
    return 0;
}

// Each watched display's last step after its I/O error: returning, the process goes on (Xlib's own
// exits). Every later call of the display returns at once.
void onIOErrorExit(Display* display, void*) {
    onLost(display);
}

void watchDisplay(Display* display) {
    if (display != nullptr) {
        XSetIOErrorExitHandler(display, onIOErrorExit, nullptr);
    }
}

Display* windowDisplay(cocos2d::GLViewImpl* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window->getWindow() == nullptr || !SDL_GetWindowWMInfo(window->getWindow(), &info) ||
        info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

} // namespace

namespace DisplayLoss {

void watch(cocos2d::GLView* view) {
    auto* window = dynamic_cast<cocos2d::GLViewImpl*>(view);
    Display* shown = window != nullptr ? windowDisplay(window) : nullptr;
    Display* pages = nullptr;
#ifdef TDGAME_HAVE_WEBKIT
    pages = static_cast<Display*>(tdgame::GtkWebViews::xDisplay());
#endif
    if (shown == nullptr && pages == nullptr) {
        return;
    }
    s_window = shown != nullptr ? window : nullptr;
    XSetIOErrorHandler(onIOError);
    watchDisplay(shown);
    watchDisplay(pages);
}

bool happened() {
    return s_lost.load();
}

} // namespace DisplayLoss
