// Type 7: the cannon turns to its target and fires one shell per attack from its centre; the shell
// explodes over the level's splash radius.
#pragma once

#include "BaseFort.h"

class TowerCannon : public BaseFort {
public:
    void update(int ms) override;
    int fire(float angle) override;
    void shoot() override;
};
