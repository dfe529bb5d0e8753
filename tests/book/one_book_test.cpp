#include "book/one_book.h"

#include "book/all_lang_sounds.h"
#include "book/game_manager.h"
#include "book_fixture.h"
#include "core/safe_var.h"
#include "engine/core/object.h"

namespace {

engine::AudioClipPtr clip(const std::string& name)
{
    std::vector<std::int16_t> samples(800, 0);
    auto c = *engine::AudioClip::from_samples(samples, 1, 8000, name);
    c->set_name(name);
    return c;
}

class OneBookTest : public BookTest {
protected:
    // A book of `pages` pages whose authored narration is "authored<i>", with the given
    // languages each holding `clips` clips named "<lang><i>".
    OneBook& make_book(int pages, std::vector<std::pair<std::string, int>> langs, const std::string& name = "Forest")
    {
        engine::Object& o = engine::create_object("BookData");
        o.set_active(false);
        OneBook& book = o.add_component<OneBook>();
        AllLangSounds& sounds = o.add_component<AllLangSounds>();
        book.bookName = name;
        for (int i = 0; i < pages; ++i) {
            GameManager::OnePage page;
            page.Snd.clip = clip("authored" + std::to_string(i));
            book.singleBook->push_back(page);
        }
        for (const auto& [lang, count] : langs) {
            AllLangSounds::LangSound entry{lang, {}};
            for (int i = 0; i < count; ++i)
                entry.clips.push_back(ClipAsset{{}, clip(lang + std::to_string(i))});
            sounds.allSounds.push_back(entry);
        }
        o.set_active(true);
        return book;
    }
    std::vector<std::string> narration() const
    {
        std::vector<std::string> out;
        for (const auto& page : *bookpages::singleBook.value())
            out.push_back(page.Snd.clip->name());
        return out;
    }
};

TEST_F(OneBookTest, ChoosesTheNarrationByTheLanguageIndex)
{
    struct Case {
        int index;
        std::string first;
    } cases[] = {{-1, "authored0"}, {0, "en0"}, {1, "fa0"}, {2, "tr0"}, {3, "ar0"}, {4, "authored0"}, {5, "authored0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        if (c.index != -1)
            SafeVar::SetInt("ZQDefaultLang", c.index);
        make_book(2, {{"en", 2}, {"fa", 2}, {"tr", 2}, {"ar", 2}});
        EXPECT_EQ(narration()[0], c.first);
        EXPECT_EQ(narration()[1], c.first.substr(0, c.first.size() - 1) + "1");
    }
}

TEST_F(OneBookTest, HandsItsOwnListOverAndCountsTheOpening)
{
    OneBook& book = make_book(3, {{"en", 3}});
    EXPECT_EQ(bookpages::singleBook->get(), book.singleBook.get());
    EXPECT_EQ(counted("BookOpened Forest"), 1);
}

TEST_F(OneBookTest, ExtraClipsAreIgnored)
{
    SafeVar::SetInt("ZQDefaultLang", 0);
    make_book(2, {{"en", 5}});
    EXPECT_EQ(narration(), (std::vector<std::string>{"en0", "en1"}));
}

TEST_F(OneBookTest, IncompleteNarrationKeepsTheAuthoredClipsAndStillHandsOverAndCounts)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> langs;
    } cases[] = {
        {"language missing", {{"en", 2}}},
        {"too few clips", {{"en", 2}, {"fa", 1}}},
        {"language listed twice", {{"fa", 2}, {"fa", 2}}},
    };
    SafeVar::SetInt("ZQDefaultLang", 1);
    // Another book was read before: none of its pages may show up in this one.
    make_book(4, {{"en", 4}, {"fa", 4}}, "Earlier");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneBook& book = make_book(2, c.langs, c.what);
        EXPECT_EQ(bookpages::singleBook->get(), book.singleBook.get());
        EXPECT_EQ(narration(), (std::vector<std::string>{"authored0", "authored1"}));
        EXPECT_EQ(counted(std::string("BookOpened ") + c.what), 1);
    }
    EXPECT_TRUE(logged_containing("the authored narration stays"));
}

TEST_F(OneBookTest, SendHandsOverWithoutCounting)
{
    OneBook& book = make_book(2, {{"en", 2}}, "Quiet");
    EXPECT_EQ(counted("BookOpened Quiet"), 1);
    bookpages::singleBook = nullptr;
    book.Send();
    EXPECT_EQ(bookpages::singleBook->get(), book.singleBook.get());
    EXPECT_EQ(counted("BookOpened Quiet"), 1);
}

TEST_F(OneBookTest, ReturnLangSoundsGivesTheEntryItselfAndRefusesMissingOrDoubleNames)
{
    OneBook& book = make_book(1, {{"en", 1}, {"fa", 1}, {"fa", 1}});
    auto* sounds = book.get_component<AllLangSounds>();
    EXPECT_EQ(&sounds->ReturnLangSounds("en"), &sounds->allSounds[0].clips);
    EXPECT_THROW(sounds->ReturnLangSounds("EN"), std::logic_error);
    EXPECT_THROW(sounds->ReturnLangSounds("fa"), std::logic_error);
}

} // namespace
