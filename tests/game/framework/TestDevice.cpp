// The device answers of the test program (the desktop host has its own in proj.linux): a phone
// with a 1136 x 640 point screen, or a 960 x 640 tablet when a test asks for one.
#include "TestDevice.h"

#include "DeviceHelpers.h"

namespace {

bool s_tablet = false;

} // namespace

namespace testdevice {

void setTablet(bool tablet) {
    s_tablet = tablet;
}

} // namespace testdevice

bool deviceIsIPad() {
    return s_tablet;
}

float getScreenWidth() {
    return s_tablet ? 960 : 1136;
}

float getScreenHeight() {
    return 640;
}

void platformLevelChoiceHook(cocos2d::Layer*) {}
