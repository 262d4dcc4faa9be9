#pragma once
// Drives the engine without a window: a headless view on the Director, frames with an injected
// frame time (no clock, no sleeping) and input in design points. Tests use one harness per test:
//
//   cocos2d::HeadlessHarness harness;            // 1136 x 640, FIXED_HEIGHT, 1/60 s per frame
//   auto scene = cocos2d::Scene::create();
//   harness.runWithScene(scene);                 // the scene enters during the first frame
//   harness.runFrames(60);                       // 60 frames of 1/60 s
//   harness.tap(cocos2d::Vec2(100, 200));        // began + ended at a design point (y up)
//
// The destructor ends the Director (scenes exit and are cleaned up, timers, actions and listeners
// are dropped, the autorelease pool is cleared); the next harness starts a fresh Director.

#include <cstdint>

#include "base/EventKeyboard.h"
#include "math/Geometry.h"
#include "platform/GLView.h"

namespace cocos2d {

class Director;
class GLViewHeadless;
class Scene;

class HeadlessHarness {
public:
    struct Config {
        Size frameSize{1136, 640};
        Size designSize{1136, 640};
        ResolutionPolicy policy{ResolutionPolicy::FIXED_HEIGHT};
        /** Seconds per frame; also set as the Director's animation interval. */
        float frameTime{1.0f / 60};
    };

    HeadlessHarness();
    explicit HeadlessHarness(const Config& config);
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    Director* director() const;
    GLViewHeadless* view() const { return _view; }
    float frameTime() const { return _config.frameTime; }
    /** Frames run by this harness so far. */
    unsigned long frames() const { return _frames; }

    /** Director::runWithScene, or replaceScene when a scene runs already. No frame is run. */
    void runWithScene(Scene* scene);
    /** One frame with the configured frame time, or with dt seconds. */
    void step();
    void step(float dt);
    void runFrames(int count);
    void runFrames(int count, float dt);
    /** Frames of the configured frame time until at least seconds have passed. */
    void runFor(float seconds);

    // Touches at design points in engine coordinates (origin bottom left, y up).
    void touchBegan(const Vec2& location, intptr_t id = 0);
    void touchMoved(const Vec2& location, intptr_t id = 0);
    void touchEnded(const Vec2& location, intptr_t id = 0);
    void touchCancelled(const Vec2& location, intptr_t id = 0);
    /** Began then ended at the same point, with no frame between. */
    void tap(const Vec2& location, intptr_t id = 0);

    void keyPressed(EventKeyboard::KeyCode code);
    void keyReleased(EventKeyboard::KeyCode code);

    /** Frame pixel position (origin top left) of a design point: what a window reports. */
    Vec2 toFramePixels(const Vec2& designPoint) const;

private:
    Config _config;
    GLViewHeadless* _view;
    unsigned long _frames;
};

} // namespace cocos2d
