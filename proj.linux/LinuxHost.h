// The desktop host in place of the mobile shell's application delegate and root view controller:
// it builds the view with the application's GL attributes (a window, or none when headless), asks
// the push stand-in for notifications, runs the engine application and, at the end, writes the
// last frame when asked to.
#pragma once

#include "HostOptions.h"
#include "PushService.h"

#include <string>

namespace cocos2d {
class GLView;
class Image;
} // namespace cocos2d

class LinuxHost {
public:
    explicit LinuxHost(const HostOptions& options);

    // The process's exit code: 0 after a normal end.
    int run();

    // The device model text deviceIsIPad reads ("Linux", or "iPad" for a tablet run).
    static const std::string& getDeviceModel();
    static void setDeviceModel(const std::string& model);

private:
    cocos2d::GLView* createView();
    void startPushService();
    // The settings of the online services' platform parts: servers, store answers.
    void startOnlineServices();
    // The web views and the browser for pages, where a display is there for them.
    void startWebViews();
    // Keeps the frame that will be the last one for --screenshot.
    void captureLastFrames(cocos2d::GLView* view);
    bool writeScreenshot();

    HostOptions m_options;
    PushService m_push;
    cocos2d::Image* m_lastFrame;
};
