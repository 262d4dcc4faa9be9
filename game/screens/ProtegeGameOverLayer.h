// The escort-failure dialog the battle scene adds (z 165, battle pause on) when monsters have used
// up the escorted character's life: continue after a rewarded video or a purchase, or give up.
#pragma once

#include "BaseDialogLayer.h"

class ProtegeGameOverLayer : public BaseDialogLayer {
public:
    static ProtegeGameOverLayer* create();

    bool init(int unused) override;

    // The escorted character comes back with this much life after each way of continuing.
    static constexpr int LIFE_AFTER_VIDEO = 1;
    static constexpr int LIFE_AFTER_PURCHASE = 10;

    // Continue the level after a rewarded video or a purchase; each acts only while the dialog is open.
    void onContinueAfterVideo();
    void onContinueAfterPurchase();
    // Give up: the battle shows its lost result.
    void onGiveUp();

private:
    void continueWithLife(int life);
};
