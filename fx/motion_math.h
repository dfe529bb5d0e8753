#pragma once
// Small vector and clock helpers shared by the motion components: clamped lerps, directions,
// the rotation blend that settles a spin, and this frame's durations as floats. Not a general
// maths library: the engine's math.h is that.

#include <algorithm>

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

// This frame's durations: game time (scaled), real time, and the smoothed game-time one.
inline float game_frame_time() { return static_cast<float>(engine::frame_clock().delta_time()); }
inline float real_frame_time() { return static_cast<float>(engine::frame_clock().unscaled_delta_time()); }
inline float smooth_game_frame_time() { return static_cast<float>(engine::frame_clock().smooth_delta_time()); }
