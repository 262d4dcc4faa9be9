// The display's end: its X server ends (a logout, a crash of the server). Xlib's own handling of the
// lost connection, and GDK's, end the process at once, before what a worker carries (a redeem code's
// answer) is kept; and a thread that goes on after it (back in the display's library, or in the GL
// driver that the library's failed calls leave with window sizes it never read) can draw for ever, take
// memory without end or crash. Watched, the loss ends the game through GameEnd, and from then on nothing
// calls into the display, its GL context or GTK:
//   - A call of the display's library that finds the connection broken (on the main thread: the only
//     one that uses the display) never returns into it. When the game runs, the thread closes it from
//     there, without the display and without finishing its frame (closeAmidFrame), and ends the
//     process; otherwise it stops for good and GameEnd's thread ends the process.
//   - A thread of its own watches a connection of the game's own to the display, and sees the server's
//     end whatever the main thread does (held in the driver, say): the loop then ends before its next
//     frame, the GL calls of the frame on its way stop, and GameEnd's thread ends the process if the
//     main thread cannot.
//   - A fault (SIGSEGV, SIGBUS) once the server has ended comes from a library that went on without it
//     (while the window is made, say): the thread stops there, and GameEnd ends the process.
// The process then ends with exit code 1 (unless a signal came; see GameEnd).
#pragma once

#include <functional>

namespace cocos2d {
class GLView;
}

namespace DisplayLoss {

// On the main thread, before a window is made: a display lost from here on is handled as above (the
// process's X I/O error handler is set here, and again by watch, after GTK set its own). Where the
// window goes to an X display, the connection of the game's own is opened and watched, and faults
// are guarded.
void guard();

// Once the window and the web views are open. closeAmidFrame, run on the main thread when a call of
// the display's library there found the connection broken, closes the game without the display and
// ends the process; should it return, the thread stops for good.
void watch(cocos2d::GLView* view, std::function<void()> closeAmidFrame);

// The game has closed its window: a display's end from now on is none of its business.
void stopWatching();

// True once a watched display is gone.
bool happened();

} // namespace DisplayLoss
