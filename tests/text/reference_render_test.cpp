// Every Persian and Arabic text the app ships, drawn by a label as the screens draw it (shaped by
// ArabicShaper, wrapped by the label right to left), against the reference of
// support/text_reference.h: FriBidi's order and line cuts, HarfBuzz's glyphs in the same fonts.

#include <gtest/gtest.h>

#include <iostream>

#include "engine/core/utf.h"
#include "engine/ui/text.h"
#include "support/text_reference.h"
#include "support/ui_fixture.h"
#include "text/arabic_shaper.h"

using namespace engine;

namespace {

constexpr int kFontSize = 28;

class ReferenceRenderTest : public UiTest {};

TEST_F(ReferenceRenderTest, EveryShippedTextDrawsAsHarfBuzzAndFriBidiDrawIt)
{
    Text& label = make_at("Label", {0, 0, 460, 400}).add_component<Text>();
    label.set_font_size(kFontSize);
    label.set_direction(TextDirection::RightToLeft);
    int agree = 0;
    int compared = 0;
    const auto texts = test_support::shipped_texts();
    // In the Arabic font, and in the labels' default font (DejaVu Sans, which has the
    // presentation forms); at a dialog's width and a button's.
    for (int font : {0, 1}) {
        const test_support::TextReference reference(kFontSize, font);
        label.set_font(font == 0 ? "NotoNaskhArabic" : "DejaVuSans");
        for (float width : {460.0f, 220.0f}) {
            label.transform().set_size_delta({width, 400});
            for (const auto& [where, utf8] : texts) {
                const std::u16string text = to_utf16(utf8);
                label.set_text(ArabicShaper::ShapeText(text));
                ++compared;
                const std::string difference = reference.compare(text, label);
                if (difference.empty())
                    ++agree;
                else
                    ADD_FAILURE() << where << " in " << label.font() << " at width " << width << ": " << difference;
            }
        }
    }
    std::cout << agree << " of " << compared << " texts, fonts and widths agree with the reference\n";
    EXPECT_EQ(agree, compared);
}

} // namespace
