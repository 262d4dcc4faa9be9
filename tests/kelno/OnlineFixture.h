// A fixture for the online services: ServicesFixture's folders, a headless Director for the
// platform parts that answer a frame later, a local HTTP server the services are pointed at, and a
// main-thread queue the test drains itself, so that what workers hand to the main thread runs on
// the test's thread when the test says so.
#pragma once

#include "HttpTestServer.h"
#include "ServicesFixture.h"

#include "cocos2d.h"
#include "platform/HeadlessHarness.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class MainQueue {
public:
    void post(std::function<void()> function);
    // Runs what is queued now; the number of functions run.
    int drain();
    // Runs queued functions as they arrive until the condition holds; false when nothing arrives
    // for a long while (a hung worker) before it does.
    bool drainUntil(const std::function<bool()>& condition);
    // Drops what is queued without running it.
    void clear();
    // How many functions have run so far.
    int executed() const { return m_executed; }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::deque<std::function<void()>> m_queue;
    int m_executed = 0;
};

class OnlineFixture : public ServicesFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Points the services at the local server.
    void useServer();

    MainQueue mainQueue;
    testsupport::HttpTestServer server;
    std::unique_ptr<cocos2d::HeadlessHarness> harness;
};
