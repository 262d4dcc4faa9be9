#include "GameEnd.h"

#include "EndSignals.h"

#include "kelno/core/Log.h"
#include "kelno/core/Workers.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Who ends the process: nobody yet, the main thread (the usual way) or the end's thread.
enum Taker : int { NOBODY = 0, MAIN_THREAD = 1, END_THREAD = 2 };

// Plain lock-free atomics, set from signal handlers, never destroyed.
std::atomic<bool> s_asked{false};
std::atomic<bool> s_withoutDisplay{false};
std::atomic<bool> s_mainThreadHeld{false};
std::atomic<int> s_taker{NOBODY};
// The pipe's end that wakes the end's thread; -1 before it is started.
std::atomic<int> s_wakeFd{-1};
std::atomic<unsigned> s_endBoundSeconds{static_cast<unsigned>(GameEnd::END_BOUND.count())};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may ask for the end");

// Never destroyed: the end's thread may still wait on it while the process exits.
struct EndState {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool carried = false;
    std::chrono::milliseconds closingTime = GameEnd::CLOSING_TIME;
};

EndState& endState() {
    static EndState* const state = new EndState();
    return *state;
}

struct Status {
    int signal; // 0 when the process ends with an exit code
    int code;   // the status a parent sees (128 + the signal's number)
};

// Reads atomics only: the backstop's signal handler calls it too.
Status statusOf(int exitCode) {
    const int signal = EndSignals::received();
    if (signal != 0) {
        return {signal, 128 + signal};
    }
    return {0, s_withoutDisplay.load() ? 1 : exitCode};
}

void logLastLine(const Status& status) {
    if (status.signal != 0) {
        kelno::log("the game ends by %s (exit status %d)", EndSignals::nameOf(status.signal), status.code);
    } else {
        kelno::log("the game ends with exit code %d", status.code);
    }
}

// Ends the process at once, without static destructors: by the signal that came, else with the code.
[[noreturn]] void endNow(const Status& status) {
    std::fflush(stdout);
    std::fflush(stderr);
    if (status.signal != 0) {
        EndSignals::endAsAsked();
    }
    ::_exit(status.code);
}

// Async-signal-safe.
void wake() {
    const int fd = s_wakeFd.load();
    if (fd >= 0) {
        const char byte = 1;
        const ssize_t written = ::write(fd, &byte, 1);
        static_cast<void>(written);
    }
}

void writeLine(const char* line) {
    const ssize_t written = ::write(STDOUT_FILENO, line, std::strlen(line));
    static_cast<void>(written);
}

// The backstop: the kernel's timer, which no thread's state can hold up, ends a process whose end has
// not come within END_BOUND of being asked for (a thread the display's driver stopped holding what
// the end's thread waits for). Only async-signal-safe calls.
void onEndBoundPassed(int) {
    const Status status = statusOf(1);
    writeLine(status.signal != 0 ? "the game's end has not come within its bound: the process ends now by its signal\n"
                                 : "the game's end has not come within its bound: the process ends now, exit code 1\n");
    if (status.signal != 0) {
        struct sigaction fallback;
        std::memset(&fallback, 0, sizeof(fallback));
        fallback.sa_handler = SIG_DFL;
        sigaction(status.signal, &fallback, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, status.signal);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        raise(status.signal);
    }
    ::_exit(status.code);
}

void installBackstop() {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = onEndBoundPassed;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
}

[[noreturn]] void stopHere() {
    sigset_t none;
    sigemptyset(&none);
    for (;;) {
        ::sigsuspend(&none);
    }
}

// What the wait for a redeem code's answer adds to its line: after a SIGINT or SIGTERM, another one
// ends the game at once (EndSignals), and the answer is then lost.
std::string carriedWaitNote() {
    const int signal = EndSignals::received();
    if (signal == SIGINT || signal == SIGTERM) {
        return " (another SIGINT or SIGTERM, a second Ctrl-C, now ends the game at once and loses it)";
    }
    return std::string();
}

// Waits on the pipe until done() or the deadline; a wake-up is a byte in the pipe. The poll's own
// time-out only guards against a wake-up lost with a pipe that failed.
template <typename Done>
void waitOnPipe(int readFd, Done done, Clock::time_point deadline) {
    while (!done()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return;
        }
        pollfd woken{readFd, POLLIN, 0};
        if (::poll(&woken, 1, static_cast<int>(std::min<long long>(left, 1000))) > 0) {
            char bytes[16];
            while (::read(readFd, bytes, sizeof(bytes)) > 0) {
            }
        }
    }
}

void endThread(int readFd) {
    waitOnPipe(
        readFd, [] { return s_asked.load(); }, Clock::time_point::max());
    kelno::waitForCarryingWorkers(carriedWaitNote());
    EndState& state = endState();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.carried = true;
    }
    state.changed.notify_all();
    waitOnPipe(
        readFd, [] { return s_taker.load() != NOBODY || s_mainThreadHeld.load(); }, Clock::now() + state.closingTime);
    int nobody = NOBODY;
    if (!s_taker.compare_exchange_strong(nobody, END_THREAD)) {
        return; // the main thread ends the process
    }
    if (s_mainThreadHeld.load()) {
        kelno::log("the main thread cannot close the game: the process ends now without its closing; its sound "
                   "copies go at the next start");
    } else {
        kelno::log("the game has not closed within %lld s of the end of its wait (its main thread is held, in the "
                   "display's driver for one): the process ends now without its closing; its sound copies go at "
                   "the next start",
                   static_cast<long long>((state.closingTime.count() + 999) / 1000));
    }
    const Status status = statusOf(1);
    logLastLine(status);
    endNow(status);
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

} // namespace

namespace GameEnd {

void start(std::chrono::milliseconds closingTime, std::chrono::seconds endBound) {
    EndState& state = endState();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.started) {
        return;
    }
    s_endBoundSeconds.store(static_cast<unsigned>(std::max<long long>(1, endBound.count())));
    installBackstop();
    int fds[2];
    // Neither end blocks: a signal handler never waits on a full pipe, and the thread empties it.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        kelno::log("the game's end has no thread of its own (no pipe: %s): its main thread ends it alone",
                   std::strerror(errno));
        return;
    }
    state.closingTime = closingTime;
    try {
        std::thread(endThread, fds[0]).detach();
    } catch (const std::system_error& error) {
        ::close(fds[0]);
        ::close(fds[1]);
        kelno::log("the game's end has no thread of its own (%s): its main thread ends it alone", error.what());
        return;
    }
    s_wakeFd.store(fds[1]);
    state.started = true;
    if (s_asked.load()) {
        wake();
    }
}

void ask() {
    if (!s_asked.exchange(true)) {
        ::alarm(s_endBoundSeconds.load());
    }
    wake();
}

void askWithoutDisplay() {
    s_withoutDisplay.store(true);
    ask();
}

void waitForCarriedWork() {
    ask();
    EndState& state = endState();
    std::unique_lock<std::mutex> lock(state.mutex);
    if (!state.started) {
        lock.unlock();
        kelno::waitForCarryingWorkers(carriedWaitNote());
        return;
    }
    state.changed.wait(lock, [&state] { return state.carried; });
}

int finish(int exitCode) {
    int nobody = NOBODY;
    if (!s_taker.compare_exchange_strong(nobody, MAIN_THREAD)) {
        stopHere(); // the end's thread ends the process
    }
    wake();
    const std::vector<std::string> running = kelno::waitForAllWorkers(WORKERS_GRACE);
    if (!running.empty()) {
        kelno::log("still running: %s; the process ends now, without its static destructors, which they could meet",
                   joined(running).c_str());
    }
    const Status status = statusOf(exitCode);
    logLastLine(status);
    // A game without its display ends without the destructors of what lived on it.
    if (status.signal != 0 || !running.empty() || s_withoutDisplay.load()) {
        endNow(status);
    }
    // The usual end of main: the backstop is no longer needed.
    ::alarm(0);
    return status.code;
}

bool taken() {
    return s_taker.load() != NOBODY;
}

void holdForGood() {
    s_mainThreadHeld.store(true);
    ask();
    stopHere();
}

} // namespace GameEnd
