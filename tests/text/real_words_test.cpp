// Real Persian and Arabic words through both shapers, and drawn by the engine's labels: the
// presentation forms each shaper gives, a haraka drawn on its letter in both fonts of the chain,
// and pictures of the words for a reader to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/utf.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "support/code_points.h"
#include "support/ui_fixture.h"
#include "text/arabic_shaper.h"
#include "text/persian_shaper.h"

using namespace engine;

namespace {

struct RealWord {
    const char* name;
    std::u16string word;    // as typed
    std::u16string arabic;  // ArabicShaper::ShapeText
    std::u16string persian; // PersianShaper::Fix on a line wide enough, without its blanks
};

const std::vector<RealWord>& real_words()
{
    static const std::vector<RealWord> words = {
        // Keheh starts with the initial form of kaf in PersianShaper, its own in ArabicShaper.
        {"plural with a non-joiner", u"کتاب\u200Cها", units({0xFE8E, 0xFEEB, 0x200C, 0x0628, 0xFE8E, 0xFE98, 0xFB90}),
         units({0xFE8E, 0xFEEB, 0x200C, 0x0628, 0xFE8E, 0xFE98, 0xFEDB})},
        // Farsi yeh ends with its own final form in ArabicShaper, alef maksura's in PersianShaper.
        {"verb with a non-joiner", u"می\u200Cخواهم",
         units({0xFEE2, 0xFEEB, 0xFE8D, 0xFEEE, 0xFEA7, 0x200C, 0xFBFD, 0xFEE3}),
         units({0xFEE2, 0xFEEB, 0xFE8D, 0xFEEE, 0xFEA7, 0x200C, 0xFEF0, 0xFEE3})},
        {"vowelled word", u"كَتَبَ", units({0xFE90, 0x064E, 0xFE98, 0x064E, 0xFEDB, 0x064E}),
         units({0xFE90, 0x064E, 0xFE98, 0x064E, 0xFEDB, 0x064E})},
        {"kaf and teh marbuta", u"مكتبة", units({0xFE94, 0xFE92, 0xFE98, 0xFEDC, 0xFEE3}),
         units({0xFE94, 0xFE92, 0xFE98, 0xFEDC, 0xFEE3})},
        {"alef maksura", u"على", units({0xFEF0, 0xFEE0, 0xFECB}), units({0xFEF0, 0xFEE0, 0xFECB})},
        {"lam-alef alone", u"لا", units({0xFEFB}), units({0xFEFB})},
        {"lam-alef after a joining letter", u"السلام", units({0x0645, 0xFEFC, 0xFEB4, 0xFEDF, 0xFE8D}),
         units({0x0645, 0xFEFC, 0xFEB4, 0xFEDF, 0xFE8D})},
        {"vowelled lam-alef", u"السَّلَامُ",
         units({0x0645, 0x064F, 0xFEFC, 0x064E, 0xFEB4, 0x064E, 0x0651, 0xFEDF, 0xFE8D}),
         units({0x0645, 0x064F, 0xFEFC, 0x064E, 0xFEB4, 0x064E, 0x0651, 0xFEDF, 0xFE8D})},
    };
    return words;
}

TEST(RealWords, ShapeToTheirPresentationForms)
{
    for (const auto& w : real_words()) {
        EXPECT_EQ(code_points(ArabicShaper::ShapeText(w.word)), code_points(w.arabic)) << w.name;
        EXPECT_EQ(code_points(PersianShaper::Fix(w.word, 100)), code_points(u" " + w.persian + u" ")) << w.name;
        // A word exactly as long as the line has the line to itself, with no empty line before it.
        const int width = static_cast<int>(w.persian.size());
        EXPECT_EQ(code_points(PersianShaper::Fix(w.word, width)), code_points(w.persian + u"\n")) << w.name;
    }
}

// A Persian sentence with non-joiners and an Arabic one with harakat and lam-alef, each on one
// line, words placed right to left by both shapers alike.
const std::u16string kPersianSentence = u"من کتاب\u200Cها را می\u200Cخواهم";
const std::u16string kArabicSentence = u"السَّلَامُ عَلَيْكُمْ يَا أَصْدِقَائِي";

// The words of a sentence, split at its blanks.
std::vector<std::u16string> words_of(const std::u16string& sentence)
{
    std::vector<std::u16string> words(1);
    for (char16_t c : sentence) {
        if (c == u' ')
            words.emplace_back();
        else
            words.back() += c;
    }
    return words;
}

TEST(RealWords, SentencesReadRightToLeftInBothShapers)
{
    for (const auto& sentence : {kPersianSentence, kArabicSentence}) {
        std::u16string arabic;
        std::u16string persian = u" ";
        for (const auto& word : words_of(sentence)) {
            arabic = ArabicShaper::ShapeText(word) + (arabic.empty() ? u"" : u" ") + arabic;
            persian = PersianShaper::Fix(word, 100) + persian.substr(1);
        }
        EXPECT_EQ(code_points(ArabicShaper::ShapeText(sentence)), code_points(arabic));
        EXPECT_EQ(code_points(PersianShaper::Fix(sentence, 100)), code_points(persian));
    }
    EXPECT_EQ(code_points(ArabicShaper::ShapeText(kPersianSentence)),
              code_points(units({0xFEE2, 0xFEEB, 0xFE8D, 0xFEEE, 0xFEA7, 0x200C, 0xFBFD, 0xFEE3, u' ', 0x0627, 0xFEAD,
                                 u' ', 0xFE8E, 0xFEEB, 0x200C, 0x0628, 0xFE8E, 0xFE98, 0xFB90, u' ', 0xFEE6, 0xFEE3})));
}

// The fonts the labels use: the engine's Latin font first (DejaVu Sans) and the Arabic font first
// (Noto Naskh Arabic); each falls back to the other.
struct LabelFont {
    const char* file_part;
    const char* name;
};
constexpr LabelFont kFonts[] = {{"dejavu_sans", "DejaVuSans"}, {"noto_naskh", "NotoNaskhArabic"}};

class RealWordsDrawn : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        renderer().set_clear_color(Color::black());
    }
    Renderer& renderer() { return eng().module<Renderer>(); }

    Text& label(Rect screen, const char* font, int size, std::u16string text, TextAnchor alignment)
    {
        Text& t = make_at("Label", screen).add_component<Text>();
        t.set_font(font);
        t.set_font_size(size);
        t.set_alignment(alignment);
        t.set_text(std::move(text));
        return t;
    }

    // A picture of one line of text, drawn on its own.
    PicturePtr draw(const char* font, std::u16string text)
    {
        Object& o = label({0, 0, kWidth, kHeight}, font, 60, std::move(text), TextAnchor::MiddleCenter).object();
        frames(1);
        PicturePtr shot = renderer().capture();
        eng().destroy(o);
        frames(1);
        return shot;
    }

    static bool lit(const Picture& p, int x, int y) { return p.pixel(x, y).r > 100; }

    // The first and last columns with ink, or {-1, -1}.
    static std::pair<int, int> ink_columns(const Picture& p)
    {
        int first = -1, last = -1;
        for (int x = 0; x < p.width(); ++x)
            for (int y = 0; y < p.height(); ++y)
                if (lit(p, x, y)) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return {first, last};
    }

    static constexpr float kWidth = 400;
    static constexpr float kHeight = 200;
};

// What the shapers write for a letter and its harakat, then the letters to its right: a
// left-to-right renderer must draw the marks on that letter and leave the others where they are.
TEST_F(RealWordsDrawn, HarakaLandsOnTheLetterBeforeIt)
{
    eng().set_screen_size({kWidth, kHeight});
    struct Case {
        const char* what;
        std::u16string letter;  // the letter the marks belong to, in visual order first
        std::u16string marks;
        std::u16string rest;    // letters to its right in visual order
        // A lam-alef is drawn again from its parts before a haraka (see text_layout.cpp), and the
        // lam's mark sits on the ligature's right arm, at its edge.
        bool ligature = false;
    };
    const std::vector<Case> cases = {
        {"fatha on a final beh", units({0xFE90}), units({0x064E}), units({0xFE98, 0xFEDB})},
        {"fatha on a medial teh", units({0xFE98}), units({0x064E}), units({0xFEDB})},
        {"shadda and fatha on a medial seen", units({0xFEB4}), units({0x064E, 0x0651}), units({0xFEDF, 0xFE8D})},
        {"fatha on a final lam-alef", units({0xFEFC}), units({0x064E}), units({0xFEB4, 0xFEDF, 0xFE8D}), true},
        {"kasra under a lam-alef", units({0xFEFB}), units({0x0650}), units({}), true},
        {"damma on a lone meem", units({0x0645}), units({0x064F}), units({0xFEFC})},
        {"kasra under a final beh", units({0xFE90}), units({0x0650}), units({0xFE91})},
    };
    for (const auto& font : kFonts) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(font.name) + ": " + c.what);
            const PicturePtr letter = draw(font.name, c.letter);
            const PicturePtr bare = draw(font.name, c.letter + c.rest);
            const PicturePtr marked = draw(font.name, c.letter + c.marks + c.rest);
            // The marks take no room on the line, so the line is centred as before and its letters
            // are where they were; the letter the marks belong to is the leftmost.
            const auto [bare_left, bare_right] = ink_columns(*bare);
            const auto [letter_left, letter_right] = ink_columns(*letter);
            const int letter_end = bare_left + letter_right - letter_left;
            int moved = 0, mark_pixels = 0, on_letter = 0;
            long long mark_x = 0;
            for (int y = 0; y < marked->height(); ++y)
                for (int x = 0; x < marked->width(); ++x) {
                    if (lit(*bare, x, y)) {
                        moved += !lit(*marked, x, y);
                        continue;
                    }
                    if (!lit(*marked, x, y))
                        continue;
                    ++mark_pixels;
                    mark_x += x;
                    on_letter += x >= bare_left - 2 && x <= letter_end + 2;
                }
            if (!c.ligature) {
                EXPECT_EQ(moved, 0) << "the letters stay where they were";
            }
            ASSERT_GT(mark_pixels, 20) << "the marks are drawn";
            // A mark may reach a little past its letter's edge, but it sits over the letter.
            const double centre = static_cast<double>(mark_x) / mark_pixels;
            const int edge = c.ligature ? 60 / 8 : 0; // an eighth of the font size
            EXPECT_GE(centre, bare_left - edge) << "columns " << bare_left << " to " << letter_end;
            EXPECT_LE(centre, letter_end + edge) << "columns " << bare_left << " to " << letter_end;
            if (!c.ligature) {
                EXPECT_GE(on_letter * 4, mark_pixels * 3) << on_letter << " of " << mark_pixels << " over the letter";
            }
        }
    }
}

// Draws the real words and the two sentences in labels, one picture per shaper and font. Set
// STORYBOOK_WRITE_FIXTURES to write them into fixtures/shaped_words/ beside this file; they are
// kept in the repository for a reader to look at.
TEST_F(RealWordsDrawn, PicturesOfTheWords)
{
    constexpr float kScreenWidth = 540;
    constexpr float kRow = 64;
    struct Shaper {
        const char* file_part;
        std::u16string (*shape)(const std::u16string&);
    };
    const Shaper shapers[] = {
        {"arabic_shaper", [](const std::u16string& s) { return ArabicShaper::ShapeText(s); }},
        {"persian_shaper", [](const std::u16string& s) { return PersianShaper::Fix(s, 100); }},
    };
    std::vector<std::pair<std::u16string, std::u16string>> rows; // caption, text as typed
    for (const auto& w : real_words())
        rows.emplace_back(to_utf16(w.name), w.word);
    rows.emplace_back(u"Persian sentence", kPersianSentence);
    rows.emplace_back(u"Arabic sentence", kArabicSentence);
    const float height = kRow * static_cast<float>(rows.size() + 1);
    eng().set_screen_size({kScreenWidth, height});
    renderer().set_clear_color({0.98f, 0.96f, 0.90f, 1});

    const char* out_dir = std::getenv("STORYBOOK_WRITE_FIXTURES");
    const auto fixtures = std::filesystem::path(__FILE__).parent_path() / "fixtures" / "shaped_words";
    for (const auto& shaper : shapers) {
        for (const auto& font : kFonts) {
            SCOPED_TRACE(std::string(shaper.file_part) + " " + font.name);
            std::vector<Object*> objects;
            float top = height - kRow / 2;
            for (const auto& [caption, word] : rows) {
                const Rect row{12, top - kRow, kScreenWidth - 24, kRow};
                Text& small = label(row, "Arial.ttf", 13, caption, TextAnchor::MiddleLeft);
                small.set_color({0.45f, 0.45f, 0.5f, 1});
                Text& big = label(row, font.name, 34, shaper.shape(word), TextAnchor::MiddleRight);
                big.set_color({0.15f, 0.2f, 0.35f, 1});
                // Each shaped line fits beside its caption.
                EXPECT_LT(big.preferred_size().x, row.width - 120) << to_utf8(caption);
                objects.push_back(&small.object());
                objects.push_back(&big.object());
                top -= kRow;
            }
            frames(1);
            const PicturePtr shot = renderer().capture();
            ASSERT_TRUE(shot);
            if (out_dir) {
                std::filesystem::create_directories(fixtures);
                const auto file = fixtures / (std::string(shaper.file_part) + "_" + font.file_part + ".png");
                EXPECT_TRUE(shot->save_png(file)) << file;
            }
            for (Object* o : objects)
                eng().destroy(*o);
            frames(1);
        }
    }
}

} // namespace
