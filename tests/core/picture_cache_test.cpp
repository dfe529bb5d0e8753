/*
 * Follows a picture request from the cached file on disk, through the download, to the widget, the
 * shared adSprite and the completion callback. A cached copy is shown first while the download
 * goes on to refresh the file and adSprite; a failed download leaves all of them as they were.
 * Further tests cover the file names, the sharing and pacing of decodes, and the shelf that keeps
 * decoded pictures within a byte budget. Most tests run against a local test server and step the
 * engine until the callback has counted up done.
 */
#include "core/picture_cache.h"
#include "core/picture_shelf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/zomiq.h"
#include "engine/core/object.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "support/platform_server_fixture.h"

namespace {

using test_support::FakeReply;

// Returns the PNG bytes of a one-colour picture as a string, so the same value can serve as a
// reply body and be compared with what lands in the cache file.
std::string png_of(int width, int height, engine::Color32 color)
{
    auto bytes = engine::Picture::create(width, height, color)->encode_png();
    return {bytes->begin(), bytes->end()};
}

// An unreadable or missing file yields an empty string, so a comparison with expected picture
// bytes fails as an ordinary mismatch.
std::string file_text(const std::filesystem::path& file)
{
    auto text = engine::read_text_file(file);
    return text ? *text : std::string();
}

// Two distinct colours let a single pixel tell whether the picture came from the server or from
// the cached file.
constexpr engine::Color32 kServerColour{40, 160, 90, 255};
constexpr engine::Color32 kCachedColour{200, 60, 60, 255};

class PictureCacheTest : public PlatformServerTest {
protected:
    PictureCacheTest()
    {
        // This wildcard answers whatever id a test asks for; tests that need another reply
        // register a narrower path on top. The member served already has its value here, because
        // default member initializers run before the constructor body.
        server.on("/general/pic/*", FakeReply{200, served, "image/png"});
        image = &engine::create_object("Picture").add_component<engine::Image>();
    }

    // The data folder is dir/"data", so cached names join onto it and land in dir.
    std::filesystem::path cached(const std::string& name) const { return dir / ("data" + name); }

    // Asks for the picture on the fixture's own widget and counts the callback in done. The fixed
    // 1 becomes the segment after the id in the request path.
    void load(const std::string& id, int width = 64, int height = 64, const std::string& extension = "png")
    {
        Zomiq::LoadImgToMaterial(id, 1, width, height, extension, image, [this] { ++done; });
    }

    // Waits for the first callback since done was last zero, so a test that loads twice in
    // sequence must reset done in between or the second wait ends at once.
    bool finished() { return run_until([this] { return done > 0; }); }

    // Dereferences the sprite without a check, so callers first assert that the widget has one,
    // unless an earlier step has already shown it.
    engine::Color32 shown_colour() const { return image->sprite()->picture()->pixel(0, 0); }

    const std::string served = png_of(64, 64, kServerColour);
    engine::Ref<engine::Image> image;
    int done = 0;
};

TEST(PictureFileNames, OnlySafeIdsAndPictureExtensionsNameAFile)
{
    struct Case {
        std::string id;
        std::string extension;
        bool cached;
    };
    // The limit on an id is 64 characters inclusive. The row with the embedded zero byte passes
    // its length of 3 explicitly; without it the string would end at "a", which is an accepted id,
    // and the row would test nothing.
    const Case cases[] = {
        {"4", "png", true},
        {"user_12-a", "jpg", true},
        {"Ab9", "jpeg", true},
        {std::string(64, 'a'), "png", true},
        {std::string(65, 'a'), "png", false},
        {"", "png", false},
        {"../x", "png", false},
        {"..", "png", false},
        {"a/b", "png", false},
        {"a\\b", "png", false},
        {std::string("a\0b", 3), "png", false},
        {"a.b", "png", false},
        {"a b", "png", false},
        {"4", "gif", false},
        {"4", "PNG", false},
        {"4", "p/g", false},
        {"4", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + "." + c.extension);
        EXPECT_EQ(CachedPicturePath("/d/data", c.id, 512, 512, c.extension).has_value(), c.cached);
    }
}

TEST(PictureFileNames, JoinTheNameOntoTheDataFolderWithoutASeparator)
{
    // The name is appended to the folder as text: "/d/data" plus "12-512x512.jpg" lands beside the
    // folder, and only a trailing slash in the setting puts the file inside it.
    EXPECT_EQ(CachedPicturePath("/d/data", "12", 512, 512, "jpg"), std::filesystem::path("/d/data12-512x512.jpg"));
    EXPECT_EQ(CachedPicturePath("/d/data/", "12", 600, 300, "png"), std::filesystem::path("/d/data/12-600x300.png"));
}

TEST_F(PictureCacheTest, AFirstRequestFillsTheWidgetWhenTheDownloadArrivesAndCachesIt)
{
    load("4");
    // No cached copy exists, so the widget stays empty until the engine has been stepped and the
    // reply has arrived.
    EXPECT_FALSE(image->sprite());
    ASSERT_TRUE(finished());
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(shown_colour(), kServerColour);
    EXPECT_EQ(file_text(cached("4-64x64.png")), served);
    ASSERT_TRUE(ZomiqCore::get().adSprite);
    EXPECT_EQ(ZomiqCore::get().adSprite->size(), (engine::Vec2{64, 64}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/general/pic/4/1/64/64/png");
}

TEST_F(PictureCacheTest, ACachedCopyShowsAtOnceAndTheDownloadStillRewritesIt)
{
    // The planted copy has a different colour from the served picture, which makes the source of
    // each later result visible.
    ASSERT_TRUE(engine::write_file_atomic(cached("4-64x64.png"), png_of(64, 64, kCachedColour)));
    load("4");
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(shown_colour(), kCachedColour);
    ASSERT_TRUE(finished());
    // The download does not replace what the widget already shows; the fresh bytes go to the file
    // and to adSprite, so the widget still has the old colour here while both of those have the
    // new one.
    EXPECT_EQ(shown_colour(), kCachedColour);
    EXPECT_EQ(file_text(cached("4-64x64.png")), served);
    EXPECT_EQ(ZomiqCore::get().adSprite->picture()->pixel(0, 0), kServerColour);
}

TEST_F(PictureCacheTest, AnotherSizeIsAnotherFileAndAnotherAddress)
{
    load("4", 64, 64);
    ASSERT_TRUE(finished());
    // Without this reset the next finished() would return on the first load's callback, before the
    // second picture is in.
    done = 0;
    load("4", 32, 16);
    ASSERT_TRUE(finished());
    EXPECT_TRUE(engine::file_exists(cached("4-64x64.png")));
    EXPECT_TRUE(engine::file_exists(cached("4-32x16.png")));
    ASSERT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(server.requests()[1].path, "/general/pic/4/1/32/16/png");
    // The served picture is bigger than asked: the sprite is the asked corner of it.
    EXPECT_EQ(ZomiqCore::get().adSprite->size(), (engine::Vec2{32, 16}));
}

TEST_F(PictureCacheTest, AFailedDownloadKeepsTheGoodFileTheWidgetAndTheSharedPicture)
{
    struct Case {
        const char* name;
        FakeReply reply;
    };
    // The 404 row carries a valid picture, so the status alone must reject it; the two rows after
    // it have status 200, so there the body must be what rejects the reply.
    const Case cases[] = {
        {"connection lost", FakeReply{200, served, "image/png", {}, test_support::ReplyEnd::CloseAbruptly}},
        {"error status", test_support::http_error(500)},
        {"not found with a picture body", FakeReply{404, served, "image/png"}},
        {"bytes that do not decode", FakeReply{200, "not a picture", "image/png"}},
        {"empty body", FakeReply{200, "", "image/png"}},
    };
    const std::string good = png_of(64, 64, kCachedColour);
    const auto shared = engine::Sprite::create(engine::Picture::create(4, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine::write_file_atomic(cached("7-64x64.png"), good));
        // A recognisable 4 x 4 sprite stands in adSprite before the request, so the pointer
        // comparison at the end detects a replacement even by an equal picture.
        ZomiqCore::get().adSprite = shared;
        // Emptying the widget proves that the colour seen afterwards was put there by this round's
        // cached copy and is no leftover from the round before.
        image->set_sprite(nullptr);
        done = 0;
        server.once("/general/pic/7/1/64/64/png", c.reply);
        load("7");
        ASSERT_TRUE(finished());
        EXPECT_EQ(done, 1);
        EXPECT_EQ(file_text(cached("7-64x64.png")), good);
        ASSERT_TRUE(image->sprite());
        EXPECT_EQ(shown_colour(), kCachedColour);
        EXPECT_EQ(ZomiqCore::get().adSprite, shared);
    }
}

TEST_F(PictureCacheTest, AFailedDownloadWithoutACachedCopyLeavesTheWidgetEmpty)
{
    server.once("/general/pic/7/1/64/64/png", test_support::http_error(500));
    load("7");
    ASSERT_TRUE(finished());
    EXPECT_FALSE(image->sprite());
    EXPECT_FALSE(ZomiqCore::get().adSprite);
    EXPECT_FALSE(engine::file_exists(cached("7-64x64.png")));
}

TEST_F(PictureCacheTest, AnUnsafeIdIsShownButNothingIsReadOrWrittenForIt)
{
    // The entries of dir are counted before and after because cached names land beside the data
    // folder, so a file written there for this id would raise the number.
    const auto before = std::distance(std::filesystem::directory_iterator(dir.path()), {});
    load("../x");
    ASSERT_TRUE(finished());
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(shown_colour(), kServerColour);
    EXPECT_TRUE(ZomiqCore::get().adSprite);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), before);
    // The id is one encoded path segment on the server.
    EXPECT_EQ(server.requests()[0].target, "/general/pic/..%2Fx/1/64/64/png");
}

TEST_F(PictureCacheTest, ARequestWithoutAWidgetTouchesOnlyTheFileTheSharedPictureAndTheCallback)
{
    // The empty widget reference is allowed. The reply is PNG data, yet the file checked below
    // ends in jpg, since its name follows the requested extension and not the content.
    Zomiq::LoadImgToMaterial("9", 2, 64, 64, "jpg", {}, [this] { ++done; });
    ASSERT_TRUE(finished());
    EXPECT_FALSE(image->sprite());
    EXPECT_TRUE(ZomiqCore::get().adSprite);
    EXPECT_TRUE(engine::file_exists(cached("9-64x64.jpg")));
}

TEST_F(PictureCacheTest, AWidgetGoneBeforeTheDownloadIsLeftAlone)
{
    load("4");
    // Destroying the object takes its image component along while the request is still open. The
    // reference then tests as false, and the answer must still reach adSprite and the callback
    // without touching the widget.
    engine::Engine::current().destroy(image->object());
    ASSERT_TRUE(finished());
    EXPECT_FALSE(image);
    EXPECT_TRUE(ZomiqCore::get().adSprite);
}

} // namespace

namespace {

TEST_F(PictureCacheTest, WidgetsShowingOnePictureShareOneDownloadAndOneDecodedPicture)
{
    engine::Ref<engine::Image> other = &engine::create_object("Other").add_component<engine::Image>();
    load("4");
    Zomiq::LoadImgToMaterial("4", 1, 64, 64, "png", other, [this] { ++done; });
    // Both callbacks must run although there is one request, so the wait is for 2 and not for the
    // first completion.
    ASSERT_TRUE(run_until([this] { return done == 2; }));
    ASSERT_TRUE(image->sprite() && other->sprite());
    EXPECT_EQ(image->sprite()->picture(), other->sprite()->picture());
    // Asked again later in the run: shown at once from memory, not downloaded again.
    engine::Ref<engine::Image> late = &engine::create_object("Late").add_component<engine::Image>();
    Zomiq::LoadImgToMaterial("4", 1, 64, 64, "png", late, {});
    ASSERT_TRUE(late->sprite());
    EXPECT_EQ(late->sprite()->picture(), image->sprite()->picture());
    // A few frames give a wrongly started second download the chance to reach the server before
    // the requests are counted.
    for (int i = 0; i < 5; ++i)
        engine_->step(1.0 / 60.0);
    EXPECT_EQ(server.requests().size(), 1u);
}

// A screenful of rows asks for its pictures together: they are decoded one a frame, cached
// copies and downloads alike, and every widget ends with its own.
TEST_F(PictureCacheTest, PicturesAskedForTogetherAreDecodedOneAFrameAndAllShow)
{
    constexpr int kWidgets = 4;
    std::vector<engine::Ref<engine::Image>> images;
    for (int i = 0; i < kWidgets; ++i)
        images.push_back(&engine::create_object("Row picture").add_component<engine::Image>());
    // The first two have cached copies.
    for (const char* name : {"10-64x64.png", "11-64x64.png"})
        ASSERT_TRUE(engine::write_file_atomic(cached(name), png_of(64, 64, kCachedColour)));
    for (int i = 0; i < kWidgets; ++i)
        Zomiq::LoadImgToMaterial(std::to_string(10 + i), 1, 64, 64, "png", images[i], [this] { ++done; });
    const auto shown = [&] {
        return std::count_if(images.begin(), images.end(), [](const auto& image) { return image->sprite() != nullptr; });
    };
    // Four requests were made without a single frame step in between, and one cached copy is
    // already visible: the first decode happens at once, and the other cached picture has to wait
    // its turn.
    EXPECT_EQ(shown(), 1);
    // A picture waiting for its decode counts in flight, so whoever waits for answers waits for it.
    engine::HttpClient& client = engine::Engine::current().module<engine::HttpModule>().client();
    long before = shown();
    bool oneAFrame = true, waitingCountsInFlight = true;
    // The condition also samples progress each time it is evaluated: the number shown may grow by
    // at most one since the last sample, and until all four are shown the client must report
    // something in flight.
    ASSERT_TRUE(run_until([&] {
        const long now = shown();
        oneAFrame = oneAFrame && now - before <= 1;
        waitingCountsInFlight = waitingCountsInFlight && (now == kWidgets || client.in_flight() > 0);
        before = now;
        return done == kWidgets;
    }));
    EXPECT_TRUE(oneAFrame);
    EXPECT_TRUE(waitingCountsInFlight);
    ASSERT_EQ(shown(), kWidgets);
    for (int i = 0; i < kWidgets; ++i)
        EXPECT_EQ(images[i]->sprite()->picture()->pixel(0, 0), i < 2 ? kCachedColour : kServerColour) << i;
    EXPECT_EQ(server.requests().size(), static_cast<std::size_t>(kWidgets));
}

TEST_F(PictureCacheTest, AWidgetAskedForAnotherPictureMeanwhileKeepsTheLaterOne)
{
    // A list row filled for person 4, then again for person 5 before 4's picture is in.
    // 4's picture comes last, so it would be the one shown if the widget took every answer.
    server.on("/general/pic/4/*", FakeReply{200, served, "image/png", std::chrono::milliseconds(300)});
    server.on("/general/pic/5/*", FakeReply{200, png_of(64, 64, kCachedColour), "image/png"});
    load("4");
    load("5");
    ASSERT_TRUE(run_until([this] { return done == 2; }));
    EXPECT_EQ(shown_colour(), kCachedColour);
}

TEST(PictureShelfBound, TheLeastRecentlyShownGoFirstAndTheNewestAlwaysStays)
{
    PictureShelf shelf;
    // Pictures are charged 4 bytes a pixel, so 10 x 10 costs 400 and the budget is 1200. Adding d
    // would make 1600, and b goes because find("a") has moved a ahead of it.
    shelf.byte_budget = 3 * 10 * 10 * 4; // three pictures of 10 x 10
    auto picture = [] { return engine::Picture::create(10, 10); };
    shelf.keep("a", picture());
    shelf.keep("b", picture());
    shelf.keep("c", picture());
    ASSERT_TRUE(shelf.find("a")); // a is now the most recently shown
    shelf.keep("d", picture());
    EXPECT_FALSE(shelf.find("b"));
    EXPECT_TRUE(shelf.find("a") && shelf.find("c") && shelf.find("d"));
    EXPECT_EQ(shelf.kept_bytes(), 3u * 400);
    // At 40 x 40 x 4 = 6400 bytes this picture exceeds the budget by itself, so the others are
    // dropped and it alone remains.
    shelf.keep("big", engine::Picture::create(40, 40));
    EXPECT_TRUE(shelf.find("big")) << "shown now, so kept though over the budget alone";
    EXPECT_EQ(shelf.kept_count(), 1u);
}

} // namespace
