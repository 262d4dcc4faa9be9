// The process's worker threads at the end of a run: a worker that carries something the player was
// given is waited for up to its bound, one that carries nothing is not, a result handed over after
// the hand-over closed is dropped, and the workers still running at the very end are named.
#include "kelno/core/Workers.h"
#include "kelno/core/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Holds a worker until released (or until a second has passed, so that a test that fails never hangs).
class Gate {
public:
    void wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(1), [this]() { return m_open; });
    }
    void open() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

class Workers : public ::testing::Test {
protected:
    void TearDown() override {
        gate.open();
        EXPECT_TRUE(kelno::waitForAllWorkers(std::chrono::seconds(5)).empty());
        kelno::setMainThreadRunner(nullptr);
    }
    Gate gate;
};

// Each case: a worker that ends after a short while or stays until the gate opens, carrying something
// (a bound above 0) or not; then the end of the run waits for the carrying workers, on two threads at
// once (the end's own thread and the main thread), each line of the wait logged once, with its note.
TEST_F(Workers, TheEndOfARunWaitsForACarryingWorkerUpToItsBoundAndNotForOthers) {
    struct Case {
        const char* name;
        milliseconds carryBound;
        bool endsByItself; // after 100 ms; otherwise it stays until the gate opens
        bool doneAfterWait;
        bool waitSaysNoneLeft;
        const char* logged; // "" for no line
    };
    const Case cases[] = {
        {"carrying, answered in time", milliseconds(5000), true, true, true,
         "waiting up to 5 s for the case's answer before closing (a note)\n"},
        {"carrying, past its bound", milliseconds(300), false, false, false,
         "waiting up to 1 s for the case's answer before closing (a note)\n"
         "the case's answer did not come within its time; the game closes without it\n"},
        {"carrying nothing", kelno::NOT_CARRIED, false, false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gate held;
        std::atomic<bool> done{false};
        const bool endsByItself = c.endsByItself;
        ASSERT_TRUE(kelno::startWorker(
            "the case's answer",
            [&held, &done, endsByItself]() {
                if (endsByItself) {
                    std::this_thread::sleep_for(milliseconds(100));
                } else {
                    held.wait();
                }
                done = true;
            },
            c.carryBound));
        const Clock::time_point start = Clock::now();
        testing::internal::CaptureStdout();
        bool noneLeftThere = false;
        std::thread endThread([&noneLeftThere]() { noneLeftThere = kelno::waitForCarryingWorkers(" (a note)"); });
        const bool noneLeft = kelno::waitForCarryingWorkers(" (a note)");
        endThread.join();
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(done.load(), c.doneAfterWait);
        EXPECT_EQ(noneLeft, c.waitSaysNoneLeft);
        EXPECT_EQ(noneLeftThere, c.waitSaysNoneLeft);
        EXPECT_EQ(said, c.logged);
        if (!c.doneAfterWait && c.carryBound > kelno::NOT_CARRIED) {
            const auto waited = std::chrono::duration_cast<milliseconds>(Clock::now() - start);
            EXPECT_GE(waited.count(), c.carryBound.count() - 50);
        }
        held.open();
        EXPECT_TRUE(kelno::waitForAllWorkers(std::chrono::seconds(5)).empty());
    }
}

// A worker's result that comes after the loop ended runs nowhere: not on the worker's own thread (as
// it would with no runner), not through a runner that would queue it for a loop that is over. What
// it holds is let go of. On the main thread a function still runs at once, and a runner installed
// again opens the hand-over again.
TEST_F(Workers, AResultHandedOverAfterTheHandOverClosedIsDropped) {
    std::atomic<int> queued{0};
    kelno::setMainThreadRunner([&queued](std::function<void()>) { ++queued; });
    kelno::closeMainThreadHandOver();
    std::atomic<bool> ran{false};
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watched = held;
    ASSERT_TRUE(kelno::startWorker("a late result",
                                   [&ran, held]() { kelno::runOnMainThread([&ran, held]() { ran = true; }); }));
    held.reset();
    EXPECT_TRUE(kelno::waitForAllWorkers(std::chrono::seconds(5)).empty());
    EXPECT_FALSE(ran.load());
    EXPECT_EQ(queued.load(), 0);
    EXPECT_TRUE(watched.expired());

    bool ranHere = false;
    kelno::runOnMainThread([&ranHere]() { ranHere = true; });
    EXPECT_TRUE(ranHere);

    kelno::setMainThreadRunner([&queued](std::function<void()>) { ++queued; });
    std::thread worker([]() { kelno::runOnMainThread([]() {}); });
    worker.join();
    EXPECT_EQ(queued.load(), 1);
}

} // namespace
