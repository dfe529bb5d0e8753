#pragma once
// The random source of the protected preferences: it draws the factor stored beside each value.
// Seeded from the clock when made; tests seed it to get the same factors each run.

#include <cstdint>

#include "engine/core/random.h"

class RandomSource {
public:
    RandomSource();
    explicit RandomSource(std::uint64_t seed) : random_(seed) {}

    void seed(std::uint64_t s) { random_.seed(s); }

    // Uniform in [min, maxExclusive); min when the range is empty.
    int NextInt(int min, int maxExclusive) { return random_.range(min, maxExclusive); }
    // min when min > max, otherwise min + u * (max - min) with u uniform in [0, 1).
    float NextFloat(float min, float max);

private:
    engine::Random random_;
};
