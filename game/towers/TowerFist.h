// Type 6: the fist tower keeps one glove on a spring. An attack turns the tower to a visible
// target, the "shoot" event shows the glove and punches it out to the target (stunning it by the
// level's chance and time), and the tower waits until the glove is back.
#pragma once

#include "BaseFort.h"

class BulletFist;

class TowerFist : public BaseFort {
public:
    TowerFist();
    int fire(float angle) override;
    void shoot() override;
    void upgrade() override;
    void onFrameEvent(cocostudio::Bone* bone, const std::string& event, int originIndex, int currentIndex) override;
    // The glove is back: breathing, which puts the glove away.
    void reback() override;
    void onExit() override;
    // The fist tower's own action player: the base's, and the glove is put away while the tower
    // breathes. The base's own calls (build, breathing after the frame events) do not come here.
    virtual bool playAction(int kind);

    BulletFist* getFist() const { return _fist; }

private:
    BulletFist* _fist;
};
