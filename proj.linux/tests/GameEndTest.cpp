// How the game's process ends once asked to: by the first end signal whenever it came, else with exit
// code 1 without its display, else with the game's own code; without static destructors when a worker
// still runs; and within its bound when the main thread never closes the game (held in the display's
// driver), the carrying workers waited for first. The log's last line names the status. Each case runs
// in a process of its own (a death test), which its end ends.
#include "GameEnd.h"
#include "EndSignals.h"

#include "kelno/core/Workers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace {

using std::chrono::milliseconds;

// Prints when static destructors run, in the process a death test starts.
struct DestructorWitness {
    ~DestructorWitness() { std::fputs("static destructors ran\n", stderr); }
};

// The log goes to standard output; a death test reads standard error.
void logToStandardError() {
    std::fflush(stdout);
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
}

void startUploadThatNeverEnds() {
    kelno::startWorker("a score upload", []() { std::this_thread::sleep_for(std::chrono::seconds(60)); });
}

[[noreturn]] void holdForever() {
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(60));
    }
}

class GameEndTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The main thread closes the game and calls finish: the status follows how the end was asked for,
// whatever else came after, and the last line says it.
TEST_F(GameEndTest, TheStatusIsTheFirstSignalsElseTheDisplaysElseTheGamesOwn) {
    struct Case {
        const char* name;
        int signal;       // raised before the end, 0 for none
        bool displayGone; // the display went away
        bool workerRuns;  // a score upload that never ends
        int signalBefore; // 0, or the signal that came before the display went away
        std::function<bool(int)> status;
        const char* lastLine;
        bool destructorsRun;
    };
    const Case cases[] = {
        {"a plain end", 0, false, false, 0, testing::ExitedWithCode(3), "the game ends with exit code 3\n", true},
        {"a worker still running", 0, false, true, 0, testing::ExitedWithCode(3), "the game ends with exit code 3\n",
         false},
        {"a signal while a request hangs", SIGTERM, false, true, 0, testing::KilledBySignal(SIGTERM),
         "the game ends by SIGTERM (exit status 143)\n", false},
        {"a hang-up", SIGHUP, false, false, 0, testing::KilledBySignal(SIGHUP),
         "the game ends by SIGHUP (exit status 129)\n", false},
        {"the display gone", 0, true, false, 0, testing::ExitedWithCode(1), "the game ends with exit code 1\n", false},
        {"the display gone, then SIGTERM", SIGTERM, true, false, 0, testing::KilledBySignal(SIGTERM),
         "the game ends by SIGTERM (exit status 143)\n", false},
        {"SIGINT, then the display gone", 0, true, false, SIGINT, testing::KilledBySignal(SIGINT),
         "the game ends by SIGINT (exit status 130)\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                static DestructorWitness witness;
                logToStandardError();
                EndSignals::install();
                GameEnd::start();
                if (c.workerRuns) {
                    startUploadThatNeverEnds();
                }
                if (c.signalBefore != 0) {
                    std::raise(c.signalBefore);
                }
                if (c.displayGone) {
                    GameEnd::askWithoutDisplay();
                }
                if (c.signal != 0) {
                    std::raise(c.signal);
                }
                GameEnd::waitForCarriedWork();
                std::exit(GameEnd::finish(3));
            },
            c.status,
            c.destructorsRun ? testing::EndsWith(std::string(c.lastLine) + "static destructors ran\n")
                             : testing::EndsWith(c.lastLine));
    }
}

// A main thread that never closes the game (held in the display's driver) does not hold the process:
// the end's thread waits for the redeem answer on its way, gives the main thread its closing time, and
// ends the process with the status of how the end was asked for. A main thread that says it is held
// for good is not waited for.
TEST_F(GameEndTest, AMainThreadThatNeverClosesTheGameDoesNotHoldTheProcess) {
    struct Case {
        const char* name;
        int signal; // 0: the display went away
        bool mainSaysHeld;
        std::function<bool(int)> status;
        const char* said;
    };
    const Case cases[] = {
        {"Ctrl-C, the main thread held in the driver", SIGINT, false, testing::KilledBySignal(SIGINT),
         "waiting up to 1 s for a redeem code's answer before closing \\(another SIGINT or SIGTERM, a second "
         "Ctrl-C, now ends the game at once and loses it\\)\n"
         "the receipt is kept\n"
         "the game has not closed within 1 s of the end of its wait \\(its main thread is held, in the display's "
         "driver for one\\): the process ends now without its closing; its sound copies go at the next start\n"
         "the game ends by SIGINT \\(exit status 130\\)\n$"},
        {"the display gone, the main thread stopped in its library", 0, true, testing::ExitedWithCode(1),
         "waiting up to 1 s for a redeem code's answer before closing\n"
         "the receipt is kept\n"
         "the main thread cannot close the game: the process ends now without its closing; its sound copies go at "
         "the next start\n"
         "the game ends with exit code 1\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                logToStandardError();
                EndSignals::install();
                GameEnd::start(milliseconds(c.mainSaysHeld ? 60000 : 300));
                kelno::startWorker(
                    "a redeem code's answer",
                    []() {
                        std::this_thread::sleep_for(milliseconds(400));
                        std::puts("the receipt is kept");
                    },
                    milliseconds(1000));
                if (c.signal != 0) {
                    std::raise(c.signal);
                    holdForever();
                }
                GameEnd::askWithoutDisplay();
                GameEnd::holdForGood();
            },
            c.status, testing::ContainsRegex(c.said));
    }
}

// Should even the end's thread be held (here by a carrying worker whose bound is past the end's), the
// kernel's timer ends the process within the end's bound, by the signal that came.
TEST_F(GameEndTest, TheBackstopEndsAProcessWhoseEndDoesNotComeWithinItsBound) {
    EXPECT_EXIT(
        {
            logToStandardError();
            EndSignals::install();
            GameEnd::start(milliseconds(100), std::chrono::seconds(1));
            kelno::startWorker(
                "a redeem code's answer", []() { std::this_thread::sleep_for(std::chrono::seconds(60)); },
                std::chrono::seconds(60));
            std::raise(SIGTERM);
            holdForever();
        },
        testing::KilledBySignal(SIGTERM),
        testing::EndsWith("the game's end has not come within its bound: the process ends now by its signal\n"));
}

} // namespace
