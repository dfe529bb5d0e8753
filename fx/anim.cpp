/*
 * Moves a panel by blending between two fixed positions: enabling resets the blend and its target,
 * ComeIn and GoOut change the target, and update eases towards it.
 */
#include "fx/anim.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "fx/motion_math.h"

namespace {

// A frame this long in game time is a hitch (a load, a stall); the slide waits it out.
constexpr float kHitchFrame = 0.1f;

} // namespace

void Anim::ComeIn()
{
    // Enabling comes first because on_enable sets targetBlend itself and would undo the heading
    // chosen here.
    set_enabled(true);
    targetBlend = 1;
}

void Anim::GoOut()
{
    set_enabled(true);
    targetBlend = 0;
}

void Anim::on_enable()
{
    startTime = engine::frame_clock().unscaled_time() + delay;
    blend = BeginAtOut ? 0.0f : 1.0f;
    targetBlend = EndAtOut ? 0.0f : 1.0f;
}

void Anim::start()
{
    refuse_non_finite(*this, "out position", DeltaOutPos);
    inPosition = transform().local_position();
    outPosition = inPosition + DeltaOutPos;
}

void Anim::update()
{
    refuse_non_finite(*this, "speed", Speed);
    if (!refuse_non_finite(*this, "delay", delay))
        startTime = engine::frame_clock().unscaled_time();
    auto& clock = engine::frame_clock();
    // At Speed 5 and 0.02 s frames, each step covers a tenth of what remains: 0, 0.1, 0.19.
    if (game_frame_time() < kHitchFrame && clock.unscaled_time() > startTime)
        blend += (targetBlend - blend) * real_frame_time() * Speed;
    currentPosition = outPosition + (inPosition - outPosition) * blend;
    transform().set_local_position(currentPosition);
}
