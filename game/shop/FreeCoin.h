// The free-gems dialog: gems for a rewarded video, limited per day.
#pragma once

#include "BaseDialogLayer.h"

class FreeCoin : public BaseDialogLayer {
public:
    static FreeCoin* create();

    bool init(int unused) override;
};
