/*
 * Implements the pool as a map from effect name to a vector of retained armatures plus a
 * round-robin cursor. An entry counts as free exactly when its armature has no parent, and only
 * update's countdown or a restart in acquire detaches one.
 */
#include "HitEffectPool.h"

USING_NS_CC;

HitEffectPool::~HitEffectPool() {
    clear();
}

cocostudio::Armature* HitEffectPool::acquire(const std::string& name, float seconds) {
    // operator[] adds an empty Kind for a new name, so a name without armature data still leaves
    // an entry, and size reports 0 for it.
    Kind& kind = _kinds[name];
    Entry* entry = nullptr;
    for (Entry& candidate : kind.entries) {
        if (candidate.armature->getParent() == nullptr) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr && kind.entries.size() < CAPACITY) {
        cocostudio::Armature* armature = cocostudio::Armature::create(name);
        if (armature == nullptr) {
            return nullptr;
        }
        armature->retain();
        kind.entries.push_back(Entry{armature, seconds});
        return armature;
    }
    if (entry == nullptr) {
        // The cursor cycles through the entries. With 48 entries all shown and next at 47, entry
        // 47 restarts and next wraps to 0.
        entry = &kind.entries[kind.next];
        kind.next = (kind.next + 1) % kind.entries.size();
        entry->armature->removeFromParentAndCleanup(true);
    }
    // A reused armature is reset to the origin, unit scale and z 0, so the caller positions it
    // after acquire.
    entry->secondsLeft = seconds;
    cocostudio::Armature* armature = entry->armature;
    armature->stopAllActions();
    armature->setPosition(Vec2::ZERO);
    armature->setScale(1.0f);
    armature->setLocalZOrder(0);
    return armature;
}

void HitEffectPool::update(float dt) {
    for (auto& named : _kinds) {
        for (Entry& entry : named.second.entries) {
            if (entry.armature->getParent() == nullptr) {
                continue;
            }
            entry.secondsLeft -= dt;
            if (entry.secondsLeft <= 0) {
                entry.armature->removeFromParentAndCleanup(true);
            }
        }
    }
}

void HitEffectPool::clear() {
    for (auto& named : _kinds) {
        for (const Entry& entry : named.second.entries) {
            // Each release balances the retain taken when the armature was created in acquire.
            entry.armature->release();
        }
    }
    _kinds.clear();
}

size_t HitEffectPool::size(const std::string& name) const {
    auto it = _kinds.find(name);
    return it == _kinds.end() ? 0 : it->second.entries.size();
}
