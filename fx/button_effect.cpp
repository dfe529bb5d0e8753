#include "fx/button_effect.h"

#include <cmath>

#include "engine/core/object.h"
#include "fx/motion_math.h"

namespace {

// Below this the wobble is invisible; snapping to rest keeps the scale exact.
constexpr float kAtRest = 0.00005f;

} // namespace

void buttonEffect::start()
{
    refuse_non_finite(*this, "first kick", firstAnim);
    speed1 = firstAnim;
}

void buttonEffect::update()
{
    float dt = game_frame_time();
    refuse_non_finite(*this, "rest size", firstSize, transform().local_scale().x);
    refuse_non_finite(*this, "damping", Sp1);
    refuse_non_finite(*this, "spring rate", Sp);

    speed += speed1 * dt * Sp;
    speed1 -= Sp * speed * dt;
    speed1 -= speed1 * Sp1 * dt;
    // Rates too large for the frame can still run the wobble off to infinity: it stops at rest.
    if (!refuse_non_finite(*this, "wobble", speed) || !refuse_non_finite(*this, "wobble speed", speed1)) {
        speed = 0;
        speed1 = 0;
    }
    transform().set_local_scale(uniform_scale(speed + firstSize));
    if (std::abs(speed) < kAtRest)
        transform().set_local_scale(uniform_scale(firstSize));
}
