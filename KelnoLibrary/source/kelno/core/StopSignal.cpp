#include "kelno/core/StopSignal.h"

#include <utility>

namespace kelno {

namespace {

std::mutex s_functionMutex;
StopSignal::PauseFunction s_pauseFunction;

} // namespace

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
        std::lock_guard<std::mutex> lock(s_functionMutex);
        function = s_pauseFunction;
    }
    if (function) {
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
    std::lock_guard<std::mutex> lock(s_functionMutex);
    s_pauseFunction = std::move(function);
}

} // namespace kelno
