/*
 * Creates a windowless GLView with a name and frame size, returned autoreleased.
 */
#include "platform/GLViewHeadless.h"

namespace cocos2d {

GLViewHeadless* GLViewHeadless::create(const std::string& viewName, const Size& frameSize) {
    auto* view = new (std::nothrow) GLViewHeadless();
    view->setViewName(viewName);
    // With no design size set yet, this also makes the design size equal to the frame size.
    view->setFrameSize(frameSize.width, frameSize.height);
    // Callers that keep the view must retain it, as HeadlessHarness does.
    view->autorelease();
    return view;
}

} // namespace cocos2d
