#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/text_encoding.h"

namespace engine {

namespace {

template <class T>
bool assign(T& field, T value)
{
    if (field == value)
        return false;
    field = std::move(value);
    return true;
}

} // namespace

void Text::set_text(std::u16string t)
{
    if (assign(text_, std::move(t)))
        changed();
}

std::string Text::text_utf8() const { return text_encoding::utf16_to_utf8(text_); }

void Text::set_text_utf8(std::string_view utf8) { set_text(text_encoding::utf8_to_utf16(utf8)); }

void Text::set_font(std::string name)
{
    if (assign(font_, std::move(name)))
        changed();
}

void Text::set_font_size(int size)
{
    if (assign(font_size_, std::max(1, size)))
        changed();
}

void Text::set_alignment(TextAnchor a)
{
    if (assign(alignment_, a))
        changed();
}

void Text::set_horizontal_overflow(HorizontalOverflow o)
{
    if (assign(horizontal_overflow_, o))
        changed();
}

void Text::set_vertical_overflow(VerticalOverflow o)
{
    if (assign(vertical_overflow_, o))
        changed();
}

void Text::set_line_spacing(float s)
{
    if (assign(line_spacing_, s))
        changed();
}

Vec2 Text::preferred_size() const
{
    float width = transform().rect().width;
    if (preferred_version_ == version_ && preferred_for_width_ == width)
        return preferred_;
    FontLibrary& fonts = Engine::current().module<FontLibrary>();
    const FontChain& chain = fonts.chain(font_, font_size_);
    TextLayout free = layout_text(chain, text_, 0, line_spacing_);
    float height = static_cast<float>(free.height());
    if (horizontal_overflow_ == HorizontalOverflow::Wrap)
        height = static_cast<float>(layout_text(chain, text_, static_cast<int>(std::floor(width)), line_spacing_).height());
    preferred_ = {static_cast<float>(free.width), height};
    preferred_version_ = version_;
    preferred_for_width_ = width;
    return preferred_;
}

TextBlock Text::block(float pixel_scale) const
{
    TextBlock b;
    pixel_scale = pixel_scale > 0 ? pixel_scale : 1;
    int px_size = std::max(1, static_cast<int>(std::lround(static_cast<float>(font_size_) * pixel_scale)));
    b.chain = &Engine::current().module<FontLibrary>().chain(font_, px_size);
    Rect r = transform().rect();
    float rect_w = r.width * pixel_scale, rect_h = r.height * pixel_scale;
    int wrap = horizontal_overflow_ == HorizontalOverflow::Wrap ? std::max(1, static_cast<int>(std::floor(rect_w + 0.5f))) : 0;
    b.layout = layout_text(*b.chain, text_, wrap, line_spacing_);
    if (vertical_overflow_ == VerticalOverflow::Truncate) {
        auto fit = static_cast<std::size_t>(std::max(0.0f, std::floor(rect_h / static_cast<float>(b.layout.line_height))));
        if (b.layout.lines.size() > fit)
            b.layout.lines.resize(fit);
    }

    Vec2 align = anchor_fraction(alignment_);
    b.align_x = align.x;
    float block_w = static_cast<float>(b.layout.width), block_h = static_cast<float>(b.layout.height());
    // The box is the rect, grown where the text overflows it, in the direction the alignment
    // says (centred text grows both ways).
    float box_w = std::max(rect_w, block_w), box_h = std::max(rect_h, block_h);
    float box_left = r.x * pixel_scale - (box_w - rect_w) * align.x;
    float box_top = (r.y + r.height) * pixel_scale + (box_h - rect_h) * align.y;
    b.pixel_width = static_cast<int>(std::ceil(box_w));
    b.pixel_height = static_cast<int>(std::ceil(box_h));
    b.top = static_cast<int>(std::lround((box_h - block_h) * align.y));
    b.box = {box_left / pixel_scale, (box_top - static_cast<float>(b.pixel_height)) / pixel_scale,
             static_cast<float>(b.pixel_width) / pixel_scale, static_cast<float>(b.pixel_height) / pixel_scale};
    return b;
}

} // namespace engine
