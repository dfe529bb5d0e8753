#pragma once
// A text label: 16-bit text with line breaks, drawn in its rect with a font by name, a whole
// font size in canvas units, a colour and an alignment. It never reads markup, never reorders
// characters (right-to-left text comes shaped and in visual order, see `TextDirection`) and falls
// back per character across the font's chain (see font_library.h). It keeps its glyphs until the
// text changes.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Overflow, Truncate };

// How the lines of the text read. The shapers give each line in visual order, so a right-to-left
// line reads from its right end: wrapping takes words from there and stacks the lines top-down,
// keeping the first words on the first line.
enum class TextDirection {
    LeftToRight,
    // Shaped text wrapped in the label's width from the right end of each line.
    RightToLeft,
    // Shaped text already cut into lines (PersianShaper wraps): shown line by line as given and
    // never wrapped again.
    RightToLeftAsGiven,
};

// Pixels at least left clear at each side of a text's picture.
constexpr int kTextMargin = 2;

// A text laid out for drawing at a pixel scale: the lines and the box they fill in local units.
struct TextBlock {
    const FontChain* chain = nullptr;
    TextLayout layout;
    Rect box;          // local units, the box the rasterised picture covers
    int pixel_width = 0;
    int pixel_height = 0;
    float align_x = 0; // where lines sit across the box, inside its margins
    int top = 0;       // pixels from the box's top to the first line (the margin above and below)
    int left = 0;      // the margin at the left and right, pixels
    // Where a line of this width starts, in local units from the box's left edge (pixel scale 1).
    float line_x(int width) const
    {
        return static_cast<float>(left) + static_cast<float>(pixel_width - 2 * left - width) * align_x;
    }
};

class Text : public Graphic {
public:
    const std::u16string& text() const { return text_; }
    void set_text(std::u16string t);
    std::string text_utf8() const;
    void set_text_utf8(std::string_view utf8);

    const std::string& font() const { return font_; }
    // Empty for the font library's default font.
    void set_font(std::string name);
    int font_size() const { return font_size_; }
    // Sizes below 1 are taken as 1.
    void set_font_size(int size);
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor a);
    HorizontalOverflow horizontal_overflow() const { return horizontal_overflow_; }
    void set_horizontal_overflow(HorizontalOverflow o);
    VerticalOverflow vertical_overflow() const { return vertical_overflow_; }
    void set_vertical_overflow(VerticalOverflow o);
    float line_spacing() const { return line_spacing_; }
    void set_line_spacing(float s);
    TextDirection direction() const { return direction_; }
    void set_direction(TextDirection d);
    // Best fit: when the text does not fit its rect at the font size, it is drawn at the largest
    // smaller size, down to `min_size`, at which it does. 0 turns it off. Captions in long
    // languages shrink instead of spilling over their buttons.
    int best_fit_min_size() const { return best_fit_min_; }
    void set_best_fit(int min_size);
    // The size the text is drawn at on a canvas of scale 1: the font size, or less with best fit.
    // Best fit counts a size that would break a word between its letters as not fitting.
    int fitted_font_size() const;
    // Whether, as drawn, a word is wider than the rect and so broken between its letters.
    bool breaks_words() const;

    // Changes with every change of the above (not of the colour, which is applied when drawn).
    std::uint64_t version() const { return version_; }

    // The width of the text unwrapped and its height when wrapped in the current rect width.
    Vec2 preferred_size() const override;
    // The size of its lines as drawn on a canvas of scale 1: wrapped in the rect, after best fit.
    // What a check of whether a caption fits measures.
    Vec2 fitted_size() const;

    // The text laid out for drawing with glyphs `pixel_scale` pixels per local unit.
    TextBlock block(float pixel_scale) const;

    // Where a caret at slot `index` of the text as given (between units index - 1 and index, in
    // visual order for shaped right-to-left text) stands, in the rect's local units: x at the
    // caret, y and height of its line.
    Rect caret_rect(std::size_t index) const;

    void paint(Painter& painter) const override;
    // How many times the glyphs were made: once per change of the text, its rect or its canvas's
    // scale, never per frame.
    std::int64_t rasterisations() const { return rasterisations_; }

private:
    void changed()
    {
        ++version_;
        mark_layout();
    }
    // The wrap width in pixels for a rect this wide (0: no wrapping) and the end lines start at.
    int wrap_width(float rect_width) const;
    WrapFrom wrap_from() const;
    // The font size in pixels at this pixel scale, after best fit.
    int pixel_font_size(float pixel_scale) const;
    // The width of the widest word (between blanks and line breaks) in a font, pixels.
    int widest_word(const FontChain& chain) const;

    std::u16string text_;
    std::string font_; // the font library's default
    int font_size_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalOverflow horizontal_overflow_ = HorizontalOverflow::Wrap;
    VerticalOverflow vertical_overflow_ = VerticalOverflow::Overflow;
    float line_spacing_ = 1;
    TextDirection direction_ = TextDirection::LeftToRight;
    int best_fit_min_ = 0;
    std::uint64_t version_ = 1;

    // The glyphs as last made, and what they were made for.
    mutable PicturePtr glyphs_;
    mutable Rect glyph_box_;
    mutable std::uint64_t glyph_version_ = 0;
    mutable Vec2 glyph_rect_size_;
    mutable float glyph_scale_ = 0;
    mutable std::int64_t rasterisations_ = 0;

    mutable std::uint64_t preferred_version_ = 0;
    mutable float preferred_for_width_ = -1;
    mutable Vec2 preferred_;
};

} // namespace engine
