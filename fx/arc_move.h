#pragma once
// ArcMove flies its object along a quadratic curve from a start point to an end point in world
// space, spinning it about its own vertical axis, and deactivates the object on arrival. Real
// time drives it, so a reward keeps flying while the game is paused. One flight at a time per
// component: a second MoveArc does not stop the first, and both then advance the same progress.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

class ArcMove : public engine::Component {
public:
    // `flight_speed` is the fraction of the flight covered per second; a zero `offset` asks for a
    // random bend to either side of at most half the flight's length. The first step runs
    // inside the call. The caller activates the object first.
    void MoveArc(engine::Vec3 start, engine::Vec3 end, float flight_speed, engine::Vec3 offset);

private:
    engine::Routine ArcStep(engine::Vec3 control);

    engine::Vec3 startPoint{};
    engine::Vec3 endPoint{};
    engine::Vec3 midPoint{};
    engine::Vec3 controlPoint{};
    engine::Vec3 travel{};
    engine::Vec3 sideOffset{};
    float speed = 0;
    float progress = 0;
};
