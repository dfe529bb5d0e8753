#include "engine/core/random.h"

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

Vec2 Random::inside_unit_circle()
{
    for (;;) {
        Vec2 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f)
            return p;
    }
}

Vec3 Random::inside_unit_sphere()
{
    for (;;) {
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (dot(p, p) <= 1.0f)
            return p;
    }
}

Random& shared_random()
{
    static Random r;
    return r;
}

} // namespace engine
