// The time-limited gift dialog of a kind 0 to 7 (kinds 5 to 7 serve as the battle pause menu's
// offers). Kind 1 is refused: its creator answers null.
#pragma once

#include "BaseDialogLayer.h"

class TimeLimitGiftLayer : public BaseDialogLayer {
public:
    static TimeLimitGiftLayer* create(int kind);

    TimeLimitGiftLayer();
    virtual bool initWithKind(int kind);

    // Closes the dialog; ignored while it is already closing.
    void close();

    int getKind() const { return m_kind; }

private:
    int m_kind;
};
