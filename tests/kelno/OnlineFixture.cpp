#include "OnlineFixture.h"

#include "kelno/channel/ServerSettings.h"
#include "kelno/channel/StartServices.h"
#include "kelno/core/MainThread.h"
#include "kelno/core/ServiceClock.h"
#include "kelno/core/StopSignal.h"
#include "kelno/core/Workers.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

// How long a test's end waits for the workers it started (requests to the local server, which answers
// at once; the loops of stopped services end at once): a guard against a hung one, not a measure.
constexpr std::chrono::seconds WORKERS_BOUND(10);

} // namespace

void MainQueue::post(std::function<void()> function) {
    // Notified under the lock: once the test has taken the function, no worker still touches the
    // queue, which may then go away with the test.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(function));
    m_arrived.notify_all();
}

int MainQueue::drain() {
    std::deque<std::function<void()>> taken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        taken.swap(m_queue);
    }
    for (auto& function : taken) {
        function();
        ++m_executed;
    }
    return static_cast<int>(taken.size());
}

void MainQueue::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.clear();
}

bool MainQueue::drainUntil(const std::function<bool()>& condition) {
    while (!condition()) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // A guard against a worker that never answers, not a measure of time.
        if (!m_arrived.wait_for(lock, std::chrono::seconds(30), [this]() { return !m_queue.empty(); })) {
            return false;
        }
        lock.unlock();
        drain();
    }
    return true;
}

void OnlineFixture::SetUp() {
    ServicesFixture::SetUp();
    kelno::stopServices();
    harness = std::make_unique<cocos2d::HeadlessHarness>();
    harness->runWithScene(cocos2d::Scene::create());
    harness->step();
    kelno::setMainThreadRunner([this](std::function<void()> function) { mainQueue.post(std::move(function)); });
}

void OnlineFixture::TearDown() {
    mainQueue.drain();
    // The test ends as the game does: what a worker hands over from here on is dropped, never run on
    // the worker's own thread while the next test runs, nor queued for a test that is over.
    kelno::closeMainThreadHandOver();
    kelno::stopServices();
    mainQueue.clear();
    const std::vector<std::string> running = kelno::waitForAllWorkers(WORKERS_BOUND);
    EXPECT_TRUE(running.empty()) << "workers still running at the test's end: " << testing::PrintToString(running);
    // Open again, with no runner, for the next test.
    kelno::setMainThreadRunner(nullptr);
    kelno::ServerSettings::setServer("");
    kelno::ServiceClock::setWallMicrosSource(nullptr);
    kelno::ServiceClock::setSteadyNanosSource(nullptr);
    kelno::StopSignal::setPauseFunction(nullptr);
    harness.reset();
    ServicesFixture::TearDown();
}

void OnlineFixture::useServer() {
    kelno::ServerSettings::setServer(server.hostAndPort());
}
