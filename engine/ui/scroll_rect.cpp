/*
 * Moves a content object against its viewport by drag, wheel or normalized position. The work
 * rests on boxes(), which gives both rectangles in the viewport's local space; offsets found there
 * are turned back into world space before they are added to the content's position. Drag and wheel
 * go through move_content(), which clamps afterwards, while set_normalized_position() limits its
 * input instead.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/vec_axis.h"

namespace engine {

// False means there is no content, so callers may use `content` unchecked after true. The
// content's box encloses its four transformed corners, which covers content scaled or rotated
// against the view.
bool ScrollRect::boxes(Rect& content_box, Rect& view_box) const
{
    Object* c = content.get();
    if (!c)
        return false;
    const RectTransform& vt = viewport ? viewport->transform() : transform();
    view_box = vt.rect();
    Mat4 to_view = vt.world_to_local();
    auto corners = c->transform().world_corners();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& p : corners) {
        Vec3 q = to_view.transform_point(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    // Content smaller than the view is treated as view-sized around its pivot, so it rests
    // where its pivot puts it instead of being pushed to an edge.
    Vec2 pivot = c->transform().pivot();
    for (int a = 0; a < 2; ++a) {
        float size = at(hi, a) - at(lo, a), view = a == 0 ? view_box.width : view_box.height;
        if (size < view) {
            float grow = view - size;
            // Content of 100 in a view of 300 grows by 200. With pivot 1 it all goes below the low
            // edge, so the high edge stays; with 0.5 each side gets 100.
            at(lo, a) -= grow * at(pivot, a);
            at(hi, a) += grow * (1 - at(pivot, a));
        }
    }
    content_box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

// Other movement types leave the content wherever it was moved.
void ScrollRect::clamp_content()
{
    if (movement_type != MovementType::Clamped)
        return;
    Rect cb, vb;
    if (!boxes(cb, vb))
        return;
    Vec2 offset;
    bool enabled[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabled[a])
            continue;
        Vec2 cmin_v = cb.min(), cmax_v = cb.max(), vmin_v = vb.min(), vmax_v = vb.max();
        // Negative when the content's low edge has come inside the view: a view from 0 and content
        // from 40 give -40, which closes the gap. The box is at least view-sized, so no more than
        // one edge per axis needs closing.
        float min_off = at(vmin_v, a) - at(cmin_v, a);
        float max_off = at(vmax_v, a) - at(cmax_v, a);
        if (min_off < -0.001f)
            at(offset, a) = min_off;
        else if (max_off > 0.001f)
            at(offset, a) = max_off;
    }
    if (offset == Vec2{})
        return;
    const RectTransform& vt = viewport ? viewport->transform() : transform();
    Vec3 world_delta = vt.local_to_world().transform_vector(Vec3(offset));
    RectTransform& ct = content->transform();
    ct.set_position(ct.position() + world_delta);
}

Vec2 ScrollRect::normalized_position() const
{
    Rect cb, vb;
    if (!boxes(cb, vb))
        return {};
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        Vec2 cmin = cb.min(), vmin = vb.min(), csize = cb.size(), vsize = vb.size();
        float range = at(csize, a) - at(vsize, a);
        // 0 puts the low edges together and 1 the high edges, so vertically 1 is the top. A view
        // of 0 to 300 over content from -150 to 450 gives 150 / 300 = 0.5. Without a range to
        // scroll, the answer is 0 or 1.
        at(out, a) = range > 0 ? (at(vmin, a) - at(cmin, a)) / range : (at(vmin, a) > at(cmin, a) ? 1.0f : 0.0f);
    }
    return out;
}

void ScrollRect::set_normalized_position(Vec2 p)
{
    Rect cb, vb;
    if (!boxes(cb, vb))
        return;
    Vec2 delta;
    for (int a = 0; a < 2; ++a) {
        Vec2 cmin = cb.min(), vmin = vb.min(), csize = cb.size(), vsize = vb.size();
        float range = std::max(0.0f, at(csize, a) - at(vsize, a));
        float v = std::clamp(at(p, a), 0.0f, 1.0f);
        // The reverse of normalized_position(): a range of 300 and 0.5 put the content's low edge
        // 150 below the view's. Both axes move, whatever `horizontal` and `vertical` say.
        at(delta, a) = (at(vmin, a) - range * v) - at(cmin, a);
    }
    const RectTransform& vt = viewport ? viewport->transform() : transform();
    RectTransform& ct = content->transform();
    ct.set_position(ct.position() + vt.local_to_world().transform_vector(Vec3(delta)));
}

void ScrollRect::move_content(Vec2 delta)
{
    Object* c = content.get();
    if (!c)
        return;
    RectTransform& ct = c->transform();
    ct.set_position(ct.position() + Vec3{horizontal ? delta.x : 0, vertical ? delta.y : 0, 0});
    clamp_content();
}

void ScrollRect::on_drag(const PointerEvent& e) { move_content(e.delta); }

void ScrollRect::on_scroll(const PointerEvent& e)
{
    Vec2 steps = e.scroll;
    // A list that scrolls sideways only takes the usual up-and-down wheel too.
    if (horizontal && !vertical && std::fabs(steps.x) < std::fabs(steps.y))
        steps = {-steps.y, 0};
    move_content({-steps.x * scroll_sensitivity, -steps.y * scroll_sensitivity});
}

} // namespace engine
