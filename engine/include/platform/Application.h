#pragma once
// The process's application singleton. A game derives from it (one global instance built before
// main registers itself) and run() drives the Director until the view closes or the Director ends.

#include <string>

#include "platform/ApplicationProtocol.h"

namespace cocos2d {

class GLView;

class Application : public ApplicationProtocol {
public:
    Application();
    virtual ~Application();

    /**
     * initGLContextAttrs, applicationDidFinishLaunching, then the frame loop. A headless view runs
     * frames back to back with the animation interval as dt; a window waits for the clock.
     * Returns the process exit code.
     */
    int run();

    static Application* getInstance();
    CC_DEPRECATED_ATTRIBUTE static Application* sharedApplication() { return getInstance(); }

    virtual void setAnimationInterval(float interval) override;
    /**
     * Asks run() to end its loop before its next frame, as the window's close does; why (a text that
     * lives as long as the process, such as a literal) is logged when the loop ends. The first asking
     * counts. Safe in a signal handler and from any thread: it only stores two lock-free atomics. A
     * request made before run() ends its loop before the first frame.
     */
    static void requestEnd(const char* why);
    /** What asked the loop to end (requestEnd), or null. */
    static const char* endRequest();
    /** Ends run() after this many frames (0: no limit); for --frames and scripted runs. */
    void setFrameLimit(unsigned long frames) { _frameLimit = frames; }
    unsigned long getFrameLimit() const { return _frameLimit; }

    void setResourceRootPath(const std::string& rootResDir);
    const std::string& getResourceRootPath() { return _resourceRootPath; }

    virtual LanguageType getCurrentLanguage() override;
    virtual const char* getCurrentLanguageCode() override;
    /** The bundle's Info.plist version (CFBundleShortVersionString, else CFBundleVersion); "" without one. */
    virtual std::string getVersion() override;
    /**
     * Hands an http or https address to the desktop's browser (xdg-open, no shell) and logs it.
     * Headless, or for any other kind of address, it only logs and answers false.
     */
    virtual bool openURL(const std::string& url) override;
    virtual Platform getTargetPlatform() override { return Platform::OS_LINUX; }
    virtual void applicationScreenSizeChanged(int newWidth, int newHeight) {
        CC_UNUSED_PARAM(newWidth);
        CC_UNUSED_PARAM(newHeight);
    }

protected:
    // The log's words for the end of the loop.
    const char* whyLoopEnded(GLView* glview, bool directorEnded, unsigned long frames) const;

    long _animationInterval; // nanoseconds
    unsigned long _frameLimit;
    std::string _resourceRootPath;

    static Application* sm_pSharedApplication;
};

} // namespace cocos2d
