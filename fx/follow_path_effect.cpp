/*
 * Copies the live markers' positions once and hands them to a path tween, so markers moved later
 * do not bend it.
 */
#include "fx/follow_path_effect.h"

#include "engine/core/object.h"
#include "engine/tween/motion_tweens.h"

namespace {

constexpr float kPathSeconds = 10;
constexpr int kPathResolution = 10;

} // namespace

void FollowPathEffect::start()
{
    waypoints.clear();
    for (const auto& t : targets)
        if (t)
            waypoints.push_back(t->transform().position());
    engine::path_to(transform(), waypoints, kPathSeconds, kPathResolution);
}
