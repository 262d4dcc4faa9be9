// Type 4: the magnet looks for a target at every step, without an attack timer, and holds one beam
// on it that hurts it at every step; without a target the beam is hidden and the magnet breathes.
#pragma once

#include "BaseFort.h"

class BulletMagnet;

class TowerMagnet : public BaseFort {
public:
    static constexpr int MUZZLE_DISTANCE = 20;

    TowerMagnet();
    void initArmature() override;
    void update(int ms) override;
    int fire(float angle) override;
    void shoot() override;
    void upgrade() override;
    void onExit() override;

    BulletMagnet* getBeam() const { return _beam; }

protected:
    // Its interval (31 ms past level 1) is the battle's step, not an attack's length: the attack
    // movement loops at its own pace while the beam is held.
    bool holdsItsAttack() const override { return true; }

private:
    BulletMagnet* _beam;
};
