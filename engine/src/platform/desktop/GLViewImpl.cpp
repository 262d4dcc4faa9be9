/*
 * Runs an SDL window with an OpenGL ES 2.0 context for desktop builds and turns its events into
 * engine input. initWithRect starts SDL video and requests a context using GLView's shared context
 * attributes. It then makes the window and context and takes the frame size from the drawable size
 * in pixels. pollEvents reads SDL events: the left mouse button becomes a single touch, keys
 * become keyboard events or text-field edits, and window events become background, foreground or
 * resize notices. A resized window keeps the design size and shows it letterboxed. The static
 * atomic s_displayLost, set by loseDisplay, is checked through forgetLostDisplay before SDL or GL
 * is used. After that check fails, the window and context are dropped without further SDL calls.
 * swapBuffers hands the back buffer to pending frame captures before swapping.
 */
#include "platform/desktop/GLViewImpl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventKeyboard.h"
#include "base/IMEDispatcher.h"
#include "platform/Application.h"
#include "platform/GL.h"
#include "renderer/Image.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

namespace {
// The mouse is the one touch there is.
intptr_t kMouseTouchId = 0;

// Only these keys are mapped; any other key gives KEY_NONE, which handleKey drops. Escape and the
// back key both mean KEY_BACK.
EventKeyboard::KeyCode keyCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return EventKeyboard::KeyCode::KEY_BACK;
    case SDLK_BACKSPACE:
        return EventKeyboard::KeyCode::KEY_BACKSPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return EventKeyboard::KeyCode::KEY_ENTER;
    case SDLK_TAB:
        return EventKeyboard::KeyCode::KEY_TAB;
    case SDLK_SPACE:
        return EventKeyboard::KeyCode::KEY_SPACE;
    case SDLK_LEFT:
        return EventKeyboard::KeyCode::KEY_LEFT_ARROW;
    case SDLK_RIGHT:
        return EventKeyboard::KeyCode::KEY_RIGHT_ARROW;
    case SDLK_UP:
        return EventKeyboard::KeyCode::KEY_UP_ARROW;
    case SDLK_DOWN:
        return EventKeyboard::KeyCode::KEY_DOWN_ARROW;
    case SDLK_MENU:
        return EventKeyboard::KeyCode::KEY_MENU;
    default:
        return EventKeyboard::KeyCode::KEY_NONE;
    }
}
} // namespace

GLViewImpl::GLViewImpl()
    : _window(nullptr), _context(nullptr), _shouldClose(false), _mouseDown(false), _minimized(false),
      _textInputActive(false) {}

// Shared by every view and atomic because loseDisplay can run off the main thread; nothing in this
// file clears it.
std::atomic<bool> GLViewImpl::s_displayLost{false};

GLViewImpl::~GLViewImpl() {
    destroyWindow();
}

GLViewImpl* GLViewImpl::create(const std::string& viewName) {
    return create(viewName, false);
}

GLViewImpl* GLViewImpl::create(const std::string& viewName, bool resizable) {
    // A 960x640 window with zoom factor 1.
    return createWithRect(viewName, Rect(0, 0, 960, 640), 1.0f, resizable);
}

// On failure the half-made view is deleted and nullptr returned; on success it comes back
// autoreleased.
GLViewImpl* GLViewImpl::createWithRect(const std::string& viewName, Rect size, float frameZoomFactor, bool resizable) {
    auto* view = new (std::nothrow) GLViewImpl();
    if (view && view->initWithRect(viewName, size, frameZoomFactor, resizable)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

GLViewImpl* GLViewImpl::createWithFullScreen(const std::string& viewName) {
    auto* view = new (std::nothrow) GLViewImpl();
    if (view && view->initWithFullScreen(viewName)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool GLViewImpl::initWithRect(const std::string& viewName, Rect rect, float frameZoomFactor, bool resizable) {
    // The zoom factor has no effect here.
    CC_UNUSED_PARAM(frameZoomFactor);
    setViewName(viewName);
    // Checked before any SDL call, so nothing is started on a display already gone.
    if (isDisplayLost()) {
        log("GLViewImpl: the display is gone: no window is made");
        return false;
    }
    // The click that brings the window to the front is a touch as well: a tap game has no other use for it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GLViewImpl: SDL video does not start: %s", SDL_GetError());
        return false;
    }
    GLContextAttrs attrs = GLView::getGLContextAttrs();
    // The attributes are reset and then set before the window is created, since SDL applies them
    // when it creates the window and context.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Multisampling is requested only for a positive sample count.
    if (attrs.multisamplingCount > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisamplingCount);
    }

    int width = static_cast<int>(rect.size.width);
    int height = static_cast<int>(rect.size.height);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    _window = SDL_CreateWindow(viewName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
        log("GLViewImpl: the window cannot be made: %s", SDL_GetError());
        // Only the window failed here, so the video subsystem started above is shut down directly.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        log("GLViewImpl: no OpenGL ES 2.0 context: %s", SDL_GetError());
        // destroyWindow destroys the window and also quits the video subsystem.
        destroyWindow();
        return false;
    }
    if (resizable)
        SDL_SetWindowMinimumSize(_window, std::max(1, width / 2), std::max(1, height / 2));
    // The context must be current before GL::contextCreated and glGetString run.
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    // Frames are paced by the application loop; the swap does not wait.
    SDL_GL_SetSwapInterval(0);
    GL::contextCreated();
    log("GLViewImpl: %s, %s (%s)", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
        reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver());

    int drawableWidth = width;
    int drawableHeight = height;
    // On high-DPI displays the drawable can be larger than the window, so the frame is kept in
    // drawable pixels.
    SDL_GL_GetDrawableSize(_window, &drawableWidth, &drawableHeight);
    _drawableSize = Size(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    // Calls the base class directly: this class's setFrameSize would also resize the window using
    // pixel numbers.
    GLView::setFrameSize(_drawableSize.width, _drawableSize.height);
    glViewport(0, 0, drawableWidth, drawableHeight);
    return true;
}

bool GLViewImpl::initWithFullScreen(const std::string& viewName) {
    // Opens a 960x640 window first, then switches it to desktop fullscreen and reads the new
    // drawable size.
    if (!initWithRect(viewName, Rect(0, 0, 960, 640), 1.0f, false))
        return false;
    SDL_SetWindowFullscreen(_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    _drawableSize = Size(static_cast<float>(w), static_cast<float>(h));
    GLView::setFrameSize(_drawableSize.width, _drawableSize.height);
    return true;
}

void GLViewImpl::loseDisplay() {
    s_displayLost.store(true);
    // The GL calls of a frame on its way stop here, not at the main thread's next call of the view.
    GL::loseContext();
}

bool GLViewImpl::forgetLostDisplay() {
    // Returns false while the display exists. Once it is lost, every call returns true and drops
    // the window, context and pending captures without calling SDL. The log and contextDestroyed
    // happen once, because the pointers are nulled the first time.
    if (!s_displayLost.load())
        return false;
    if (_window != nullptr)
        log("GLViewImpl: the display is gone: the window is no longer drawn, nor its events read");
    if (_context != nullptr) {
        // Every GL call of the engine is a no-op from here, as without a context.
        GL::contextDestroyed();
    }
    _context = nullptr;
    _window = nullptr;
    _textInputActive = false;
    // Pending captures are dropped without being called.
    _frameCaptures.clear();
    return true;
}

// Undoes initWithRect in reverse: text input first, then the context, with the engine told before
// SDL deletes it, then the window and the video subsystem. Pointers are nulled, so a second call
// does nothing.
void GLViewImpl::destroyWindow() {
    if (forgetLostDisplay())
        return;
    if (_textInputActive) {
        SDL_StopTextInput();
        _textInputActive = false;
    }
    if (_context) {
        GL::contextDestroyed();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GLViewImpl::end() {
    _shouldClose = true;
    destroyWindow();
}

void GLViewImpl::setFrameSize(float width, float height) {
    // Resizes the window only while the display exists, yet records the size in any case. The
    // numbers are passed as window units while also being stored as the drawable size.
    if (!forgetLostDisplay() && _window)
        SDL_SetWindowSize(_window, static_cast<int>(width), static_cast<int>(height));
    _drawableSize = Size(width, height);
    GLView::setFrameSize(width, height);
}

void GLViewImpl::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    GLView::setDesignResolutionSize(width, height, resolutionPolicy);
    // A window resized before the design was set shows it letterboxed from the start.
    if (!_drawableSize.equals(_screenSize))
        letterbox();
}

// Maps a rectangle in frame points, measured from the top, to pixels of the letterboxed picture.
// With frame and design 960x640 letterboxed into 1920x1080, the factor is 1.6875 and the viewport
// is at (150,0) with top 0. So (10,10,100,50) becomes (166.875, 16.875, 168.75, 84.375). Without a
// frame size the rectangle comes back unchanged.
Rect GLViewImpl::screenToWindowPixels(const Rect& rect) const {
    if (_screenSize.width <= 0 || _screenSize.height <= 0)
        return rect;
    // Screen points -> design points -> pixels of the letterboxed picture, from the window's top left.
    const float scaleX = _scaleX * _designResolutionSize.width / _screenSize.width;
    const float scaleY = _scaleY * _designResolutionSize.height / _screenSize.height;
    const float top = _drawableSize.height - _viewPortRect.origin.y - _viewPortRect.size.height;
    return Rect(_viewPortRect.origin.x + rect.origin.x * scaleX, top + rect.origin.y * scaleY, rect.size.width * scaleX,
                rect.size.height * scaleY);
}

void GLViewImpl::setCursorVisible(bool isVisible) {
    if (forgetLostDisplay())
        return;
    SDL_ShowCursor(isVisible ? SDL_ENABLE : SDL_DISABLE);
}

void GLViewImpl::setIMEKeyboardState(bool open) {
    if (forgetLostDisplay())
        return;
    // Does nothing if the state is unchanged or there is no window.
    if (open == _textInputActive || !_window)
        return;
    _textInputActive = open;
    if (open)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

// Reads the default framebuffer at the drawable size as RGBA. Pack alignment 1 keeps rows at
// exactly width*4 bytes. Returns an autoreleased Image, or nullptr without a context, after
// display loss or for an empty size.
Image* GLViewImpl::readFrameBuffer() const {
    if (!_context || isDisplayLost())
        return nullptr;
    int width = static_cast<int>(_drawableSize.width);
    int height = static_cast<int>(_drawableSize.height);
    if (width <= 0 || height <= 0)
        return nullptr;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; images start at the top. The window shows no alpha.
    std::vector<unsigned char> flipped(pixels.size());
    size_t rowBytes = static_cast<size_t>(width) * 4;
    // With height 3, image row 0 comes from GL row 2 and row 2 from GL row 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(y) * rowBytes],
                    &pixels[static_cast<size_t>(height - 1 - y) * rowBytes], rowBytes);
    for (size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;
    auto* image = new (std::nothrow) Image();
    if (!image->initWithRawData(flipped.data(), static_cast<ssize_t>(flipped.size()), width, height, 8, true)) {
        delete image;
        return nullptr;
    }
    image->autorelease();
    return image;
}

void GLViewImpl::requestFrameCapture(const std::function<void(Image*)>& onCaptured) {
    // Empty callbacks are ignored; the rest run at the next swapBuffers.
    if (onCaptured)
        _frameCaptures.push_back(onCaptured);
}

void GLViewImpl::requestScreenshot(const std::string& path, const std::function<void(bool, const std::string&)>& done) {
    requestFrameCapture([path, done](Image* image) {
        // A null image counts as a failed save, so done still gets false and the path.
        bool saved = image && image->saveToFile(path, true);
        if (!saved)
            log("GLViewImpl: the screenshot %s cannot be written", path.c_str());
        if (done)
            done(saved, path);
    });
}

void GLViewImpl::swapBuffers() {
    if (forgetLostDisplay() || !_context)
        return;
    if (!_frameCaptures.empty()) {
        // Before the swap: afterwards the back buffer's contents are undefined.
        auto captures = std::move(_frameCaptures);
        _frameCaptures.clear();
        Image* image = readFrameBuffer();
        // Every capture of this frame gets the same image, which may be nullptr.
        for (auto& capture : captures)
            capture(image);
    }
    SDL_GL_SwapWindow(_window);
}

// ---------------------------------------------------------------------------------------------
// Events

void GLViewImpl::pollEvents() {
    SDL_Event event;
    // The display may go while its events are read: no more is asked of it then.
    while (!forgetLostDisplay() && SDL_PollEvent(&event))
        handleEvent(event);
}

void GLViewImpl::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Only marks the view for closing; the window stays until end or destruction.
        _shouldClose = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        handleMouseButton(event, true);
        break;
    case SDL_MOUSEBUTTONUP:
        handleMouseButton(event, false);
        break;
    case SDL_MOUSEMOTION:
        handleMouseMotion(event);
        break;
    case SDL_KEYDOWN:
        handleKey(event, true);
        break;
    case SDL_KEYUP:
        handleKey(event, false);
        break;
    case SDL_TEXTINPUT:
        // Typed text reaches the IME dispatcher only while a text field has asked for the
        // keyboard.
        if (_textInputActive)
            IMEDispatcher::sharedDispatcher()->dispatchInsertText(event.text.text, std::strlen(event.text.text));
        break;
    default:
        break;
    }
}

void GLViewImpl::handleWindowEvent(const SDL_Event& event) {
    Application* app = Application::getInstance();
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        _shouldClose = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // The flag pairs each background notice with one foreground notice, however many minimize
        // or restore events arrive. A maximize counts as a restore.
        if (!_minimized) {
            _minimized = true;
            if (app)
                app->applicationDidEnterBackground();
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (_minimized) {
            _minimized = false;
            if (app)
                app->applicationWillEnterForeground();
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int w = event.window.data1;
        int h = event.window.data2;
        // Uses the drawable size in pixels rather than the event's window size; non-positive or
        // unchanged sizes are ignored.
        if (_window)
            SDL_GL_GetDrawableSize(_window, &w, &h);
        if (w <= 0 || h <= 0 ||
            (w == static_cast<int>(_drawableSize.width) && h == static_cast<int>(_drawableSize.height)))
            break;
        _drawableSize = Size(static_cast<float>(w), static_cast<float>(h));
        letterbox();
        if (app)
            app->applicationScreenSizeChanged(w, h);
        break;
    }
    default:
        break;
    }
}

// Does nothing until a policy and a positive design size exist. _screenSize stays the opening
// frame size, so returning to it restores the policy's own fit. Otherwise, a 1920x1080 drawable
// with a 960x640 design gives scale min(2, 1.6875) = 1.6875 and a 1620x1080 viewport at (150,0).
void GLViewImpl::letterbox() {
    if (_resolutionPolicy == ResolutionPolicy::UNKNOWN || _designResolutionSize.width <= 0 ||
        _designResolutionSize.height <= 0)
        return;
    if (_drawableSize.equals(_screenSize)) {
        // Back at the size it opened with: the design resolution's own fit.
        updateDesignResolutionSize();
        return;
    }
    // The screens were laid out for the design size when they were built: it stays, shown whole, scaled
    // evenly and centred, with black bars where the window's shape differs from it.
    const float scale = std::min(_drawableSize.width / _designResolutionSize.width,
                                 _drawableSize.height / _designResolutionSize.height);
    _scaleX = _scaleY = scale;
    const float width = _designResolutionSize.width * scale;
    const float height = _designResolutionSize.height * scale;
    _viewPortRect.setRect((_drawableSize.width - width) / 2, (_drawableSize.height - height) / 2, width, height);
    // GL defaults are reset only when a Director exists.
    if (Director::isCreated())
        Director::getInstance()->setGLDefaultValues();
}

// Only the left button counts. Its window coordinates go straight to the touch handlers under the
// single mouse id, and _mouseDown drops repeated downs and stray ups.
void GLViewImpl::handleMouseButton(const SDL_Event& event, bool down) {
    if (event.button.button != SDL_BUTTON_LEFT)
        return;
    float x = static_cast<float>(event.button.x);
    float y = static_cast<float>(event.button.y);
    intptr_t id = kMouseTouchId;
    if (down) {
        if (_mouseDown)
            return;
        _mouseDown = true;
        handleTouchesBegin(1, &id, &x, &y);
    } else {
        if (!_mouseDown)
            return;
        _mouseDown = false;
        handleTouchesEnd(1, &id, &x, &y);
    }
}

// Motion becomes a touch move only while the left button is held.
void GLViewImpl::handleMouseMotion(const SDL_Event& event) {
    if (!_mouseDown)
        return;
    float x = static_cast<float>(event.motion.x);
    float y = static_cast<float>(event.motion.y);
    intptr_t id = kMouseTouchId;
    handleTouchesMove(1, &id, &x, &y);
}

void GLViewImpl::handleKey(const SDL_Event& event, bool down) {
    SDL_Keycode key = event.key.keysym.sym;
    // While text input is on, backspace and enter presses go only to the IME; their releases still
    // reach the key mapping below.
    if (_textInputActive && down) {
        // While a text field has the keyboard, editing keys go to it.
        if (key == SDLK_BACKSPACE) {
            IMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
            return;
        }
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            IMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
            return;
        }
    }
    EventKeyboard::KeyCode code = keyCodeOf(key);
    // Unmapped keys and auto-repeated presses are dropped, so a held key gives one press and one
    // release.
    if (code == EventKeyboard::KeyCode::KEY_NONE || (down && event.key.repeat))
        return;
    if (!Director::isCreated())
        return;
    EventKeyboard keyEvent(code, down);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&keyEvent);
}

} // namespace cocos2d
