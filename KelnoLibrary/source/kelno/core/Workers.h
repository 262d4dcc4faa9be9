// The process's worker threads. Every detached thread that works with the process's state (the
// online services' requests and loops, the redeem request) starts here, so that the end of a run
// knows what still runs. A worker that carries something the player was given (a redeem code the
// server may have used up) is waited for before the game closes, up to its own bound; whatever still
// runs after that must not meet the state that exit destroys, so the process then ends without its
// static destructors (waitForAllWorkers tells). A thread that touches nothing of the process (a wait
// for a spawned program's exit) needs none of this.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kelno {

// The carry bound of a worker whose work may be dropped when the game closes: it is not waited for.
constexpr std::chrono::milliseconds NOT_CARRIED{0};

// Starts a detached thread that runs body. name says what the worker does, for the log ("a redeem
// code's answer"). With a carry bound above 0 the end of the run waits for the worker until that
// long after its start. What body holds is let go of on the worker before it counts as ended. False,
// with a log line, when no thread could be started (body is then not run).
bool startWorker(const std::string& name, std::function<void()> body,
                 std::chrono::milliseconds carryBound = NOT_CARRIED);

// Once the game is to end: waits until every carrying worker has ended or reached its bound, with one
// log line for each it waits for ("waiting up to N s for NAME before closing", then note, if any) and
// one for each that did not end within it. Any thread may wait, several at once: each line is logged
// once. True when none is left running.
bool waitForCarryingWorkers(const std::string& note = std::string());

// Waits up to grace for every worker to end; the names of those still running after it.
std::vector<std::string> waitForAllWorkers(std::chrono::milliseconds grace);

// A test hook: every worker started from now on begins its body this long after its start (0: at
// once), which widens the window in which a worker meets the end of the run.
void setWorkerStartDelay(std::chrono::milliseconds delay);

} // namespace kelno
