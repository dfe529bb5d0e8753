#pragma once
// MovingParticleInsideRect sweeps an element across its parent's rectangle and back, left to
// right or top to bottom, one sweep every 1/moveSpeed seconds of game time. The rectangle is
// read once, on the first frame; an element without a parent has nothing to sweep and stops.

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/rect_transform.h"

enum class MoveDirection : int { LeftToRight = 0, UpAndDown = 1 };

class MovingParticleInsideRect : public engine::Component {
public:
    MoveDirection moveDirection = MoveDirection::LeftToRight;
    // Sweeps per second.
    float moveSpeed = 0.5f;

protected:
    void start() override;
    void update() override;

private:
    engine::Rect parentRect{};
    float progress = 0;
    float edgeMin = 0;
    float edgeMax = 0;
    float fromValue = 0;
    float toValue = 0;
    std::array<engine::Vec3, 4> corners{};
};
