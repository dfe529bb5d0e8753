#include "engine/core/random.h"

#include <cmath>

namespace engine {

int Random::range(int min, int max_exclusive)
{
    if (max_exclusive <= min)
        return min;
    std::uniform_int_distribution<int> d(min, max_exclusive - 1);
    return d(gen_);
}

float Random::range(float min, float max)
{
    if (max <= min)
        return min;
    // Drawn from 24 bits so both ends can come up exactly.
    constexpr std::uint64_t steps = (1u << 24);
    float t = static_cast<float>(gen_() % (steps + 1)) / static_cast<float>(steps);
    return min + (max - min) * t;
}

float Random::unit_circle_x_y(float& y)
{
    for (;;) {
        float x = range(-1.0f, 1.0f);
        float yy = range(-1.0f, 1.0f);
        if (x * x + yy * yy <= 1.0f) {
            y = yy;
            return x;
        }
    }
}

Random& shared_random()
{
    static Random r;
    return r;
}

} // namespace engine
