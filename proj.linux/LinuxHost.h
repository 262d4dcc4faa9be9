// The desktop host in place of the mobile shell's application delegate and root view controller:
// it builds the view with the application's GL attributes (a window, or none when headless), asks
// the push stand-in for notifications, runs the engine application and, at the end, writes the
// last frame when asked to.
#pragma once

#include "HostOptions.h"
#include "HostReport.h"
#include "PushService.h"

#include <string>

namespace cocos2d {
class GLView;
class Image;
} // namespace cocos2d

class LinuxHost {
public:
    explicit LinuxHost(const HostOptions& options);

    // Runs the game and closes it; the process's exit code: 0 after a normal end.
    int run();

    // The device model text deviceIsIPad reads ("Linux", or "iPad" for a tablet run).
    static const std::string& getDeviceModel();
    static void setDeviceModel(const std::string& model);

private:
    // The window, or the headless view; null when a window was asked for and none opens.
    cocos2d::GLView* createView();
    void startPushService();
    // The settings of the online services' platform parts: servers, store answers.
    void startOnlineServices();
    // The web views and the browser for pages, where a display is there for them.
    void startWebViews();
    // Keeps the frame that will be the last one for --screenshot.
    void captureLastFrames(cocos2d::GLView* view);
    bool writeScreenshot();
    // --hold-at: the main thread stops for good at that frame, as a display driver that never returns
    // would hold it.
    void holdMainThreadAt(unsigned long frame);
    // Closes the game once its loop has ended: keeps what the workers carry, prints the report, stops
    // the services, writes the screenshot, the last saves, and removes the sound copies.
    int close(int exitCode);
    // Closes the game when its display went away while the main thread was in the display's library,
    // amid a frame (DisplayLoss), and ends the process: what the workers carry is kept, the report
    // printed and the sound copies removed; nothing of the frame is finished or undone. Returns only
    // when the usual closing runs already.
    void closeAmidFrame();
    void printReport();

    HostOptions m_options;
    PushService m_push;
    cocos2d::Image* m_lastFrame;
    HostReport m_report;
    bool m_closing = false;
};
