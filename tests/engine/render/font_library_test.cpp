/*
 * Checks how a font name leads to a chain of faces: installed fonts answer to their own names,
 * other names need an alias, and an empty or unknown name still gets a usable chain. The first
 * face of a chain tells which font was chosen.
 */
#include <gtest/gtest.h>

#include "engine/render/font_library.h"
#include "engine/ui/text.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class FontLibraryTest : public UiTest {
protected:
    FontLibrary& fonts() { return eng().module<FontLibrary>(); }
};

TEST_F(FontLibraryTest, KnowsInstalledFontsByTheirOwnNamesAndTheAppsOnlyOnceRegistered)
{
    EXPECT_TRUE(fonts().has_font("DejaVuSans"));
    EXPECT_TRUE(fonts().has_font("Fonts/NotoNaskhArabic.ttf"));
    EXPECT_TRUE(fonts().has_font("DejaVuSerif.ttf")) << "a file in the font folders is its own name";
    EXPECT_FALSE(fonts().has_font("Arial.ttf"));
    EXPECT_FALSE(fonts().has_font("Fonts/iransans"));

    fonts().add_alias("iransans", "NotoNaskhArabic-Regular.ttf");
    EXPECT_TRUE(fonts().has_font("Fonts/iransans"));
    EXPECT_TRUE(fonts().has_font("IRANSans.ttf")) << "names compare without case, folder or extension";
}

TEST_F(FontLibraryTest, TextsThatNameNoFontUseTheDefault)
{
    EXPECT_TRUE(fonts().has_font(""));
    const FontChain& plain = fonts().chain("", 20);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.faces.front(), fonts().chain("DejaVuSans", 20).faces.front());

    // The empty name was already looked up at size 20, so the next check also shows that a new
    // default replaces the earlier answer.
    fonts().set_default_font("NotoSansArabic");
    EXPECT_EQ(fonts().chain("", 20).faces.front(), fonts().chain("NotoSansArabic", 20).faces.front());

    // An unknown name falls back along the chain, logged once.
    const FontChain& unknown = fonts().chain("NoSuchFont", 20);
    EXPECT_FALSE(unknown.empty());
    fonts().chain("NoSuchFont", 30);
    EXPECT_TRUE(logged_containing("NoSuchFont"));
}

} // namespace
