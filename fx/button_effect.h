#pragma once
// buttonEffect wobbles an element's scale around firstSize after it shows up: a damped spring
// kicked with firstAnim on its first frame (with the defaults it rises about 0.28 above
// firstSize, dips about 0.04 below and settles). Runs on game time until disabled.

#include "engine/core/component.h"

class buttonEffect : public engine::Component {
public:
    // Velocity given to the wobble on the first frame.
    float firstAnim = 0.5f;
    // The element's rest scale.
    float firstSize = 0;
    // Displacement added to firstSize, and its velocity.
    float speed = 0;
    float speed1 = 0;
    // Damping rate and spring rate, per second.
    float Sp1 = 2;
    float Sp = 2;

protected:
    void start() override;
    void update() override;
};
