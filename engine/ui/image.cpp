#include "engine/ui/image.h"

#include "engine/core/rect_transform.h"

namespace engine {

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
    if (sprite_ratio > rect_ratio) {
        float h = r.width / sprite_ratio;
        return {r.x, r.y + (r.height - h) / 2, r.width, h};
    }
    float w = r.height * sprite_ratio;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
}

} // namespace engine
