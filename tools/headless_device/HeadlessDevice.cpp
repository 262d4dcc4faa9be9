// The device answers of the headless tools, which run battles without a host: a phone with a
// 1136 x 640 point screen.
#include "DeviceHelpers.h"

bool deviceIsIPad() {
    return false;
}

float getScreenWidth() {
    return 1136;
}

float getScreenHeight() {
    return 640;
}

void platformLevelChoiceHook(cocos2d::Layer*) {}
