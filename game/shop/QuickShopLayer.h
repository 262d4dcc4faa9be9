// The gem quick shop: opened at z 222 when a coin spend exceeds the coins, and offered as gift 2.
#pragma once

#include "BaseDialogLayer.h"

class QuickShopLayer : public BaseDialogLayer {
public:
    static QuickShopLayer* create();

    bool init(int unused) override;

    // Closes the dialog; ignored while it is already closing.
    void close();
};
