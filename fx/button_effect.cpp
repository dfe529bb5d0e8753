#include "fx/button_effect.h"

#include <cmath>

#include "engine/core/object.h"
#include "fx/motion_math.h"

namespace {

// Below this the wobble is invisible; snapping to rest keeps the scale exact.
constexpr float kAtRest = 0.00005f;

} // namespace

void buttonEffect::start() { speed1 = firstAnim; }

void buttonEffect::update()
{
    float dt = game_frame_time();
    speed += speed1 * dt * Sp;
    speed1 -= Sp * speed * dt;
    speed1 -= speed1 * Sp1 * dt;
    transform().set_local_scale(uniform_scale(speed + firstSize));
    if (std::abs(speed) < kAtRest)
        transform().set_local_scale(uniform_scale(firstSize));
}
