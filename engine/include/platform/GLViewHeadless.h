#pragma once
// A view with a frame size and a design resolution but no window, no GL context and no input
// of its own: tests and the --headless mode inject touches and keys and drive frames directly.

#include "platform/GLView.h"

namespace cocos2d {

class GLViewHeadless : public GLView {
public:
    static GLViewHeadless* create(const std::string& viewName, const Size& frameSize);
    static GLViewHeadless* create(const Size& frameSize) { return create("headless", frameSize); }

    bool isOpenGLReady() override { return false; }
    bool isHeadless() const override { return true; }
    bool windowShouldClose() override { return _shouldClose; }
    void end() override { _shouldClose = true; }

    CC_CONSTRUCTOR_ACCESS : GLViewHeadless() : _shouldClose(false) {}

private:
    bool _shouldClose;
};

} // namespace cocos2d
