/*
 * A stoppable wait: stop() sets a flag under the signal's mutex and wakes every waiter, and
 * pause() either waits on the signal's condition variable through waitFor() or hands the wait to
 * one replacement function that the whole process shares.
 */
#include "kelno/core/StopSignal.h"

#include <utility>

namespace kelno {

namespace {

// Never destroyed: the services' loops pause through it on their own threads, which may still run
// while the process exits.
struct PauseState {
    std::mutex mutex;
    StopSignal::PauseFunction function;
};

PauseState& pauseState() {
    static PauseState* const instance = new PauseState();
    return *instance;
}

} // namespace

// The constructor is private, so std::make_shared cannot reach it and the object is built with
// new.
std::shared_ptr<StopSignal> StopSignal::create() {
    return std::shared_ptr<StopSignal>(new StopSignal());
}

void StopSignal::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

bool StopSignal::isStopped() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stopped;
}

bool StopSignal::pause(std::chrono::nanoseconds duration) {
    PauseFunction function;
    {
        std::lock_guard<std::mutex> lock(pauseState().mutex);
        function = pauseState().function;
    }
    if (function) {
        // The function is copied under the holder's lock and called outside it, so the function
        // may itself call setPauseFunction; a stop still turns its true into false.
        return function(*this, duration) && !isStopped();
    }
    return waitFor(duration);
}

bool StopSignal::waitFor(std::chrono::nanoseconds duration) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (duration.count() > 0) {
        m_changed.wait_for(lock, duration, [this]() { return m_stopped; });
    }
    return !m_stopped;
}

void StopSignal::setPauseFunction(PauseFunction function) {
    PauseFunction replaced;
    {
        std::lock_guard<std::mutex> lock(pauseState().mutex);
        // The old function leaves with replaced only after the lock is released, so its destructor
        // never runs while the lock is held.
        replaced = std::exchange(pauseState().function, std::move(function));
    }
}

} // namespace kelno
