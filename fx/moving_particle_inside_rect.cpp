/*
 * Reads two opposite edges in start(), then moves the element between them in update() by a
 * progress from 0 to 1, changing one axis, keeping the other and setting z to 0.
 */
#include "fx/moving_particle_inside_rect.h"

#include <utility>

#include "engine/core/object.h"
#include "fx/motion_math.h"

namespace {

// World corners come bottom-left, top-left, top-right, bottom-right.
constexpr std::size_t kBottomLeft = 0;
constexpr std::size_t kTopRight = 2;
constexpr std::size_t kBottomRight = 3;

} // namespace

void MovingParticleInsideRect::start()
{
    engine::RectTransform* parent = enclosing_rect(*this);
    if (!parent)
        return;
    parentRect = parent->rect();
    corners = parent->world_corners();
    if (moveDirection == MoveDirection::LeftToRight) {
        edgeMin = corners[kBottomLeft].x;
        edgeMax = corners[kBottomRight].x;
    } else {
        // Here edgeMin is the top, so the first sweep goes downwards.
        edgeMin = corners[kTopRight].y;
        edgeMax = corners[kBottomRight].y;
    }
    fromValue = edgeMin;
    toValue = edgeMax;
}

void MovingParticleInsideRect::update()
{
    refuse_non_finite(*this, "speed", moveSpeed);
    auto& t = transform();
    engine::Vec3 p = t.position();
    float along = engine::lerp(fromValue, toValue, clamp01(progress));
    if (moveDirection == MoveDirection::LeftToRight)
        t.set_position({along, p.y, 0});
    else
        t.set_position({p.x, along, 0});
    progress += moveSpeed * game_frame_time();
    if (progress > 1) {
        // The excess over 1 is dropped; after the swap, progress 0 is the edge just approached, so
        // the next frame lands exactly on it.
        progress = 0;
        std::swap(fromValue, toValue);
    }
}
