// The dialog that presents the tower or hero type a level newly offers. The battle scene turns the
// unlock pause on before adding it (z 160); closing it turns the pause off, which lets the
// countdown start.
#pragma once

#include "BaseDialogLayer.h"

class UnlockNewTowerLayer : public BaseDialogLayer {
public:
    static UnlockNewTowerLayer* create(int type);

    UnlockNewTowerLayer();
    virtual bool initWithType(int type);

    // The player closes the dialog; ignored while it is already closing.
    void close();

    int getTowerType() const { return m_towerType; }

private:
    int m_towerType;
};
