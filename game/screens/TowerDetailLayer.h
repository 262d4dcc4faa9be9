// The tower research screen: the towers' research levels and their prices. The level choice, the result screen and
// the battle's upgrade menu add it over themselves.
#pragma once

#include "BaseLayer.h"

class TowerDetailLayer : public BaseLayer {
public:
    static TowerDetailLayer* create();

    bool init() override;
};
