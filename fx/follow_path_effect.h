#pragma once
// FollowPathEffect glides an element once, in 10 s of game time, through the world positions its
// markers had when it first ran, along a Catmull-Rom curve. Markers already destroyed by then
// are left out.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class FollowPathEffect : public engine::Component {
public:
    // The markers the path passes through, in order.
    std::vector<engine::Ref<engine::Object>> targets;

protected:
    void start() override;

private:
    std::vector<engine::Vec3> waypoints;
};
