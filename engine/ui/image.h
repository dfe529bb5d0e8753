#pragma once
// An image: draws a sprite (or, without one, a plain rectangle) over its rect, tinted by its
// colour. Filled images show part of the sprite, cut horizontally, vertically or as a pie;
// sliced images stretch a nine-slice sprite so panels and bubbles can grow.

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_geometry.h"

namespace engine {

enum class ImageType {
    Simple,
    Filled,
    // Nine-slice by the sprite's border (a sprite without one draws as Simple).
    Sliced,
};

class Image : public Graphic {
public:
    const SpritePtr& sprite() const { return sprite_; }
    void set_sprite(SpritePtr s);

    ImageType type = ImageType::Simple;
    FillMethod fill_method = FillMethod::Horizontal;
    FillOrigin fill_origin = FillOrigin::Left;
    FillDirection fill_direction = FillDirection::Clockwise;
    // Keep the sprite's proportions inside the rect (centred).
    bool preserve_aspect = false;

    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float f) { fill_amount_ = f < 0 ? 0 : f > 1 ? 1 : f; }

    // Sizes the rect to the sprite's size in pixels (keeping the anchors).
    void set_native_size();

    Vec2 preferred_size() const override { return sprite_ ? sprite_->size() : Vec2{}; }

    // The part of the rect the sprite covers, after preserve_aspect.
    Rect drawn_rect() const;

    void paint(Painter& painter) const override;

private:
    SpritePtr sprite_;
    float fill_amount_ = 1;
};

} // namespace engine
