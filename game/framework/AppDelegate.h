// The game's application object: the engine's Application that the platform host runs once its
// GL view exists. Its launch fixes the design resolution, routes the engine's file access through
// the pack-aware layer, mounts the resource package, starts the services, runs the new-day reset
// of the daily counters and opens the logo screen. Background and foreground keep the
// play-period clock and stop and restart the frame loop.
#pragma once

#include "cocos2d.h"

class AppDelegate : public cocos2d::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // The daily counters when the local date changed since "k37", and the play-period keys.
    void resetDailyCounters();

    // A level whose battle opens at start in place of the logo screen (for trying a level; 0: none).
    // It enters through the screen switcher like the level choice's start, entry rule included; a
    // level that is not in the table, or that the rule refuses, leaves the start at the logo screen.
    static void setStartLevel(int level);
    static int getStartLevel();
    // A screen that opens at start in place of the logo screen (its id for the screen switcher, with
    // the argument -1; 0: the logo). A start level goes first.
    static void setStartScreen(int screen);

    // From here on the online services' workers hand their results to the running director's
    // scheduler, which runs them in its next frame (the launch does this). The scheduler is held,
    // not the director: a result handed over once the director has ended (the game stops before its
    // services do) is dropped with it, and no worker ever makes a director of its own.
    static void handWorkerResultsToTheDirector();

    // Seconds a play period must have been paused before the time-limited gift countdown restarts.
    static constexpr int GIFT_COUNTDOWN_SECONDS = 1800;

private:
    void openFirstScreen();
    bool openStartLevel();
    static void preloadSharedArmatures();
};

// The build switch of the resource package.
bool isZpackEnabled();
