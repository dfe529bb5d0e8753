#pragma once
// What a graphic draws itself with: pictures over rectangles and coloured triangle meshes, placed
// in screen pixels (y up). The renderer implements it over SDL; a new kind of graphic paints with
// these calls and needs no change in the renderer. Not a scene graph and not a layout: the order
// of the calls is the drawing order.

#include <cstdint>
#include <optional>
#include <span>

#include "engine/core/math.h"
#include "engine/core/rect_transform.h"
#include "engine/render/picture.h"

namespace engine {

// How a drawing combines with what is under it.
enum class BlendMode {
    // Covers by its alpha: the usual.
    Alpha,
    // Adds its colour (times its alpha): shine and glow brighten what lies under them.
    Additive,
};

// A part of a picture, as fractions of its size from its top-left corner.
struct UvRect {
    float u0 = 0;
    float v0 = 0;
    float u1 = 1;
    float v1 = 1;
    constexpr bool operator==(const UvRect&) const = default;
};

// A picture (or, without one, plain colour) drawn over a rectangle of a local space.
struct PaintQuad {
    PicturePtr picture;
    Mat4 to_world; // local units to screen pixels
    Rect local;
    UvRect uv;
    Color32 color{255, 255, 255, 255}; // tints the picture
    BlendMode blend = BlendMode::Alpha;
};

struct PaintVertex {
    Vec2 position; // screen pixels, y up
    Color32 color{255, 255, 255, 255};
    Vec2 uv;       // as UvRect counts
};

class Painter {
public:
    virtual ~Painter() = default;
    virtual void draw_quad(const PaintQuad& quad) = 0;
    // Triangles (three indices each) over a picture, or in their vertices' colours without one.
    virtual void draw_mesh(const PicturePtr& picture, std::span<const PaintVertex> vertices, std::span<const int> indices,
                           BlendMode blend) = 0;
    // Drawing after this stays inside the screen rectangle (pixels, y up); nullopt for none.
    // An empty rectangle hides everything.
    virtual void set_clip(const std::optional<Rect>& clip) = 0;
};

// What a frame is made of: something that paints itself, bottom first (the UI's canvases).
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual void paint_frame(Painter& painter) = 0;
};

} // namespace engine
