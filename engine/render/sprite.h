#pragma once
// A sprite: a rectangle of a picture with a pivot, what an image draws. Several sprites may share
// one picture. Not a texture and not tied to a renderer. A sprite of a picture drawn at twice the
// density (2 pixels a unit, sharp on a screen twice as large) takes the same size on screen as a
// plain one of half its pixels.

#include <filesystem>
#include <memory>
#include <span>

#include "engine/core/expected.h"
#include "engine/core/rect_transform.h"
#include "engine/render/picture.h"

namespace engine {

// Nine-slice borders in picture pixels: corners keep their size when a sliced image grows.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Sprite {
public:
    // `rect` is in the picture's pixels, (0, 0) at its bottom-left corner, y up; it is cut to the
    // picture. `pivot` is relative to the rectangle: (0.5, 0.5) is its centre.
    static std::shared_ptr<Sprite> create(PicturePtr picture, Rect rect, Vec2 pivot = {0.5f, 0.5f});
    // The whole picture, pivot at the centre.
    static std::shared_ptr<Sprite> create(PicturePtr picture);
    // The whole picture in the file, at `pixels_per_unit` (the app's shipped pictures are drawn at 2).
    static Expected<std::shared_ptr<Sprite>> load_file(const std::filesystem::path& file, float pixels_per_unit = 1);
    static Expected<std::shared_ptr<Sprite>> load_bytes(std::span<const std::uint8_t> bytes, float pixels_per_unit = 1);
    // The same picture part at another density (pixels a unit, more than 0).
    std::shared_ptr<Sprite> with_pixels_per_unit(float pixels_per_unit) const;
    float pixels_per_unit() const { return pixels_per_unit_; }

    // The same picture part with nine-slice borders (pixels of the picture), for sliced images.
    std::shared_ptr<Sprite> with_border(SpriteBorder border) const;
    SpriteBorder border() const { return border_; }

    const PicturePtr& picture() const { return picture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    // The size an image takes at its native size, in units: the rectangle's pixels over the
    // density.
    Vec2 size() const { return rect_.size() * (1 / pixels_per_unit_); }

private:
    PicturePtr picture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    SpriteBorder border_;
    float pixels_per_unit_ = 1;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace engine
