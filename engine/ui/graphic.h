#pragma once
// The base of what a canvas draws (images, texts, gradients): a colour, how it blends and
// whether taps stop on it. A graphic draws and takes taps only under an active canvas, while it
// is enabled. Each kind draws itself through the painter (engine/render/painter.h), so a new
// kind needs nothing from the renderer.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/painter.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    // RGBA floats; components above 1 are kept and drawn clamped.
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void set_alpha(float a) { color_.a = a; }

    // Additive for shine and glow: it brightens what lies under it.
    BlendMode blend_mode = BlendMode::Alpha;

    // Draws the graphic in screen pixels; the UI calls it in drawing order.
    virtual void paint(Painter&) const {}

    // Whether taps stop on this graphic (and go to the handlers of its object and its parents).
    bool raycast_target() const { return raycast_target_; }
    void set_raycast_target(bool on) { raycast_target_ = on; }

    // Whether a screen point (pixels, y up) lies inside the graphic's rectangle.
    virtual bool contains_screen_point(Vec2 screen) const;

    // The size the graphic would like in a layout: a sprite's size, a text's extent; zero if none.
    virtual Vec2 preferred_size() const { return {}; }

    // The canvas it draws on: the nearest canvas among its object's parents, or nullptr.
    Canvas* canvas() const;

private:
    Color color_ = Color::white();
    bool raycast_target_ = true;
};

} // namespace engine
