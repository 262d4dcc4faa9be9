// Type 1: the nail gun turns to its target and fires one nail per attack from its centre.
#pragma once

#include "BaseFort.h"

class TowerNails : public BaseFort {
public:
    void update(int ms) override;
    int fire(float angle) override;
    void shoot() override;
};
