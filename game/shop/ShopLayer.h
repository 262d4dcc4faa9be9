// The shop dialog (gift 8 of the gift factory).
#pragma once

#include "BaseDialogLayer.h"

class ShopLayer : public BaseDialogLayer {
public:
    static ShopLayer* create();

    bool init(int unused) override;

    // Closes the dialog; ignored while it is already closing.
    void close();
};
