#include "fx/arc_move.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "fx/motion_math.h"

namespace {

constexpr float kSpinDegreesPerSecond = 500;
// The control point lies at most this fraction of the flight's length off the straight line.
constexpr float kMaxBend = 0.5f;

} // namespace

void ArcMove::MoveArc(engine::Vec3 start, engine::Vec3 end, float flight_speed, engine::Vec3 offset)
{
    // A flight to or from nowhere is refused whole: the element stays as it was.
    if (!refuse_non_finite(*this, "start point", start) || !refuse_non_finite(*this, "end point", end) ||
        !refuse_non_finite(*this, "speed", flight_speed) || !refuse_non_finite(*this, "bend", offset))
        return;
    progress = 0;
    speed = flight_speed;
    startPoint = start;
    endPoint = end;
    travel = endPoint - startPoint;
    midPoint = startPoint + (endPoint - startPoint) / 2;
    if (offset != engine::Vec3{}) {
        sideOffset = offset;
    } else {
        engine::Vec3 side = direction_of({-travel.y, travel.x, travel.z});
        float reach = kMaxBend * travel.length();
        sideOffset = side * engine::Engine::current().random().range(-reach, reach);
    }
    controlPoint = midPoint + sideOffset;
    start_routine(ArcStep(controlPoint));
}

engine::Routine ArcMove::ArcStep(engine::Vec3 control)
{
    while (progress < 1) {
        float dt = real_frame_time();
        transform().rotate({0, kSpinDegreesPerSecond * dt, 0});
        progress += speed * dt;
        float t = clamp01(progress);
        engine::Vec3 a = engine::lerp(startPoint, control, t);
        engine::Vec3 b = engine::lerp(control, endPoint, t);
        transform().set_position(engine::lerp(a, b, t));
        co_await engine::NextFrame{};
    }
    object().set_active(false);
}
