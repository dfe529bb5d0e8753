#include "fx/punch_effect.h"

#include "engine/core/object.h"
#include "engine/tween/motion_tweens.h"
#include "fx/motion_math.h"

namespace {

constexpr double kFirstRepeat = 0.15;

} // namespace

void PunchEffect::punch(float seconds, float strength, int vibrato)
{
    // A punch that took its start from the middle of another would end there, off the rest scale.
    remember_rest();
    engine::punch_scale(transform(), uniform_scale(strength), seconds, vibrato, elasticity, rest_scale_);
}

void PunchEffect::Shake() { punch(duration, shakePower, vibratePower); }

void PunchEffect::ContinuesShaking()
{
    schedules_.add(*this, [this] { Shake(); }, kFirstRepeat, repeatRate);
}

void PunchEffect::ClickEffect(float press_seconds, float strength, int vibrato)
{
    if (!armed || !is_active_and_enabled())
        return;
    armed = false;
    punch(press_seconds, strength, vibrato);
    start_routine(ReArmAfter(press_seconds));
}

engine::Routine PunchEffect::ReArmAfter(float seconds)
{
    co_await engine::WaitSeconds{seconds};
    armed = true;
}

void PunchEffect::on_enable()
{
    // A re-arm cut short by disabling would leave the button without punches for good.
    armed = true;
    schedules_.resume(*this);
}

// Taken at the first punch, not at creation: StartEffect shrinks the element before that.
void PunchEffect::remember_rest()
{
    if (rest_known_)
        return;
    rest_scale_ = transform().local_scale();
    rest_known_ = true;
}

void PunchEffect::start() { Shake(); }
