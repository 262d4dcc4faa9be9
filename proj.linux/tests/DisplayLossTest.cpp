// The display's end on a real X server of each case's own (Xvfb), ended while the game holds it: seen by
// the thread that watches the connection whatever the main thread does, by a call of the display's
// library on the main thread (which never returns into it), or by a fault once the server has ended
// (the driver going on without it). Each ends the process through GameEnd with exit code 1; a fault
// while the server lives stays a crash. Each case runs in a process of its own (a death test).
#include "DisplayLoss.h"
#include "EndSignals.h"
#include "GameEnd.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// After GoogleTest's headers: Xlib's macros (None) would rename their names.
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using std::chrono::milliseconds;

// An X server of the test's own, named in DISPLAY for the rest of the process.
class OwnXServer {
public:
    // X servers started at once may pick the same display number, and one of them then names a display
    // that another serves: the server is taken once a connection to the display it named reaches it.
    bool start() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (startOnce() && servesItsDisplay()) {
                return true;
            }
            end();
        }
        return false;
    }
    void end() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    bool servesItsDisplay() const {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            return false;
        }
        ucred peer{};
        socklen_t size = sizeof(peer);
        const bool ours =
            ::getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.pid == m_pid;
        XCloseDisplay(display);
        return ours;
    }

    bool startOnce() {
        int named[2];
        if (::pipe(named) != 0) {
            return false;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            // It ends with the case's process, and holds none of its descriptors (the death test's
            // pipe, which its reader waits to see closed).
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            for (int fd = 3; fd < 1024; ++fd) {
                if (fd != named[1]) {
                    ::close(fd);
                }
            }
            const std::string fd = std::to_string(named[1]);
            // Not reset when the check's connection, its first client, closes: a server resetting
            // refuses the game's connections for a moment.
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset", "-screen", "0",
                     "640x480x24", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(named[1]);
        const std::string number = m_pid > 0 ? readLine(named[0]) : std::string();
        ::close(named[0]);
        if (number.empty()) {
            return false;
        }
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

    // The server writes its number and its newline apart: the pipe stays open until both came (the
    // server ends when it cannot write the newline).
    static std::string readLine(int fd) {
        std::string line;
        char c = 0;
        while (::read(fd, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return c == '\n' ? line : std::string();
    }

    pid_t m_pid = -1;
};

bool xvfbInstalled() {
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// The game's start, as far as the display goes: its end's thread, the log on standard error (which a
// death test reads), and the display guarded as for a window on it.
void startGameOn(OwnXServer& server, milliseconds closingTime) {
    std::fflush(stdout);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    if (!server.start()) {
        std::fputs("no X server started\n", stderr);
        std::_Exit(3);
    }
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    EndSignals::install();
    GameEnd::start(closingTime);
    DisplayLoss::guard();
}

[[noreturn]] void holdForever() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(60));
    }
}

// A real fault (SIGSEGV), on a page that may not be touched: no undefined behaviour a checker would
// report before it.
void faultHere() {
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

// Ended by the fault itself (SIGSEGV), or by a sanitizer's report of it (exit status 66).
bool crashed(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) || (WIFEXITED(status) && WEXITSTATUS(status) == 66);
}

class DisplayLossTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xvfbInstalled()) {
            GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(DisplayLossTest, TheServersEndIsSeenWhileTheMainThreadIsHeldElsewhere) {
    EXPECT_EXIT(
        {
            OwnXServer server;
            startGameOn(server, milliseconds(300));
            server.end();
            holdForever(); // as in the GL driver, never calling the display
        },
        testing::ExitedWithCode(1),
        testing::ContainsRegex("the display :[0-9]+ is gone \\(its connection was closed\\)(.|\n)*"
                               "the game has not closed within 1 s(.|\n)*the game ends with exit code 1\n$"));
}

TEST_F(DisplayLossTest, ACallOfTheDisplaysLibraryThatFindsItGoneClosesTheGameAndNeverReturns) {
    EXPECT_EXIT(
        {
            OwnXServer server;
            startGameOn(server, GameEnd::CLOSING_TIME);
            Display* shown = XOpenDisplay(nullptr);
            DisplayLoss::watch(nullptr, []() {
                std::puts("closed amid the frame");
                GameEnd::finish(1);
            });
            server.end();
            XSync(shown, False);
            std::puts("back in the game after the display's library");
            std::_Exit(4);
        },
        testing::ExitedWithCode(1),
        // The watcher may log the loss while the main thread closes the game.
        testing::AllOf(testing::ContainsRegex("the display :[0-9]+ is gone"),
                       testing::HasSubstr("closed amid the frame\n"),
                       testing::EndsWith("the game ends with exit code 1\n")));
}

TEST_F(DisplayLossTest, AFaultOnceTheServerEndedEndsTheGameAndAnyOtherStaysACrash) {
    EXPECT_EXIT(
        {
            OwnXServer server;
            startGameOn(server, GameEnd::CLOSING_TIME);
            server.end();
            // The server's end reaches the connection at once; the watcher may not have seen it yet.
            std::this_thread::sleep_for(milliseconds(100));
            faultHere();
            std::_Exit(4);
        },
        testing::ExitedWithCode(1),
        testing::ContainsRegex("the display :[0-9]+ is gone(.|\n)*the game ends with exit code 1\n$"));
    EXPECT_EXIT(
        {
            OwnXServer server;
            startGameOn(server, GameEnd::CLOSING_TIME);
            faultHere();
            std::_Exit(4);
        },
        crashed, testing::Not(testing::HasSubstr("is gone")));
}

} // namespace
