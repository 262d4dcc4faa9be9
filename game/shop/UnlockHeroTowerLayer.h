// The hero unlock dialog: id 11 to 15 a hero, hero type + 100 a hero's transformation, and the
// gift factory's offers -10, -5 and -3. The battle scene adds it at z 165 with the dialog pause on.
#pragma once

#include "BaseDialogLayer.h"

class UnlockHeroTowerLayer : public BaseDialogLayer {
public:
    static UnlockHeroTowerLayer* create(int id);

    UnlockHeroTowerLayer();
    virtual bool initWithId(int id);

    // After a successful unlock: reports it, lets the battle go on and unlocks the id.
    void onUnlockSucceeded();
    // After a king item won by the rewarded video.
    void onKingVideoWatched();
    // Closes the dialog; ignored while it is already closing.
    void close();

    int getUnlockId() const { return m_unlockId; }

private:
    int m_unlockId;
};
