// The device answers of the test program (the desktop host has its own in proj.linux): a phone
// with a 1136 x 640 point screen.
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
