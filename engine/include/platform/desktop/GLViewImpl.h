#pragma once
// The desktop view: an SDL2 window with an OpenGL ES 2.0 context made with the application's GL
// context attributes (GLView::setGLContextAttrs). The mouse is the single touch (frame pixels in,
// design points out through GLView), Escape is the back key, minimising and restoring the window
// are the application's background and foreground, closing the window ends the run loop.
//
// The frame size is the screen the game opened on and stays so: a resized or maximised window only
// shows the same picture bigger or smaller, evenly scaled, centred and letterboxed in black, and the
// mouse is mapped through that letterbox. Screens, ads and pages keep the sizes they were laid out with.
//
// Under SDL_VIDEODRIVER=offscreen the same code renders without a display (tests, --screenshot).
// Screenshots read the back buffer just before the swap and flip its rows.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "platform/GLView.h"

struct SDL_Window;
union SDL_Event;

namespace cocos2d {

class Image;

class GLViewImpl : public GLView {
public:
    /** A 960 x 640 window; null when no window or GL ES 2 context can be made. */
    static GLViewImpl* create(const std::string& viewName);
    static GLViewImpl* create(const std::string& viewName, bool resizable);
    static GLViewImpl* createWithRect(const std::string& viewName, Rect size, float frameZoomFactor = 1.0f,
                                      bool resizable = false);
    static GLViewImpl* createWithFullScreen(const std::string& viewName);

    bool isOpenGLReady() override { return _context != nullptr; }
    void end() override;
    void swapBuffers() override;
    bool windowShouldClose() override { return _shouldClose || isDisplayLost(); }
    bool isDisplayLost() const override { return s_displayLost.load(); }
    /**
     * The display is gone (an X server that ended): from now on no view makes a call of SDL's video,
     * of its window or of its GL context (GL calls become no-ops at once, as without a context), and
     * the loop ends before its next frame. The window and context are let go of without a call: they
     * end with the process. Any thread may call it (an I/O error handler of the display's library, a
     * thread that watches the display's connection, a signal handler: it only sets lock-free flags),
     * with or without a view; the main thread forgets the window at its next call of the view.
     */
    static void loseDisplay();
    void pollEvents() override;
    void setIMEKeyboardState(bool open) override;
    void setFrameSize(float width, float height) override;
    void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) override;
    void setCursorVisible(bool isVisible) override;

    /** Handles one SDL event (pollEvents calls it; tests feed events directly). */
    void handleEvent(const SDL_Event& event);

    /** Hands the next frame, read just before its swap, to onCaptured (null when it cannot be read). */
    void requestFrameCapture(const std::function<void(Image*)>& onCaptured);
    /** Writes the next frame to a PNG file (rows flipped, read before the swap). */
    void requestScreenshot(const std::string& path,
                           const std::function<void(bool, const std::string&)>& done = nullptr);
    /** The frame buffer now as an image (rows top first, alpha 255): call before the swap. */
    Image* readFrameBuffer() const;

    SDL_Window* getWindow() const { return _window; }
    /** The window's drawable size in pixels (the frame size until the window is resized). */
    const Size& getDrawableSize() const { return _drawableSize; }
    /** A rectangle of the screen (frame points, from the top left) in window pixels as the letterbox shows it. */
    Rect screenToWindowPixels(const Rect& rect) const;
    /** The window is minimised (the application is in the background). */
    bool isMinimized() const { return _minimized; }

    CC_CONSTRUCTOR_ACCESS : GLViewImpl();
    virtual ~GLViewImpl();

    bool initWithRect(const std::string& viewName, Rect rect, float frameZoomFactor, bool resizable);
    bool initWithFullScreen(const std::string& viewName);

protected:
    void handleMouseButton(const SDL_Event& event, bool down);
    void handleMouseMotion(const SDL_Event& event);
    void handleKey(const SDL_Event& event, bool down);
    void handleWindowEvent(const SDL_Event& event);
    /** After a resize: the design size kept, scaled evenly into the drawable and centred. */
    void letterbox();
    void destroyWindow();
    // After loseDisplay(), on the main thread: forgets the window and its context without a call. True
    // when the display is lost.
    bool forgetLostDisplay();

    SDL_Window* _window;
    void* _context; // SDL_GLContext
    bool _shouldClose;
    bool _mouseDown;
    bool _minimized;
    bool _textInputActive;
    // The one display of the process's windows is gone (loseDisplay): plain lock-free, never destroyed.
    static std::atomic<bool> s_displayLost;
    Size _drawableSize;
    std::vector<std::function<void(Image*)>> _frameCaptures;
};

} // namespace cocos2d
