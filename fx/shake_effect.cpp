/*
 * Starts two fading shakes with the same settings, one for position and one for rotation.
 */
#include "fx/shake_effect.h"

#include "engine/core/object.h"
#include "engine/tween/motion_tweens.h"
#include "fx/motion_math.h"

void ShakeEffect::Shake()
{
    auto strength = uniform_scale(shakePower);
    engine::shake_position(transform(), duration, strength, vibratePower, randomness, engine::Snapping::On, engine::FadeOut::On);
    engine::shake_rotation(transform(), duration, strength, vibratePower, randomness, engine::FadeOut::On);
}

void ShakeEffect::start()
{
    // Without the flag, shakes come only from outside calls to Shake().
    if (canSHakeForever)
        schedule_shakes();
}
