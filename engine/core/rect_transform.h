#pragma once
// Placement of a scene object: every object is a UI object with a rectangle laid out inside its
// parent's rectangle by anchors, pivot and size, plus a 3D rotation and scale. Positions are in
// the parent's space; world space on an overlay canvas is screen pixels, y up.

#include <array>

#include "engine/core/math.h"

namespace engine {

class Object;

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    Vec2 size() const { return {width, height}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

enum class Edge { Left, Right, Top, Bottom };
enum class Axis { Horizontal, Vertical };
// Whether re-parenting keeps the world placement (position, rotation, scale on screen) or the
// local values.
enum class Reparent { KeepWorld, KeepLocal };

class RectTransform {
public:
    explicit RectTransform(Object& owner) : owner_(owner) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;
    // Takes every local value (anchors, pivot, size, position, rotation, scale) of `other`.
    void copy_local_from(const RectTransform& other)
    {
        set(anchor_min_, other.anchor_min_);
        set(anchor_max_, other.anchor_max_);
        set(pivot_, other.pivot_);
        set(size_delta_, other.size_delta_);
        set(anchored_position_, other.anchored_position_);
        z_ = other.z_;
        local_rotation_ = other.local_rotation_;
        local_scale_ = other.local_scale_;
    }

    Object& object() const { return owner_; }
    RectTransform* parent() const;

    Vec2 anchor_min() const { return anchor_min_; }
    Vec2 anchor_max() const { return anchor_max_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 size_delta() const { return size_delta_; }
    Vec2 anchored_position() const { return anchored_position_; }
    // Each change of the anchors, pivot, size or position marks the object for layout (see
    // Object::mark_layout); setting the value it already has marks nothing.
    void set_anchor_min(Vec2 v) { set(anchor_min_, v); }
    void set_anchor_max(Vec2 v) { set(anchor_max_, v); }
    void set_anchors(Vec2 min, Vec2 max)
    {
        set(anchor_min_, min);
        set(anchor_max_, max);
    }
    void set_pivot(Vec2 v) { set(pivot_, v); }
    void set_size_delta(Vec2 v) { set(size_delta_, v); }
    void set_anchored_position(Vec2 v) { set(anchored_position_, v); }

    // The lower-left and upper-right corners relative to the anchors.
    Vec2 offset_min() const;
    Vec2 offset_max() const;
    void set_offset_min(Vec2 v);
    void set_offset_max(Vec2 v);
    // Makes the rectangle fill the parent (anchors 0..1, no offsets).
    void stretch_to_parent();

    // The rectangle in local space: its origin is at the pivot.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    void set_inset_and_size_from_parent_edge(Edge edge, float inset, float size);
    void set_size_with_current_anchors(Axis axis, float size);

    Vec3 local_position() const;
    void set_local_position(Vec3 p);
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(const Quat& q) { local_rotation_ = q; }
    // Euler angles in degrees; setting any value keeps the rotation it stands for (720 is 0).
    Vec3 local_euler_angles() const { return local_rotation_.to_euler(); }
    void set_local_euler_angles(Vec3 degrees) { local_rotation_ = Quat::from_euler(degrees); }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 s) { local_scale_ = s; }

    Vec3 position() const;
    void set_position(Vec3 world);
    Quat rotation() const;
    void set_rotation(const Quat& world);
    Vec3 euler_angles() const { return rotation().to_euler(); }
    void set_euler_angles(Vec3 degrees) { set_rotation(Quat::from_euler(degrees)); }
    // Turns by the given Euler angles about the object's own axes.
    void rotate(Vec3 degrees) { local_rotation_ = local_rotation_ * Quat::from_euler(degrees); }
    // World scale, ignoring any skew that rotated parents add.
    Vec3 lossy_scale() const;

    Mat4 local_to_parent() const;
    Mat4 local_to_world() const;
    Mat4 world_to_local() const { return local_to_world().inverse(); }
    Vec3 transform_point(Vec3 local) const { return local_to_world().transform_point(local); }
    Vec3 inverse_transform_point(Vec3 world) const { return world_to_local().transform_point(world); }

    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> local_corners() const;
    std::array<Vec3, 4> world_corners() const;

private:
    void set(Vec2& field, Vec2 value)
    {
        if (field == value)
            return;
        field = value;
        changed();
    }
    // Marks the owner for layout.
    void changed();
    Rect parent_rect() const;
    Vec2 anchor_reference() const;

    Object& owner_;
    Vec2 anchor_min_{0.5f, 0.5f};
    Vec2 anchor_max_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 size_delta_{100, 100};
    Vec2 anchored_position_{};
    float z_ = 0;
    Quat local_rotation_{};
    Vec3 local_scale_ = Vec3::one();
};

} // namespace engine
