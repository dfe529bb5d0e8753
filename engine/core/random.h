#pragma once
// Seedable random sources. Every random choice of the app draws from one of these, so a test that
// sets the seed sees the same choices each run.

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) : gen_(seed) {}

    void seed(std::uint64_t s) { gen_.seed(s); }
    // An integer in [min, max_exclusive); min when the range is empty.
    int range(int min, int max_exclusive);
    // A float in [min, max], both ends included.
    float range(float min, float max);
    // A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    // A point inside the unit circle and inside the unit sphere.
    Vec2 inside_unit_circle();
    Vec3 inside_unit_sphere();
    std::uint64_t next_u64() { return gen_(); }

private:
    std::mt19937_64 gen_;
};

// The process's shared source; the engine seeds it at start-up (tests set a fixed seed).
Random& shared_random();

} // namespace engine
