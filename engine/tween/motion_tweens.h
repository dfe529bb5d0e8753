#pragma once
// Tweens of a motion rather than a target value: punches and shakes that return to where they
// started, a jump in hops to a point, and a glide along a curve through points.
//
// Punch: the value swings away by `strength` and back, `vibrato` oscillations per second, the
// swings shrinking linearly to nothing at the end; `elasticity` (0..1) is how far it swings past
// the start on the way back (0: never). offset(u) = strength * (1 - u) * w(2 pi n u), with
// u = elapsed / duration, n = max(0.5, vibrato * duration), w = sin, its negative half scaled by
// elasticity.
// Shake: the value jumps between random offsets, round(vibrato * duration) of them (at least 2),
// each within `strength` per axis, lines between them, the last at the start; each direction is
// the opposite of the last turned by up to `randomness` degrees; with FadeOut::On they shrink to
// nothing by the end. Draws from the shared random source, so a seeded run repeats.
// Neither uses an ease; both end exactly where they started.

#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/tween/tween.h"

namespace engine {

enum class FadeOut { Off, On };

TweenHandle punch_scale(RectTransform& t, Vec3 strength, float duration, int vibrato = 10, float elasticity = 1);
// The same about a given rest scale instead of the one found at the start, so that a punch begun
// during another still ends at the rest scale.
TweenHandle punch_scale(RectTransform& t, Vec3 strength, float duration, int vibrato, float elasticity, Vec3 rest);
// In the parent's space.
TweenHandle punch_position(RectTransform& t, Vec3 strength, float duration, int vibrato = 10, float elasticity = 1,
                           Snapping snapping = Snapping::Off);
TweenHandle punch_rotation(RectTransform& t, Vec3 strength_degrees, float duration, int vibrato = 10, float elasticity = 1);

// Position in the parent's space; rotation in degrees about the object's own axes; local scale.
TweenHandle shake_position(RectTransform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                           Snapping snapping = Snapping::Off, FadeOut fade = FadeOut::On);
TweenHandle shake_rotation(RectTransform& t, float duration, Vec3 strength_degrees, int vibrato = 10, float randomness = 90,
                           FadeOut fade = FadeOut::On);
TweenHandle shake_scale(RectTransform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                        FadeOut fade = FadeOut::On);

// The world position moves to `to` while rising `power` units above the straight line in `count`
// hops: position(p) = lerp(start, to, p) + (0, power * 4 f (1 - f), 0), f = fraction of p * count,
// p the eased progress.
TweenHandle jump_to(RectTransform& t, Vec3 to, float power, int count, float duration, Snapping snapping = Snapping::Off);

// The world position glides from where it is through the waypoints along a Catmull-Rom curve at
// an even pace (arc length measured with `resolution` samples per segment), eased over the whole.
TweenHandle path_to(RectTransform& t, std::vector<Vec3> waypoints, float duration, int resolution = 10);

// The curve itself, for callers that want points on it: `points` with the ends repeated as
// control points; `s` runs 0..1 over segment `segment`.
Vec3 catmull_rom(const std::vector<Vec3>& points, std::size_t segment, float s);

} // namespace engine
