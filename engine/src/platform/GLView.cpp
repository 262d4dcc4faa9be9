/*
 * Maps between a window's frame in pixels and a design resolution in points, using per-axis scale
 * factors and a viewport rectangle centred in the frame. setFrameSize and setDesignResolutionSize
 * store the two sizes, and updateDesignResolutionSize turns them into scales and a viewport
 * according to the resolution policy, then hands the design size to the Director. The viewport and
 * scissor setters turn points into pixels, and getScissorRect turns the GL scissor box back into
 * points. Platform touches arrive as ids with frame-pixel positions and are given free slots,
 * tracked by a bitmask and an id-to-slot map. They are converted to points and dispatched as
 * BEGAN, MOVED, ENDED or CANCELLED touch events.
 */
#include "platform/GLView.h"

#include <cmath>

#include "2d/Scene.h"
#include "base/Director.h"
#include "base/EventDispatcher.h"
#include "base/EventTouch.h"
#include "base/Touch.h"
#include "platform/GL.h"
#include "renderer/Renderer.h"

namespace cocos2d {

// Shared by every view and read by GLViewImpl::initWithRect when it asks SDL for a context, so a
// change only reaches contexts created after it.
GLContextAttrs GLView::_glContextAttrs = {8, 8, 8, 8, 24, 8, 0};

// Copies the attributes into the static; a context that already exists keeps the ones it was made
// with.
void GLView::setGLContextAttrs(GLContextAttrs& glContextAttrs) {
    _glContextAttrs = glContextAttrs;
}

GLContextAttrs GLView::getGLContextAttrs() {
    return _glContextAttrs;
}

GLView::GLView()
    : _scaleX(1.0f), _scaleY(1.0f), _resolutionPolicy(ResolutionPolicy::UNKNOWN), _touches(), _indexBitsUsed(0) {}

// Releases the Touch objects of touches that began and never ended or were cancelled; slots
// already emptied hold nullptr.
GLView::~GLView() {
    for (auto& touch : _touches) {
        CC_SAFE_RELEASE_NULL(touch);
    }
}

// With frame 1920x1080 and design 960x640, the raw scales are 2 and 1.6875. NO_BORDER uses 2 for
// both, giving a 1920x1280 viewport at (0,-100). SHOW_ALL uses 1.6875, giving 1620x1080 at
// (150,0). FIXED_WIDTH uses 2 and changes the design height to 540. Any other policy keeps both
// scales, so the picture is stretched over the whole frame. If a size is not positive or the
// policy is UNKNOWN, the call returns early and the previous scales and viewport stay.
void GLView::updateDesignResolutionSize() {
    if (_screenSize.width <= 0 || _screenSize.height <= 0 || _designResolutionSize.width <= 0 ||
        _designResolutionSize.height <= 0 || _resolutionPolicy == ResolutionPolicy::UNKNOWN)
        return;

    _scaleX = _screenSize.width / _designResolutionSize.width;
    _scaleY = _screenSize.height / _designResolutionSize.height;
    switch (_resolutionPolicy) {
    case ResolutionPolicy::NO_BORDER:
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        // The height is kept; the width follows the frame's aspect ratio.
        _scaleX = _scaleY;
        // Rounding up keeps the design wide enough to cover the frame. With the example,
        // ceil(1920/1.6875) = 1138, so the viewport is 1920.375 wide with its origin at -0.1875.
        _designResolutionSize.width = std::ceil(_screenSize.width / _scaleX);
        break;
    case ResolutionPolicy::FIXED_WIDTH:
        _scaleY = _scaleX;
        _designResolutionSize.height = std::ceil(_screenSize.height / _scaleY);
        break;
    default:
        break;
    }

    // The viewport is centred; its origin goes negative when the scaled design is larger than the
    // frame, as under NO_BORDER, so the overflow is cut evenly from both sides.
    float viewPortW = _designResolutionSize.width * _scaleX;
    float viewPortH = _designResolutionSize.height * _scaleY;
    _viewPortRect.setRect((_screenSize.width - viewPortW) / 2, (_screenSize.height - viewPortH) / 2, viewPortW,
                          viewPortH);

    auto director = Director::getInstance();
    // The Director's window size in points becomes the design size, including any width or height
    // that FIXED_HEIGHT or FIXED_WIDTH just changed; setGLDefaultValues is called only after it is
    // stored.
    director->_winSizeInPoints = getDesignResolutionSize();
    director->setGLDefaultValues();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy) {
    // Only exact zero is refused here; negative sizes are stored, but updateDesignResolutionSize
    // then leaves the scales unchanged.
    if (width == 0.0f || height == 0.0f) {
        CCLOG("GLView::setDesignResolutionSize: width and height must not be 0");
        return;
    }
    _designResolutionSize.setSize(width, height);
    _resolutionPolicy = resolutionPolicy;
    updateDesignResolutionSize();
}

// Scales and viewport are not recomputed here; they change on the next setDesignResolutionSize or
// updateDesignResolutionSize. A design size still at zero takes the frame size.
void GLView::setFrameSize(float width, float height) {
    _screenSize = Size(width, height);
    if (_designResolutionSize.equals(Size::ZERO))
        _designResolutionSize = _screenSize;
}

Rect GLView::getVisibleRect() const {
    Rect ret;
    ret.size = getVisibleSize();
    ret.origin = getVisibleOrigin();
    return ret;
}

// Only NO_BORDER crops the design. With frame 1920x1080, design 960x640 and scale 2, the visible
// size is 960x540. Every other policy shows the whole design.
Size GLView::getVisibleSize() const {
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER)
        return Size(_screenSize.width / _scaleX, _screenSize.height / _scaleY);
    return _designResolutionSize;
}

Vec2 GLView::getVisibleOrigin() const {
    // Centres the cropped area in the design: with the example, (640 - 540) / 2 gives an origin of
    // (0,50).
    if (_resolutionPolicy == ResolutionPolicy::NO_BORDER)
        return Vec2((_designResolutionSize.width - _screenSize.width / _scaleX) / 2,
                    (_designResolutionSize.height - _screenSize.height / _scaleY) / 2);
    return Vec2::ZERO;
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) {
    if (!isOpenGLReady())
        return;
    // Points become frame pixels: x and y are scaled, shifted by the viewport origin and
    // truncated, while sizes are rounded up. With scale 1.6875 and origin x 150, x = 100 gives 318
    // and w = 100 gives ceil(168.75) = 169.
    glViewport(static_cast<GLint>(x * _scaleX + _viewPortRect.origin.x),
               static_cast<GLint>(y * _scaleY + _viewPortRect.origin.y), static_cast<GLsizei>(std::ceil(w * _scaleX)),
               static_cast<GLsizei>(std::ceil(h * _scaleY)));
}

void GLView::setScissorInPoints(float x, float y, float w, float h) {
    if (!isOpenGLReady())
        return;
    glScissor(static_cast<GLint>(x * _scaleX + _viewPortRect.origin.x),
              static_cast<GLint>(y * _scaleY + _viewPortRect.origin.y), static_cast<GLsizei>(std::ceil(w * _scaleX)),
              static_cast<GLsizei>(std::ceil(h * _scaleY)));
}

bool GLView::isScissorEnabled() {
    if (!isOpenGLReady())
        return false;
    return glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
}

Rect GLView::getScissorRect() const {
    // isOpenGLReady is not const, so the const_cast is needed to call it; without GL the result is
    // Rect::ZERO.
    if (!const_cast<GLView*>(this)->isOpenGLReady())
        return Rect::ZERO;
    GLint params[4];
    glGetIntegerv(GL_SCISSOR_BOX, params);
    // Inverts the conversion of setScissorInPoints; because that one truncated and rounded up, the
    // points read back can differ slightly from those set.
    float x = (params[0] - _viewPortRect.origin.x) / _scaleX;
    float y = (params[1] - _viewPortRect.origin.y) / _scaleY;
    float w = params[2] / _scaleX;
    float h = params[3] / _scaleY;
    return Rect(x, y, w, h);
}

void GLView::renderScene(Scene* scene, Renderer* renderer) {
    if (scene)
        scene->render(renderer);
}

// Returns active touches in slot order, not in the order they began.
std::vector<Touch*> GLView::getAllTouches() const {
    std::vector<Touch*> ret;
    for (int i = 0; i < kMaxTouches; ++i) {
        if (_touches[i])
            ret.push_back(_touches[i]);
    }
    return ret;
}

// An id that is already down is ignored, so a repeated begin cannot take a second slot.
void GLView::handleTouchesBegin(int num, intptr_t ids[], float xs[], float ys[]) {
    EventTouch touchEvent;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        intptr_t id = ids[i];
        if (_touchIdReorderMap.find(id) != _touchIdReorderMap.end())
            continue; // already down
        // Takes the lowest free slot: with slots 0 and 2 in use, the new touch gets slot 1. When
        // all kMaxTouches slots are taken, the touch is logged and dropped.
        int unusedIndex = -1;
        for (int slot = 0; slot < kMaxTouches; ++slot) {
            if (!(_indexBitsUsed & (1u << slot))) {
                unusedIndex = slot;
                break;
            }
        }
        if (unusedIndex == -1) {
            CCLOG("GLView: more than %d touches at once", kMaxTouches);
            continue;
        }
        _indexBitsUsed |= (1u << unusedIndex);
        // The slot owns this Touch until end or cancel releases it, or until the destructor does.
        Touch* touch = _touches[unusedIndex] = new (std::nothrow) Touch();
        // Frame pixels become points: x = 318.75 with origin 150 and scale 1.6875 gives 100.
        touch->setTouchInfo(unusedIndex, (xs[i] - _viewPortRect.origin.x) / _scaleX,
                            (ys[i] - _viewPortRect.origin.y) / _scaleY);
        _touchIdReorderMap[id] = unusedIndex;
        touches.push_back(touch);
    }
    // No event is dispatched when every id was a duplicate or found no free slot.
    if (touches.empty())
        return;
    touchEvent.setTouches(touches);
    touchEvent.setEventCode(EventTouch::EventCode::BEGAN);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&touchEvent);
}

// Ids that never began, or were dropped for lack of a slot, are skipped.
void GLView::handleTouchesMove(int num, intptr_t ids[], float xs[], float ys[]) {
    EventTouch touchEvent;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        auto it = _touchIdReorderMap.find(ids[i]);
        if (it == _touchIdReorderMap.end())
            continue;
        Touch* touch = _touches[it->second];
        if (!touch)
            continue;
        touch->setTouchInfo(it->second, (xs[i] - _viewPortRect.origin.x) / _scaleX,
                            (ys[i] - _viewPortRect.origin.y) / _scaleY);
        touches.push_back(touch);
    }
    if (touches.empty())
        return;
    touchEvent.setTouches(touches);
    touchEvent.setEventCode(EventTouch::EventCode::MOVED);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&touchEvent);
}

// ENDED and CANCELLED share this path; the caller's eventCode is cast straight to EventCode.
void GLView::handleTouchesOfEndOrCancel(int eventCode, int num, intptr_t ids[], float xs[], float ys[]) {
    EventTouch touchEvent;
    std::vector<Touch*> touches;
    for (int i = 0; i < num; ++i) {
        auto it = _touchIdReorderMap.find(ids[i]);
        if (it == _touchIdReorderMap.end())
            continue;
        int slot = it->second;
        Touch* touch = _touches[slot];
        if (touch) {
            touch->setTouchInfo(slot, (xs[i] - _viewPortRect.origin.x) / _scaleX,
                                (ys[i] - _viewPortRect.origin.y) / _scaleY);
            touches.push_back(touch);
            // The slot is emptied before dispatch, so getAllTouches no longer lists ending
            // touches. The local vector keeps the only reference until the release below.
            _touches[slot] = nullptr;
        }
        // The slot bit and map entry are freed even when the slot held no Touch, so the id can
        // begin again.
        _indexBitsUsed &= ~(1u << slot);
        _touchIdReorderMap.erase(it);
    }
    if (touches.empty())
        return;
    touchEvent.setTouches(touches);
    touchEvent.setEventCode(static_cast<EventTouch::EventCode>(eventCode));
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&touchEvent);
    // Released only after dispatch, so listeners see live Touch objects during the event.
    for (auto& touch : touches)
        touch->release();
}

void GLView::handleTouchesEnd(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(static_cast<int>(EventTouch::EventCode::ENDED), num, ids, xs, ys);
}

void GLView::handleTouchesCancel(int num, intptr_t ids[], float xs[], float ys[]) {
    handleTouchesOfEndOrCancel(static_cast<int>(EventTouch::EventCode::CANCELLED), num, ids, xs, ys);
}

} // namespace cocos2d
