/*
 * Drives the Director without a window, for runs that need no display. The constructor installs a
 * headless view with the configured frame size, design size, policy and frame time. step,
 * runFrames and runFor advance the Director's main loop by fixed or given time deltas and count
 * the frames. The touch helpers turn design points into frame pixels and feed them to the view's
 * touch handlers, while the key helpers dispatch keyboard events directly. The destructor ends the
 * Director, clears the current autorelease pool and then releases the view.
 */
#include "platform/HeadlessHarness.h"

#include <cmath>

#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventKeyboard.h"
#include "platform/GLViewHeadless.h"

namespace cocos2d {

HeadlessHarness::HeadlessHarness() : HeadlessHarness(Config()) {}

HeadlessHarness::HeadlessHarness(const Config& config) : _config(config), _view(nullptr), _frames(0) {
    Director* director = Director::getInstance();
    // create returns an autoreleased view, so it is retained to outlive the pool clear in the
    // destructor.
    _view = GLViewHeadless::create("headless", _config.frameSize);
    _view->retain();
    director->setOpenGLView(_view);
    // The design resolution is set after the view is given to the Director, so the design size
    // lands in a Director that already has the view.
    _view->setDesignResolutionSize(_config.designSize.width, _config.designSize.height, _config.policy);
    director->setAnimationInterval(_config.frameTime);
}

HeadlessHarness::~HeadlessHarness() {
    // After end(), one more main-loop pass runs with zero time, so nothing advances during it.
    if (Director::isCreated()) {
        Director* director = Director::getInstance();
        director->end();
        director->mainLoop(0.0f);
    }
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Released last, after the pool that might still refer to it has been cleared.
    _view->release();
}

Director* HeadlessHarness::director() const {
    return Director::getInstance();
}

void HeadlessHarness::runWithScene(Scene* scene) {
    Director* director = Director::getInstance();
    // Replaces a scene that is already running, so one harness can move between scenes.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}

void HeadlessHarness::step() {
    step(_config.frameTime);
}

void HeadlessHarness::step(float dt) {
    Director::getInstance()->mainLoop(dt);
    // Counts every call, whatever dt was.
    ++_frames;
}

void HeadlessHarness::runFrames(int count) {
    runFrames(count, _config.frameTime);
}

void HeadlessHarness::runFrames(int count, float dt) {
    for (int i = 0; i < count; ++i)
        step(dt);
}

void HeadlessHarness::runFor(float seconds) {
    // With frameTime 1/60 and 0.5 seconds, the float quotient can land just above 30; subtracting
    // 1e-4 keeps the count at 30 instead of 31. With 0.51 seconds the quotient is 30.6, which
    // gives 31. Zero or negative seconds run no frames.
    int count = static_cast<int>(std::ceil(seconds / _config.frameTime - 1e-4f));
    runFrames(count);
}

// Flips y so that the result is measured from the top, as platform touches are. With a window
// height of 640, scale 2 and viewport origin (0,-100), design (100,100) gives (200,980). GLView
// then maps 980 back to (980+100)/2 = 540, which is 640 - 100.
Vec2 HeadlessHarness::toFramePixels(const Vec2& designPoint) const {
    const Rect& viewport = _view->getViewPortRect();
    float winHeight = Director::getInstance()->getWinSize().height;
    return Vec2(designPoint.x * _view->getScaleX() + viewport.origin.x,
                (winHeight - designPoint.y) * _view->getScaleY() + viewport.origin.y);
}

void HeadlessHarness::touchBegan(const Vec2& location, intptr_t id) {
    Vec2 p = toFramePixels(location);
    // One touch: the id tells fingers apart, and the point's fields serve as arrays of length one.
    _view->handleTouchesBegin(1, &id, &p.x, &p.y);
}

void HeadlessHarness::touchMoved(const Vec2& location, intptr_t id) {
    Vec2 p = toFramePixels(location);
    _view->handleTouchesMove(1, &id, &p.x, &p.y);
}

void HeadlessHarness::touchEnded(const Vec2& location, intptr_t id) {
    Vec2 p = toFramePixels(location);
    _view->handleTouchesEnd(1, &id, &p.x, &p.y);
}

void HeadlessHarness::touchCancelled(const Vec2& location, intptr_t id) {
    Vec2 p = toFramePixels(location);
    _view->handleTouchesCancel(1, &id, &p.x, &p.y);
}

// Begins and ends at the same point without stepping a frame in between.
void HeadlessHarness::tap(const Vec2& location, intptr_t id) {
    touchBegan(location, id);
    touchEnded(location, id);
}

void HeadlessHarness::keyPressed(EventKeyboard::KeyCode code) {
    // Dispatched at once through the Director's dispatcher, bypassing the view.
    EventKeyboard event(code, true);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

void HeadlessHarness::keyReleased(EventKeyboard::KeyCode code) {
    EventKeyboard event(code, false);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

} // namespace cocos2d
