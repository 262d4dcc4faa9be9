// How the game's process ends once it is asked to: by a signal (EndSignals), by its display's end
// (DisplayLoss) or by its game loop's end (the window closed, the frame limit, the back key's quit).
//
// The end is carried by a thread of its own, which never draws and never touches the display, its GL
// context or GTK. Asked, it waits for what the workers carry (a redeem code's answer, whose receipt the
// worker writes), then gives the main thread CLOSING_TIME to close the game the usual way (its report,
// its last saves, its sound copies) and end the process. A main thread that has not done so by then,
// held in the display's driver for instance, does not hold the process: the thread ends it. Either
// way the process ends with the status of how it was asked to end, and the log's last line says it
// (a backstop, the kernel's timer, ends it should even the end's thread be held):
//   - by the first end signal that came (SIGHUP, SIGINT, SIGTERM), whenever it came: 128 + its number;
//   - else with exit code 1 when the display went away;
//   - else with the main thread's own code (1 when the thread had to end the process for it).
#pragma once

#include <chrono>

namespace GameEnd {

// How long the main thread has, once the carrying workers are waited for, to close the game.
constexpr std::chrono::milliseconds CLOSING_TIME{5000};
// How long the workers have, once the game has closed, to end before the process ends without its
// static destructors (those of stopped services end at once).
constexpr std::chrono::milliseconds WORKERS_GRACE{1000};
// The most the end takes once asked for: a redeem code's answer sent just before (15 s), the main
// thread's closing time, the workers' grace and a margin for a busy machine. Past it the backstop ends
// the process, by the signal that came or with exit code 1.
constexpr std::chrono::seconds END_BOUND{30};

// Starts the end's thread, waiting to be asked, and sets the backstop's handler (SIGALRM). Call once,
// early in main.
void start(std::chrono::milliseconds closingTime = CLOSING_TIME, std::chrono::seconds endBound = END_BOUND);

// Asks for the end: wakes the end's thread. Async-signal-safe; asking again changes nothing.
void ask();

// The display is gone: the process's status is exit code 1 unless a signal came. Asks for the end.
void askWithoutDisplay();

// Main thread, once the game loop has ended (or from the display's end): waits until the end's thread
// has waited for the carrying workers.
void waitForCarriedWork();

// Main thread, last: takes the end (or, when the end's thread has taken it, holds the thread for
// good), logs the last line and ends the process, by the signal that came, or without static
// destructors when a worker still runs or the display is gone. Returns the status only when main may
// return it the usual way.
int finish(int exitCode);

// Whether a thread has taken the end (its last line is logged, or about to be). Async-signal-safe.
bool taken();

// The calling thread will never close the game (it was in the display's library when the display
// went away): the end's thread then ends the process as soon as the carrying workers are waited for,
// and this thread stops here for good. Async-signal-safe.
[[noreturn]] void holdForGood();

} // namespace GameEnd
