// The free-gems dialog of the level choice: 20 gems for a rewarded video, ten a day, with the
// day's remaining count as a number in place of the layout's label.
#pragma once

#include "BaseQuickShopLayer.h"

class FreeCoin : public BaseQuickShopLayer {
public:
    static constexpr int COUNT_TAG = 13;

    static FreeCoin* create();

    bool init() override;

protected:
    void decorateLayout(int count) override;
};
