#pragma once
// Helpers for the tween functions: a tween bound to the thing it drives, and the common case of a
// property read at the start and lerped to an end value. Internal to engine/tween.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace engine {

inline float snap(float v, Snapping s) { return s == Snapping::On ? std::round(v) : v; }
inline Vec2 snap(Vec2 v, Snapping s) { return {snap(v.x, s), snap(v.y, s)}; }
inline Vec3 snap(Vec3 v, Snapping s) { return {snap(v.x, s), snap(v.y, s), snap(v.z, s)}; }
inline Color snap(Color c, Snapping) { return c; }

inline bool is_finite(float v) { return std::isfinite(v); }
inline bool is_finite(Vec2 v) { return is_finite(v.x) && is_finite(v.y); }
inline bool is_finite(Vec3 v) { return is_finite(v.x) && is_finite(v.y) && is_finite(v.z); }
inline bool is_finite(Color c) { return is_finite(c.r) && is_finite(c.g) && is_finite(c.b) && is_finite(c.a); }
inline bool is_finite(const std::vector<Vec3>& points)
{
    for (Vec3 p : points)
        if (!is_finite(p))
            return false;
    return true;
}

// A tween asked for a NaN or infinite value would write it for good. It is refused: logged, it
// writes nothing and completes on its first frame, so callers chained on it go on.
inline TweenHandle refused_tween(const char* what, Trackable* life, Object* object)
{
    log_error(std::string(what) + ": refused a non-finite value; the property stays as it is");
    auto t = std::make_shared<Tween>(0.0f, nullptr, nullptr);
    t->set_target(life, object);
    t->refuse();
    return tweens().add(std::move(t));
}

// A tween that lives as long as `life` (the object or component it drives).
inline TweenHandle add_object_tween(Trackable& life, Object& object, float duration, std::function<void()> start,
                                    std::function<void(float, Snapping)> apply)
{
    auto t = std::make_shared<Tween>(duration, std::move(start), std::move(apply));
    t->set_target(&life, &object);
    return tweens().add(std::move(t));
}

// Reads the property with `get` when the tween starts and writes lerp(start, to, p) with `set`.
// The tween dies with `life`, so the accessors may hold plain references to it.
template <class T, class Get, class Set>
TweenHandle property_tween(Trackable& life, Object& object, float duration, T to, Get get, Set set)
{
    if (!is_finite(to))
        return refused_tween("tween", &life, &object);
    auto from = std::make_shared<T>();
    return add_object_tween(
        life, object, duration, [from, get] { *from = get(); },
        [from, to, set](float p, Snapping s) { set(snap(lerp(*from, to, p), s)); });
}

} // namespace engine
