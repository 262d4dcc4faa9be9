// The in-battle pause menu. The battle scene turns the dialog pause on and adds it (z 160);
// resuming turns the pause off; restart and back leave through the screen switcher.
#pragma once

#include "BaseDialogLayer.h"

class PauseLayer : public BaseDialogLayer {
public:
    static PauseLayer* create();

    bool init(int unused) override;

    // The three commands; each acts only while the dialog is open.
    void onResume();
    int onRestart();
    int onBack();
};
