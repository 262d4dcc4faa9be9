// The one road from worker threads to the main thread.
#pragma once

#include <functional>

namespace kelno {

// Takes a function and arranges for it to run on the main thread (the start-up's runner queues it
// with the engine scheduler for the next frame). It is called with a lock held, so it only hands the
// function over: it never waits for the main thread nor calls the functions below.
using MainThreadRunner = std::function<void(std::function<void()>)>;

// Records the calling thread as the main thread and keeps a copy of the runner, replacing any
// earlier one (and opening a closed hand-over again). An empty runner uninstalls it. Once it
// returns, the runner replaced is never called again, and it was let go of on the calling thread.
void setMainThreadRunner(MainThreadRunner runner);

// On the main thread, or while no runner is installed, runs the function at once; from any other
// thread hands a copy to the runner and returns. Once the hand-over is closed, a function from any
// other thread is dropped: it never runs, neither there nor on the main thread.
void runOnMainThread(std::function<void()> function);

// Main thread, once the game loop has ended: closes the hand-over (see runOnMainThread) and lets go
// of the runner here, so that a worker's result that arrives later is dropped instead of being run
// on the worker's own thread (as it would be with no runner) or queued for a loop that is over.
void closeMainThreadHandOver();

} // namespace kelno
