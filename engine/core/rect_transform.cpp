#include "engine/core/rect_transform.h"

#include "engine/core/object.h"

namespace engine {

RectTransform* RectTransform::parent() const
{
    Object* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void RectTransform::changed() { owner_.mark_layout(); }

Rect RectTransform::parent_rect() const
{
    // A root has no rectangle to lay out in: its anchors all meet at the origin.
    RectTransform* p = parent();
    return p ? p->rect() : Rect{};
}

Vec2 RectTransform::anchor_reference() const
{
    Rect pr = parent_rect();
    Vec2 a = anchor_min_ + (anchor_max_ - anchor_min_).scaled(pivot_);
    return pr.min() + pr.size().scaled(a);
}

Vec2 RectTransform::offset_min() const { return anchored_position_ - size_delta_.scaled(pivot_); }

Vec2 RectTransform::offset_max() const
{
    return anchored_position_ + size_delta_.scaled(Vec2{1, 1} - pivot_);
}

void RectTransform::set_offset_min(Vec2 v)
{
    Vec2 delta = v - offset_min();
    set(size_delta_, size_delta_ - delta);
    set(anchored_position_, anchored_position_ + delta.scaled(Vec2{1, 1} - pivot_));
}

void RectTransform::set_offset_max(Vec2 v)
{
    Vec2 delta = v - offset_max();
    set(size_delta_, size_delta_ + delta);
    set(anchored_position_, anchored_position_ + delta.scaled(pivot_));
}

void RectTransform::stretch_to_parent()
{
    set(anchor_min_, {0, 0});
    set(anchor_max_, {1, 1});
    set(size_delta_, {});
    set(anchored_position_, {});
}

Rect RectTransform::rect() const
{
    Vec2 size = parent_rect().size().scaled(anchor_max_ - anchor_min_) + size_delta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::set_inset_and_size_from_parent_edge(Edge edge, float inset, float size)
{
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool far_end = edge == Edge::Top || edge == Edge::Right;
    float anchor = far_end ? 1.0f : 0.0f;
    auto put = [this, vertical](Vec2& v, float value) {
        Vec2 to = v;
        (vertical ? to.y : to.x) = value;
        set(v, to);
    };
    auto get = [vertical](Vec2 v) { return vertical ? v.y : v.x; };
    put(anchor_min_, anchor);
    put(anchor_max_, anchor);
    put(size_delta_, size);
    float p = get(pivot_);
    put(anchored_position_, far_end ? -inset - size * (1 - p) : inset + size * p);
}

void RectTransform::set_size_with_current_anchors(Axis axis, float size)
{
    Vec2 parent_size = parent_rect().size();
    Vec2 to = size_delta_;
    if (axis == Axis::Horizontal)
        to.x = size - parent_size.x * (anchor_max_.x - anchor_min_.x);
    else
        to.y = size - parent_size.y * (anchor_max_.y - anchor_min_.y);
    set(size_delta_, to);
}

Vec3 RectTransform::local_position() const { return Vec3(anchor_reference() + anchored_position_, z_); }

void RectTransform::set_local_position(Vec3 p)
{
    set(anchored_position_, p.xy() - anchor_reference());
    z_ = p.z;
}

Mat4 RectTransform::local_to_parent() const
{
    return Mat4::trs(local_position(), local_rotation_, local_scale_);
}

Mat4 RectTransform::local_to_world() const
{
    RectTransform* p = parent();
    return p ? p->local_to_world() * local_to_parent() : local_to_parent();
}

Vec3 RectTransform::position() const { return local_to_world().translation(); }

void RectTransform::set_position(Vec3 world)
{
    RectTransform* p = parent();
    set_local_position(p ? p->inverse_transform_point(world) : world);
}

Quat RectTransform::rotation() const
{
    RectTransform* p = parent();
    return p ? p->rotation() * local_rotation_ : local_rotation_;
}

void RectTransform::set_rotation(const Quat& world)
{
    RectTransform* p = parent();
    local_rotation_ = p ? (p->rotation().inverse() * world).normalized() : world;
}

Vec3 RectTransform::lossy_scale() const
{
    RectTransform* p = parent();
    return p ? p->lossy_scale().scaled(local_scale_) : local_scale_;
}

std::array<Vec3, 4> RectTransform::local_corners() const
{
    Rect r = rect();
    return {Vec3{r.x, r.y}, Vec3{r.x, r.y + r.height}, Vec3{r.x + r.width, r.y + r.height},
            Vec3{r.x + r.width, r.y}};
}

std::array<Vec3, 4> RectTransform::world_corners() const
{
    Mat4 m = local_to_world();
    auto c = local_corners();
    for (auto& v : c)
        v = m.transform_point(v);
    return c;
}

} // namespace engine
