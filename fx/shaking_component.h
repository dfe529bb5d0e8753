#pragma once
// The common part of the two shake components: the settings of one shake and the schedule that
// repeats it, 0.5 s after it is set up and then every repeatRate seconds of game time.

#include "engine/core/component.h"
#include "fx/repeating_calls.h"

class ShakingComponent : public engine::Component {
public:
    // Seconds of one shake.
    float duration = 0;
    // Strength on each axis.
    float shakePower = 0;
    int vibratePower = 0;
    float randomness = 0;
    // Game-time seconds between scheduled shakes; 0 or less shakes once.
    float repeatRate = 0;

    virtual void Shake() = 0;

protected:
    void schedule_shakes();
    void on_enable() override;

private:
    RepeatingCalls schedules_;
};
