#pragma once
// A reference for how Persian and Arabic text should be drawn, made by the libraries the field
// trusts: FriBidi orders the logical text and cuts it into lines at a label's width, HarfBuzz
// shapes each run in the label's fonts (loaded by FreeType with hinting, as the labels' renderer
// loads them). A label's lines are compared with it as the glyphs each line shows, in order. Two
// glyph choices that draw the same are taken as equal: the precomposed lam-alef ligature and the
// pair HarfBuzz builds it from, and an isolated presentation form and its letter. Test-only.

#include <SDL_ttf.h>
#include <fribidi.h>
#include <gtest/gtest.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/utf.h"
#include "engine/render/font_library.h"
#include "engine/render/text_layout.h"
#include "engine/ui/text.h"


#include <cmath>
#include <string_view>

namespace test_support {


constexpr const char* kNaskh = "/usr/share/fonts/truetype/noto/NotoNaskhArabic-Regular.ttf";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The texts in reading order, each with where it comes from.
inline std::vector<std::pair<std::string, std::string>> shipped_texts()
{
    std::vector<std::pair<std::string, std::string>> out;
    const std::string content = STORYBOOK_CONTENT_DIR;
    const auto read = [](const std::string& path) { return nlohmann::json::parse(std::ifstream(path)); };
    for (const char* folder : {"ZomiqLangs", "ZomiqGameLangs"}) {
        for (const char* code : {"fa", "ar"}) {
            const std::string path = content + "/" + folder + "/lang_" + code + ".json";
            const auto file = read(path);
            out.emplace_back(path + " lang", file["language"]["lang"].get<std::string>());
            for (const auto& s : file["language"]["strings"])
                out.emplace_back(path + " " + s["code"].get<std::string>(), s["text"].get<std::string>());
        }
    }
    const auto texts = read(content + "/books/texts.json");
    for (const char* code : {"fa", "ar"})
        for (const auto& [key, value] : texts[code].items())
            out.emplace_back(std::string("books/texts.json ") + code + " " + key, value.get<std::string>());
    for (const char* book : {"little-cloud", "little-fish", "sleepy-owl"}) {
        const auto manifest = read(content + "/books/" + book + "/book.json");
        for (const char* code : {"fa", "ar"}) {
            out.emplace_back(std::string(book) + " title " + code, manifest["title"][code].get<std::string>());
            int page = 0;
            for (const auto& p : manifest["pages"])
                out.emplace_back(std::string(book) + " page " + std::to_string(++page) + " " + code,
                                 p["text"][code].get<std::string>());
        }
    }
    return out;
}

// A font as FreeType loads it at a pixel size with hinting, as the labels' renderer does, so
// that both sides measure a line alike.
struct HbFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::unique_ptr<hb_font_t, decltype(&hb_font_destroy)> font{nullptr, hb_font_destroy};
    HbFont(const char* path, int size)
    {
        FT_Init_FreeType(&library);
        FT_New_Face(library, path, 0, &face);
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        font.reset(hb_ft_font_create_referenced(face));
        hb_ft_font_set_load_flags(font.get(), FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
    }
    ~HbFont()
    {
        font.reset();
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }
    HbFont(const HbFont&) = delete;
    HbFont& operator=(const HbFont&) = delete;
    bool has(hb_codepoint_t c) const
    {
        hb_codepoint_t g = 0;
        return hb_font_get_nominal_glyph(font.get(), c, &g);
    }
};

// One glyph as drawn: which font and which glyph of it.
using Glyph = std::pair<int, hb_codepoint_t>;
using Line = std::vector<Glyph>;
// A blank shows nothing, in whichever font.
constexpr Glyph kBlank{-1, 0};

inline std::vector<hb_glyph_info_t> shape(const HbFont& f, std::u32string_view text, hb_direction_t dir, bool arabic,
                                   int* advance = nullptr)
{
    std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buf(hb_buffer_create(), hb_buffer_destroy);
    hb_buffer_add_utf32(buf.get(), reinterpret_cast<const std::uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                        static_cast<int>(text.size()));
    hb_buffer_set_direction(buf.get(), dir);
    if (arabic)
        hb_buffer_set_script(buf.get(), HB_SCRIPT_ARABIC);
    hb_buffer_guess_segment_properties(buf.get());
    hb_shape(f.font.get(), buf.get(), nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf.get(), &n);
    if (advance) {
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf.get(), &n);
        for (unsigned i = 0; i < n; ++i)
            *advance += pos[i].x_advance;
    }
    return {info, info + n};
}

// Blanks at a line's ends are dropped, and the two sides may keep a blank in the font on either
// side of it.

inline Line trimmed(Line l, hb_codepoint_t space0, hb_codepoint_t space1)
{
    for (Glyph& g : l)
        if (g.second == (g.first == 0 ? space0 : space1))
            g = kBlank;
    while (!l.empty() && l.back() == kBlank)
        l.pop_back();
    while (!l.empty() && l.front() == kBlank)
        l.erase(l.begin());
    return l;
}

class TextReference {
public:
    // Glyphs at `pixel_size` pixels, the label's own font first: 0 Noto Naskh Arabic, 1 DejaVu Sans.
    TextReference(int pixel_size, int primary_font)
        : naskh{kNaskh, pixel_size}, dejavu{kDejaVu, pixel_size}, primary{primary_font}
    {
    }

    // The font of each character, as the label's chain falls back: the label's own font first,
    // then the other; blanks stay in the font of the character before them.
    std::vector<int> fonts_of(std::u32string_view s) const
    {
        std::vector<int> out;
        int previous = primary;
        for (char32_t c : s) {
            const int other = 1 - primary;
            int f = fonts[primary]->has(c) ? primary : fonts[other]->has(c) ? other : primary;
            if (c == U' ' && fonts[previous]->has(c))
                f = previous;
            out.push_back(f);
            previous = f;
        }
        return out;
    }

    // The glyphs of a line given as logical text with its levels, in visual order, and its width
    // in 26.6 units.
    Line reference_line(std::u32string_view logical, std::vector<FriBidiLevel> levels, FriBidiParType base,
                        int* width) const
    {
        std::vector<FriBidiChar> chars(logical.begin(), logical.end());
        std::vector<FriBidiCharType> types(chars.size());
        fribidi_get_bidi_types(chars.data(), static_cast<FriBidiStrIndex>(chars.size()), types.data());
        std::vector<FriBidiStrIndex> map(chars.size());
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] = static_cast<FriBidiStrIndex>(i);
        std::vector<FriBidiLevel> line_levels = levels;
        const FriBidiLevel reordered = fribidi_reorder_line(0, types.data(), static_cast<FriBidiStrIndex>(chars.size()), 0, base, line_levels.data(),
                             nullptr, map.data());
        EXPECT_NE(reordered, 0);
        // Runs: consecutive visual positions of one level and font, shaped in logical order.
        const std::vector<int> fonts_logical = fonts_of(logical);
        Line out;
        std::size_t v = 0;
        while (v < map.size()) {
            const auto first = static_cast<std::size_t>(map[v]);
            const FriBidiLevel level = line_levels[first];
            const int font = fonts_logical[first];
            std::size_t e = v + 1;
            while (e < map.size() && line_levels[static_cast<std::size_t>(map[e])] == level &&
                   fonts_logical[static_cast<std::size_t>(map[e])] == font)
                ++e;
            std::size_t lo = first, hi = first;
            for (std::size_t k = v; k < e; ++k) {
                lo = std::min(lo, static_cast<std::size_t>(map[k]));
                hi = std::max(hi, static_cast<std::size_t>(map[k]));
            }
            const bool rtl = FRIBIDI_LEVEL_IS_RTL(level);
            std::u32string run(logical.substr(lo, hi - lo + 1));
            // HarfBuzz mirrors brackets in a right-to-left run itself.
            for (const hb_glyph_info_t& g :
                 shape(*fonts[font], run, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR, rtl, width))
                out.emplace_back(font, g.codepoint);
            v = e;
        }
        return out;
    }

    // The reference: FriBidi levels over the paragraph, lines cut greedily at blanks in reading
    // order where the next word no longer fits, each line reordered and shaped.
    std::vector<Line> reference(std::u16string_view text, int wrap_width) const
    {
        std::u32string s;
        for (char32_t c : to_utf32(text))
            s.push_back(c >= U'0' && c <= U'9' ? 0x0660 + (c - U'0') : c); // the shaper's digits
        std::vector<FriBidiChar> chars(s.begin(), s.end());
        const auto n = static_cast<FriBidiStrIndex>(chars.size());
        std::vector<FriBidiCharType> types(chars.size());
        std::vector<FriBidiBracketType> brackets(chars.size());
        std::vector<FriBidiLevel> levels(chars.size());
        fribidi_get_bidi_types(chars.data(), n, types.data());
        fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
        FriBidiParType base = FRIBIDI_PAR_ON;
        const FriBidiLevel resolved = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data());
        EXPECT_NE(resolved, 0);
        const auto line_of = [&](std::size_t b, std::size_t e, int* width) {
            return reference_line(std::u32string_view(s).substr(b, e - b),
                                  std::vector<FriBidiLevel>(levels.begin() + static_cast<std::ptrdiff_t>(b),
                                                            levels.begin() + static_cast<std::ptrdiff_t>(e)),
                                  base, width);
        };
        std::vector<Line> lines;
        std::size_t start = 0, end = 0;
        std::size_t i = 0;
        while (i <= s.size()) {
            std::size_t word_end = s.find(U' ', i);
            if (word_end == std::u32string::npos)
                word_end = s.size();
            int width = 0;
            (void)line_of(start, word_end, &width);
            if (end > start && width > wrap_width * 64) {
                lines.push_back(line_of(start, end, nullptr));
                start = i;
            }
            end = word_end;
            i = word_end + 1;
        }
        lines.push_back(line_of(start, end, nullptr));
        return lines;
    }

    // The shaper writes lam-alef as one precomposed ligature; HarfBuzz builds the same ligature
    // from an alef and a lam glyph. Each precomposed glyph, by the pair HarfBuzz draws for it.
    std::map<Glyph, Line> ligature_pairs() const
    {
        std::map<Glyph, Line> out;
        const char32_t alefs[] = {0x0622, 0x0623, 0x0625, 0x0627};
        const char32_t isolated[] = {0xFEF5, 0xFEF7, 0xFEF9, 0xFEFB};
        for (int font = 0; font < 2; ++font) {
            for (int k = 0; k < 4; ++k) {
                for (bool joined : {false, true}) {
                    std::u32string logical = joined ? U"\u0628\u0644" : U"\u0644";
                    logical.push_back(alefs[k]);
                    const auto glyphs = shape(*fonts[font], logical, HB_DIRECTION_RTL, true);
                    hb_codepoint_t precomposed = 0;
                    hb_font_get_nominal_glyph(fonts[font]->font.get(), isolated[k] + (joined ? 1 : 0), &precomposed);
                    // A font that draws the pair as its precomposed glyph needs no mapping.
                    if (glyphs.size() < 2 || glyphs[0].codepoint == precomposed)
                        continue;
                    out[{font, precomposed}] = {{font, glyphs[0].codepoint}, {font, glyphs[1].codepoint}};
                }
            }
        }
        return out;
    }

    // An isolated presentation form is the letter itself; a font may hold it as a glyph of its
    // own. Each such glyph, by the letter's glyph.
    std::map<Glyph, Glyph> isolated_letters() const
    {
        static constexpr std::pair<char32_t, char32_t> kPairs[] = {
            {0x0621, 0xFE80}, {0x0622, 0xFE81}, {0x0623, 0xFE83}, {0x0624, 0xFE85}, {0x0625, 0xFE87}, {0x0626, 0xFE89},
            {0x0627, 0xFE8D}, {0x0628, 0xFE8F}, {0x0629, 0xFE93}, {0x062A, 0xFE95}, {0x062B, 0xFE99}, {0x062C, 0xFE9D},
            {0x062D, 0xFEA1}, {0x062E, 0xFEA5}, {0x062F, 0xFEA9}, {0x0630, 0xFEAB}, {0x0631, 0xFEAD}, {0x0632, 0xFEAF},
            {0x0633, 0xFEB1}, {0x0634, 0xFEB5}, {0x0635, 0xFEB9}, {0x0636, 0xFEBD}, {0x0637, 0xFEC1}, {0x0638, 0xFEC5},
            {0x0639, 0xFEC9}, {0x063A, 0xFECD}, {0x0641, 0xFED1}, {0x0642, 0xFED5}, {0x0643, 0xFED9}, {0x0644, 0xFEDD},
            {0x0645, 0xFEE1}, {0x0646, 0xFEE5}, {0x0647, 0xFEE9}, {0x0648, 0xFEED}, {0x0649, 0xFEEF}, {0x064A, 0xFEF1},
            {0x067E, 0xFB56}, {0x0686, 0xFB7A}, {0x0698, 0xFB8A}, {0x06A9, 0xFB8E}, {0x06AF, 0xFB92}, {0x06CC, 0xFBFC}};
        std::map<Glyph, Glyph> out;
        for (int font = 0; font < 2; ++font) {
            for (auto [base, isolated] : kPairs) {
                hb_codepoint_t b = 0, i = 0;
                if (hb_font_get_nominal_glyph(fonts[font]->font.get(), base, &b) &&
                    hb_font_get_nominal_glyph(fonts[font]->font.get(), isolated, &i) && b != i)
                    out[{font, i}] = {font, b};
            }
        }
        return out;
    }

    // The label's lines, each run shaped as the label's renderer shapes it: left to right, as
    // Arabic script when the run is.
    std::vector<Line> drawn(const engine::TextLayout& layout, const engine::FontChain& chain) const
    {
        std::vector<Line> out;
        for (const engine::TextLine& l : layout.lines) {
            Line line;
            for (const engine::TextRun& r : l.runs) {
                const std::string family = TTF_FontFaceFamilyName(chain.faces[r.face]);
                const int font = family.find("Naskh") != std::string::npos ? 0 : 1;
                for (const hb_glyph_info_t& g : shape(*fonts[font], to_utf32(engine::to_utf16(r.utf8)), HB_DIRECTION_LTR, r.arabic)) {
                    const auto pair = ligatures.find({font, g.codepoint});
                    const auto letter = isolated.find({font, g.codepoint});
                    if (letter != isolated.end())
                        line.push_back(letter->second);
                    else if (pair == ligatures.end())
                        line.emplace_back(font, g.codepoint);
                    else
                        line.insert(line.end(), pair->second.begin(), pair->second.end());
                }
            }
            out.push_back(std::move(line));
        }
        return out;
    }

    static std::u32string to_utf32(std::u16string_view s)
    {
        std::u32string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (engine::is_high_surrogate(s[i]) && i + 1 < s.size() && engine::is_low_surrogate(s[i + 1])) {
                out.push_back(0x10000 + ((static_cast<char32_t>(s[i]) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
                ++i;
            } else {
                out.push_back(s[i]);
            }
        }
        return out;
    }

    std::string describe(const std::vector<Line>& lines) const
    {
        std::string out;
        for (const Line& l : lines) {
            for (const Glyph& g : l) {
                char name[64] = {};
                if (g == kBlank)
                    snprintf(name, sizeof name, "blank");
                else
                    hb_font_get_glyph_name(fonts[g.first]->font.get(), g.second, name, sizeof name);
                out += std::string(g.first == 1 ? "D:" : "") + name + " ";
            }
            out += "\n";
        }
        return out;
    }

    // The label's lines and the reference's, blanks at their ends dropped; empty when they
    // agree, else both described.
    std::string compare(std::u16string_view logical, const engine::Text& label) const
    {
        hb_codepoint_t space0 = 0, space1 = 0;
        hb_font_get_nominal_glyph(naskh.font.get(), U' ', &space0);
        hb_font_get_nominal_glyph(dejavu.font.get(), U' ', &space1);
        const engine::TextBlock b = label.block(1);
        std::vector<Line> ours = drawn(b.layout, *b.chain);
        std::vector<Line> theirs = reference(logical, static_cast<int>(std::floor(label.transform().rect().width + 0.5f)));
        for (Line& l : ours)
            l = trimmed(std::move(l), space0, space1);
        for (Line& l : theirs)
            l = trimmed(std::move(l), space0, space1);
        if (ours == theirs)
            return {};
        return std::to_string(ours.size()) + " lines drawn, " + std::to_string(theirs.size()) + " in the reference\n" +
               describe(ours) + "reference:\n" + describe(theirs);
    }

    HbFont naskh;
    HbFont dejavu;
    const HbFont* fonts[2] = {&naskh, &dejavu};
    int primary = 0; // the label's own font
    const std::map<Glyph, Line> ligatures = ligature_pairs();
    const std::map<Glyph, Glyph> isolated = isolated_letters();
};

} // namespace test_support
