/*
 * Captures the running battle by swapping the director's headless view for a desktop window,
 * drawing one frame into it and swapping back.
 */
#include "BattleScreenshot.h"

#include "cocos2d.h"
#include "platform/desktop/GLViewImpl.h"

USING_NS_CC;

namespace battletools {

bool writeBattleScreenshot(const std::string& path, std::string& error) {
    Director* director = Director::getInstance();
    GLView* headless = director->getOpenGLView();
    Scene* scene = director->getRunningScene();
    if (headless == nullptr || scene == nullptr) {
        error = "no battle is running";
        return false;
    }
    const Size design(1136, 640);
    GLViewImpl* window = GLViewImpl::createWithRect("battle", Rect(Vec2::ZERO, design));
    if (window == nullptr) {
        error = "no OpenGL ES 2 window (set SDL_VIDEODRIVER=offscreen without a display)";
        return false;
    }
    // Retained so the headless view stays alive while the window stands in its place; released
    // only after it is set back on the director.
    headless->retain();
    director->setOpenGLView(window);
    window->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::FIXED_HEIGHT);
    bool written = false;
    // The callback sets the local through a reference, so written stays false unless the capture
    // reports during the single frame below.
    window->requestScreenshot(path, [&written](bool ok, const std::string&) { written = ok; });
    // A frame of no time: the picture of the battle as it stands.
    director->mainLoop(0.0f);
    director->setOpenGLView(headless);
    headless->release();
    if (!written) {
        error = "cannot write " + path;
    }
    return written;
}

} // namespace battletools
