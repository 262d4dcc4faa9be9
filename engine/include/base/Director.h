#pragma once
// The Director runs the frame loop and owns the running scene, the scheduler, the action manager,
// the event dispatcher and the renderer.
//
// One frame (mainLoop):
//   1. the scheduler pass with the frame's dt: updates by priority (the ActionManager first), then
//      timers, then the functions queued with performFunctionInCocosThread;
//   2. the pending scene switch, if any: the old scene's onExitTransitionDidStart and onExit,
//      its cleanup (replace and pop, not push), then the new scene's onEnter and
//      onEnterTransitionDidFinish;
//   3. drawing (the running scene is visited);
//   4. the autorelease pool is cleared.
// runWithScene, replaceScene, pushScene and popScene only record the next scene: until the
// switch getRunningScene still answers the old one.

#include <chrono>
#include <stack>
#include <string>

#include "base/Ref.h"
#include "base/Vector.h"
#include "base/ccTypes.h"
#include "math/Mat4.h"

namespace cocos2d {

class ActionManager;
class EventCustom;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

enum class MATRIX_STACK_TYPE { MATRIX_STACK_MODELVIEW, MATRIX_STACK_PROJECTION, MATRIX_STACK_TEXTURE };

class Director : public Ref {
public:
    static const char* EVENT_PROJECTION_CHANGED;
    static const char* EVENT_AFTER_DRAW;
    static const char* EVENT_AFTER_VISIT;
    static const char* EVENT_AFTER_UPDATE;
    static const char* EVENT_BEFORE_UPDATE;
    static const char* EVENT_RESET;

    // The default is the perspective of a camera that sees the z = 0 plane exactly as the orthographic
    // one would: flat scenes look the same, nodes turned about x or y in depth.
    enum class Projection { _2D, _3D, CUSTOM, DEFAULT = _3D };

    static Director* getInstance();
    /** Whether the Director exists now (end() deletes it at the next frame). */
    static bool isCreated();
    CC_DEPRECATED_ATTRIBUTE static Director* sharedDirector() { return Director::getInstance(); }

    Director();
    virtual ~Director();
    virtual bool init();

    Scene* getRunningScene() { return _runningScene; }
    float getAnimationInterval() { return _animationInterval; }
    /** Seconds per frame the loop aims for (1/60 by default). */
    void setAnimationInterval(float interval);
    bool isDisplayStats() { return _displayStats; }
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }
    float getSecondsPerFrame() { return _secondsPerFrame; }

    GLView* getOpenGLView() { return _openGLView; }
    /** Takes the view (retained); its design resolution gives the window size. */
    void setOpenGLView(GLView* openGLView);
    TextureCache* getTextureCache() const;

    bool isNextDeltaTimeZero() { return _nextDeltaTimeZero; }
    void setNextDeltaTimeZero(bool nextDeltaTimeZero) { _nextDeltaTimeZero = nextDeltaTimeZero; }
    bool isPaused() { return _paused; }
    unsigned int getTotalFrames() { return _totalFrames; }
    Projection getProjection() { return _projection; }
    void setProjection(Projection projection);
    void setViewport();
    bool isSendCleanupToScene() { return _sendCleanupToScene; }
    Node* getNotificationNode() const { return _notificationNode; }
    void setNotificationNode(Node* node);

    /** The design resolution size: the width follows the frame with FIXED_HEIGHT. */
    const Size& getWinSize() const { return _winSizeInPoints; }
    Size getWinSizeInPixels() const { return _winSizeInPoints; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    /** View coordinates (y down) to engine coordinates (y up), and back. */
    Vec2 convertToGL(const Vec2& point);
    Vec2 convertToUI(const Vec2& point);
    float getZEye() const;

    /** Makes scene the first running scene (it enters at the next frame). */
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    void popToRootScene();
    void popToSceneStackLevel(int level);
    /** Replaces the running scene at the end of the current or next scheduler pass. */
    void replaceScene(Scene* scene);

    /** Ends the loop: at the next frame everything is released and the Director deleted. */
    void end();
    void pause();
    void resume();
    void restart();
    void stopAnimation();
    void startAnimation();
    void drawScene();
    void purgeCachedData();
    void setDefaultValues();
    void setGLDefaultValues();
    void setAlphaBlending(bool on);
    void setClearColor(const Color4F& clearColor);
    const Color4F& getClearColor() const { return _clearColor; }
    void setDepthTest(bool on);

    /** One frame with dt measured on the clock (0 right after startAnimation). */
    void mainLoop();
    /** One frame with the given dt in seconds (the headless harness injects time this way). */
    void mainLoop(float dt);

    void setContentScaleFactor(float scaleFactor) { _contentScaleFactor = scaleFactor; }
    float getContentScaleFactor() const { return _contentScaleFactor; }

    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    void setEventDispatcher(EventDispatcher* dispatcher);
    Renderer* getRenderer() const { return _renderer; }
    /** The unscaled dt of the current frame. */
    float getDeltaTime() const { return _deltaTime; }
    float getFrameRate() const { return _frameRate; }

    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& mat);
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const;
    void resetMatrixStack();

    /** Drops scenes, listeners, timers and actions and deletes the caches it owns. */
    void reset();
    bool isValid() const { return !_invalid; }

protected:
    void purgeDirector();
    void restartDirector();
    void setNextScene();
    void calculateDeltaTime();
    void initMatrixStack();
    void frame(float dt);

    bool _purgeDirectorInNextLoop;
    bool _restartDirectorInNextLoop;

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    EventCustom* _eventProjectionChanged;
    EventCustom* _eventAfterDraw;
    EventCustom* _eventAfterVisit;
    EventCustom* _eventBeforeUpdate;
    EventCustom* _eventAfterUpdate;
    EventCustom* _eventResetDirector;

    float _deltaTime;
    bool _deltaTimePassedByCaller;
    GLView* _openGLView;
    TextureCache* _textureCache;
    float _animationInterval;
    float _oldAnimationInterval;
    bool _displayStats;
    float _accumDt;
    float _frameRate;
    bool _paused;
    unsigned int _totalFrames;
    float _secondsPerFrame;
    Scene* _runningScene;
    Scene* _nextScene;
    bool _sendCleanupToScene;
    Vector<Scene*> _scenesStack;
    std::chrono::steady_clock::time_point _lastUpdate;
    bool _nextDeltaTimeZero;
    Projection _projection;
    Size _winSizeInPoints;
    float _contentScaleFactor;
    Node* _notificationNode;
    Renderer* _renderer;
    Color4F _clearColor;
    bool _invalid;
    bool _isStatusLabelUpdated;

    std::stack<Mat4> _modelViewMatrixStack;
    std::stack<Mat4> _projectionMatrixStack;
    std::stack<Mat4> _textureMatrixStack;

    friend class GLView;
};

} // namespace cocos2d
