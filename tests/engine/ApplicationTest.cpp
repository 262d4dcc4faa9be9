/*
 * Drives the Application main loop without a window: a test application sets up a headless view
 * and a counting scene when launched, and each test checks run's exit code, the frames produced
 * and whether the Director is torn down. Other tests read the version from an Info.plist in a
 * temporary resource root and check which addresses openURL refuses.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "TempFolder.h"

#include "cocos2d.h"

USING_NS_CC;

namespace {

/** An application that runs headless: the shape of the desktop host's --headless mode. */
class HeadlessApp : public Application {
public:
    // launch set to false makes launching fail; framesSeen counts ticks of the scene's scheduled
    // callback.
    bool launch = true;
    int framesSeen = 0;
    bool launched = false;

    bool applicationDidFinishLaunching() override {
        // Set before the launch check, so a failed launch is still recorded.
        launched = true;
        if (!launch)
            return false;
        auto director = Director::getInstance();
        auto view = GLViewHeadless::create(Size(1136, 640));
        director->setOpenGLView(view);
        view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
        // The callback below expects exactly this interval as dt on every frame.
        director->setAnimationInterval(1.0f / 60);
        auto scene = Scene::create();
        scene->schedule(
            [this](float dt) {
                ++framesSeen;
                EXPECT_FLOAT_EQ(dt, 1.0f / 60); // frames follow each other with the interval as dt
            },
            "count");
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

} // namespace

TEST(Application, HeadlessRunStopsAtItsFrameLimitAndEndsTheDirector) {
    HeadlessApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    app.setFrameLimit(10);
    EXPECT_EQ(app.run(), 0);
    EXPECT_TRUE(app.launched);
    EXPECT_EQ(app.framesSeen, 8); // frame 1 enters the scene, frame 2 starts the timer's clock
    EXPECT_FALSE(Director::isCreated());
}

TEST(Application, RunEndsAtOnceWhenLaunchingFails) {
    HeadlessApp app;
    app.launch = false;
    // run returns 1 when launching fails, and no frame runs.
    EXPECT_EQ(app.run(), 1);
    EXPECT_EQ(app.framesSeen, 0);
    // end followed by one mainLoop pass purges the Director that getInstance returns, so later
    // tests start without one.
    Director::getInstance()->end();
    Director::getInstance()->mainLoop(0);
}

TEST(Application, DirectorEndStopsTheLoop) {
    struct EndingApp : HeadlessApp {
        bool applicationDidFinishLaunching() override {
            HeadlessApp::applicationDidFinishLaunching();
            Director::getInstance()->getRunningScene();
            // Fires once, 0.05 s after launch (interval 0, no repeats), and ends the Director from
            // inside the loop; with no frame limit this is what stops run.
            Director::getInstance()->getScheduler()->schedule([](float) { Director::getInstance()->end(); }, this, 0, 0,
                                                              0.05f, false, "quit");
            return true;
        }
    } app;
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(Director::isCreated());
    // With no frame limit the headless frames are paced: the 0.05 s of game time took at least as long.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(45));
}

TEST(Application, VersionComesFromTheBundlesInfoPlist) {
    // The temporary folder becomes the default resource root so getVersion reads the Info.plist
    // written there; the old root is restored at the end.
    enginetest::TempFolder bundle;
    FileUtils* files = FileUtils::getInstance();
    const std::string savedRoot = files->getDefaultResourceRootPath();
    files->setDefaultResourceRootPath(bundle.path());
    HeadlessApp app;
    struct Case {
        const char* dict;
        const char* version;
    };
    // CFBundleShortVersionString wins over CFBundleVersion, which is used only without it; with
    // neither the version is empty.
    const Case cases[] = {
        {"<key>CFBundleShortVersionString</key><string>2.1</string><key>CFBundleVersion</key><string>210</string>",
         "2.1"},
        {"<key>CFBundleVersion</key><string>210</string>", "210"},
        {"<key>CFBundleName</key><string>tdgame</string>", ""},
    };
    for (const Case& c : cases) {
        bundle.write("Info.plist",
                     std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>") + c.dict + "</dict></plist>");
        // The file is rewritten for each case and getVersion picks up each new content.
        EXPECT_EQ(app.getVersion(), c.version) << c.dict;
    }
    std::filesystem::remove(bundle.path() + "Info.plist");
    EXPECT_EQ(app.getVersion(), "");
    files->setDefaultResourceRootPath(savedRoot);
}

// A headless run has no browser: the address is only logged. With a window only web addresses go out.
TEST(Application, OpenURLNeverOpensHeadlessNorAnythingButAWebAddress) {
    HeadlessApp app;
    {
        HeadlessHarness harness;
        EXPECT_FALSE(app.openURL("http://example.com/notice"));
    }

    GLViewImpl* view = GLViewImpl::createWithRect("openURL test", Rect(0, 0, 320, 200));
    // A window needs a GL context; without one the rest is skipped.
    if (view == nullptr) {
        GTEST_SKIP() << "no GL context for a window";
    }
    Director::getInstance()->setOpenGLView(view);
    // Each must be refused even with a window: another scheme, an option-like word, a script
    // scheme, an http address broken by a line break, and an empty string.
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "http://a\nb", ""}) {
        EXPECT_FALSE(app.openURL(url)) << url;
    }
    Director::getInstance()->end();
    Director::getInstance()->mainLoop(0);
}
