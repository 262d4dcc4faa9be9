// The web views of the desktop game: WebKitGTK views in borderless windows placed over the game
// window at their frames, with the page bridge `bd_ops_bt` published into a loaded page's
// JavaScript. GTK runs inside the game's own loop: its events are handled once per frame.
#pragma once

#include "kelno/web/WebView.h"

namespace tdgame {

class GtkWebViews {
public:
    // Starts GTK on the display; false (and no web views) where it cannot run.
    static bool start();
    // Has GDK set its handlers of X errors now, before the game sets its own: GDK sets them once, when
    // its X display's class is first used (at start), and its handler of a broken connection ends the
    // process.
    static void setDisplayErrorHandlersNow();
    // The host's web view factory for the services; valid once start() answered true.
    static kelno::web::WebViewFactory factory();
    // Handles GTK's pending events (called every frame while views exist).
    static void pump();
    // GTK's X display (an Xlib Display*), or null when GTK has not started or is on another backend.
    static void* xDisplay();
    // The display is gone: no view makes a call of GTK again (a view closed lets its window go without
    // one), and no view is made.
    static void loseDisplay();
};

// Opens http and https addresses in the system's browser (xdg-open, without a shell).
bool openInBrowser(const std::string& url);

} // namespace tdgame
