/*
 * Shakes all three axes with equal strength, after start() has settled the interval.
 */
#include "fx/shake_scale_effect.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/motion_tweens.h"
#include "fx/motion_math.h"

void ShakeScaleEffect::Shake()
{
    engine::shake_scale(transform(), duration, uniform_scale(shakePower), vibratePower, randomness, engine::FadeOut::On);
}

void ShakeScaleEffect::start()
{
    // The draw replaces repeatRate, so it has to precede the scheduling.
    if (randomRepeatRate)
        repeatRate = engine::Engine::current().random().range(minRand, maxRand);
    schedule_shakes();
}
