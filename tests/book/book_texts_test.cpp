#include "book/book_texts.h"

#include "book_fixture.h"
#include "core/zomiq_core.h"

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        ZomiqCalls::SetLang(c.lang);
        EXPECT_EQ(book_text(c.key), c.text);
    }
    ZomiqCore::get().platformTexts["end-title"] = "Fin";
    EXPECT_EQ(book_text("end-title"), "Fin");
}

} // namespace
