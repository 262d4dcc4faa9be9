// The quick pig-coin shop: 300 free pig coins for a rewarded video (five a day) and one priced
// pig-coin pack (pay id 32). It opens when a pig-coin spend falls short and from the pig-coin widget.
#pragma once

#include "BaseQuickShopLayer.h"

class QuickPigCoinShopLayer : public BaseQuickShopLayer {
public:
    static QuickPigCoinShopLayer* create();

    bool init() override;
};
