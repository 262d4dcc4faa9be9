// The quick gem shop: 20 free gems for a rewarded video (five a day) and one priced gem pack (pay
// id 11). It opens when a gem spend falls short, from the gem widget, the level choice and the
// research screen, and as gift 2.
#pragma once

#include "BaseQuickShopLayer.h"

class QuickShopLayer : public BaseQuickShopLayer {
public:
    static QuickShopLayer* create();

    bool init() override;
};
