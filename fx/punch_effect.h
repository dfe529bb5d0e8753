#pragma once
// PunchEffect punches its element's scale: an elastic swing away and back to where it was. It
// punches once with its own settings when it first runs, and on each press through ClickEffect,
// at most once per press duration of game time. Every punch swings about the scale the element
// had at its first punch, so punches that overlap all end there. StartEffect
// (start_effect.h) enables it late to chain the first punch after a shrink.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "fx/repeating_calls.h"

class PunchEffect : public engine::Component {
public:
    // Settings of Shake(): seconds, strength on each axis, vibrato.
    float duration = 0;
    float shakePower = 0;
    int vibratePower = 0;
    // Elasticity of every punch, ClickEffect's too.
    float elasticity = 0;
    // Game-time seconds between the punches of ContinuesShaking.
    float repeatRate = 0;

    void Shake();
    // Shakes after 0.15 s and then every repeatRate seconds of game time for the component's
    // life (held while it is disabled); each call adds a schedule.
    void ContinuesShaking();
    // A press punch of `strength` over `press_seconds` seconds. Ignored while the last press's
    // duration has not passed, and while the component is not running.
    void ClickEffect(float press_seconds, float strength, int vibrato);

protected:
    void on_enable() override;
    void start() override;

private:
    engine::Routine ReArmAfter(float seconds);
    void punch(float seconds, float strength, int vibrato);
    // The scale the element has at its first punch.
    void remember_rest();

    bool armed = true;
    RepeatingCalls schedules_;
    engine::Vec3 rest_scale_ = engine::Vec3::one();
    bool rest_known_ = false;
};
