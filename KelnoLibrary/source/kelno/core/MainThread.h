// The one road from worker threads to the main thread.
#pragma once

#include <functional>

namespace kelno {

// Takes a function and arranges for it to run on the main thread (the start-up's runner queues it
// with the engine scheduler for the next frame).
using MainThreadRunner = std::function<void(std::function<void()>)>;

// Records the calling thread as the main thread and keeps a copy of the runner, replacing any
// earlier one. An empty runner uninstalls it.
void setMainThreadRunner(MainThreadRunner runner);

// On the main thread, or while no runner is installed, runs the function at once; from any other
// thread hands a copy to the runner and returns.
void runOnMainThread(std::function<void()> function);

} // namespace kelno
