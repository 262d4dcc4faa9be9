// Type 8: the lamp keeps one light beam. An attack turns the lamp and the beam to the target and
// replays the beam; the "shoot" event opens one sweep that hurts everything along the beam once.
// The lamp holds its direction while it attacks.
#pragma once

#include "BaseFort.h"

class BulletLight;

class TowerLight : public BaseFort {
public:
    TowerLight();
    void update(int ms) override;
    int fire(float angle) override;
    void shoot() override;
    void upgrade() override;
    void onExit() override;

    BulletLight* getBeam() const { return _beam; }

private:
    BulletLight* _beam;
};
