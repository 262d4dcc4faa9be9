// The end of an online services' test, as the end of the game: a worker's result that comes after it
// (a late reply) is dropped, never run on the worker's own thread while the next test runs, and the
// workers the test started end before the next test begins.
#include "OnlineFixture.h"

#include "kelno/core/MainThread.h"
#include "kelno/core/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The fixture as a test runs it, begun and ended by the test below.
class FixtureRun : public OnlineFixture {
public:
    void TestBody() override {}
    void begin() { SetUp(); }
    void end() { TearDown(); }
};

TEST(OnlineFixtureEnd, AResultHandedOverAfterTheTestsEndRunsNowhereAndItsWorkerHasEnded) {
    std::atomic<bool> ending{false};
    std::atomic<bool> workerDone{false};
    std::atomic<int> ranOnWorker{0};
    {
        FixtureRun test;
        test.begin();
        // A reply that keeps arriving from the moment the test's end begins until a while after it.
        ASSERT_TRUE(kelno::startWorker("a late reply", [&ending, &workerDone, &ranOnWorker]() {
            while (!ending) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const Clock::time_point until = Clock::now() + std::chrono::milliseconds(300);
            const std::thread::id worker = std::this_thread::get_id();
            while (Clock::now() < until) {
                kelno::runOnMainThread([&ranOnWorker, worker]() {
                    if (std::this_thread::get_id() == worker) {
                        ++ranOnWorker;
                    }
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            workerDone = true;
        }));
        ending = true;
        test.end();
        EXPECT_TRUE(workerDone) << "the test's end did not wait for its worker";
    }
    EXPECT_TRUE(kelno::waitForAllWorkers(std::chrono::seconds(5)).empty());
    EXPECT_EQ(ranOnWorker.load(), 0) << "a result handed over after the test's end ran on the worker's thread";
}

} // namespace
