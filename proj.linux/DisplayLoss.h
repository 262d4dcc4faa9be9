// The display's end: its X server ends (a logout, a crash of the server). Xlib's own handling of the
// lost connection, and GDK's, end the process at once, before what a worker carries (a redeem code's
// answer) is kept. Watched, the loss ends the game loop instead, as the window's close does, and
// nothing touches the display again: the game closes the usual way without it, then ends without its
// static destructors (see main), exit code 1.
#pragma once

namespace cocos2d {
class GLView;
}

namespace DisplayLoss {

// Watches the X displays of the window and of the web views (call once both are open: the process's
// X I/O error handler is set here, after GTK set its own). Nothing to watch headless or on another
// video driver.
void watch(cocos2d::GLView* view);

// True once a watched display is gone.
bool happened();

} // namespace DisplayLoss
