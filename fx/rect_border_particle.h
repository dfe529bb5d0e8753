#pragma once
// RectBorderParticle runs an element along its parent's border at a constant speed of game
// time, corner to corner: bottom-left, top-left, top-right, bottom-right and round again. The
// corners are read once, on the first frame. A step (speed x frame time) above 3 world units can
// overshoot a corner for ever; keep it below. An element without a parent stops.

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"

class RectBorderParticle : public engine::Component {
public:
    // The corner it starts on (and then heads on from); taken modulo 4.
    int cornerIndex = 0;
    // World units per second.
    float speed = 0;

protected:
    void start() override;
    void update() override;

private:
    engine::Rect parentRect{};
    std::array<engine::Vec3, 4> corners{};
    std::array<engine::Vec3, 4> waypoints{};
};
