// The device answers of the desktop host: a phone unless the host runs as a tablet, and the
// window's size as the screen.
#include "DeviceHelpers.h"

#include "LinuxHost.h"

#include "cocos2d.h"

bool deviceIsIPad() {
    const std::string& model = LinuxHost::getDeviceModel();
    return model.empty() || model.find("iPad") != std::string::npos;
}

float getScreenWidth() {
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    return view == nullptr ? 0 : view->getFrameSize().width;
}

float getScreenHeight() {
    cocos2d::GLView* view = cocos2d::Director::getInstance()->getOpenGLView();
    return view == nullptr ? 0 : view->getFrameSize().height;
}

void platformLevelChoiceHook(cocos2d::Layer*) {}
