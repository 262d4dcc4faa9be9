// The before-battle dialog. While it is open the unlock pause holds the countdown; when it closes
// it either lets the battle start or hands over to the new-tower dialog of the level.
#pragma once

#include "BaseDialogLayer.h"

class BeforeGameLayer : public BaseDialogLayer {
public:
    static BeforeGameLayer* create();

    bool init(int unused) override;

    // Where the new-tower dialog goes on the battle scene.
    static constexpr int NEW_TOWER_DIALOG_Z = 160;

    // The player closes the dialog; ignored while it is already closing.
    void close();

private:
    void handOverAfterClose();
};
