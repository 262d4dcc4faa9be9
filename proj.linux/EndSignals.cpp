#include "EndSignals.h"

#include "GameEnd.h"

#include "platform/Application.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

struct SignalWords {
    int signal;
    const char* name;
    // Whole log lines, each written by the handler with one write(): the first end signal, one while
    // the game already closes that does not end it at once, and one that does.
    const char* first;
    const char* meanwhile;
    const char* again;
    // What the game loop's end says.
    const char* why;
};

// A hang-up never ends the game at once: nobody is there to insist, and hang-ups come in company (a
// closed terminal's from the kernel and again from its shell, a logout's right after its SIGTERM).
// A second SIGINT or SIGTERM is somebody who means it (Ctrl-C twice).
const SignalWords WORDS[] = {
    {SIGHUP, "SIGHUP",
     "SIGHUP: the game closes as when its window is closed (a hang-up never ends it at once; a second SIGINT or "
     "SIGTERM does)\n",
     "SIGHUP: the game is already closing\n", nullptr, "SIGHUP came"},
    {SIGTERM, "SIGTERM",
     "SIGTERM: the game closes as when its window is closed (another SIGTERM or SIGINT ends it at once)\n",
     "SIGTERM: the game is already closing (another SIGTERM or SIGINT ends it at once)\n",
     "SIGTERM again: the game ends at once, without waiting for what it carries\n", "SIGTERM came"},
    {SIGINT, "SIGINT",
     "SIGINT: the game closes as when its window is closed (another SIGINT or SIGTERM ends it at once)\n",
     "SIGINT: the game is already closing (another SIGINT or SIGTERM ends it at once)\n",
     "SIGINT again: the game ends at once, without waiting for what it carries\n", "SIGINT came"},
};

// Written by the handlers: plain lock-free atomics, never destroyed. The first end signal, and how
// many SIGINT and SIGTERM came.
std::atomic<int> s_received{0};
std::atomic<int> s_insisted{0};

const SignalWords& wordsOf(int signal) {
    for (const SignalWords& words : WORDS) {
        if (words.signal == signal) {
            return words;
        }
    }
    return WORDS[1];
}

// Async-signal-safe: write() and strlen() only.
void writeLine(const char* line) {
    const ssize_t written = ::write(STDOUT_FILENO, line, std::strlen(line));
    static_cast<void>(written);
}

void setDefault(int signal) {
    struct sigaction fallback;
    std::memset(&fallback, 0, sizeof(fallback));
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
}

// Only async-signal-safe calls: atomics, write(), sigaction() and raise() (GameEnd::ask is atomics and
// write()).
void onEndSignal(int signal) {
    const int savedErrno = errno;
    const SignalWords& words = wordsOf(signal);
    int none = 0;
    const bool first = s_received.compare_exchange_strong(none, signal);
    const bool insists = words.again != nullptr && s_insisted.fetch_add(1) > 0;
    if (first) {
        writeLine(words.first);
        cocos2d::Application::requestEnd(words.why);
        GameEnd::ask();
    } else if (!insists) {
        writeLine(words.meanwhile);
    } else {
        writeLine(words.again);
        // The signal is blocked while its handler runs: raised again with its default action, it
        // ends the process as soon as the handler returns.
        setDefault(signal);
        raise(signal);
    }
    errno = savedErrno;
}

} // namespace

namespace EndSignals {

void install() {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    action.sa_handler = onEndSignal;
    // One handler at a time on a thread, whichever of the three comes.
    sigemptyset(&action.sa_mask);
    for (const SignalWords& words : WORDS) {
        sigaddset(&action.sa_mask, words.signal);
    }
    action.sa_flags = SA_RESTART;
    for (const SignalWords& words : WORDS) {
        // One the game was started with ignored (nohup, a background job of a shell) stays ignored:
        // whoever started it wants the game to outlive it.
        struct sigaction inherited;
        if (sigaction(words.signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) {
            continue;
        }
        sigaction(words.signal, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

int received() {
    return s_received.load();
}

const char* nameOf(int signal) {
    return wordsOf(signal).name;
}

void endAsAsked() {
    const int signal = received();
    if (signal == 0) {
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    setDefault(signal);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    // Not reached: the default action of the three ends the process.
    ::_exit(128 + signal);
}

} // namespace EndSignals
