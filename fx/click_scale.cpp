#include "fx/click_scale.h"

#include <cmath>

#include "engine/core/object.h"
#include "fx/motion_math.h"

namespace {

constexpr float kDamping = 2.5f;
constexpr float kSettledVelocity = 0.1f;

} // namespace

void ClickScale::on_enable()
{
    // A spring cut short by hiding the element starts over on the next enabling.
    velocity = 0;
    currentScale = 0;
}

void ClickScale::update()
{
    float dt = game_frame_time();
    // The spring steps by a fixed amount per frame; on a paused clock it would run away.
    if (dt <= 0)
        return;
    velocity += currentScale < targetScale ? speed * dt : -speed * dt;
    velocity -= kDamping * velocity * dt;
    currentScale += velocity;
    transform().set_local_scale(uniform_scale(std::abs(currentScale)));
    float y = transform().local_scale().y;
    if (std::abs(velocity) < kSettledVelocity && y > 0.9f && y < 1) {
        transform().set_local_scale(uniform_scale(1));
        velocity = 0;
        currentScale = 0;
        set_enabled(false);
    }
}
