/*
 * Maps a clamped progress to a curve value with one closed formula per case and keeps no state.
 * The bounce cases share out_bounce and the elastic ones share elastic_wave; the In and InOut
 * bounces are the Out form mirrored and halved.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/core/math.h"

namespace engine {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

float out_bounce(float t)
{
    if (t < 1 / 2.75f)
        return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float elastic_wave(float t, float period)
{
    // The wave with unit amplitude that starts its swing a quarter period in.
    return std::sin((t - period / 4) * (2 * kPi) / period);
}

} // namespace

float ease(Ease e, float t)
{
    // A NaN fails both comparisons and passes through.
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    switch (e) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
        float u = t - 1;
        return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
        // The halves meet at u = 1, where both formulas give 0.5 whatever s is.
        const float s = kBack * 1.525f;
        float u = t * 2;
        if (u < 1)
            return 0.5f * (u * u * ((s + 1) * u - s));
        u -= 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InElastic:
        // The formula misses 0 slightly (about -0.0005 at t = 0), so both ends are returned
        // exactly.
        if (t == 0 || t == 1)
            return t;
        return -std::exp2(10 * (t - 1)) * elastic_wave(t - 1, kElasticPeriod);
    case Ease::OutElastic:
        if (t == 0 || t == 1)
            return t;
        return std::exp2(-10 * t) * elastic_wave(t, kElasticPeriod) + 1;
    case Ease::InOutElastic: {
        if (t == 0 || t == 1)
            return t;
        const float p = kElasticPeriod * 1.5f;
        float u = t * 2 - 1;
        if (u < 0)
            return -0.5f * std::exp2(10 * u) * elastic_wave(u, p);
        return 0.5f * std::exp2(-10 * u) * elastic_wave(u, p) + 1;
    }
    case Ease::InBounce: return 1 - out_bounce(1 - t);
    case Ease::OutBounce: return out_bounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - out_bounce(1 - 2 * t)) / 2 : (1 + out_bounce(2 * t - 1)) / 2;
    }
    return t;
}

} // namespace engine
