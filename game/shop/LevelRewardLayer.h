// The chapter-progress reward list that the level choice's level-reward button opens.
#pragma once

#include "BaseDialogLayer.h"

class LevelRewardLayer : public BaseDialogLayer {
public:
    static LevelRewardLayer* create();

    bool init(int unused) override;

    // True when some reward row is reached and not yet claimed (the level choice's red mark).
    static bool hasRewardToClaim();
};
