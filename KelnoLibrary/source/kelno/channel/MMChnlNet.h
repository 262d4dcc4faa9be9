// The channel configuration fetched from the channel server on a worker thread. The fetch thread
// fills the record and then sets the loaded flag (release); the main thread reads the record only
// after it has seen the flag (acquire).
#pragma once

#include "kelno/channel/MMChnl.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

namespace kelno {

class StopSignal;

class MMChnlNet : public MMChnl {
public:
    MMChnlNet();

    // Fetches until a status 200 arrives, pausing 120 s minus each failed try's time; true when
    // the reply parsed. False at once for an empty address, and when the stop signal ends a pause.
    bool load() override;
    virtual bool isLoaded() const { return m_loaded.load(std::memory_order_acquire); }

    // Builds, keeps and answers the request address; empty while no channel server is set.
    std::string buildUrl();
    std::string getUrl() const { return m_url; }

    // The signal that ends the retry pauses (the manager stops it when it goes away).
    void setStopSignal(std::shared_ptr<StopSignal> stop) { m_stop = std::move(stop); }

    // The pause after a failed try that took elapsedNanos: 120 s minus that time, never negative.
    static std::chrono::nanoseconds retryPause(std::int64_t elapsedNanos);

private:
    std::atomic<bool> m_loaded;
    std::string m_url;
    std::shared_ptr<StopSignal> m_stop;
};

} // namespace kelno
