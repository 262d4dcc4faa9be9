// The pauses of the services' long-lived worker threads (the channel fetch's retry pause, the ad
// watchdog's beat). A pause ends early when its signal is stopped, so that a worker can be ended
// at shutdown instead of being left asleep with the state it points at gone. Tests replace the
// way pauses are taken so that the worker's rhythm can be stepped without waiting.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace kelno {

class StopSignal {
public:
    static std::shared_ptr<StopSignal> create();

    // Ends every pause under way and every later one at once.
    void stop();
    bool isStopped() const;

    // Waits for the duration (nothing when it is not positive); false when the signal was stopped.
    bool pause(std::chrono::nanoseconds duration);

    // Replaces how pauses are taken: the function gets the signal and the duration and answers
    // like pause(). An empty function restores real waiting.
    using PauseFunction = std::function<bool(StopSignal&, std::chrono::nanoseconds)>;
    static void setPauseFunction(PauseFunction function);

    // The real wait, for a replacement that still wants to wait.
    bool waitFor(std::chrono::nanoseconds duration);

private:
    StopSignal() = default;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopped = false;
};

} // namespace kelno
