// Type 3: the bell does not turn. It keeps one sound ring around itself, as wide as its range, and
// each attack sends a new pulse of the ring that hurts every object it reaches once.
#pragma once

#include "BaseFort.h"

class BulletSoundWave;

class TowerAudio : public BaseFort {
public:
    TowerAudio();
    bool init(int type, int mode) override;
    int fire(float angle) override;
    void shoot() override;
    void upgrade() override;
    void onExit() override;

    BulletSoundWave* getWave() const { return _wave; }

private:
    BulletSoundWave* _wave;
};
