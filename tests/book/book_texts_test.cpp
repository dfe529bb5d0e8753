/*
 * Checks how the storybook finds a text for the current language and how it prepares that text for
 * the screen. book_text gives the plain string, and screen_text adds the shaping and wrapping.
 * Both depend on the language set just before the call.
 */
#include "book/book_texts.h"

#include "book_fixture.h"
#include "book/screen_kit.h"
#include "core/zomiq_core.h"
#include "text/arabic_shaper.h"
#include "text/persian_shaper.h"

namespace {

class BookTextsTest : public BookTest {};

TEST_F(BookTextsTest, TheLanguageFilesFirstThenTheStorybooksOwnTextsThenTheKey)
{
    struct Case {
        int lang;
        std::string key;
        std::string text;
    } cases[] = {
        {-1, "end-title", "The End"},
        {1, "end-title", "پایان"},
        {2, "end-title", "Son"},
        {3, "end-title", "النهاية"},
        {4, "end-title", "The End"},
        {0, "nothing-here", "nothing-here"},
    };
    Zomiq::LoadLanguageFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Zomiq::SetLang(c.lang);
        EXPECT_EQ(book_text(c.key), c.text);
    }
    // An entry in platformTexts outranks the storybook's own text, so "Fin" replaces "The End".
    ZomiqCore::get().platformTexts["end-title"] = "Fin";
    EXPECT_EQ(book_text("end-title"), "Fin");
}

TEST_F(BookTextsTest, ScreenTextsAreShapedOnceAndLongOnesWrap)
{
    struct Case {
        int lang;
        std::string key;
        int width;
        std::string expected;
    } cases[] = {
        {0, "end-title", 0, "The End"},
        {1, "end-title", 0, ArabicShaper::ShapeText(std::string_view("پایان"))},
        {3, "about-text", 30, PersianShaper::Fix(std::string_view("كتب مصورة للصغار، تُقرأ بصوت عالٍ بأربع لغات."), 30)},
        {2, "about-text", 30, "Küçükler için resimli kitaplar, dört dilde sesli okunur."},
    };
    Zomiq::LoadLanguageFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " in " + std::to_string(c.lang));
        Zomiq::SetLang(c.lang);
        EXPECT_EQ(screen_text(c.key, c.width), c.expected);
    }
}

} // namespace
