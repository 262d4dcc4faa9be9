// The signals that ask the game to end: SIGHUP (the terminal closed, a dropped remote session, a
// logout), SIGTERM and SIGINT (Ctrl-C). The first asks the game loop to end, as the window's close
// does: the game then closes the usual way, waiting for what a worker carries (a redeem code's
// answer) and keeping it. A second SIGINT or SIGTERM, at any time after the first, ends the process at
// once: the player means it. A hang-up never does (see EndSignals.cpp). SIGKILL stays a kill. A signal the game was started with ignored (nohup) stays
// ignored.
#pragma once

namespace EndSignals {

// Installs the handlers (and ignores SIGPIPE: a write to a closed connection, such as the display's
// after its server ended, is an error of that write, not the end of the game). Call first in main,
// before any thread starts, so that every thread inherits the mask and no library installs its own.
void install();

// The first signal received, or 0.
int received();

// The log's name of a signal ("SIGTERM").
const char* nameOf(int signal);

// The last step of a game a signal ended: flushes standard output and error and ends the process by
// the same signal, with its default action, so that the parent (a shell) sees how it ended. Returns
// when no signal was received.
void endAsAsked();

} // namespace EndSignals
