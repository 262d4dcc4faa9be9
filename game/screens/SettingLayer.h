// The settings dialog that the main menu's settings button opens: music, sound effects, voices
// and the app information panel.
#pragma once

#include "BaseDialogLayer.h"

class SettingLayer : public BaseDialogLayer {
public:
    static SettingLayer* create();

    bool init(int unused) override;
};
