#pragma once
// The view the Director draws into: a frame size in pixels and a design resolution in points.
// It converts window touches (pixels, y down) into design points and hands them to the
// EventDispatcher. Backends derive from it: GLViewHeadless (no window) and the desktop view.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/ccTypes.h"
#include "math/Geometry.h"

namespace cocos2d {

class Touch;

enum class ResolutionPolicy {
    /** The design size fills the frame; x and y scale independently. */
    EXACT_FIT,
    NO_BORDER,
    SHOW_ALL,
    /** Height fixed; the design width follows the frame's aspect ratio. */
    FIXED_HEIGHT,
    /** Width fixed; the design height follows the frame's aspect ratio. */
    FIXED_WIDTH,
    UNKNOWN,
};

struct GLContextAttrs {
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
    int multisamplingCount;
};

class GLView : public Ref {
public:
    GLView();
    virtual ~GLView();

    virtual void end() {}
    virtual bool isOpenGLReady() { return true; }
    virtual void swapBuffers() {}
    virtual void setIMEKeyboardState(bool open) { CC_UNUSED_PARAM(open); }
    virtual bool windowShouldClose() { return false; }
    /** Reads pending window events and hands them on (touches, keys, life-cycle). */
    virtual void pollEvents() {}
    /**
     * True once the display the view showed on has gone (its server ended): the view then touches
     * nothing of it again, and the loop ends without releasing what lived on it.
     */
    virtual bool isDisplayLost() const { return false; }
    /** True when nothing is shown: the frame loop then runs without waiting for the clock. */
    virtual bool isHeadless() const { return false; }

    static void setGLContextAttrs(GLContextAttrs& glContextAttrs);
    static GLContextAttrs getGLContextAttrs();
    static GLContextAttrs _glContextAttrs;

    virtual const Size& getFrameSize() const { return _screenSize; }
    virtual void setFrameSize(float width, float height);
    virtual void setFrameZoomFactor(float zoomFactor) { CC_UNUSED_PARAM(zoomFactor); }
    virtual float getFrameZoomFactor() const { return 1.0f; }
    virtual void setCursorVisible(bool isVisible) { CC_UNUSED_PARAM(isVisible); }
    virtual int getRetinaFactor() const { return 1; }
    virtual bool setContentScaleFactor(float scaleFactor) { return scaleFactor == 1.0f; }
    virtual float getContentScaleFactor() const { return 1.0f; }
    virtual bool isRetinaDisplay() const { return false; }

    virtual Size getVisibleSize() const;
    virtual Vec2 getVisibleOrigin() const;
    virtual Rect getVisibleRect() const;
    virtual Rect getSafeAreaRect() const { return getVisibleRect(); }

    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy);
    virtual const Size& getDesignResolutionSize() const { return _designResolutionSize; }
    ResolutionPolicy getResolutionPolicy() const { return _resolutionPolicy; }

    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual bool isScissorEnabled();
    virtual Rect getScissorRect() const;
    virtual void setViewName(const std::string& viewname) { _viewName = viewname; }
    const std::string& getViewName() const { return _viewName; }
    const Rect& getViewPortRect() const { return _viewPortRect; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    /** Touches in frame pixels (origin top left), one entry per finger id. */
    virtual void handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]);
    virtual void handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]);
    std::vector<Touch*> getAllTouches() const;

    virtual void renderScene(class Scene* scene, class Renderer* renderer);

protected:
    void updateDesignResolutionSize();
    void handleTouchesOfEndOrCancel(int eventCode, int num, intptr_t ids[], float xs[], float ys[]);

    Size _screenSize;
    Size _designResolutionSize;
    Rect _viewPortRect;
    std::string _viewName;
    float _scaleX;
    float _scaleY;
    ResolutionPolicy _resolutionPolicy;

private:
    static const int kMaxTouches = 15;
    Touch* _touches[kMaxTouches];
    unsigned int _indexBitsUsed;
    std::map<intptr_t, int> _touchIdReorderMap; // device id -> slot in _touches
};

} // namespace cocos2d
