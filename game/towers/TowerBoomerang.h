// Type 5: the boomerang tower keeps one boomerang. An attack reserves it for the live target, the
// "shoot" event throws it out along an ellipse and back, and the tower waits in its throw pose
// until the boomerang is home (reback) before it attacks again.
#pragma once

#include "BaseFort.h"

class BulletBoomerang;

class TowerBoomerang : public BaseFort {
public:
    TowerBoomerang();
    void initArmature() override;
    void update(int ms) override;
    int fire(float angle) override;
    void shoot() override;
    void upgrade() override;
    void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) override;
    // The boomerang is back: the tower plays its catch.
    void reback() override;
    void onExit() override;

    BulletBoomerang* getBoomerang() const { return _boomerang; }

private:
    // Makes the boomerang when there is none yet; false when it cannot be made.
    bool makeBoomerang();

    BulletBoomerang* _boomerang;
};
