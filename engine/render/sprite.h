#pragma once
// A sprite: a rectangle of a picture with a pivot, what an image draws. Several sprites may share
// one picture. Not a texture and not tied to a renderer.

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
    static Expected<std::shared_ptr<Sprite>> load_file(const std::filesystem::path& file);
    static Expected<std::shared_ptr<Sprite>> load_bytes(std::span<const std::uint8_t> bytes);

    // The same picture part with nine-slice borders (pixels of the picture), for sliced images.
    std::shared_ptr<Sprite> with_border(SpriteBorder border) const;
    SpriteBorder border() const { return border_; }

    const PicturePtr& picture() const { return picture_; }
    Rect rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    // The size an image takes at its native size, in pixels.
    Vec2 size() const { return rect_.size(); }

private:
    PicturePtr picture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    SpriteBorder border_;
};

using SpritePtr = std::shared_ptr<Sprite>;

} // namespace engine
