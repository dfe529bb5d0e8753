#pragma once
// Tweens of an object's placement and of a graphic's colour. Each takes its start value when it
// starts (after its delay) and drives the property to the given end value; the default ease is
// out-quad, the default clock game time (see tween.h for the handle's settings).

#include "engine/core/rect_transform.h"
#include "engine/tween/tween.h"

namespace engine {

class Graphic;

// World position (screen pixels on an overlay canvas), all axes or one.
TweenHandle tween_position(RectTransform& t, Vec3 to, float duration);
TweenHandle tween_position_x(RectTransform& t, float to, float duration);
TweenHandle tween_position_y(RectTransform& t, float to, float duration);
// Position in the parent's space.
TweenHandle tween_local_position(RectTransform& t, Vec3 to, float duration);
TweenHandle tween_local_position_x(RectTransform& t, float to, float duration);
TweenHandle tween_local_position_y(RectTransform& t, float to, float duration);
// The position relative to the anchors (what layouts and screens usually set).
TweenHandle tween_anchored_position(RectTransform& t, Vec2 to, float duration);
// Local scale; the float form scales all three axes alike.
TweenHandle tween_scale(RectTransform& t, Vec3 to, float duration);
TweenHandle tween_scale(RectTransform& t, float to, float duration);
// How a rotation tween turns: the short way round to the end rotation, or through the angles
// themselves, so 0 to 720 degrees is two whole turns (a spinning disc).
enum class RotateMode { Fast, FastBeyond360 };
// Rotation to Euler angles in degrees (world or local).
TweenHandle tween_rotation(RectTransform& t, Vec3 to_degrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle tween_local_rotation(RectTransform& t, Vec3 to_degrees, float duration, RotateMode mode = RotateMode::Fast);
// A graphic's colour, or only its alpha (a fade).
TweenHandle tween_color(Graphic& g, Color to, float duration);
TweenHandle tween_alpha(Graphic& g, float to, float duration);

// Ends every tween driving the object; returns how many.
int kill_tweens(Object& object, Completion c = Completion::Skip);

} // namespace engine
