/*
 * Turns the element by frame time: a rotation component of 3 gives 60 degrees per second.
 */
#include "fx/rotator.h"

#include "engine/core/object.h"
#include "fx/motion_math.h"

namespace {

constexpr float kDegreesPerUnit = 20;

} // namespace

void Rotator::update()
{
    refuse_non_finite(*this, "rotation", rotation);
    transform().rotate(rotation * (kDegreesPerUnit * game_frame_time()));
}
