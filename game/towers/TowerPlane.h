// Type 9: the airfield looks for a target at every step, without an attack timer. It keeps one
// plane per level: seeing a target it launches them to circle the tower at its range, spaced
// evenly, hurting what they pass; with no target left it calls them back, and each plane that
// lands sends the tower back to rest.
#pragma once

#include "BaseFort.h"

#include <vector>

class BulletPlane;

// The airfield's state: idle, launching (attack movement), planes out, planes called back.
enum PlaneFieldState {
    PLANES_CALLED_BACK = -2,
    PLANES_IDLE = 0,
    PLANES_LAUNCHING = 1,
    PLANES_OUT = 2,
};

class TowerPlane : public BaseFort {
public:
    static constexpr int MUZZLE_DISTANCE = 20;

    TowerPlane();
    bool init(int type, int mode) override;
    void initArmature() override;
    void update(int ms) override;
    int fire(float angle) override;
    void shoot() override;
    void upgrade() override;
    void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) override;
    void onMovementEvent(cocostudio::Armature* armature, cocostudio::MovementEventType type,
                         const std::string& movement) override;
    // A plane has landed.
    void reback() override;
    void onExit() override;

    const std::vector<BulletPlane*>& getPlanes() const { return _planes; }
    int getPlaneState() const { return _planeState; }

private:
    // A new plane of the current level, appended to the list; null when it cannot be made.
    BulletPlane* addPlane();
    // The plane's step (degrees and points per battle step) at the level's attack interval.
    float planeStep() const;
    // The orbit angle of plane i, evenly spaced after the first one.
    float orbitAngleOf(size_t i) const;

    std::vector<BulletPlane*> _planes;
    int _planeState;
};
