/*
 * Opens real SDL windows through GLViewImpl and feeds hand-built SDL events straight to
 * handleEvent. open() sets a design resolution, runs one frame of a scene and records touches in
 * design points. The tests check context attributes, the left mouse button as the one touch,
 * Escape as the back key, and minimise, restore and close reaching the Application. They also
 * cover letterboxing after resizes, text input going to the input method, one-shot screenshots and
 * the paced application loop. Each test skips when no OpenGL ES 2 context can be made.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstring>

#include "DrawTestSupport.h"
#include "TempFolder.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

// SDL_zero clears every field, so handleEvent sees only what is set here. Coordinates are window
// pixels from the top left.
SDL_Event mouseButton(bool down, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event key(bool down, SDL_Keycode code) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    return e;
}

// data1 and data2 carry the new width and height for size-change events.
SDL_Event windowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

/** Records what reaches the application. */
class RecordingApp : public Application {
public:
    // Launching succeeds when no launch function is set.
    bool applicationDidFinishLaunching() override { return launch ? launch() : true; }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }
    void applicationScreenSizeChanged(int w, int h) override {
        events.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    }
    std::function<bool()> launch;
    std::vector<std::string> events;
};

/** A text field stand-in that takes the input method's text. */
class TypingTarget : public IMEDelegate {
public:
    std::string text;
    int deleted = 0;

protected:
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* t, size_t len) override { text.append(t, len); }
    void deleteBackward() override { ++deleted; }
    const std::string& getContentText() override { return text; }
};

class DesktopViewTest : public ::testing::Test {
protected:
    /** A window of frame w x h with a design resolution; null (test skipped) without a GL context. */
    GLViewImpl* open(int w, int h, const Size& design, ResolutionPolicy policy) {
        // createWithRect returns null when no window or context can be made; callers then skip.
        GLViewImpl* view =
            GLViewImpl::createWithRect("desktop test", Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
        if (!view)
            return nullptr;
        Director::getInstance()->setOpenGLView(view);
        view->setDesignResolutionSize(design.width, design.height, policy);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // One frame is run so the scene is running before any event arrives.
        Director::getInstance()->mainLoop(1.0f / 60);
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so its moves and end reach this listener too.
        listener->onTouchBegan = [this](Touch* t, Event*) {
            touches.push_back("began " + point(t->getLocation()));
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event*) { touches.push_back("moved " + point(t->getLocation())); };
        listener->onTouchEnded = [this](Touch* t, Event*) { touches.push_back("ended " + point(t->getLocation())); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        return view;
    }
    void TearDown() override {
        // Guarded because open may have failed or the Director may already be gone. end() takes
        // effect in the next loop, hence the extra mainLoop. Some tests call TearDown between
        // cases, and gtest calls it again, so it must cope with running twice.
        if (Director::isCreated()) {
            Director::getInstance()->end();
            Director::getInstance()->mainLoop(0.0f);
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // Rounds each coordinate to the nearest integer: (567.6, 480.2) becomes "568,480".
    static std::string point(const Vec2& p) {
        return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }
    Scene* scene = nullptr;
    std::vector<std::string> touches;
};

} // namespace

TEST_F(DesktopViewTest, TheContextHasTheApplicationsAttributes) {
    // Set before the window exists, so its context is created with 8-bit colour and alpha, 24
    // depth bits, 8 stencil bits and no multisampling.
    GLContextAttrs attrs = {8, 8, 8, 8, 24, 8, 0};
    GLView::setGLContextAttrs(attrs);
    GLViewImpl* view = open(64, 64, Size(64, 64), ResolutionPolicy::EXACT_FIT);
    if (!view)
        GTEST_SKIP() << "no OpenGL ES 2 context here";
    GLint stencil = 0, depth = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(stencil, 8);
    // At least 24, as the driver may give more depth bits than asked.
    EXPECT_GE(depth, 24);
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_FALSE(view->isHeadless());
}

TEST_F(DesktopViewTest, TheMouseIsTheOneTouchInDesignPointsFromTheBottomLeft) {
    struct Case {
        const char* what;
        int frameW, frameH;
        Size design;
        ResolutionPolicy policy;
        // Worked case: a 568 × 320 frame holds a 1136 × 640 fixed-height design at scale 0.5.
        // (284, 80) maps to x = 568 and y = (320 − 80) / 0.5 = 480. In the show-all case the 100 ×
        // 100 design sits at scale 2 in x 100 to 300, so (100, 0) gives 0,100.
        int x, y;             // window pixels, from the top left
        const char* expected; // design point, from the bottom left
    } cases[] = {
        {"fixed height, half size", 568, 320, Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT, 284, 80, "568,480"},
        {"fixed height, wider window", 800, 320, Size(1136, 640), ResolutionPolicy::FIXED_HEIGHT, 800, 320, "1600,0"},
        {"exact fit", 480, 400, Size(960, 640), ResolutionPolicy::EXACT_FIT, 240, 100, "480,480"},
        {"show all, letterboxed", 400, 200, Size(100, 100), ResolutionPolicy::SHOW_ALL, 100, 0, "0,100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLViewImpl* view = open(c.frameW, c.frameH, c.design, c.policy);
        if (!view)
            GTEST_SKIP() << "no OpenGL ES 2 context here";
        view->handleEvent(mouseButton(true, c.x, c.y));
        view->handleEvent(mouseMotion(c.x, c.y));
        view->handleEvent(mouseButton(false, c.x, c.y));
        // Began, moved and ended: the press, motion and release make one touch.
        ASSERT_EQ(touches.size(), 3u);
        EXPECT_EQ(touches[0], std::string("began ") + c.expected);
        EXPECT_EQ(touches[2], std::string("ended ") + c.expected);
        touches.clear();
        // Each case gets its own window and Director.
        TearDown();
    }
}

TEST_F(DesktopViewTest, MotionWithoutAPressAndOtherButtonsAreNoTouches) {
    GLViewImpl* view = open(100, 100, Size(100, 100), ResolutionPolicy::EXACT_FIT);
    if (!view)
        GTEST_SKIP() << "no OpenGL ES 2 context here";
    view->handleEvent(mouseMotion(10, 10));
    SDL_Event right = mouseButton(true, 10, 10);
    right.button.button = SDL_BUTTON_RIGHT;
    view->handleEvent(right);
    // A right-button press, motion with no button down and a release with no press give no
    // touches.
    view->handleEvent(mouseButton(false, 10, 10)); // released without a press
    EXPECT_TRUE(touches.empty());
    view->handleEvent(mouseButton(true, 10, 10));
    // The second press while held neither starts a touch nor moves the first. The motion and
    // release give 30,70, as y is 100 − 30 in this 100 × 100 one-to-one window.
    view->handleEvent(mouseButton(true, 20, 20)); // a second press while held: still one touch
    view->handleEvent(mouseMotion(30, 30));
    view->handleEvent(mouseButton(false, 30, 30));
    EXPECT_EQ(touches, (std::vector<std::string>{"began 10,90", "moved 30,70", "ended 30,70"}));
}

TEST_F(DesktopViewTest, EscapeIsTheBackKey) {
    GLViewImpl* view = open(100, 100, Size(100, 100), ResolutionPolicy::EXACT_FIT);
    if (!view)
        GTEST_SKIP() << "no OpenGL ES 2 context here";
    std::vector<std::string> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&keys](EventKeyboard::KeyCode code, Event*) {
        keys.push_back(code == EventKeyboard::KeyCode::KEY_BACK ? "back down" : "other down");
    };
    listener->onKeyReleased = [&keys](EventKeyboard::KeyCode code, Event*) {
        keys.push_back(code == EventKeyboard::KeyCode::KEY_BACK ? "back up" : "other up");
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
    view->handleEvent(key(true, SDLK_ESCAPE));
    SDL_Event repeat = key(true, SDLK_ESCAPE);
    // A key auto-repeat: the expected list holds only one "back down".
    repeat.key.repeat = 1;
    view->handleEvent(repeat);
    view->handleEvent(key(false, SDLK_ESCAPE));
    // F7 gives no keyboard event at all.
    view->handleEvent(key(true, SDLK_F7)); // not a key the engine names
    EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up"}));
}

TEST_F(DesktopViewTest, MinimiseRestoreAndCloseReachTheApplication) {
    // The view reports to the Application that exists, here this recorder.
    RecordingApp app;
    GLViewImpl* view = open(200, 100, Size(400, 200), ResolutionPolicy::FIXED_HEIGHT);
    if (!view)
        GTEST_SKIP() << "no OpenGL ES 2 context here";
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // Minimised twice: the expected events hold one background.
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(view->isMinimized());
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED)); // restored twice: one foreground
    EXPECT_EQ(app.events, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_FALSE(view->windowShouldClose());
    view->handleEvent(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(view->windowShouldClose());
}

TEST_F(DesktopViewTest, AResizedWindowShowsTheSameDesignLetterboxedAndMapsTheMouseThroughIt) {
    RecordingApp app;
    GLViewImpl* view = open(200, 100, Size(400, 200), ResolutionPolicy::FIXED_HEIGHT);
    if (!view)
        GTEST_SKIP() << "no OpenGL ES 2 context here";
    auto resize = [view](int w, int h) {
        // The SDL window is resized first so the drawable size already matches when the event
        // arrives.
        SDL_SetWindowSize(view->getWindow(), w, h);
        view->handleEvent(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, w, h));
    };
    auto click = [this, view](int x, int y) {
        touches.clear();
        view->handleEvent(mouseButton(true, x, y));
        view->handleEvent(mouseButton(false, x, y));
        return touches.empty() ? std::string() : touches.front();
    };
    // Twice as wide: the 400 x 200 design is drawn at half scale in the middle 200 pixels, bars either side.
    resize(400, 100);
    EXPECT_EQ(app.events, (std::vector<std::string>{"size 400x100"}));
    EXPECT_EQ(view->getDrawableSize(), Size(400, 100));
    EXPECT_EQ(view->getFrameSize(), Size(200, 100)); // the screens keep the size they were laid out for
    EXPECT_EQ(view->getDesignResolutionSize(), Size(400, 200));
    // The design's 200-point height fills 100 pixels at scale 0.5, so 400 points of width take 200
    // pixels, centred at (400 − 200) / 2 = 100.
    EXPECT_EQ(view->getViewPortRect(), Rect(100, 0, 200, 100));
    // x = (200 − 100) / 0.5 = 200 and y = (100 − 50) / 0.5 = 100. The corners map likewise: (100,
    // 0) gives 0,200 and (299, 99) gives 398,2.
    EXPECT_EQ(click(200, 50), "began 200,100");
    EXPECT_EQ(click(100, 0), "began 0,200");
    EXPECT_EQ(click(299, 99), "began 398,2");
    // A page placed over the screen's right half (frame points, from the top left) follows the letterbox.
    EXPECT_EQ(view->screenToWindowPixels(Rect(100, 0, 100, 100)), Rect(200, 0, 100, 100));
    // Maximised to twice the size: same design, scaled up evenly.
    resize(400, 200);
    // At 400 × 200 the scale is 1 and the design fills the window.
    EXPECT_EQ(view->getViewPortRect(), Rect(0, 0, 400, 200));
    EXPECT_EQ(click(100, 150), "began 100,50");
    // Frame points now double: the 200 × 100 frame spans the 400 × 200 window.
    EXPECT_EQ(view->screenToWindowPixels(Rect(100, 0, 100, 100)), Rect(200, 0, 200, 200));
    // Back at the opening size: the design resolution's own fit, the mouse one to one again.
    resize(200, 100);
    EXPECT_EQ(view->getViewPortRect(), Rect(0, 0, 200, 100));
    // Scale 0.5 again: x = 50 / 0.5 = 100 and y = (100 − 25) / 0.5 = 150.
    EXPECT_EQ(click(50, 25), "began 100,150");
    EXPECT_EQ(view->screenToWindowPixels(Rect(100, 0, 100, 100)), Rect(100, 0, 100, 100));
}

TEST_F(DesktopViewTest, TypedTextGoesToTheInputMethodWhileTextInputIsOn) {
    GLViewImpl* view = open(100, 100, Size(100, 100), ResolutionPolicy::EXACT_FIT);
    if (!view)
        GTEST_SKIP() << "no OpenGL ES 2 context here";
    TypingTarget field;
    ASSERT_TRUE(field.attachWithIME());
    SDL_Event text;
    SDL_zero(text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "ab");
    view->handleEvent(text); // input off: nothing
    EXPECT_EQ(field.text, "");
    // Text only reaches the delegate while the keyboard state is on.
    view->setIMEKeyboardState(true);
    view->handleEvent(text);
    // The UTF-8 bytes are appended as they come.
    std::strcpy(text.text.text, "中");
    view->handleEvent(text);
    view->handleEvent(key(true, SDLK_BACKSPACE));
    // Backspace calls deleteBackward once; Return inserts a newline.
    view->handleEvent(key(true, SDLK_RETURN));
    EXPECT_EQ(field.text, "ab中\n");
    EXPECT_EQ(field.deleted, 1);
    view->setIMEKeyboardState(false);
    // Detached before the local field is destroyed, so no attached delegate points at it
    // afterwards.
    field.detachWithIME();
}

TEST_F(DesktopViewTest, ScreenshotsAreTheFrameBeforeTheSwapUpright) {
    // A 200 × 100 frame shows the 100 × 100 design at scale 1 in x 50 to 150.
    GLViewImpl* view = open(200, 100, Size(100, 100), ResolutionPolicy::SHOW_ALL);
    if (!view)
        GTEST_SKIP() << "no OpenGL ES 2 context here";
    enginetest::TempFolder folder;
    // The 100 × 50 layer at the origin fills the design square's lower half.
    LayerColor* bottom = LayerColor::create(Color4B(255, 0, 0, 255), 100, 50);
    scene->addChild(bottom);
    std::string saved;
    view->requestScreenshot(folder.path() + "shot.png", [&saved](bool ok, const std::string& path) {
        if (ok)
            saved = path;
    });
    // The screenshot is written and its callback called within this frame.
    Director::getInstance()->mainLoop(1.0f / 60);
    ASSERT_EQ(saved, folder.path() + "shot.png");
    Image image;
    ASSERT_TRUE(image.initWithImageFile(saved));
    // The image has the window's pixel size, not the design size.
    EXPECT_EQ(image.getWidth(), 200);
    EXPECT_EQ(image.getHeight(), 100);
    // The design square sits in the middle (letterbox bars at x < 50 and x >= 150); red fills its lower half.
    EXPECT_TRUE(colorNear(framePixel(&image, 100, 25), Color4B(255, 0, 0, 255)));
    // The square's upper half and the bar to its left both read black.
    EXPECT_TRUE(colorNear(framePixel(&image, 100, 75), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(colorNear(framePixel(&image, 20, 25), Color4B(0, 0, 0, 255)));
    // Only the next frame is taken.
    saved.clear();
    // A request is taken once; this frame saves nothing.
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_TRUE(saved.empty());
}

TEST(DesktopRunTest, TheApplicationLoopPacesFramesAndEndsWithTheWindow) {
    RecordingApp app;
    GLViewImpl* view = nullptr;
    // run() calls this to launch; it returns false without a context, leaving view null so the
    // test skips after run returns.
    app.launch = [&view]() {
        view = GLViewImpl::createWithRect("run test", Rect(0, 0, 64, 64));
        if (!view)
            return false;
        Director::getInstance()->setOpenGLView(view);
        view->setDesignResolutionSize(64, 64, ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setAnimationInterval(1.0f / 60);
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    };
    // The loop ends after six frames.
    app.setFrameLimit(6);
    auto start = std::chrono::steady_clock::now();
    int result = app.run();
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!view)
        GTEST_SKIP() << "no OpenGL ES 2 context here";
    EXPECT_EQ(result, 0);
    // Six frames at a 1/60 s interval span at least five intervals between them.
    EXPECT_GE(elapsed, 5.0 / 60); // six frames paced at the animation interval
    // run() ends the Director, and the window and its GL context go with it.
    EXPECT_FALSE(Director::isCreated());
    EXPECT_FALSE(GL::isContextAvailable()); // the window went with the Director
}
