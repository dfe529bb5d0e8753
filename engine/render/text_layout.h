#pragma once
// Lays a text out in lines of runs (each run in one face of a font chain) and rasterises it.
// Lines break at "\n" and, when a width is given, at spaces (a word wider than the line is
// broken between characters). Characters go left to right exactly as given: right-to-left text
// arrives already shaped and in visual order, and is wrapped in its reading order so its first
// words stay on the first line (see WrapFrom). No markup is read.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/picture.h"

namespace engine {

struct TextRun {
    std::size_t face = 0; // index into the chain
    std::string utf8;
    int x = 0; // from the line's left edge, pixels
    int width = 0;
    bool arabic = false; // shaped by the font as Arabic script, so its marks sit on their letters
};

struct TextLine {
    std::vector<TextRun> runs;
    int width = 0;
    std::size_t paragraph = 0; // counted from 0 at each "\n"
    // The units of the text the line shows, [first_unit, end_unit), when they stand there in the
    // text's own order (always for left-to-right lines); both npos otherwise.
    std::size_t first_unit = std::string::npos;
    std::size_t end_unit = std::string::npos;
};

struct TextLayout {
    std::vector<TextLine> lines;
    int line_height = 0; // between baselines, pixels
    int ascent = 0;      // from a line's top to its baseline
    int width = 0;       // of the widest line
    int height() const { return static_cast<int>(lines.size()) * line_height; }
};

// Which end of a line in visual order its reading starts from, and so which words a wrap keeps
// on the first line. Right: every paragraph holding Arabic-script letters reads from its right
// end, left-to-right runs in it from their left. ByScript: a paragraph reads from the right when
// most of its letters are Arabic script. A right-to-left paragraph is cut in reading order and
// each line drawn in visual order again.
enum class WrapFrom { Left, Right, ByScript };

// `wrap_width` <= 0 breaks only at "\n". `line_spacing` scales the distance between lines.
TextLayout layout_text(const FontChain& chain, std::u16string_view text, int wrap_width, float line_spacing = 1,
                       WrapFrom from = WrapFrom::Left);

// White glyphs on a clear picture of the given size; each line is placed at `align_x` (0 left,
// 0.5 centre, 1 right) of the width inside `margin` pixels at each side, lines from the top down
// starting at `top` pixels.
SurfacePtr rasterise_text(const FontChain& chain, const TextLayout& layout, int width, int height, float align_x, int top, int margin = 0);

} // namespace engine
