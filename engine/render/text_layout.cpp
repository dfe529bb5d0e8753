#include "engine/render/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/utf.h"

namespace engine {

namespace {

struct Glyph {
    char32_t cp;
    std::size_t face;
    std::size_t unit; // where it starts in the text
};

// The code points of a text; an unpaired surrogate reads as U+FFFD, as to_utf8 writes it.
std::vector<char32_t> code_points(std::u16string_view s)
{
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char16_t u = s[i];
        if (is_high_surrogate(u) && i + 1 < s.size() && is_low_surrogate(s[i + 1])) {
            out.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (static_cast<char32_t>(s[i + 1]) - 0xDC00));
            ++i;
        } else {
            out.push_back(is_surrogate(u) ? kReplacementCharacter : u);
        }
    }
    return out;
}

void append_code_point(std::u16string& out, char32_t c)
{
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == 0x00A0; }

bool provides(TTF_Font* f, char32_t c) { return TTF_GlyphIsProvided32(f, static_cast<Uint32>(c)) != 0; }

std::size_t face_for(const FontChain& chain, char32_t c, std::size_t previous)
{
    // Spaces stay in the face of the text around them, so a line of Arabic is not cut into
    // separate runs at every space.
    if (is_space(c) && previous < chain.faces.size() && provides(chain.faces[previous], c))
        return previous;
    for (std::size_t i = 0; i < chain.faces.size(); ++i)
        if (provides(chain.faces[i], c))
            return i;
    return 0;
}

// What a character does to the script of its run: letters of Arabic script and of any other
// script start runs of their own, while blanks, ASCII digits and punctuation and the joiners go
// with the run they are in.
enum class Script { Neutral, Arabic, Other };

Script script_of(char32_t c)
{
    if ((c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF) ||
        (c >= 0xFE70 && c <= 0xFEFF))
        return Script::Arabic;
    if (c < 0x80)
        return (c | 0x20) >= U'a' && (c | 0x20) <= U'z' ? Script::Other : Script::Neutral;
    return c >= 0x2000 && c <= 0x206F ? Script::Neutral : Script::Other;
}

// SDL_ttf shapes each run under one script, the unknown one unless told. Under it some fonts
// (DejaVu Sans) leave Arabic marks where the pen stands, after their letter, instead of on it;
// shaped as Arabic they land on it. The direction stays left to right: runs come in visual order.
void select_script(TTF_Font* face, bool arabic)
{
    TTF_SetFontScriptName(face, arabic ? "Arab" : "Zzzz");
}

// The fonts anchor no mark to the lam of a precomposed lam-alef ligature, so a haraka after one
// would be drawn beside it. Before a haraka the ligature is written as its final alef and its lam
// (visual order), from which the font builds the ligature again with the anchors in place.
bool append_lam_alef_parts(std::u16string& units, char32_t c, char32_t next)
{
    if (c < 0xFEF5 || c > 0xFEFC || next < 0x064B || (next > 0x065F && next != 0x0670))
        return false;
    static constexpr char16_t kFinalAlefs[] = {0xFE82, 0xFE84, 0xFE88, 0xFE8E}; // madda, hamza above, below, plain
    const auto index = static_cast<std::size_t>((c - 0xFEF5) / 2);
    const bool joined = (c - 0xFEF5) % 2 == 1; // the final ligature joins the letter before the lam
    units.push_back(kFinalAlefs[index]);
    units.push_back(joined ? u'\uFEE0' : u'\uFEDF');
    return true;
}

int run_width(TTF_Font* face, const std::string& utf8, bool arabic)
{
    select_script(face, arabic);
    int w = 0;
    if (!utf8.empty() && TTF_SizeUTF8(face, utf8.c_str(), &w, nullptr) != 0)
        w = 0;
    return w;
}

TextLine make_line(const FontChain& chain, const std::vector<Glyph>& g, std::size_t b, std::size_t e)
{
    TextLine line;
    for (std::size_t i = b; i < e;) {
        TextRun run;
        run.face = g[i].face;
        std::u16string units;
        std::size_t j = i;
        Script script = Script::Neutral;
        for (; j < e && g[j].face == run.face; ++j) {
            const Script s = script_of(g[j].cp);
            if (s != Script::Neutral && script != Script::Neutral && s != script)
                break;
            if (s != Script::Neutral)
                script = s;
            if (!append_lam_alef_parts(units, g[j].cp, j + 1 < e ? g[j + 1].cp : 0))
                append_code_point(units, g[j].cp);
        }
        run.utf8 = to_utf8(units);
        run.x = line.width;
        run.arabic = script == Script::Arabic;
        run.width = run_width(chain.faces[run.face], run.utf8, run.arabic);
        line.width += run.width;
        line.runs.push_back(std::move(run));
        i = j;
    }
    return line;
}

int width_of(const FontChain& chain, const std::vector<Glyph>& g, std::size_t b, std::size_t e)
{
    return make_line(chain, g, b, e).width;
}

// Greedy wrapping by words over a width measure of glyph ranges: a word joins the line when the
// line with it, measured whole, still fits.
template <class Width>
std::vector<std::pair<std::size_t, std::size_t>> wrap(const std::vector<Glyph>& g, int wrap_width, Width&& measure)
{
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    if (wrap_width <= 0 || g.empty()) {
        lines.emplace_back(0, g.size());
        return lines;
    }
    std::size_t line_b = 0, line_e = 0; // the glyphs placed on the current line
    bool line_empty = true;
    std::size_t i = 0;
    // Leading spaces of a paragraph are kept as indentation.
    while (i < g.size() && is_space(g[i].cp))
        ++i;
    line_e = i;
    line_empty = i == 0;
    while (i < g.size()) {
        while (i < g.size() && is_space(g[i].cp))
            ++i;
        std::size_t word_b = i;
        while (i < g.size() && !is_space(g[i].cp))
            ++i;
        std::size_t word_e = i;
        if (word_b == word_e)
            break; // trailing spaces
        // The line as it would be drawn: measured whole, since the widths of its words and
        // blanks rounded one by one add up to a pixel or two more.
        if (!line_empty && measure(line_b, word_e) <= wrap_width) {
            line_e = word_e;
            continue;
        }
        if (!line_empty)
            lines.emplace_back(line_b, line_e);
        // The word starts a new line; a word too long for any line is cut between characters.
        std::size_t b = word_b;
        while (measure(b, word_e) > wrap_width && word_e - b > 1) {
            std::size_t e = b + 1;
            while (e < word_e && measure(b, e + 1) <= wrap_width)
                ++e;
            lines.emplace_back(b, e);
            b = e;
        }
        line_b = b;
        line_e = word_e;
        line_empty = false;
    }
    if (!line_empty || lines.empty())
        lines.emplace_back(line_b, line_e);
    return lines;
}

// Letters that read left to right, and digits, which do inside right-to-left text as well.
bool reads_left_to_right(char32_t c)
{
    return script_of(c) == Script::Other || (c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669) ||
           (c >= 0x06F0 && c <= 0x06F9);
}

bool arabic_letter(char32_t c) { return script_of(c) == Script::Arabic && !reads_left_to_right(c); }

bool latin_letter(char32_t c) { return script_of(c) == Script::Other; }

// A right-to-left line in visual order read from its right end, with each left-to-right run
// (from its first to its last left-to-right character, blanks between them included) kept in its
// own order: the line in reading order. The same step turns a reading order back into visual
// order, so a piece of the reading order becomes a line as drawn.
std::vector<Glyph> flip_right_to_left(const std::vector<Glyph>& g, std::size_t b, std::size_t e)
{
    std::vector<Glyph> out(g.rbegin() + static_cast<std::ptrdiff_t>(g.size() - e),
                           g.rbegin() + static_cast<std::ptrdiff_t>(g.size() - b));
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (!reads_left_to_right(out[i].cp))
            continue;
        std::size_t last = i;
        for (std::size_t k = i + 1; k < out.size() && !arabic_letter(out[k].cp); ++k)
            if (reads_left_to_right(out[k].cp))
                last = k;
        std::reverse(out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(last) + 1);
        i = last;
    }
    return out;
}

// Whether a paragraph in visual order is wrapped from its right end: right-to-left text read
// from there keeps its first words on the first line. A paragraph with no Arabic-script letter
// always reads from the left; one given as left to right reads from the right only when most of
// its letters are Arabic script (a right-to-left text handed to a left-to-right label).
bool wraps_from_right(const std::vector<Glyph>& g, WrapFrom from)
{
    if (from == WrapFrom::Left)
        return false;
    std::size_t arabic = 0;
    std::size_t latin = 0;
    for (const Glyph& x : g) {
        arabic += arabic_letter(x.cp);
        latin += latin_letter(x.cp);
    }
    return from == WrapFrom::Right ? arabic > 0 : arabic > latin;
}

// The lines of one paragraph, top line first, each as its glyphs in visual order. A
// right-to-left paragraph is cut in reading order and each piece is turned back into visual order.
std::vector<std::vector<Glyph>> wrap_paragraph(const FontChain& chain, const std::vector<Glyph>& g, int wrap_width,
                                               WrapFrom from)
{
    std::vector<std::vector<Glyph>> out;
    if (!wraps_from_right(g, from) || wrap_width <= 0) {
        for (auto [b, e] : wrap(g, wrap_width, [&](std::size_t b, std::size_t e) { return width_of(chain, g, b, e); }))
            out.emplace_back(g.begin() + static_cast<std::ptrdiff_t>(b), g.begin() + static_cast<std::ptrdiff_t>(e));
        return out;
    }
    const std::vector<Glyph> reading = flip_right_to_left(g, 0, g.size());
    const auto measure = [&](std::size_t b, std::size_t e) {
        const std::vector<Glyph> line = flip_right_to_left(reading, b, e);
        return width_of(chain, line, 0, line.size());
    };
    for (auto [b, e] : wrap(reading, wrap_width, measure))
        out.push_back(flip_right_to_left(reading, b, e));
    return out;
}

} // namespace

TextLayout layout_text(const FontChain& chain, std::u16string_view text, int wrap_width, float line_spacing, WrapFrom from)
{
    TextLayout out;
    if (chain.empty())
        return out;
    std::vector<bool> used(chain.faces.size(), false);
    std::vector<Glyph> paragraph;
    std::size_t paragraph_index = 0;
    auto flush = [&] {
        for (const std::vector<Glyph>& glyphs : wrap_paragraph(chain, paragraph, wrap_width, from)) {
            TextLine line = make_line(chain, glyphs, 0, glyphs.size());
            line.paragraph = paragraph_index;
            // The units the line shows, when they are one piece of the text in its order.
            bool in_order = !glyphs.empty();
            for (std::size_t i = 1; i < glyphs.size() && in_order; ++i)
                in_order = glyphs[i].unit > glyphs[i - 1].unit;
            if (in_order) {
                line.first_unit = glyphs.front().unit;
                line.end_unit = glyphs.back().unit + (glyphs.back().cp >= 0x10000 ? 2 : 1);
            }
            out.lines.push_back(std::move(line));
            out.width = std::max(out.width, out.lines.back().width);
        }
        paragraph.clear();
        ++paragraph_index;
    };
    std::size_t previous = 0;
    std::size_t unit = 0;
    for (char32_t c : code_points(text)) {
        const std::size_t at = unit;
        unit += c >= 0x10000 ? 2 : 1;
        if (c == U'\r')
            continue;
        if (c == U'\n') {
            flush();
            continue;
        }
        std::size_t f = face_for(chain, c, previous);
        used[f] = true;
        previous = f;
        paragraph.push_back({c, f, at});
    }
    flush();

    int skip = 0, ascent = 0;
    if (std::none_of(used.begin(), used.end(), [](bool u) { return u; }))
        used[0] = true;
    for (std::size_t i = 0; i < chain.faces.size(); ++i) {
        if (!used[i])
            continue;
        skip = std::max(skip, TTF_FontLineSkip(chain.faces[i]));
        ascent = std::max(ascent, TTF_FontAscent(chain.faces[i]));
    }
    out.line_height = std::max(1, static_cast<int>(std::lround(static_cast<float>(skip) * line_spacing)));
    out.ascent = ascent;
    return out;
}

SurfacePtr rasterise_text(const FontChain& chain, const TextLayout& layout, int width, int height, float align_x, int top, int margin)
{
    // RGBA bytes, the pictures' own format, so the glyphs become a picture without a conversion.
    SurfacePtr dst(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32));
    if (!dst)
        return dst;
    for (int y = 0; y < dst->h; ++y) {
        auto* row = static_cast<Uint8*>(dst->pixels) + y * dst->pitch;
        for (int x = 0; x < dst->w; ++x, row += 4)
            row[0] = row[1] = row[2] = 255, row[3] = 0;
    }
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t li = 0; li < layout.lines.size(); ++li) {
        const TextLine& line = layout.lines[li];
        int line_x = margin + static_cast<int>(std::lround(static_cast<float>(width - 2 * margin - line.width) * align_x));
        int line_top = top + static_cast<int>(li) * layout.line_height;
        for (const TextRun& run : line.runs) {
            TTF_Font* face = chain.faces[run.face];
            select_script(face, run.arabic);
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(face, run.utf8.c_str(), white));
            if (!glyphs)
                continue;
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888)
                glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
            if (!glyphs)
                continue;
            int ox = line_x + run.x;
            int oy = line_top + layout.ascent - TTF_FontAscent(face);
            // Runs may overlap by a bearing; keeping the larger coverage avoids dark seams that
            // blending white onto clear would leave.
            for (int y = 0; y < glyphs->h; ++y) {
                int dy = oy + y;
                if (dy < 0 || dy >= dst->h)
                    continue;
                auto* src_row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(glyphs->pixels) + y * glyphs->pitch);
                auto* dst_row = static_cast<Uint8*>(dst->pixels) + dy * dst->pitch;
                for (int x = 0; x < glyphs->w; ++x) {
                    int dx = ox + x;
                    if (dx < 0 || dx >= dst->w)
                        continue;
                    auto a = static_cast<Uint8>(src_row[x] >> 24);
                    Uint8& alpha = dst_row[dx * 4 + 3];
                    alpha = std::max(alpha, a);
                }
            }
        }
    }
    return dst;
}

} // namespace engine
