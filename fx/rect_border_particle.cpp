/*
 * Places the element on its starting corner, then steps it each frame towards the current
 * waypoint, moving to the next index on arrival.
 */
#include "fx/rect_border_particle.h"

#include "engine/core/object.h"
#include "fx/motion_math.h"

namespace {

// A corner this close counts as reached.
constexpr float kArrival = 1.5f;
constexpr int kCorners = 4;

// The remainder keeps the sign of i, hence the second one: -1 gives -1, then 3.
int wrap_corner(int i) { return ((i % kCorners) + kCorners) % kCorners; }

} // namespace

void RectBorderParticle::start()
{
    engine::RectTransform* parent = enclosing_rect(*this);
    if (!parent)
        return;
    parentRect = parent->rect();
    corners = parent->world_corners();
    waypoints = corners;
    cornerIndex = wrap_corner(cornerIndex);
    transform().set_position(waypoints[static_cast<std::size_t>(cornerIndex)]);
}

void RectBorderParticle::update()
{
    cornerIndex = wrap_corner(cornerIndex);
    refuse_non_finite(*this, "speed", speed);
    auto& t = transform();
    engine::Vec3 offset = waypoints[static_cast<std::size_t>(cornerIndex)] - t.position();
    t.set_position(t.position() + direction_of(offset) * (speed * game_frame_time()));
    // Tests the distance from before the step; on the starting corner it is 0, so the first update
    // only advances the index.
    if (offset.length() <= kArrival)
        cornerIndex = wrap_corner(cornerIndex + 1);
}
