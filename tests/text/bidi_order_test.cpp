#include "text/bidi_order.h"

#include <fribidi.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "support/code_points.h"

namespace {

// FriBidi called as its documentation shows, for lines without surrogates.
std::u16string fribidi_visual(std::u16string_view line, FriBidiParType base)
{
    std::vector<FriBidiChar> chars(line.begin(), line.end());
    const auto n = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size());
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    EXPECT_NE(fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()), 0);
    fribidi_shape_mirroring(levels.data(), n, chars.data());
    EXPECT_NE(fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), n, 0, base, levels.data(), chars.data(), nullptr), 0);
    return std::u16string(chars.begin(), chars.end());
}

// Every line comes out as FriBidi orders it, whether it takes the quick path for right-to-left
// letters and punctuation or the full algorithm; the positions are a permutation that puts each
// unit where the text shows it.
TEST(BidiOrder, LinesAreOrderedAsFriBidiOrdersThem)
{
    const std::u16string pool = u"\u0628\u0627\u0644\uFE91\uFEFB\u064E\u0651\u200C  .\u060C!()\u2026\u00ABab1\u06F12:-";
    engine::Random random(5);
    VisualLine out;
    for (int round = 0; round < 3000; ++round) {
        std::u16string line;
        const int n = random.range(1, 14);
        const int kinds = random.range(0, 2) == 0 ? 12 : static_cast<int>(pool.size());
        for (int i = 0; i < n; ++i)
            line.push_back(pool[static_cast<std::size_t>(random.range(0, kinds))]);
        for (auto [direction, base] : {std::pair{ParagraphDirection::FirstStrong, FRIBIDI_PAR_ON},
                                       std::pair{ParagraphDirection::RightToLeft, FRIBIDI_PAR_RTL}}) {
            order_line(line, direction, out);
            ASSERT_EQ(code_points(out.text), code_points(fribidi_visual(line, base))) << code_points(line);
            std::vector<std::uint32_t> sorted = out.position;
            std::sort(sorted.begin(), sorted.end());
            std::vector<std::uint32_t> all(line.size());
            std::iota(all.begin(), all.end(), 0u);
            ASSERT_EQ(sorted, all) << code_points(line);
        }
    }
}

TEST(BidiOrder, CaretSlots)
{
    VisualLine out;
    order_line(u"ab \u0628\u0628", ParagraphDirection::FirstStrong, out);
    // Left to right paragraph: "ab " then the two behs reversed.
    EXPECT_EQ(out.text, u"ab \u0628\u0628");
    EXPECT_EQ(caret_slot(out, 0), 0u);
    EXPECT_EQ(caret_slot(out, 2), 2u);
    EXPECT_EQ(caret_slot(out, 4), 4u); // after the first beh: its left side
    EXPECT_EQ(caret_slot(out, 5), 3u);
}

} // namespace
