// Screen 2, the chapter pictures.
#pragma once

#include "BaseLayer.h"

class SelectLayer : public BaseLayer {
public:
    CREATE_FUNC(SelectLayer);

    bool init() override;
};
