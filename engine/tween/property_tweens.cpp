/*
 * Turns transform and graphic properties into tweens by pairing a getter, which supplies the start
 * value, with a setter called at each step. Most functions hand such a pair straight to
 * property_tween. Single axes go through axis_tween and rotations through rotation_tween, which
 * has two ways of turning. The callbacks hold references or pointers to the transform or graphic,
 * and each tween is registered with its object, which is how kill_tweens finds it.
 */
#include "engine/tween/property_tweens.h"

#include <cmath>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/tween_target.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// Expects unit quaternions. For a 90 degree turn d is about 0.707 and theta 45 degrees, so at t =
// 0.5 both weights are about 0.541.
Quat slerp(Quat a, Quat b, float t)
{
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negation are the same rotation; flipping one makes the path the shorter
    // of the two.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1 - t, wb = t;
    // For nearly equal rotations sin(theta) is close to zero and the division would be unstable,
    // so plain linear weights are kept. The test also keeps a d rounded slightly above 1 away from
    // acos.
    if (d < 0.9995f) {
        float theta = std::acos(d), s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    // The linear weights shorten the result a little; normalizing restores unit length.
    return Quat{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.normalized();
}

// The mode decides what is interpolated. From 0 to 720 degrees, Fast sees equal start and end
// rotations and does not turn, while FastBeyond360 passes through every angle between.
TweenHandle rotation_tween(RectTransform& t, Vec3 to_degrees, float duration, bool world, RotateMode mode)
{
    if (!is_finite(to_degrees))
        return refused_tween("tween_rotation", &t.object(), &t.object());
    RectTransform* rt = &t;
    if (mode == RotateMode::FastBeyond360) {
        // Through the angles: the start is read as Euler angles and each step set from them.
        auto from = std::make_shared<Vec3>();
        return add_object_tween(
            t.object(), t.object(), duration, [from, rt, world] { *from = world ? rt->euler_angles() : rt->local_euler_angles(); },
            [from, to_degrees, rt, world](float p, Snapping) {
                // Each angle is interpolated as a plain number with no wrapping: a start read as
                // 350 with an end of 10 turns back through 340 degrees.
                Vec3 e{lerp(from->x, to_degrees.x, p), lerp(from->y, to_degrees.y, p), lerp(from->z, to_degrees.z, p)};
                if (world)
                    rt->set_euler_angles(e);
                else
                    rt->set_local_euler_angles(e);
            });
    }
    auto from = std::make_shared<Quat>();
    Quat to = Quat::from_euler(to_degrees);
    return add_object_tween(
        t.object(), t.object(), duration,
        [from, rt, world] { *from = world ? rt->rotation() : rt->local_rotation(); },
        [from, to, rt, world](float p, Snapping) {
            Quat q = slerp(*from, to, p);
            if (world)
                rt->set_rotation(q);
            else
                rt->set_local_rotation(q);
        });
}

// One axis of a position (world or local); the other two keep whatever they are each frame.
TweenHandle axis_tween(RectTransform& t, float to, float duration, Vec3 (RectTransform::*get)() const,
    void (RectTransform::*set)(Vec3), float Vec3::*axis)
{
    // The getter and setter are member pointers, so one body serves world and local positions;
    // callers must pass a matching pair.
    return property_tween(t.object(), t.object(), duration, to, [&t, get, axis] { return (t.*get)().*axis; },
        [&t, get, set, axis](float v) {
            // The position is read again at every step, so an x tween and a y tween on the same
            // transform can run together without undoing each other.
            Vec3 p = (t.*get)();
            p.*axis = v;
            (t.*set)(p);
        });
}

} // namespace

TweenHandle tween_position(RectTransform& t, Vec3 to, float duration)
{
    return property_tween(t.object(), t.object(), duration, to, [&t] { return t.position(); }, [&t](Vec3 v) { t.set_position(v); });
}

TweenHandle tween_position_x(RectTransform& t, float to, float duration)
{
    return axis_tween(t, to, duration, &RectTransform::position, &RectTransform::set_position, &Vec3::x);
}

TweenHandle tween_position_y(RectTransform& t, float to, float duration)
{
    return axis_tween(t, to, duration, &RectTransform::position, &RectTransform::set_position, &Vec3::y);
}

TweenHandle tween_local_position(RectTransform& t, Vec3 to, float duration)
{
    return property_tween(t.object(), t.object(), duration, to, [&t] { return t.local_position(); },
                          [&t](Vec3 v) { t.set_local_position(v); });
}

TweenHandle tween_local_position_x(RectTransform& t, float to, float duration)
{
    return axis_tween(t, to, duration, &RectTransform::local_position, &RectTransform::set_local_position, &Vec3::x);
}

TweenHandle tween_local_position_y(RectTransform& t, float to, float duration)
{
    return axis_tween(t, to, duration, &RectTransform::local_position, &RectTransform::set_local_position, &Vec3::y);
}

TweenHandle tween_anchored_position(RectTransform& t, Vec2 to, float duration)
{
    return property_tween(t.object(), t.object(), duration, to, [&t] { return t.anchored_position(); },
                          [&t](Vec2 v) { t.set_anchored_position(v); });
}

TweenHandle tween_scale(RectTransform& t, Vec3 to, float duration)
{
    return property_tween(t.object(), t.object(), duration, to, [&t] { return t.local_scale(); },
                          [&t](Vec3 v) { t.set_local_scale(v); });
}

TweenHandle tween_scale(RectTransform& t, float to, float duration) { return tween_scale(t, Vec3{to, to, to}, duration); }

TweenHandle tween_rotation(RectTransform& t, Vec3 to_degrees, float duration, RotateMode mode)
{
    // The flag selects world rotation here and local rotation in tween_local_rotation; the same
    // flag governs both the read at the start and the writes.
    return rotation_tween(t, to_degrees, duration, true, mode);
}

TweenHandle tween_local_rotation(RectTransform& t, Vec3 to_degrees, float duration, RotateMode mode)
{
    return rotation_tween(t, to_degrees, duration, false, mode);
}

TweenHandle tween_color(Graphic& g, Color to, float duration)
{
    // The graphic goes first and its object second, where transform tweens pass the object twice;
    // naming the object lets kill_tweens reach colour fades as well.
    return property_tween(g, g.object(), duration, to, [&g] { return g.color(); }, [&g](Color c) { g.set_color(c); });
}

TweenHandle tween_alpha(Graphic& g, float to, float duration)
{
    return property_tween(g, g.object(), duration, to, [&g] { return g.alpha(); }, [&g](float a) { g.set_alpha(a); });
}

// Matches by object, whatever the property, so punches, shakes, jumps and paths on it end too.
int kill_tweens(Object& object, Completion c) { return tweens().kill(object, c); }

} // namespace engine
