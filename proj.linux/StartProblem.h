// A start that cannot go on (or a run that can no longer save): its message goes to standard error
// and, for a player at a window, into a message box, since nobody reads a terminal behind a game
// started from the desktop.
#pragma once

#include <string>

class StartProblem {
public:
    // Shows the message; returns once the player has closed the box (at once when there is none).
    // window: the run asked for a window (not --headless).
    static void show(const std::string& message, bool window);

    // Whether a message box can be shown: a window was asked for and the video driver is a real
    // one (not SDL's offscreen or dummy driver of tests, where no one would close the box).
    static bool canShowBox(bool window);
    // The message box alone (nothing on standard error); returns once the player has closed it.
    static void showBox(const std::string& message);
};
