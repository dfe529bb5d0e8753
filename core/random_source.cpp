#include "core/random_source.h"

#include <chrono>

RandomSource::RandomSource()
    : random_(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()))
{
}

float RandomSource::NextFloat(float min, float max)
{
    if (min > max)
        return min;
    // 24 bits fill a float's mantissa, and the top value stays below 1.
    const float u = static_cast<float>(random_.next_u64() >> 40) / static_cast<float>(1u << 24);
    return min + u * (max - min);
}
