/*
 * Puts the derived class's Shake on a repeating schedule, which each enable resumes.
 */
#include "fx/shaking_component.h"

namespace {

constexpr double kFirstShake = 0.5;

} // namespace

void ShakingComponent::schedule_shakes()
{
    schedules_.add(*this, [this] { Shake(); }, kFirstShake, repeatRate);
}

void ShakingComponent::on_enable() { schedules_.resume(*this); }
