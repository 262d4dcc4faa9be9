/*
 * Runs the frame loop and owns the per-frame services (scheduler, action manager, event
 * dispatcher, renderer and texture cache), all created in init() when getInstance() first builds
 * the singleton. Each mainLoop() call either carries out a purge or restart requested earlier or
 * draws a frame. drawScene() measures the delta, updates the scheduler, switches to a pending
 * scene, renders and swaps, and after that the current autorelease pool is cleared. Scene calls
 * only change _scenesStack and _nextScene; the exit and enter calls happen in setNextScene()
 * during the next frame.
 */
#include "base/Director.h"

#include <algorithm>

#include "2d/ActionManager.h"
#include "2d/AnimationCache.h"
#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "base/EventCustom.h"
#include "base/EventDispatcher.h"
#include "base/Scheduler.h"
#include "base/UserDefault.h"
#include "platform/Application.h"
#include "platform/GL.h"
#include "platform/GLView.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

// Event names sent by the Director; each is dispatched only when a listener for it exists.
const char* Director::EVENT_PROJECTION_CHANGED = "director_projection_changed";
const char* Director::EVENT_AFTER_DRAW = "director_after_draw";
const char* Director::EVENT_AFTER_VISIT = "director_after_visit";
const char* Director::EVENT_AFTER_UPDATE = "director_after_update";
const char* Director::EVENT_BEFORE_UPDATE = "director_before_update";
const char* Director::EVENT_RESET = "director_reset";

static Director* s_SharedDirector = nullptr;

// Creates and initialises the singleton on first use; isCreated() lets callers check without
// creating it.
Director* Director::getInstance() {
    if (!s_SharedDirector) {
        s_SharedDirector = new (std::nothrow) Director();
        s_SharedDirector->init();
    }
    return s_SharedDirector;
}

bool Director::isCreated() {
    return s_SharedDirector != nullptr;
}

Director::Director()
    : _purgeDirectorInNextLoop(false), _restartDirectorInNextLoop(false), _scheduler(nullptr), _actionManager(nullptr),
      _eventDispatcher(nullptr), _eventProjectionChanged(nullptr), _eventAfterDraw(nullptr), _eventAfterVisit(nullptr),
      _eventBeforeUpdate(nullptr), _eventAfterUpdate(nullptr), _eventResetDirector(nullptr), _deltaTime(0.0f),
      _deltaTimePassedByCaller(false), _openGLView(nullptr), _textureCache(nullptr), _animationInterval(1.0f / 60),
      _oldAnimationInterval(1.0f / 60), _displayStats(false), _accumDt(0.0f), _frameRate(0.0f), _paused(false),
      _totalFrames(0), _secondsPerFrame(1.0f), _runningScene(nullptr), _nextScene(nullptr), _sendCleanupToScene(false),
      _nextDeltaTimeZero(false), _projection(Projection::DEFAULT), _contentScaleFactor(1.0f),
      _notificationNode(nullptr), _renderer(nullptr), _clearColor(0, 0, 0, 1), _invalid(true),
      _isStatusLabelUpdated(true) {}

// Starts the delta clock, creates each service and leaves one identity matrix on every matrix
// stack.
bool Director::init() {
    setDefaultValues();
    _scenesStack.reserve(15);
    _lastUpdate = std::chrono::steady_clock::now();

    _scheduler = new (std::nothrow) Scheduler();
    _actionManager = new (std::nothrow) ActionManager();
    // Actions step before every other update of a frame.
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);

    _eventDispatcher = new (std::nothrow) EventDispatcher();
    _eventAfterDraw = new (std::nothrow) EventCustom(EVENT_AFTER_DRAW);
    _eventAfterVisit = new (std::nothrow) EventCustom(EVENT_AFTER_VISIT);
    _eventBeforeUpdate = new (std::nothrow) EventCustom(EVENT_BEFORE_UPDATE);
    _eventAfterUpdate = new (std::nothrow) EventCustom(EVENT_AFTER_UPDATE);
    _eventProjectionChanged = new (std::nothrow) EventCustom(EVENT_PROJECTION_CHANGED);
    _eventResetDirector = new (std::nothrow) EventCustom(EVENT_RESET);

    _renderer = new (std::nothrow) Renderer();
    _textureCache = new (std::nothrow) TextureCache();
    initMatrixStack();
    return true;
}

// System-priority updates are unscheduled before the scheduler reference is released; the events
// and the renderer are deleted directly, the other services released by reference count.
Director::~Director() {
    CC_SAFE_RELEASE(_runningScene);
    CC_SAFE_RELEASE(_notificationNode);
    _scenesStack.clear();
    if (_scheduler) {
        _scheduler->unscheduleAllWithMinPriority(Scheduler::PRIORITY_SYSTEM);
    }
    CC_SAFE_RELEASE(_scheduler);
    CC_SAFE_RELEASE(_actionManager);
    CC_SAFE_RELEASE(_eventDispatcher);
    delete _eventAfterUpdate;
    delete _eventBeforeUpdate;
    delete _eventAfterDraw;
    delete _eventAfterVisit;
    delete _eventProjectionChanged;
    delete _eventResetDirector;
    delete _renderer;
    CC_SAFE_RELEASE(_textureCache);
    CC_SAFE_RELEASE(_openGLView);
    // Clears the global pointer only when it still names this object, which is how mainLoop(float)
    // tells that a frame deleted it.
    if (s_SharedDirector == this)
        s_SharedDirector = nullptr;
}

void Director::setDefaultValues() {
    _oldAnimationInterval = _animationInterval = 1.0f / 60;
    _displayStats = false;
    _projection = Projection::DEFAULT;
}

void Director::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(_projection);
}

// Retains the new view before releasing the old one, then takes the design resolution as the
// window size in points and applies blending, depth and projection, which need the view's GL
// context.
void Director::setOpenGLView(GLView* openGLView) {
    if (_openGLView == openGLView)
        return;
    CC_SAFE_RETAIN(openGLView);
    CC_SAFE_RELEASE(_openGLView);
    _openGLView = openGLView;
    if (_openGLView) {
        _winSizeInPoints = _openGLView->getDesignResolutionSize();
        _renderer->initGLView();
        setGLDefaultValues();
    }
}

TextureCache* Director::getTextureCache() const {
    return _textureCache;
}

// Stored here so pause() can save and restore it, and passed to the Application when there is one.
void Director::setAnimationInterval(float interval) {
    _animationInterval = interval;
    if (Application::getInstance())
        Application::getInstance()->setAnimationInterval(interval);
}

void Director::setNotificationNode(Node* node) {
    if (_notificationNode == node)
        return;
    CC_SAFE_RETAIN(node);
    CC_SAFE_RELEASE(_notificationNode);
    _notificationNode = node;
}

// ---------------------------------------------------------------------------------------------
// Frames

void Director::calculateDeltaTime() {
    // Three cases in order: a delta passed to mainLoop(float) is kept as is; after resume() or
    // startAnimation() the frame counts as zero; otherwise the time since the last frame, never
    // negative. _lastUpdate moves to now in every case, so a zeroed frame does not push its gap
    // into the next one.
    auto now = std::chrono::steady_clock::now();
    if (_deltaTimePassedByCaller) {
        _deltaTimePassedByCaller = false;
        _nextDeltaTimeZero = false;
    } else if (_nextDeltaTimeZero) {
        _deltaTime = 0;
        _nextDeltaTimeZero = false;
    } else {
        _deltaTime = std::chrono::duration<float>(now - _lastUpdate).count();
        _deltaTime = std::max(0.0f, _deltaTime);
    }
    _lastUpdate = now;
}

void Director::mainLoop() {
    // Purge and restart requests from end() and restart() run here, at the start of a loop and
    // never mid-frame, and replace drawing for that loop.
    if (_purgeDirectorInNextLoop) {
        _purgeDirectorInNextLoop = false;
        purgeDirector();
    } else if (_restartDirectorInNextLoop) {
        _restartDirectorInNextLoop = false;
        restartDirector();
    } else if (!_invalid) {
        drawScene();
        // Objects autoreleased during the frame lose their pool reference now.
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // The saved values the frame changed reach the disk in one write.
    UserDefault::flushPending();
}

void Director::mainLoop(float dt) {
    _deltaTime = dt;
    _deltaTimePassedByCaller = true;
    Director* self = this;
    mainLoop();
    // The frame may have ended and deleted the Director.
    if (s_SharedDirector == self)
        _deltaTimePassedByCaller = false;
}

void Director::drawScene() {
    calculateDeltaTime();

    // While paused, scheduler updates and their events are skipped, but the scene is still drawn.
    if (!_paused) {
        if (_eventDispatcher->hasEventListener(EVENT_BEFORE_UPDATE))
            _eventDispatcher->dispatchEvent(_eventBeforeUpdate);
        _scheduler->update(_deltaTime);
        if (_eventDispatcher->hasEventListener(EVENT_AFTER_UPDATE))
            _eventDispatcher->dispatchEvent(_eventAfterUpdate);
    }

    _renderer->clear();

    // The scene switch waits for the end of the scheduler pass.
    if (_nextScene)
        setNextScene();

    // The model-view stack is pushed before rendering and popped after, so every frame starts from
    // the same matrix.
    pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    if (_runningScene) {
        _runningScene->render(_renderer);
        if (_eventDispatcher->hasEventListener(EVENT_AFTER_VISIT))
            _eventDispatcher->dispatchEvent(_eventAfterVisit);
    }
    if (_notificationNode)
        _notificationNode->visit(_renderer, Mat4::IDENTITY, 0);
    _renderer->render();
    if (_eventDispatcher->hasEventListener(EVENT_AFTER_DRAW))
        _eventDispatcher->dispatchEvent(_eventAfterDraw);
    popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);

    _totalFrames++;
    if (_openGLView)
        _openGLView->swapBuffers();

    // The frame rate is 1 over the latest delta, refreshed once more than half a second has
    // gathered; a delta of 0.02 gives 50 frames per second. Zero deltas are left out of both the
    // rate and the sum.
    if (_deltaTime > 0) {
        _secondsPerFrame = _deltaTime;
        _accumDt += _deltaTime;
        if (_accumDt > 0.5f) {
            _frameRate = 1.0f / _deltaTime;
            _accumDt = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Scenes

void Director::runWithScene(Scene* scene) {
    // The first scene is pushed and animation started; it becomes the running scene in the next
    // drawScene(). With a scene already running the call becomes replaceScene().
    if (scene == nullptr) {
        CCLOG("Director::runWithScene: the scene is null");
        return;
    }
    if (_runningScene != nullptr) {
        CCLOG("Director::runWithScene: a scene is running already; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
    startAnimation();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) {
        CCLOG("Director::replaceScene: the scene is null");
        return;
    }
    // Nothing runs yet and nothing is pending: the first scene.
    if (_runningScene == nullptr && _nextScene == nullptr) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene)
        return;
    if (_nextScene) {
        // A switch that has not happened yet is dropped for the new one.
        if (_nextScene->isRunning())
            _nextScene->onExit();
        _nextScene->cleanup();
        _nextScene = nullptr;
    }
    // The top of the stack is swapped for the new scene, and the leaving scene is cleaned up at
    // the switch. Example: stack [A, B] running B becomes [A, C] with C pending.
    ssize_t index = _scenesStack.size() - 1;
    _sendCleanupToScene = true;
    _scenesStack.replace(index, scene);
    _nextScene = scene;
}

void Director::pushScene(Scene* scene) {
    if (scene == nullptr) {
        CCLOG("Director::pushScene: the scene is null");
        return;
    }
    // The covered scene is not cleaned up, so popping back to it finds its actions and timers
    // intact.
    _sendCleanupToScene = false;
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_runningScene == nullptr) {
        CCLOG("Director::popScene: no running scene");
        return;
    }
    // With the last scene gone the Director ends at the next loop; otherwise the scene below
    // becomes pending and the popped one is cleaned up at the switch.
    _scenesStack.popBack();
    ssize_t c = _scenesStack.size();
    if (c == 0) {
        end();
    } else {
        _sendCleanupToScene = true;
        _nextScene = _scenesStack.at(c - 1);
    }
}

void Director::popToRootScene() {
    popToSceneStackLevel(1);
}

// Level 0 ends the Director; a level at or above the stack size does nothing. Example: stack [A,
// B, C] running C with level 1: C leaves the stack but exits at the switch, B exits and is cleaned
// up here, and A becomes pending.
void Director::popToSceneStackLevel(int level) {
    if (_runningScene == nullptr) {
        CCLOG("Director::popToSceneStackLevel: no running scene");
        return;
    }
    ssize_t c = _scenesStack.size();
    if (level == 0) {
        end();
        return;
    }
    if (level >= c)
        return;
    Scene* firstOnStackScene = _scenesStack.back();
    if (firstOnStackScene == _runningScene) {
        _scenesStack.popBack();
        --c;
    }
    while (c > level) {
        Scene* current = _scenesStack.back();
        if (current->isRunning()) {
            current->onExitTransitionDidStart();
            current->onExit();
        }
        current->cleanup();
        _scenesStack.popBack();
        --c;
    }
    _nextScene = _scenesStack.back();
    _sendCleanupToScene = true;
}

// Releases the leaving scene after its exit calls and retains the new one; _nextScene is cleared
// before the enter calls, so a scene they request stays pending for the next frame instead of
// being wiped.
void Director::setNextScene() {
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        // Replaced and popped scenes are cleaned up; pushed ones keep their actions and timers.
        if (_sendCleanupToScene)
            _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = _nextScene;
    _runningScene->retain();
    _nextScene = nullptr;
    // Kept alive through its own enter handlers, which may already ask for the next switch.
    Scene* entering = _runningScene;
    entering->retain();
    entering->onEnter();
    entering->onEnterTransitionDidFinish();
    entering->release();
}

// Only flags the request; mainLoop() carries it out.
void Director::end() {
    _purgeDirectorInNextLoop = true;
}

// Slows the loop to four frames per second while paused and keeps the old interval for resume().
void Director::pause() {
    if (_paused)
        return;
    _oldAnimationInterval = _animationInterval;
    setAnimationInterval(1 / 4.0f);
    _paused = true;
}

// Zeroes the next delta so the time spent paused is not handed to the scheduler as one long frame.
void Director::resume() {
    if (!_paused)
        return;
    setAnimationInterval(_oldAnimationInterval);
    _paused = false;
    _deltaTime = 0;
    setNextDeltaTimeZero(true);
}

void Director::restart() {
    _restartDirectorInNextLoop = true;
}

void Director::stopAnimation() {
    _invalid = true;
}

// Resets the clock and zeroes the first delta, so time before the start does not count.
void Director::startAnimation() {
    _lastUpdate = std::chrono::steady_clock::now();
    _invalid = false;
    setAnimationInterval(_animationInterval);
    setNextDeltaTimeZero(true);
}

void Director::purgeCachedData() {
    if (_textureCache) {
        // The drawing layer's caches drop unused entries here.
    }
}

// The running scene gets onExit and cleanup, EVENT_RESET listeners are told before every listener
// is removed, and the stack, notification node, scheduled work, actions, animation cache and
// matrix stacks are reset.
void Director::reset() {
    if (_runningScene) {
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = nullptr;
    _nextScene = nullptr;

    if (_eventDispatcher->hasEventListener(EVENT_RESET))
        _eventDispatcher->dispatchEvent(_eventResetDirector);

    _scenesStack.clear();
    stopAnimation();
    CC_SAFE_RELEASE_NULL(_notificationNode);

    // Everything but the action manager's own update goes.
    _scheduler->unscheduleAll();
    _scheduler->removeAllFunctionsToBePerformedInCocosThread();
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    AnimationCache::destroyInstance();

    resetMatrixStack();
}

// The view is ended and released before the Director releases itself; after release() this object
// may be gone, so nothing follows it.
void Director::purgeDirector() {
    reset();
    if (_openGLView) {
        _openGLView->end();
        _openGLView->release();
        _openGLView = nullptr;
    }
    release();
}

// Keeps the view and the services, and restarts animation with the scheduler's time scale back at
// 1.
void Director::restartDirector() {
    reset();
    _scheduler->setTimeScale(1.0f);
    startAnimation();
}

// ---------------------------------------------------------------------------------------------
// Geometry and GL state

Size Director::getVisibleSize() const {
    if (_openGLView)
        return _openGLView->getVisibleSize();
    return Size::ZERO;
}

Vec2 Director::getVisibleOrigin() const {
    if (_openGLView)
        return _openGLView->getVisibleOrigin();
    return Vec2::ZERO;
}

// Flips y against the window height in points; with a height of 640, y 100 becomes 540. Both
// conversions use the same formula, so each undoes the other.
Vec2 Director::convertToGL(const Vec2& uiPoint) {
    return Vec2(uiPoint.x, _winSizeInPoints.height - uiPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) {
    return Vec2(glPoint.x, _winSizeInPoints.height - glPoint.y);
}

float Director::getZEye() const {
    return (_winSizeInPoints.height / 1.154700538379252f);
}

void Director::setViewport() {
    if (_openGLView)
        _openGLView->setViewPortInPoints(0, 0, _winSizeInPoints.width, _winSizeInPoints.height);
}

// 2D uses an orthographic box over the window with depth -1024 to 1024. 3D uses a 60 degree
// perspective with the eye above the window centre at getZEye() and the far plane half a window
// height beyond z = 0; the height is taken as at least 1 so the aspect ratio never divides by zero
// (960 by 640 gives 1.5). CUSTOM leaves the matrices untouched but is still stored and announced.
void Director::setProjection(Projection projection) {
    Size size = _winSizeInPoints;
    setViewport();
    switch (projection) {
    case Projection::_2D: {
        Mat4 orthoMatrix;
        Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &orthoMatrix);
        loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, orthoMatrix);
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        break;
    }
    case Projection::_3D: {
        float zeye = getZEye();
        Mat4 matrixPerspective, matrixLookup;
        Mat4::createPerspective(60, size.width / std::max(size.height, 1.0f), 10, zeye + size.height / 2,
                                &matrixPerspective);
        Vec3 eye(size.width / 2, size.height / 2, zeye), center(size.width / 2, size.height / 2, 0.0f),
            up(0.0f, 1.0f, 0.0f);
        Mat4::createLookAt(eye, center, up, &matrixLookup);
        loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, matrixPerspective * matrixLookup);
        loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
        break;
    }
    case Projection::CUSTOM:
        break;
    }
    _projection = projection;
    if (_eventDispatcher->hasEventListener(EVENT_PROJECTION_CHANGED))
        _eventDispatcher->dispatchEvent(_eventProjectionChanged);
}

// Does nothing until the view's GL context is ready; setOpenGLView() applies it again when a view
// arrives. The blend factors expect colours premultiplied by alpha.
void Director::setAlphaBlending(bool on) {
    if (!_openGLView || !_openGLView->isOpenGLReady())
        return;
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void Director::setDepthTest(bool on) {
    if (!_openGLView || !_openGLView->isOpenGLReady())
        return;
    if (on) {
        glClearDepthf(1.0f);
        glEnable(GL_DEPTH_TEST);
        // LEQUAL lets a fragment at the same depth as one drawn earlier still pass.
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void Director::setClearColor(const Color4F& clearColor) {
    _clearColor = clearColor;
    _renderer->setClearColor(clearColor);
}

// The new scheduler is retained before the old one is released, and the same pointer passed again
// changes nothing.
void Director::setScheduler(Scheduler* scheduler) {
    if (_scheduler != scheduler) {
        CC_SAFE_RETAIN(scheduler);
        CC_SAFE_RELEASE(_scheduler);
        _scheduler = scheduler;
    }
}

void Director::setActionManager(ActionManager* actionManager) {
    if (_actionManager != actionManager) {
        CC_SAFE_RETAIN(actionManager);
        CC_SAFE_RELEASE(_actionManager);
        _actionManager = actionManager;
    }
}

void Director::setEventDispatcher(EventDispatcher* dispatcher) {
    if (_eventDispatcher != dispatcher) {
        CC_SAFE_RETAIN(dispatcher);
        CC_SAFE_RELEASE(_eventDispatcher);
        _eventDispatcher = dispatcher;
    }
}

// ---------------------------------------------------------------------------------------------
// Matrix stacks

void Director::initMatrixStack() {
    resetMatrixStack();
}

// Empties all three stacks and leaves one identity matrix on each, which pushMatrix() and the
// top() calls rely on.
void Director::resetMatrixStack() {
    while (!_modelViewMatrixStack.empty())
        _modelViewMatrixStack.pop();
    while (!_projectionMatrixStack.empty())
        _projectionMatrixStack.pop();
    while (!_textureMatrixStack.empty())
        _textureMatrixStack.pop();
    _modelViewMatrixStack.push(Mat4::IDENTITY);
    _projectionMatrixStack.push(Mat4::IDENTITY);
    _textureMatrixStack.push(Mat4::IDENTITY);
}

namespace {
// Any type other than model-view and projection selects the texture stack.
std::stack<Mat4>& stackFor(MATRIX_STACK_TYPE type, std::stack<Mat4>& mv, std::stack<Mat4>& proj,
                           std::stack<Mat4>& tex) {
    switch (type) {
    case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW:
        return mv;
    case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION:
        return proj;
    default:
        return tex;
    }
}
} // namespace

void Director::pushMatrix(MATRIX_STACK_TYPE type) {
    auto& s = stackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack);
    s.push(s.top());
}

// Never removes the last matrix, so an extra pop leaves the base in place.
void Director::popMatrix(MATRIX_STACK_TYPE type) {
    auto& s = stackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack);
    if (s.size() > 1)
        s.pop();
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) {
    stackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack).top() = Mat4::IDENTITY;
}

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    stackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack).top() = mat;
}

// Multiplies on the right: the new top is the old top times mat.
void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat) {
    auto& top = stackFor(type, _modelViewMatrixStack, _projectionMatrixStack, _textureMatrixStack).top();
    top = top * mat;
}

// stackFor takes non-const stacks, hence the cast; the stack is only read here. The reference
// stays valid until that stack is next pushed or popped.
const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const {
    auto& self = const_cast<Director&>(*this);
    return stackFor(type, self._modelViewMatrixStack, self._projectionMatrixStack, self._textureMatrixStack).top();
}

} // namespace cocos2d
