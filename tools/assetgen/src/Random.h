#pragma once
// A tiny deterministic generator for decoration (same seed, same pictures on every machine).
#include <cstdint>

namespace assetgen {

class Random {
public:
    explicit Random(uint32_t seed) : _state(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    double uniform() { return (next() & 0xffffff) / double(0x1000000); }
    double range(double low, double high) { return low + (high - low) * uniform(); }

private:
    uint32_t _state;
};

} // namespace assetgen
