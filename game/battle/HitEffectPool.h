// The hit-effect armatures of a battle, kept for reuse: a hit takes an armature of the effect's name
// that is not shown, and only makes a new one while fewer than CAPACITY of that name exist; beyond
// that the oldest shown one starts over where the new hit is. Each shows for its time and then leaves
// its parent, counted down by update. A battle with hundreds of bullets thus makes no armature (bones,
// skins, tweens) and no action in its steady state. The battle map owns it: it goes with the map.
#pragma once

#include "cocostudio/CocoStudio.h"

#include <string>
#include <unordered_map>
#include <vector>

class HitEffectPool {
public:
    // Armatures of one name at most; more hits at once restart the oldest.
    static constexpr size_t CAPACITY = 48;

    HitEffectPool() = default;
    ~HitEffectPool();
    HitEffectPool(const HitEffectPool&) = delete;
    HitEffectPool& operator=(const HitEffectPool&) = delete;

    // An armature of the name, off any parent, stopped and in its initial transform, to be shown for
    // the seconds (then it leaves its parent); null when the name has no armature data.
    cocostudio::Armature* acquire(const std::string& name, float seconds);
    // Counts the shown armatures down by dt seconds of scheduler time.
    void update(float dt);
    // Lets every armature go (one still shown lives on through its parent until it is removed).
    void clear();
    size_t size(const std::string& name) const;

private:
    struct Entry {
        cocostudio::Armature* armature; // retained
        float secondsLeft;
    };
    struct Kind {
        std::vector<Entry> entries;
        size_t next = 0; // the oldest, taken when all are shown
    };
    std::unordered_map<std::string, Kind> _kinds;
};
