#include "engine/ui/image_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

FillMesh quad(Rect r, UvRect uv)
{
    // uv's v counts down from the top, so the bottom edge takes v1.
    return {{{{r.x, r.y}, {uv.u0, uv.v1}},
             {{r.x, r.y + r.height}, {uv.u0, uv.v0}},
             {{r.x + r.width, r.y + r.height}, {uv.u1, uv.v0}},
             {{r.x + r.width, r.y}, {uv.u1, uv.v1}}},
            {0, 1, 2, 0, 2, 3}};
}

// A point on the square around the centre at `deg` degrees, the rect's corners at 45 degrees.
Vec2 on_square(float deg)
{
    float a = deg * kDegToRad, dx = std::cos(a), dy = std::sin(a);
    float s = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
    return {dx * s, dy * s};
}

} // namespace

FillMesh fill_geometry(Rect r, UvRect uv, FillMethod method, FillOrigin origin, FillDirection direction, float amount)
{
    float f = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (f <= 0 || r.width == 0 || r.height == 0)
        return {};
    if (f >= 1)
        return quad(r, uv);
    switch (method) {
    case FillMethod::Horizontal:
        if (origin == FillOrigin::Right) {
            r.x += r.width * (1 - f);
            uv.u0 = uv.u1 - (uv.u1 - uv.u0) * f;
        } else {
            uv.u1 = uv.u0 + (uv.u1 - uv.u0) * f;
        }
        r.width *= f;
        return quad(r, uv);
    case FillMethod::Vertical:
        if (origin == FillOrigin::Top) {
            r.y += r.height * (1 - f);
            uv.v1 = uv.v0 + (uv.v1 - uv.v0) * f;
        } else {
            uv.v0 = uv.v1 - (uv.v1 - uv.v0) * f;
        }
        r.height *= f;
        return quad(r, uv);
    case FillMethod::Radial360: break;
    }

    // A fan of triangles from the centre, in a square space where the rect's corners lie at 45
    // degrees, swept from the origin's side by f of a full turn.
    float start = origin == FillOrigin::Bottom ? -90.0f : origin == FillOrigin::Right ? 0.0f : origin == FillOrigin::Top ? 90.0f : 180.0f;
    float dir = direction == FillDirection::Clockwise ? -1.0f : 1.0f;
    float sweep = 360.0f * f;
    std::vector<Vec2> ring{on_square(start)};
    std::vector<std::pair<float, Vec2>> corners;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float rel = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (rel > 0 && rel < sweep)
            corners.emplace_back(rel, on_square(corner));
    }
    std::sort(corners.begin(), corners.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [rel, p] : corners)
        ring.push_back(p);
    ring.push_back(on_square(start + dir * sweep));

    FillMesh m;
    auto vertex = [&](Vec2 n) {
        float tx = (n.x + 1) / 2, ty = (n.y + 1) / 2; // 0..1 across the rect, y up
        return FillVertex{{r.x + tx * r.width, r.y + ty * r.height}, {uv.u0 + (uv.u1 - uv.u0) * tx, uv.v1 - (uv.v1 - uv.v0) * ty}};
    };
    m.vertices.push_back(vertex({0, 0}));
    for (Vec2 n : ring)
        m.vertices.push_back(vertex(n));
    for (int i = 1; i + 1 < static_cast<int>(m.vertices.size()); ++i)
        m.indices.insert(m.indices.end(), {0, i, i + 1});
    return m;
}

std::vector<SlicePiece> nine_slice(Rect rect, UvRect uv, Vec2 source_size, SpriteBorder b)
{
    std::vector<SlicePiece> out;
    if (rect.width <= 0 || rect.height <= 0 || source_size.x <= 0 || source_size.y <= 0)
        return out;
    b.left = std::clamp(b.left, 0.0f, source_size.x);
    b.right = std::clamp(b.right, 0.0f, source_size.x - b.left);
    b.bottom = std::clamp(b.bottom, 0.0f, source_size.y);
    b.top = std::clamp(b.top, 0.0f, source_size.y - b.bottom);
    // Borders wider than the rect shrink together, keeping their proportions.
    float sx = b.left + b.right > rect.width ? rect.width / (b.left + b.right) : 1.0f;
    float sy = b.bottom + b.top > rect.height ? rect.height / (b.bottom + b.top) : 1.0f;
    const float xs[4] = {rect.x, rect.x + b.left * sx, rect.x + rect.width - b.right * sx, rect.x + rect.width};
    const float ys[4] = {rect.y, rect.y + b.bottom * sy, rect.y + rect.height - b.top * sy, rect.y + rect.height};
    float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
    const float us[4] = {uv.u0, uv.u0 + du * b.left / source_size.x, uv.u1 - du * b.right / source_size.x, uv.u1};
    // v counts from the top: the bottom row of pieces takes the largest v.
    const float vs[4] = {uv.v1, uv.v1 - dv * b.bottom / source_size.y, uv.v0 + dv * b.top / source_size.y, uv.v0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect r{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            if (r.width <= 0 || r.height <= 0)
                continue;
            out.push_back({r, {us[col], vs[row + 1], us[col + 1], vs[row]}});
        }
    return out;
}

} // namespace engine
