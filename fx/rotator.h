#pragma once
// Rotator spins an element about its own axes at a constant rate of game time: it stops while
// the game is paused.

#include "engine/core/component.h"
#include "engine/core/math.h"

class Rotator : public engine::Component {
public:
    // Spin per axis, in units of 20 degrees per second.
    engine::Vec3 rotation{};

protected:
    void update() override;
};
