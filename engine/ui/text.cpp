#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"
#include "engine/core/utf.h"
#include "engine/ui/canvas.h"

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

std::string Text::text_utf8() const { return to_utf8(text_); }

void Text::set_text_utf8(std::string_view utf8) { set_text(to_utf16(utf8)); }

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

void Text::set_direction(TextDirection d)
{
    if (assign(direction_, d))
        changed();
}

void Text::set_best_fit(int min_size)
{
    if (assign(best_fit_min_, std::max(0, min_size)))
        changed();
}

int Text::pixel_font_size(float pixel_scale) const
{
    auto px = [&](int size) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * pixel_scale))); };
    int hi = px(font_size_);
    if (best_fit_min_ <= 0 || best_fit_min_ >= font_size_ || text_.empty())
        return hi;
    Rect r = transform().rect();
    float rect_w = r.width * pixel_scale, rect_h = r.height * pixel_scale;
    FontLibrary& fonts = Engine::current().module<FontLibrary>();
    const bool wraps = wrap_width(rect_w) > 0;
    auto fits = [&](int size) {
        const FontChain& chain = fonts.chain(font_, size);
        TextLayout l = layout_text(chain, text_, wrap_width(rect_w), line_spacing_, wrap_from());
        return static_cast<float>(l.width) <= rect_w && static_cast<float>(l.height()) <= rect_h &&
               (!wraps || static_cast<float>(widest_word(chain)) <= rect_w);
    };
    int lo = px(best_fit_min_);
    if (fits(hi))
        return hi;
    // Fitting only gets easier as the size falls: the largest size that fits, or the least.
    while (lo < hi - 1) {
        int mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

int Text::fitted_font_size() const { return pixel_font_size(1); }

int Text::widest_word(const FontChain& chain) const
{
    int widest = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text_.size(); ++i) {
        if (i < text_.size() && text_[i] != u' ' && text_[i] != u'\n')
            continue;
        if (i > start)
            widest = std::max(widest, layout_text(chain, std::u16string_view(text_).substr(start, i - start), 0).width);
        start = i + 1;
    }
    return widest;
}

bool Text::breaks_words() const
{
    const float width = transform().rect().width;
    if (text_.empty() || wrap_width(width) <= 0)
        return false;
    const FontChain& chain = Engine::current().module<FontLibrary>().chain(font_, pixel_font_size(1));
    return static_cast<float>(widest_word(chain)) > std::floor(width + 0.5f);
}

int Text::wrap_width(float rect_width) const
{
    if (horizontal_overflow_ != HorizontalOverflow::Wrap || direction_ == TextDirection::RightToLeftAsGiven)
        return 0;
    return std::max(1, static_cast<int>(std::floor(rect_width + 0.5f)));
}

WrapFrom Text::wrap_from() const
{
    // A left-to-right label may still be handed shaped right-to-left text; its lines must keep
    // the text's first words first all the same.
    return direction_ == TextDirection::LeftToRight ? WrapFrom::ByScript : WrapFrom::Right;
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
    if (int wrap = wrap_width(width); wrap > 0)
        height = static_cast<float>(layout_text(chain, text_, wrap, line_spacing_, wrap_from()).height());
    preferred_ = {static_cast<float>(free.width), height};
    preferred_version_ = version_;
    preferred_for_width_ = width;
    return preferred_;
}

Vec2 Text::fitted_size() const
{
    const TextBlock b = block(1);
    return {static_cast<float>(b.layout.width), static_cast<float>(b.layout.height())};
}

TextBlock Text::block(float pixel_scale) const
{
    TextBlock b;
    pixel_scale = pixel_scale > 0 ? pixel_scale : 1;
    int px_size = pixel_font_size(pixel_scale);
    b.chain = &Engine::current().module<FontLibrary>().chain(font_, px_size);
    Rect r = transform().rect();
    float rect_w = r.width * pixel_scale, rect_h = r.height * pixel_scale;
    b.layout = layout_text(*b.chain, text_, wrap_width(rect_w), line_spacing_, wrap_from());
    if (vertical_overflow_ == VerticalOverflow::Truncate) {
        auto fit = static_cast<std::size_t>(std::max(0.0f, std::floor(rect_h / static_cast<float>(b.layout.line_height))));
        if (b.layout.lines.size() > fit)
            b.layout.lines.resize(fit);
    }

    Vec2 align = anchor_fraction(alignment_);
    b.align_x = align.x;
    // The picture covers the lines only (a label's rect is mostly empty, and every pixel of the
    // picture is blended each frame), placed in the rect as the alignment says; text that
    // overflows grows the way the alignment points (centred text both ways). Margins keep what
    // reaches past the lines: glyphs that lean past their advance, marks above and below.
    float block_w = static_cast<float>(b.layout.width), block_h = static_cast<float>(b.layout.height());
    int margin = std::max(kTextMargin, b.layout.line_height / 4);
    b.left = margin;
    b.top = margin;
    b.pixel_width = static_cast<int>(std::ceil(block_w)) + 2 * margin;
    b.pixel_height = static_cast<int>(std::ceil(block_h)) + 2 * margin;
    float left = r.x * pixel_scale + (rect_w - block_w) * align.x - static_cast<float>(margin);
    float top = (r.y + r.height) * pixel_scale - (rect_h - block_h) * align.y + static_cast<float>(margin);
    b.box = {left / pixel_scale, (top - static_cast<float>(b.pixel_height)) / pixel_scale, static_cast<float>(b.pixel_width) / pixel_scale,
             static_cast<float>(b.pixel_height) / pixel_scale};
    return b;
}

Rect Text::caret_rect(std::size_t index) const
{
    TextBlock b = block(1);
    float line_h = static_cast<float>(std::max(1, b.layout.line_height));
    float top = b.box.y + b.box.height - static_cast<float>(b.top);
    auto line_x = [&](int width) { return b.box.x + b.line_x(width); };
    if (b.layout.lines.empty()) {
        // No font: the caret stands where the first line would start.
        return {line_x(0), top - line_h, 0, line_h};
    }
    index = std::min(index, text_.size());
    // The paragraph the caret stands in, and the line of it that shows the unit before it (or
    // after it, at the paragraph's start).
    std::size_t paragraph = 0;
    for (std::size_t i = 0; i < index; ++i)
        paragraph += text_[i] == u'\n';
    std::size_t line = b.layout.lines.size() - 1;
    bool found = false;
    for (std::size_t i = 0; i < b.layout.lines.size(); ++i) {
        const TextLine& l = b.layout.lines[i];
        if (l.paragraph != paragraph)
            continue;
        if (!found) {
            line = i;
            found = true;
        }
        if (l.first_unit != std::string::npos && index > l.first_unit && index <= l.end_unit) {
            line = i;
            break;
        }
    }
    const TextLine& l = b.layout.lines[line];
    float in_line = 0;
    if (l.first_unit != std::string::npos && index >= l.first_unit) {
        // The width of what the line shows left of the caret.
        const std::size_t end = std::min(index, l.end_unit);
        in_line = static_cast<float>(layout_text(*b.chain, std::u16string_view(text_).substr(l.first_unit, end - l.first_unit), 0).width);
    } else if (!found || l.first_unit == std::string::npos) {
        // A line drawn in another order than the text's: its reading end.
        in_line = direction_ == TextDirection::LeftToRight ? static_cast<float>(l.width) : 0;
    }
    return {line_x(l.width) + in_line, top - line_h * static_cast<float>(line + 1), 0, line_h};
}

void Text::paint(Painter& painter) const
{
    if (text_.empty())
        return;
    // Glyphs are made at the canvas's scale, so they are sharp on screen; the object's own scale
    // (a punch, a pop) stretches them instead of making new ones every frame.
    float pixel_scale = 1;
    if (Canvas* c = canvas())
        pixel_scale = std::fabs(c->transform().lossy_scale().y);
    pixel_scale = pixel_scale > 0 ? std::round(pixel_scale * 1000) / 1000 : 1;
    Vec2 rect_size = transform().rect().size();
    if (glyph_version_ != version_ || glyph_rect_size_ != rect_size || glyph_scale_ != pixel_scale) {
        glyph_version_ = version_;
        glyph_rect_size_ = rect_size;
        glyph_scale_ = pixel_scale;
        glyphs_.reset();
        TextBlock b = block(pixel_scale);
        glyph_box_ = b.box;
        ++rasterisations_;
        if (!b.layout.lines.empty() && b.layout.width > 0)
            if (auto pic = Picture::from_surface(rasterise_text(*b.chain, b.layout, b.pixel_width, b.pixel_height, b.align_x, b.top, b.left)))
                glyphs_ = std::move(*pic);
    }
    if (!glyphs_)
        return;
    PaintQuad q;
    q.picture = glyphs_;
    q.to_world = transform().local_to_world();
    q.local = glyph_box_;
    q.color = Color32::from(color());
    q.blend = blend_mode;
    painter.draw_quad(q);
}

} // namespace engine
