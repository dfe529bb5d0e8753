/*
 * Builds tweens whose path is computed from progress instead of running straight to an end value.
 * Punches and shakes both go through offset_tween, which reads a base value when the tween starts
 * and then sets base plus an offset at each step, so errors do not pile up from frame to frame.
 * Jumps and paths work on the world position and keep their start data in shared storage filled by
 * the start callback. Input that is not finite is turned away through refused_tween before
 * anything is built.
 */
#include "engine/tween/motion_tweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/tween/tween_target.h"

namespace engine {

namespace {

// With one oscillation, u = 0.25 gives 0.75 of the strength outwards, and u = 0.75 gives 0.25 of
// it the other way, scaled by elasticity. The factor 1 - u brings the offset to zero at the end
// even when the sine is not at a whole swing.
Vec3 punch_offset(float u, Vec3 strength, float oscillations, float elasticity)
{
    float w = std::sin(2 * kPi * oscillations * u);
    if (w < 0)
        w *= elasticity;
    return strength * ((1 - u) * w);
}

// An offset curve added to a start value taken when the tween starts; no ease.
template <class T, class Get, class Set, class Offset>
TweenHandle offset_tween(RectTransform& t, float duration, Get get, Set set, Offset offset)
{
    // Shared because the start callback writes it and the apply callback, a separate copy, reads
    // it.
    auto base = std::make_shared<T>();
    auto h = add_object_tween(
        t.object(), t.object(), duration, [base, get] { *base = get(); },
        [base, set, offset](float u, Snapping s) { set(*base, offset(u), s); });
    // Easing would bend the time axis of the oscillation, so the offset gets raw progress.
    h.get()->uses_ease = false;
    return h;
}

template <class T, class Get, class Set>
TweenHandle punch(RectTransform& t, Vec3 strength, float duration, int vibrato, float elasticity, Get get, Set set)
{
    if (!is_finite(strength) || !is_finite(elasticity))
        return refused_tween("punch", &t.object(), &t.object());
    // Vibrato 10 over 0.3 seconds gives 3 oscillations. The floor of 0.5 leaves at least one swing
    // out and back for very short punches or a vibrato of zero.
    float n = std::max(0.5f, static_cast<float>(vibrato) * duration);
    float e = std::clamp(elasticity, 0.0f, 1.0f);
    return offset_tween<T>(t, duration, get, set, [strength, n, e](float u) { return punch_offset(u, strength, n, e); });
}

// The offsets a shake jumps between: the first and last at zero.
std::vector<Vec3> shake_keys(float duration, Vec3 strength, int vibrato, float randomness, FadeOut fade)
{
    // A shake with a non-finite duration ends at once; two keys are all it needs.
    float count = static_cast<float>(vibrato) * duration;
    // Vibrato 10 over 0.5 seconds gives n = 5, so six keys, of which keys 0 and 5 stay zero.
    int n = std::isfinite(count) ? std::max(2, static_cast<int>(std::lround(count))) : 2;
    Random& rnd = shared_random();
    std::vector<Vec3> keys(static_cast<std::size_t>(n) + 1);
    float angle = rnd.range(0.0f, 360.0f);
    float spread = std::clamp(randomness, 0.0f, 180.0f);
    for (int k = 1; k < n; ++k) {
        // The first direction is free; each later one flips by half a turn plus the random spread.
        // With randomness 0 the shake goes back and forth along one line.
        if (k > 1)
            angle += 180 + rnd.range(-spread, spread);
        float depth = rnd.range(-1.0f, 1.0f);
        // With n = 5 the first key keeps 0.8 of its strength and the fourth 0.2.
        float decay = fade == FadeOut::On ? 1 - static_cast<float>(k) / static_cast<float>(n) : 1;
        float a = angle * kDegToRad;
        keys[static_cast<std::size_t>(k)] = Vec3{std::cos(a) * strength.x, std::sin(a) * strength.y, depth * strength.z} * decay;
    }
    return keys;
}

// Needs at least two keys. Six keys at u = 0.5 give pos = 2.5, halfway between keys 2 and 3; at u
// = 1 the index is held at 4 and the fraction becomes 1, which lands on the last key without
// reading past it.
Vec3 key_at(const std::vector<Vec3>& keys, float u)
{
    float pos = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    auto k = std::min(static_cast<std::size_t>(pos), keys.size() - 2);
    return lerp(keys[k], keys[k + 1], pos - static_cast<float>(k));
}

template <class T, class Get, class Set>
TweenHandle shake(RectTransform& t, float duration, Vec3 strength, int vibrato, float randomness, FadeOut fade, Get get, Set set)
{
    if (!is_finite(strength) || !is_finite(randomness))
        return refused_tween("shake", &t.object(), &t.object());
    // The keys are drawn when the shake starts, so a delayed shake draws after earlier ones.
    auto keys = std::make_shared<std::vector<Vec3>>();
    // Without keys there is no offset, since key_at would underflow on an empty vector.
    auto offset = [keys](float u) { return keys->empty() ? Vec3{} : key_at(*keys, u); };
    // Takes the place of the getter in offset_tween: it draws the keys and then returns the base
    // value. It runs once per tween, so a looping shake repeats the same keys.
    auto start = [=] {
        *keys = shake_keys(duration, strength, vibrato, randomness, fade);
        return get();
    };
    return offset_tween<T>(t, duration, start, set, offset);
}

auto add_scale(RectTransform& t)
{
    return [&t](Vec3 base, Vec3 off, Snapping) { t.set_local_scale(base + off); };
}
auto add_position(RectTransform& t)
{
    // The sum is snapped, not the offset, so a base between pixels lands on one too.
    return [&t](Vec3 base, Vec3 off, Snapping s) { t.set_local_position(snap(base + off, s)); };
}
auto add_rotation(RectTransform& t)
{
    // Multiplying on the right applies the offset in the object's own frame.
    return [&t](Quat base, Vec3 off, Snapping) { t.set_local_rotation(base * Quat::from_euler(off)); };
}

} // namespace

TweenHandle punch_scale(RectTransform& t, Vec3 strength, float duration, int vibrato, float elasticity)
{
    return punch<Vec3>(t, strength, duration, vibrato, elasticity, [&t] { return t.local_scale(); }, add_scale(t));
}

TweenHandle punch_scale(RectTransform& t, Vec3 strength, float duration, int vibrato, float elasticity, Vec3 rest)
{
    // punch checks only the strength and elasticity, so the rest scale is checked here.
    if (!is_finite(rest))
        return refused_tween("punch", &t.object(), &t.object());
    return punch<Vec3>(t, strength, duration, vibrato, elasticity, [rest] { return rest; }, add_scale(t));
}

TweenHandle punch_position(RectTransform& t, Vec3 strength, float duration, int vibrato, float elasticity, Snapping snapping)
{
    return punch<Vec3>(t, strength, duration, vibrato, elasticity, [&t] { return t.local_position(); }, add_position(t))
        .set_snapping(snapping);
}

TweenHandle punch_rotation(RectTransform& t, Vec3 strength_degrees, float duration, int vibrato, float elasticity)
{
    return punch<Quat>(t, strength_degrees, duration, vibrato, elasticity, [&t] { return t.local_rotation(); }, add_rotation(t));
}

TweenHandle shake_position(RectTransform& t, float duration, Vec3 strength, int vibrato, float randomness, Snapping snapping,
                           FadeOut fade)
{
    return shake<Vec3>(t, duration, strength, vibrato, randomness, fade, [&t] { return t.local_position(); }, add_position(t))
        .set_snapping(snapping);
}

TweenHandle shake_rotation(RectTransform& t, float duration, Vec3 strength_degrees, int vibrato, float randomness, FadeOut fade)
{
    return shake<Quat>(t, duration, strength_degrees, vibrato, randomness, fade, [&t] { return t.local_rotation(); }, add_rotation(t));
}

TweenHandle shake_scale(RectTransform& t, float duration, Vec3 strength, int vibrato, float randomness, FadeOut fade)
{
    return shake<Vec3>(t, duration, strength, vibrato, randomness, fade, [&t] { return t.local_scale(); }, add_scale(t));
}

TweenHandle jump_to(RectTransform& t, Vec3 to, float power, int count, float duration, Snapping snapping)
{
    if (!is_finite(to) || !is_finite(power))
        return refused_tween("jump_to", &t.object(), &t.object());
    auto from = std::make_shared<Vec3>();
    // A count of zero or less still makes one hop.
    float hops = static_cast<float>(std::max(1, count));
    return add_object_tween(
               t.object(), t.object(), duration, [from, &t] { *from = t.position(); },
               [from, to, power, hops, &t](float p, Snapping s) {
                   // With two hops, p = 0.25 gives f = 0.5 and the full height of power; p = 0.5
                   // gives f = 0, back on the straight line.
                   float f = p * hops - std::floor(p * hops);
                   // An ease that overshoots takes p past 1; without this a new hop would begin
                   // beyond the end point.
                   if (p >= 1)
                       f = 0;
                   t.set_position(snap(lerp(*from, to, p) + Vec3{0, power * 4 * f * (1 - f), 0}, s));
               })
        .set_snapping(snapping);
}

// Needs a non-empty list and a valid i. The curve passes through its points: s = 0 gives pts[i]
// and s = 1 gives the next one, so neighbouring segments join.
Vec3 catmull_rom(const std::vector<Vec3>& pts, std::size_t i, float s)
{
    std::size_t last = pts.size() - 1;
    Vec3 p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[std::min(i + 1, last)], p3 = pts[std::min(i + 2, last)];
    float s2 = s * s, s3 = s2 * s;
    return (p1 * 2 + (p2 - p0) * s + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * s2 + (p1 * 3 - p0 - p2 * 3 + p3) * s3) * 0.5f;
}

TweenHandle path_to(RectTransform& t, std::vector<Vec3> waypoints, float duration, int resolution)
{
    if (!is_finite(waypoints))
        return refused_tween("path_to", &t.object(), &t.object());
    struct Path {
        std::vector<Vec3> points;
        std::vector<float> lengths; // cumulative, at every sample
        int samples = 10;
    };
    auto path = std::make_shared<Path>();
    path->samples = std::max(1, resolution);
    // Measures the curve from the position found at the start. Three waypoints make four points
    // and three segments; at 10 samples each, that is 31 cumulative lengths counting the leading
    // zero.
    auto start = [path, waypoints = std::move(waypoints), &t] {
        path->points.clear();
        path->points.push_back(t.position());
        path->points.insert(path->points.end(), waypoints.begin(), waypoints.end());
        path->lengths = {0};
        Vec3 prev = path->points[0];
        for (std::size_t seg = 0; seg + 1 < path->points.size(); ++seg)
            for (int k = 1; k <= path->samples; ++k) {
                Vec3 q = catmull_rom(path->points, seg, static_cast<float>(k) / static_cast<float>(path->samples));
                path->lengths.push_back(path->lengths.back() + (q - prev).length());
                prev = q;
            }
    };
    auto apply = [path, &t](float p, Snapping s) {
        // With no waypoints there is only the start point, and the object stays put.
        if (path->points.size() < 2)
            return;
        // Clamped, so an overshooting ease waits at an end instead of leaving the curve.
        float target = std::clamp(p, 0.0f, 1.0f) * path->lengths.back();
        auto it = std::lower_bound(path->lengths.begin(), path->lengths.end(), target);
        // A target of 0 finds entry 0, which has no predecessor; starting at 1 keeps idx - 1
        // valid.
        std::size_t idx = std::max<std::size_t>(1, static_cast<std::size_t>(it - path->lengths.begin()));
        idx = std::min(idx, path->lengths.size() - 1);
        float a = path->lengths[idx - 1], b = path->lengths[idx];
        // Repeated points give samples of equal length; the test avoids dividing by zero.
        float frac = b > a ? (target - a) / (b - a) : 0;
        float sample = static_cast<float>(idx - 1) + frac; // in samples along the whole path
        // With 10 samples per segment, sample 13.5 is segment 1 at local 0.35. The very end,
        // sample 30 of three segments, is held in segment 2 at local 1.
        auto seg = std::min(static_cast<std::size_t>(sample) / static_cast<std::size_t>(path->samples), path->points.size() - 2);
        float local = (sample - static_cast<float>(seg * static_cast<std::size_t>(path->samples))) / static_cast<float>(path->samples);
        t.set_position(snap(catmull_rom(path->points, seg, std::clamp(local, 0.0f, 1.0f)), s));
    };
    return add_object_tween(t.object(), t.object(), duration, std::move(start), std::move(apply));
}

} // namespace engine
