// The redeem-code dialog of the main menu.
#pragma once

#include "BaseDialogLayer.h"

class CDKeyLayer : public BaseDialogLayer {
public:
    static CDKeyLayer* create();

    bool init(int unused) override;
};
