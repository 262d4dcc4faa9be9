// The escort-failure dialog the battle scene adds (z 165, battle pause on) when monsters have used
// up the escorted character's life: continue after a rewarded video or a purchase, or give up.
#pragma once

#include "BaseDialogLayer.h"

class ProtegeGameOverLayer : public BaseDialogLayer {
public:
    static ProtegeGameOverLayer* create();

    bool init(int unused) override;
};
