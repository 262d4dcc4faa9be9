#include "DisplayLoss.h"

#include "GameEnd.h"

#ifdef TDGAME_HAVE_WEBKIT
#include "GtkWebView.h"
#endif

#include "kelno/core/Log.h"

#include "platform/Application.h"
#include "platform/desktop/GLViewImpl.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

namespace {

std::atomic<bool> s_lost{false};
// The loss's log line is written (by the thread that found the loss first).
std::atomic<bool> s_announced{false};
// Whether the display's end, seen by the watcher, is still the game's business: not once it has closed
// its window.
std::atomic<bool> s_watching{false};
// Set on the main thread before any other thread or handler can meet them, never changed after.
std::thread::id s_mainThread;
std::function<void()>* s_closeAmidFrame = nullptr; // never destroyed
// The connection of the game's own to the display, which no library ever reads or writes: the server's
// end closes it as it closes every other, and it is only looked at (polled).
int s_ownConnection = -1;
// The display's name for the log, read while it was there.
char s_displayName[128] = "";
struct sigaction s_previousFault[2];
const int FAULTS[2] = {SIGSEGV, SIGBUS};

// Async-signal-safe: write() only.
void writeLine(const char* first, const char* second, const char* third) {
    for (const char* part : {first, second, third}) {
        const ssize_t written = ::write(STDOUT_FILENO, part, std::strlen(part));
        static_cast<void>(written);
    }
}

// Lock-free flags only, so that a signal handler may call it: nothing of the display, its GL context
// or GTK is called from now on, the loop ends before its next frame, and GameEnd ends the process.
void loseDisplay() {
    cocos2d::GLViewImpl::loseDisplay();
    cocos2d::Application::requestEnd("the display went away");
#ifdef TDGAME_HAVE_WEBKIT
    tdgame::GtkWebViews::loseDisplay();
#endif
    GameEnd::askWithoutDisplay();
}

// The flags first, whoever comes first: a thread that finds the display gone goes on only once they
// are set (the end's status among them). The log line is the first finder's, and comes before what any
// other finder does next (the game's end, say).
void noticeLost(const char* name, const char* why) {
    loseDisplay();
    if (!s_lost.exchange(true)) {
        kelno::log("the display %s is gone (%s): the game closes as when its window is closed, without it", name,
                   why);
        s_announced.store(true);
        return;
    }
    for (int waited = 0; waited < 200 && !s_announced.load(); ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Whether the display's server has ended (its connections closed). Async-signal-safe.
bool serverEnded() {
    if (s_ownConnection < 0) {
        return false;
    }
    pollfd connection{s_ownConnection, POLLRDHUP, 0};
    return ::poll(&connection, 1, 0) > 0 && (connection.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// The thread in the display's library when it found the connection broken never goes back into it:
// Xlib keeps the display's lock after its handlers, its failed calls leave their answers unset (a
// window size the GL driver then draws with), and the next call may wait for ever. The main thread
// closes the game from here; any other stops.
[[noreturn]] void leaveTheLibraryForGood() {
    if (std::this_thread::get_id() == s_mainThread && s_closeAmidFrame != nullptr) {
        (*s_closeAmidFrame)();
    }
    GameEnd::holdForGood();
}

// The process's handler of a broken connection, in place of Xlib's and GDK's (which end the process),
// for every display the process opens (SDL's two, GDK's).
int onIOError(Display* display) {
    const int error = errno;
    noticeLost(DisplayString(display), std::strerror(error));
    leaveTheLibraryForGood();
}

// A display's last step after the process's handler, should another handler that returns replace ours.
void onIOErrorExit(Display* display, void*) {
    onIOError(display);
}

// A fault once the display's server has ended comes from a library that went on without it (Mesa's GLX
// dereferences the reply that never came while SDL makes the window): the display's end, not a fault
// of the game. The thread stops here, and GameEnd ends the process, after what the workers carry, with
// exit code 1. Any other fault goes on as it would have (a core, a sanitizer's report).
void onFault(int signal, siginfo_t*, void*) {
    if (s_lost.load() || serverEnded()) {
        loseDisplay();
        writeLine("the display ", s_displayName,
                  s_lost.exchange(true)
                      ? " is gone, and a thread met a fault since: it stops, and the game ends without it\n"
                      : " is gone (a fault in its library after its server ended): the game ends without it\n");
        s_announced.store(true);
        GameEnd::holdForGood();
    }
    const int index = signal == SIGSEGV ? 0 : 1;
    sigaction(signal, &s_previousFault[index], nullptr);
}

void guardAgainstFaults() {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_sigaction = onFault;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 2; ++i) {
        sigaction(FAULTS[i], &action, &s_previousFault[i]);
    }
}

// The server's end closes the connection: the watcher sees it whatever the main thread does.
void watchConnection(int fd) {
    pollfd connection{fd, POLLRDHUP, 0};
    for (;;) {
        if (::poll(&connection, 1, -1) > 0) {
            // Not once the game has closed its window, or its end has been taken (its last line logged).
            if (s_watching.load() && !GameEnd::taken()) {
                noticeLost(s_displayName, "its connection was closed");
            }
            return;
        }
        if (errno != EINTR) {
            kelno::log("the display's connection is not watched any more (%s)", std::strerror(errno));
            return;
        }
    }
}

// Whether SDL will show the window through X11: its video driver is asked for by name, or else X11 is
// the one SDL takes where an X display is named.
bool windowOnX11() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && *driver != '\0') {
        return std::strcmp(driver, "x11") == 0;
    }
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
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

void guard() {
    s_mainThread = std::this_thread::get_id();
#ifdef TDGAME_HAVE_WEBKIT
    // Else GTK's start would set GDK's handler, which ends the process, in place of ours.
    tdgame::GtkWebViews::setDisplayErrorHandlersNow();
#endif
    XSetIOErrorHandler(onIOError);
    if (!windowOnX11()) {
        return;
    }
    Display* own = XOpenDisplay(nullptr);
    if (own == nullptr) {
        // No display: no window either, and the start says so; else the window's own calls see its end.
        kelno::log("the display %s does not take a connection for its watch: its end is seen by the game's next "
                   "call of it",
                   XDisplayName(nullptr));
        return;
    }
    std::snprintf(s_displayName, sizeof(s_displayName), "%s", DisplayString(own));
    s_ownConnection = ConnectionNumber(own);
    s_watching.store(true);
    guardAgainstFaults();
    try {
        // It touches only what is never destroyed: it may outlive main.
        std::thread(watchConnection, s_ownConnection).detach();
    } catch (const std::system_error& error) {
        kelno::log("the display's connection is not watched (%s): its end is seen by the game's next call of it",
                   error.what());
    }
}

void watch(cocos2d::GLView* view, std::function<void()> closeAmidFrame) {
    s_closeAmidFrame = new std::function<void()>(std::move(closeAmidFrame));
    // Should a library have set its own handler since: no display's end ends the process without
    // ours, and each display's last step is ours too.
    XSetIOErrorHandler(onIOError);
    auto* window = dynamic_cast<cocos2d::GLViewImpl*>(view);
    if (window != nullptr) {
        if (Display* shown = windowDisplay(window)) {
            XSetIOErrorExitHandler(shown, onIOErrorExit, nullptr);
        }
    }
#ifdef TDGAME_HAVE_WEBKIT
    if (auto* pages = static_cast<Display*>(tdgame::GtkWebViews::xDisplay())) {
        XSetIOErrorExitHandler(pages, onIOErrorExit, nullptr);
    }
#endif
}

void stopWatching() {
    s_watching.store(false);
}

bool happened() {
    return s_lost.load();
}

} // namespace DisplayLoss
