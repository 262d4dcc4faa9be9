// The key dialog: opened at z 222 when a key spend exceeds the keys.
#pragma once

#include "BaseDialogLayer.h"

class BuyKeyLayer : public BaseDialogLayer {
public:
    static BuyKeyLayer* create();

    bool init(int unused) override;

    // Closes the dialog; ignored while it is already closing.
    void close();
};
