#pragma once
// Small vector and clock helpers shared by the motion components: clamped lerps, directions,
// the rotation blend that settles a spin, and this frame's durations as floats. Not a general
// maths library: the engine's math.h is that.

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/math.h"

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

inline engine::Vec3 uniform_scale(float s) { return {s, s, s}; }

// The unit vector along v, or the zero vector when v is too short to have a direction.
inline engine::Vec3 direction_of(engine::Vec3 v)
{
    float len = v.length();
    return len > 1e-5f ? v / len : engine::Vec3{};
}

// Normalised linear blend of two rotations the shorter way round; at t = 1 it is `b`.
engine::Quat blend_rotation(const engine::Quat& a, const engine::Quat& b, float t);

// The rectangle a particle moves in: its parent's. An element without a parent has none: the
// particle is disabled with a warning and the result is nullptr.
engine::RectTransform* enclosing_rect(engine::Component& particle);

// Settings that a motion integrates every frame must be finite: one NaN or infinity would stay
// in the transform for good. A value that is not finite is logged as an error naming the
// component and the setting and replaced by `fallback` (which stops that motion), so the
// transform keeps its last finite value. Returns whether the value was finite.
bool refuse_non_finite(const engine::Component& c, const char* setting, float& value, float fallback = 0);
bool refuse_non_finite(const engine::Component& c, const char* setting, engine::Vec3& value,
                       engine::Vec3 fallback = {});
inline bool finite_vec(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// This frame's durations: game time (scaled), real time, and the smoothed game-time one.
inline float game_frame_time() { return static_cast<float>(engine::frame_clock().delta_time()); }
inline float real_frame_time() { return static_cast<float>(engine::frame_clock().unscaled_delta_time()); }
inline float smooth_game_frame_time() { return static_cast<float>(engine::frame_clock().smooth_delta_time()); }
