/*
 * Turns an image's sprite, rect and fill settings into painter calls. Painting starts from one
 * quad over drawn_rect and then goes one of three ways: a quad per piece for a sliced sprite, one
 * quad for a plain image or a bar, or a mesh for a pie. The shapes themselves come from nine_slice
 * and fill_geometry.
 */
#include "engine/ui/image.h"

#include "engine/core/rect_transform.h"
#include "engine/core/object.h"

namespace engine {

void Image::set_sprite(SpritePtr s)
{
    // Only the sprite's size reaches the layout (preferred_size).
    const Vec2 before = preferred_size();
    sprite_ = std::move(s);
    if (preferred_size() != before)
        mark_layout();
}

void Image::set_native_size()
{
    if (!sprite_)
        return;
    transform().set_size_with_current_anchors(Axis::Horizontal, sprite_->size().x);
    transform().set_size_with_current_anchors(Axis::Vertical, sprite_->size().y);
}

Rect Image::drawn_rect() const
{
    Rect r = transform().rect();
    if (!preserve_aspect || !sprite_ || sprite_->size().x <= 0 || sprite_->size().y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    float sprite_ratio = sprite_->size().x / sprite_->size().y;
    float rect_ratio = r.width / r.height;
    // A 200 by 100 sprite in a 100 by 100 rect has ratio 2 against 1, so the width limits it: the
    // height becomes 50, with 25 left free below and above.
    if (sprite_ratio > rect_ratio) {
        float h = r.width / sprite_ratio;
        return {r.x, r.y + (r.height - h) / 2, r.width, h};
    }
    float w = r.height * sprite_ratio;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
}

void Image::paint(Painter& painter) const
{
    PaintQuad q;
    q.color = Color32::from(color());
    if (q.color.a == 0)
        return;
    q.blend = blend_mode;
    q.to_world = transform().local_to_world();
    q.local = drawn_rect();
    Vec2 source_size;
    if (sprite_ && sprite_->picture()) {
        q.picture = sprite_->picture();
        Vec2 ps = q.picture->size();
        Rect sr = sprite_->rect();
        // The sprite's rect counts y from the bottom and v counts from the top, hence the flip: y
        // 0 and height 64 in a picture 256 high give v from 0.75 to 1.
        q.uv = {sr.x / ps.x, 1 - (sr.y + sr.height) / ps.y, (sr.x + sr.width) / ps.x, 1 - sr.y / ps.y};
        source_size = sprite_->size();
    }
    if (type == ImageType::Sliced && q.picture && !sprite_->border().empty()) {
        // Borders are the picture's pixels; the corners keep their size in units.
        SpriteBorder b = sprite_->border();
        const float unit = 1 / sprite_->pixels_per_unit();
        b = {b.left * unit, b.bottom * unit, b.right * unit, b.top * unit};
        for (const SlicePiece& piece : nine_slice(q.local, q.uv, source_size, b)) {
            q.local = piece.rect;
            q.uv = piece.uv;
            painter.draw_quad(q);
        }
        return;
    }
    if (type != ImageType::Filled || fill_amount_ >= 1) {
        painter.draw_quad(q);
        return;
    }
    FillMesh m = fill_geometry(q.local, q.uv, fill_method, fill_origin, fill_direction, fill_amount_);
    // An amount of 0 gives no vertices, and the bar branch below would then index an empty vector.
    if (m.vertices.empty())
        return;
    if (fill_method != FillMethod::Radial360) {
        // A bar is still one upright quad: the painter's fast path.
        const FillVertex &bl = m.vertices[0], &tr = m.vertices[2];
        q.local = {bl.position.x, bl.position.y, tr.position.x - bl.position.x, tr.position.y - bl.position.y};
        q.uv = {bl.uv.x, tr.uv.y, tr.uv.x, bl.uv.y};
        painter.draw_quad(q);
        return;
    }
    std::vector<PaintVertex> verts;
    verts.reserve(m.vertices.size());
    for (const FillVertex& v : m.vertices) {
        // Unlike draw_quad, which gets the matrix along with the quad, draw_mesh gets points
        // already moved to world space.
        Vec3 w = q.to_world.transform_point(Vec3(v.position));
        verts.push_back({{w.x, w.y}, q.color, v.uv});
    }
    painter.draw_mesh(q.picture, verts, m.indices, q.blend);
}

} // namespace engine
