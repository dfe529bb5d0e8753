/*
 * Checks the book loader from both sides: the shipped content has to load completely, and broken
 * manifests have to be refused with a message that helps to find the mistake. The ShippedBooks
 * tests read the real content folder and decode the pictures and sounds it names. The BadManifest
 * tests write small JSON files into a temporary folder and look at the error text, the shelf that
 * results or the log.
 */
#include "book/book_manifest.h"

#include <fstream>

#include "book_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/picture.h"

namespace {

const std::filesystem::path kBooks = std::filesystem::path(STORYBOOK_CONTENT_DIR) / "books";

class ShippedBooks : public EngineTest {};

TEST_F(ShippedBooks, EveryCataloguedBookLoadsWithPicturesThatDecodeAndNarrationInFourLanguages)
{
    auto ids = load_catalogue(kBooks);
    ASSERT_TRUE(ids) << ids.error().message;
    // Fatal, because a catalogue that is short or empty would let the loop below pass with little
    // or nothing checked.
    ASSERT_GE(ids->size(), 3u);
    int locked = 0;
    for (const std::string& id : *ids) {
        SCOPED_TRACE(id);
        auto book = load_book_manifest(kBooks / id);
        ASSERT_TRUE(book) << book.error().message;
        EXPECT_GE(book->pages.size(), 5u);
        EXPECT_LE(book->pages.size(), 8u);
        // Counted over the whole catalogue, since only the sum matters: at least one shipped book
        // must carry a lock.
        locked += book->lock ? 1 : 0;

        // The icon, backgrounds and slide pictures are gathered first so that one loop can decode
        // them all and name the file that fails.
        std::vector<std::filesystem::path> pictures{book->icon};
        for (const PageEntry& page : book->pages) {
            pictures.push_back(page.background);
            EXPECT_GE(page.slides.size(), 2u);
            EXPECT_LE(page.slides.size(), 4u);
            for (const SlideEntry& s : page.slides)
                pictures.push_back(s.picture);
        }
        for (const auto& file : pictures) {
            auto picture = engine::Picture::load_file(file);
            EXPECT_TRUE(picture) << file;
            // Backgrounds are drawn at twice the 540 x 960 layout's density, and no larger.
            if (picture && file.filename() == "background.png") {
                // The limit is 1080 x 1920 pixels and applies to files named background.png alone;
                // icons and slides only have to decode.
                EXPECT_LE((*picture)->width(), 2 * 540);
                EXPECT_LE((*picture)->height(), 2 * 960);
            }
        }

        for (const char* lang : {"en", "fa", "tr", "ar"}) {
            SCOPED_TRACE(lang);
            // Narration is a sequence of pairs of language and clip list, so the language is found
            // by searching rather than by key.
            auto entry = std::find_if(book->narration.begin(), book->narration.end(),
                                      [&](const auto& n) { return n.first == lang; });
            ASSERT_NE(entry, book->narration.end());
            // There may be more clips than pages but not fewer, which also makes indexing by page
            // in the loop below valid.
            ASSERT_GE(entry->second.size(), book->pages.size());
            for (std::size_t i = 0; i < book->pages.size(); ++i) {
                auto clip = engine::AudioClip::load_file(entry->second[i]);
                ASSERT_TRUE(clip) << entry->second[i];
                // Decoding alone would accept a clip with next to no sound in it, so a length
                // above half a second is required as well.
                EXPECT_GT((*clip)->length(), 0.5) << entry->second[i];
            }
            // at() throws when the language has no entry, so a missing text fails the test just as
            // an empty one does.
            for (const PageEntry& page : book->pages)
                EXPECT_FALSE(page.text.at(lang).empty());
        }
        ASSERT_FALSE(book->music.empty());
        auto music = engine::AudioClip::load_file(book->music);
        ASSERT_TRUE(music) << book->music;
        EXPECT_GT((*music)->length(), 0.5);
    }
    EXPECT_GE(locked, 1);
}

TEST_F(ShippedBooks, TheInterfaceSoundsAllExist)
{
    // The names are case-sensitive on some file systems and must match the .ogg files exactly.
    for (const char* name : {"Click", "Msg", "NavBtn", "Transition", "Blip", "Tick", "MenuMusic"}) {
        auto clip = engine::AudioClip::load_file(std::filesystem::path(STORYBOOK_CONTENT_DIR) / "sounds" /
                                                 (std::string(name) + ".ogg"));
        EXPECT_TRUE(clip) << name;
    }
}

class BadManifest : public EngineTest {
protected:
    // Each call replaces the previous book.json, so the cases of one test can share a folder. The
    // stream is a temporary and has closed before the loader reads the file.
    std::filesystem::path write(const std::string& json)
    {
        const auto folder = dir / "bad";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "book.json") << json;
        return folder;
    }
    test_support::TempDir dir;
};

// A page with every field well formed, used where the mistake under test lies elsewhere in the
// manifest.
const char* kPage = R"({"background": "p.png", "slides": [{"picture": "s.png", "target": [0, 0], "begin": [1, 1], "out": [2, 2], "delay": 0}]})";

// Wraps the given fields in an otherwise complete manifest. They go in just before the closing
// brace, so they need no comma at the end, and they have to bring "pages" themselves.
std::string manifest(const std::string& fields)
{
    return std::string(R"({"name": "B", "scene": "B", "icon": "i.png", "narration": {"en": ["a.ogg"]}, )") + fields + "}";
}

TEST_F(BadManifest, NamesTheFileAndTheField)
{
    // `field` is a fragment the message must contain. List positions in it count from zero, so
    // "pages[0].slides[0].target" is the first slide of the first page.
    struct Case {
        std::string json;
        std::string field;
    } cases[] = {
        {"not json", "not a JSON object"},
        {manifest(R"("pages": [])"), "pages must list at least one page"},
        {manifest(R"("pages": {})"), "pages must list"},
        {R"({"scene": "B", "icon": "i.png", "pages": [)" + std::string(kPage) + "]}", "name is missing"},
        {manifest(R"("pages": [{"background": "p.png"}])"), "pages[0].slides is missing"},
        {manifest(R"("pages": [{"background": "../p.png", "slides": []}])"), "pages[0].background"},
        {manifest(R"("pages": [{"background": "/etc/p.png", "slides": []}])"), "pages[0].background"},
        {manifest(R"("pages": [{"background": "p.png", "slides": [{"picture": "s.png", "target": [0], "begin": [1, 1], "out": [2, 2], "delay": 0}]}])"),
         "pages[0].slides[0].target must be two numbers"},
        {manifest(R"("pages": [{"background": "p.png", "slides": [{"picture": "s.png", "target": [0, 0], "begin": [1, 1], "out": [2, 2], "delay": "soon"}]}])"),
         "pages[0].slides[0].delay must be a number"},
        {R"({"name": "B", "scene": "B", "icon": "i.png", "narration": {"en": "a.ogg"}, "pages": [)" + std::string(kPage) + "]}",
         "narration.en must be a list"},
        {manifest(std::string(R"("lock": {"key": "unlock1"}, "pages": [)") + kPage + "]"), "lock.msg is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto book = load_book_manifest(write(c.json));
        ASSERT_FALSE(book);
        // Both parts are needed: the file tells which book is wrong, the field tells where in it.
        EXPECT_NE(book.error().message.find("book.json"), std::string::npos) << book.error().message;
        EXPECT_NE(book.error().message.find(c.field), std::string::npos) << book.error().message;
    }
}

TEST_F(BadManifest, TheShelfLeavesOutABadBookAndKeepsTheOthersInOrder)
{
    const auto books = dir / "books";
    for (const char* id : {"good-one", "broken", "good-two"}) {
        std::filesystem::create_directories(books / id);
        // The broken book is valid JSON with no fields at all. The good ones name pictures and
        // clips that are not written here, so the shelf takes a book on its manifest alone.
        std::ofstream(books / id / "book.json")
            << (std::string(id) == "broken" ? std::string("{}") : manifest(std::string(R"("pages": [)") + kPage + "]"));
    }
    // "missing" has no folder, so the two ways to fail both stand between the good books.
    std::ofstream(books / "catalogue.json") << R"({"books": ["good-one", "broken", "missing", "good-two"]})";
    std::vector<std::string> errors;
    int listener = engine::add_log_listener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error)
            errors.emplace_back(line);
    });
    auto shelf = load_shelf(books);
    // Removed before the first ASSERT, which could leave the function while the listener still
    // held a reference to `errors`.
    engine::remove_log_listener(listener);
    ASSERT_EQ(shelf.size(), 2u);
    EXPECT_EQ(shelf[0].id, "good-one");
    EXPECT_EQ(shelf[1].id, "good-two");
    // One error for the empty manifest and one for the missing folder; the good books log none.
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(BadManifest, ACatalogueEntryMustBeAFolderName)
{
    std::filesystem::create_directories(dir / "books");
    // The path would lead out of the books folder, and a single such entry makes the whole
    // catalogue fail to load.
    std::ofstream(dir / "books" / "catalogue.json") << R"({"books": ["../outside"]})";
    EXPECT_FALSE(load_catalogue(dir / "books"));
}

} // namespace
