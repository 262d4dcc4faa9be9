// The pass-level gift pack dialog.
#pragma once

#include "BaseDialogLayer.h"

class PassLevelGiftLayer : public BaseDialogLayer {
public:
    static PassLevelGiftLayer* create();

    bool init(int unused) override;

    // Closes the dialog; ignored while it is already closing.
    void close();
};
