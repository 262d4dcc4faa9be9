// The hand-off of work from worker threads to the main thread.
#include "kelno/core/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A main-thread queue like the engine's: functions handed over run when the main thread drains it.
class QueueRunner {
public:
    kelno::MainThreadRunner runner() {
        return [this](std::function<void()> function) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(std::move(function));
        };
    }
    std::size_t drain() {
        std::deque<std::function<void()>> queue;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            queue.swap(m_queue);
        }
        for (auto& function : queue) {
            function();
        }
        return queue.size();
    }

private:
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
};

class MainThread : public ::testing::Test {
protected:
    void TearDown() override { kelno::setMainThreadRunner(nullptr); }
    QueueRunner queue;
};

} // namespace

TEST_F(MainThread, WithoutARunnerEveryThreadRunsTheFunctionAtOnce) {
    kelno::setMainThreadRunner(nullptr);
    std::thread::id ranOn;
    std::thread worker([&] {
        kelno::runOnMainThread([&] { ranOn = std::this_thread::get_id(); });
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    });
    worker.join();
}

TEST_F(MainThread, OnTheMainThreadTheFunctionRunsBeforeTheCallReturns) {
    kelno::setMainThreadRunner(queue.runner());
    bool ran = false;
    kelno::runOnMainThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(queue.drain(), 0u);
}

TEST_F(MainThread, FromAWorkerTheFunctionWaitsForTheMainThread) {
    kelno::setMainThreadRunner(queue.runner());
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id ranOn;
    bool ranBeforeReturn = true;
    std::thread worker([&] {
        kelno::runOnMainThread([&] { ranOn = std::this_thread::get_id(); });
        ranBeforeReturn = ranOn != std::thread::id();
    });
    worker.join();
    EXPECT_FALSE(ranBeforeReturn);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(ranOn, mainThread);
}

// Workers hand work over while the main thread replaces the runner and then uninstalls it (as a
// start-up and a teardown do): each function goes to one runner or runs at once, and a runner once
// replaced is never called again. ThreadSanitizer also reports a runner read while it is replaced.
TEST_F(MainThread, ARunnerReplacedWhileWorkersHandWorkOverIsNeverCalledAgain) {
    std::atomic<bool> firstReplaced{false};
    std::atomic<int> toFirst{0};
    std::atomic<int> toFirstAfterItsReplacement{0};
    std::atomic<int> toSecond{0};
    std::atomic<int> ranAtOnce{0};
    kelno::setMainThreadRunner([&](std::function<void()>) {
        ++toFirst;
        if (firstReplaced) {
            ++toFirstAfterItsReplacement;
        }
    });
    constexpr int WORKERS = 4;
    constexpr int HANDED_EACH = 2000;
    std::atomic<int> started{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w) {
        workers.emplace_back([&] {
            ++started;
            for (int i = 0; i < HANDED_EACH; ++i) {
                kelno::runOnMainThread([&] { ++ranAtOnce; });
            }
        });
    }
    while (started < WORKERS) {
        std::this_thread::yield();
    }
    kelno::setMainThreadRunner([&](std::function<void()>) { ++toSecond; });
    firstReplaced = true;
    kelno::setMainThreadRunner(nullptr);
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(toFirstAfterItsReplacement, 0);
    EXPECT_EQ(toFirst + toSecond + ranAtOnce, WORKERS * HANDED_EACH);
}
