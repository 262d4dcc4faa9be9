// The lottery wheel that the level choice's lottery button opens.
#pragma once

#include "BaseDialogLayer.h"

class LotteryLayer : public BaseDialogLayer {
public:
    static LotteryLayer* create();

    bool init(int unused) override;
};
