#pragma once
// A hash map from object addresses to small values, for the per-target records of the scheduler,
// the action manager and the event dispatcher. Every node asks them when it enters, leaves and
// dies, mostly about itself and mostly to hear "nothing": open addressing keeps key and value in
// one array, so a lookup usually reads one cache line (node-based maps read two or three).
// Keys are non-null addresses; values are copied (pointers, counters, pairs of pointers).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cocos2d {

template <typename V>
class PointerMap {
public:
    PointerMap() = default;

    /** The value of key, or null when absent. Valid until the next insertion or erasure. */
    V* find(const void* key) {
        if (_size == 0)
            return nullptr;
        for (size_t i = home(key);; i = (i + 1) & _mask) {
            Slot& slot = _slots[i];
            if (slot.key == key)
                return &slot.value;
            if (slot.key == nullptr)
                return nullptr;
        }
    }
    const V* find(const void* key) const { return const_cast<PointerMap*>(this)->find(key); }
    bool contains(const void* key) const { return find(key) != nullptr; }

    /** The value of key, made (value-initialised) when absent. */
    V& operator[](const void* key) {
        if (V* value = find(key))
            return *value;
        if ((_size + 1) * 2 > _slots.size())
            grow();
        size_t i = home(key);
        while (_slots[i].key != nullptr)
            i = (i + 1) & _mask;
        _slots[i].key = key;
        _slots[i].value = V();
        ++_size;
        return _slots[i].value;
    }

    /** Removes key; false when it was absent. */
    bool erase(const void* key) {
        if (_size == 0)
            return false;
        size_t i = home(key);
        while (_slots[i].key != key) {
            if (_slots[i].key == nullptr)
                return false;
            i = (i + 1) & _mask;
        }
        // Backward shift: later entries of the run move up so that no lookup stops early.
        for (size_t j = (i + 1) & _mask; _slots[j].key != nullptr; j = (j + 1) & _mask) {
            const size_t want = home(_slots[j].key);
            const bool movable = (j > i) ? (want <= i || want > j) : (want <= i && want > j);
            if (movable) {
                _slots[i] = _slots[j];
                i = j;
            }
        }
        _slots[i] = Slot();
        --_size;
        return true;
    }

    void clear() {
        _slots.clear();
        _mask = 0;
        _size = 0;
    }
    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }

private:
    struct Slot {
        const void* key = nullptr;
        V value = V();
    };

    size_t home(const void* key) const {
        // Addresses are aligned and close together: mix the bits before masking.
        uint64_t x = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<size_t>(x) & _mask;
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(_slots);
        const size_t capacity = old.empty() ? 16 : old.size() * 2;
        _slots.assign(capacity, Slot());
        _mask = capacity - 1;
        _size = 0;
        for (const Slot& slot : old) {
            if (slot.key != nullptr)
                (*this)[slot.key] = slot.value;
        }
    }

    std::vector<Slot> _slots;
    size_t _mask = 0;
    size_t _size = 0;
};

} // namespace cocos2d
