/*
 * Draws its rect as one mesh of four coloured corners and two triangles, so the painter blends the
 * colours between them.
 */
#include "engine/ui/gradient.h"

#include "engine/core/object.h"

namespace engine {

namespace {

Color tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

} // namespace

void Gradient::paint(Painter& painter) const
{
    Rect r = transform().rect();
    if (r.width == 0 || r.height == 0)
        return;
    Color32 a = Color32::from(tinted(from, color())), b = Color32::from(tinted(to, color()));
    // One clear end is still drawn, as the other shows; only two clear ends skip the mesh.
    if (a.a == 0 && b.a == 0)
        return;
    Mat4 m = transform().local_to_world();
    auto at = [&](float x, float y) {
        Vec3 w = m.transform_point({x, y});
        return Vec2{w.x, w.y};
    };
    // Only the top-left and bottom-right corners depend on the axis; bottom-left is `from` and
    // top-right `to` either way.
    bool vertical = axis == GradientAxis::Vertical;
    // Bottom-left, top-left, top-right, bottom-right.
    const PaintVertex v[4] = {{at(r.x, r.y), a, {0, 1}},
                              {at(r.x, r.y + r.height), vertical ? b : a, {0, 0}},
                              {at(r.x + r.width, r.y + r.height), b, {1, 0}},
                              {at(r.x + r.width, r.y), vertical ? a : b, {1, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    painter.draw_mesh(nullptr, v, indices, blend_mode);
}

} // namespace engine
