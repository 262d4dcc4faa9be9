// Device questions the platform host answers (the desktop host in proj.linux; the test programs
// bring their own answers).
#pragma once

namespace cocos2d {
class Layer;
}

// True on a tablet; a device whose model text is missing counts as one.
bool deviceIsIPad();
// The main screen's size in points; 0 without a main screen.
float getScreenWidth();
float getScreenHeight();
// Called by the level choice when the current level id is above 105.
void platformLevelChoiceHook(cocos2d::Layer* levelChoice);
