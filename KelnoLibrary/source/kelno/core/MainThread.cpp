#include "kelno/core/MainThread.h"

#include <thread>
#include <utility>

namespace kelno {

namespace {

// Written once by the start-up on the main thread before any worker starts, then only read.
std::thread::id s_mainThread;
MainThreadRunner s_runner;

} // namespace

void setMainThreadRunner(MainThreadRunner runner) {
    s_mainThread = std::this_thread::get_id();
    s_runner = std::move(runner);
}

void runOnMainThread(std::function<void()> function) {
    if (!function) {
        return;
    }
    if (s_runner && std::this_thread::get_id() != s_mainThread) {
        s_runner(std::move(function));
        return;
    }
    function();
}

} // namespace kelno
