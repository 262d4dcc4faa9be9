#include "kelno/core/MainThread.h"

#include <mutex>
#include <thread>
#include <utility>

namespace kelno {

namespace {

// The runner and the thread it serves. The main thread sets them (a test's start-up and teardown
// replace them) while workers may be handing work over, so both are read, and the runner called,
// under the lock: a runner is never called half replaced nor after it was replaced. Never destroyed,
// since a detached worker may still hand work over while the process exits.
struct RunnerState {
    std::mutex mutex;
    std::thread::id mainThread;
    MainThreadRunner runner;
    bool closed = false;
};

RunnerState& state() {
    static RunnerState* const instance = new RunnerState();
    return *instance;
}

} // namespace

void setMainThreadRunner(MainThreadRunner runner) {
    MainThreadRunner replaced;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().mainThread = std::this_thread::get_id();
        state().closed = false;
        replaced = std::exchange(state().runner, std::move(runner));
    }
    // The runner replaced lets go of what it holds here, on the calling thread, outside the lock.
}

void runOnMainThread(std::function<void()> function) {
    if (!function) {
        return;
    }
    bool dropped = false;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (std::this_thread::get_id() != state().mainThread) {
            if (state().runner && !state().closed) {
                state().runner(std::move(function));
                return;
            }
            dropped = state().closed;
        }
    }
    // A dropped function lets go of what it holds on return, outside the lock.
    if (!dropped) {
        function();
    }
}

void closeMainThreadHandOver() {
    MainThreadRunner replaced;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().mainThread = std::this_thread::get_id();
        state().closed = true;
        replaced = std::exchange(state().runner, nullptr);
    }
}

} // namespace kelno
