// The pig-coin quick shop: opened at z 222 when a pig-coin spend exceeds the pig coins.
#pragma once

#include "BaseDialogLayer.h"

class QuickPigCoinShopLayer : public BaseDialogLayer {
public:
    static QuickPigCoinShopLayer* create();

    bool init(int unused) override;

    // Closes the dialog; ignored while it is already closing.
    void close();
};
