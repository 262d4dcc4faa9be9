// The daily login award that the main menu opens by itself on a new day and from its button.
#pragma once

#include "BaseDialogLayer.h"

class LoginAwardLayer : public BaseDialogLayer {
public:
    static LoginAwardLayer* create();

    bool init(int unused) override;
};
