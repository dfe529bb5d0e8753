#include "fx/btn_effect.h"

#include "engine/core/object.h"
#include "fx/motion_math.h"

namespace {

constexpr float kPeak = 1.35f;

} // namespace

void BtnEffect::StartEffect()
{
    canScaleUp = true;
    elapsed = 0;
}

void BtnEffect::update()
{
    float dt = game_frame_time();
    if (canScaleUp) {
        pulseScale = 1 + elapsed * size;
        transform().set_local_scale(uniform_scale(pulseScale));
        if (pulseScale >= kPeak) {
            canScaleUp = false;
            shrinking = true;
        }
    }
    // Settles at one scale unit per second; the last value written is the first at or below 1.
    if (shrinking) {
        pulseScale -= dt;
        transform().set_local_scale(uniform_scale(pulseScale));
        if (pulseScale <= 1)
            shrinking = false;
    }
    elapsed += dt;
}
