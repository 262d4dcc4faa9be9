// The hero screen: the heroes, their looks and their research. The level choice, the result screen and
// the battle's upgrade menu add it over themselves.
#pragma once

#include "BaseLayer.h"

class HeroDetailLayer : public BaseLayer {
public:
    static HeroDetailLayer* create();

    bool init() override;
};
