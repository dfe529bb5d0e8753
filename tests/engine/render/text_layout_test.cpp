#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/utf.h"
#include "engine/render/font_library.h"
#include "support/code_points.h"
#include "support/engine_fixture.h"

using namespace engine;

namespace {

class TextLayoutTest : public EngineTest {};

struct ExpectedRun {
    std::u16string text;
    bool arabic;
};

// Runs of Arabic script are apart from runs of other letters, so the font shapes each under its
// own script; blanks, digits and punctuation stay in the run they are in.
TEST_F(TextLayoutTest, ArabicRunsApartFromOtherLetters)
{
    const FontChain& chain = eng().module<FontLibrary>().chain("Arial.ttf", 20);
    ASSERT_FALSE(chain.empty());
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<ExpectedRun> runs;
    };
    const std::vector<Case> cases = {
        {"Latin only", u"Main Menu 2", {{u"Main Menu 2", false}}},
        {"Latin then Arabic", u"Hello \uFEE1\uFEFC\uFEB3", {{u"Hello ", false}, {u"\uFEE1\uFEFC\uFEB3", true}}},
        {"Arabic, a number, Latin", u"\uFE91 12 ok", {{u"\uFE91 12 ", true}, {u"ok", false}}},
        {"non-joiner stays in its run", u"\uFE8E\uFEEB\u200C\u0628", {{u"\uFE8E\uFEEB\u200C\u0628", true}}},
        {"punctuation only", u"12 .", {{u"12 .", false}}},
        // Before a haraka a lam-alef is drawn from its parts, final alef then lam, so that the
        // font rebuilds it with an anchor for the lam's mark.
        {"lam-alef before a haraka", u"\uFEFC\u064E\uFEB4",
         {{u"\uFE8E\uFEE0\u064E\uFEB4", true}}},
        {"isolated lam-alef with madda before a haraka", u"\uFEF5\u0650", {{u"\uFE82\uFEDF\u0650", true}}},
        {"lam-alef without a haraka kept whole", u"\uFEFB \uFEFC", {{u"\uFEFB \uFEFC", true}}},
    };
    for (const auto& c : cases) {
        const TextLayout layout = layout_text(chain, c.text, 0);
        ASSERT_EQ(layout.lines.size(), 1u) << c.what;
        const auto& runs = layout.lines[0].runs;
        ASSERT_EQ(runs.size(), c.runs.size()) << c.what;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(code_points(to_utf16(runs[i].utf8)), code_points(c.runs[i].text)) << c.what << " run " << i;
            EXPECT_EQ(runs[i].arabic, c.runs[i].arabic) << c.what << " run " << i;
        }
    }
}

} // namespace
