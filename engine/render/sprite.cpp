/*
 * Builds sprites as shared objects, each a cut rectangle of a shared picture. Both loaders and the
 * whole-picture create() go through the first create(), which does the cutting; the with_ methods
 * change a copy, so holders of the original sprite see no difference.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::create(PicturePtr picture, Rect rect, Vec2 pivot)
{
    auto s = std::make_shared<Sprite>();
    float w = picture ? picture->size().x : 0, h = picture ? picture->size().y : 0;
    // Both corners are clamped, the far one no lower than the near one, so the size is never
    // negative. On a picture 100 wide, x -10 with width 30 becomes 0 to 20. Without a picture the
    // rectangle is empty.
    float x0 = std::clamp(rect.x, 0.0f, w), y0 = std::clamp(rect.y, 0.0f, h);
    float x1 = std::clamp(rect.x + rect.width, x0, w), y1 = std::clamp(rect.y + rect.height, y0, h);
    s->picture_ = std::move(picture);
    s->rect_ = {x0, y0, x1 - x0, y1 - y0};
    s->pivot_ = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::with_border(SpriteBorder border) const
{
    auto s = std::make_shared<Sprite>(*this);
    s->border_ = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::create(PicturePtr picture)
{
    // Measured before the picture is moved from.
    Rect r{0, 0, picture ? picture->size().x : 0, picture ? picture->size().y : 0};
    return create(std::move(picture), r);
}

std::shared_ptr<Sprite> Sprite::with_pixels_per_unit(float pixels_per_unit) const
{
    auto s = std::make_shared<Sprite>(*this);
    // size() divides by the density, so zero, negative or non-finite values leave the copy at its
    // old one.
    if (pixels_per_unit > 0 && std::isfinite(pixels_per_unit))
        s->pixels_per_unit_ = pixels_per_unit;
    return s;
}

Expected<std::shared_ptr<Sprite>> Sprite::load_file(const std::filesystem::path& file, float pixels_per_unit)
{
    auto p = Picture::load_file(file);
    if (!p)
        return p.error();
    return create(std::move(*p))->with_pixels_per_unit(pixels_per_unit);
}

Expected<std::shared_ptr<Sprite>> Sprite::load_bytes(std::span<const std::uint8_t> bytes, float pixels_per_unit)
{
    auto p = Picture::load_bytes(bytes);
    if (!p)
        return p.error();
    return create(std::move(*p))->with_pixels_per_unit(pixels_per_unit);
}

} // namespace engine
