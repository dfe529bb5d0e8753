/*
 * Tests one book page: the pictures it creates from a template and the run of narration clips it
 * plays through its audio source. make builds a page with silent clips named "0", "1" and so on,
 * and a test steps one frame before calling StartPage. listen then steps further frames and writes
 * down which clip is playing after each, so a whole sequence can be compared as a short string.
 * Durations are simulated, and the strings depend on the frame length as much as on the clips.
 */
#include "book/book_page.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/render/picture.h"
#include "engine/ui/image.h"
#include "fx/fx_fixture.h"

using engine::Vec2;
using engine::Vec3;

namespace {

class BookPageTest : public FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        // A bare object with an Image stands in for the picture template, so what the tests find
        // on a picture was put there by the page.
        eng().register_template("Tests/Picture", [](engine::Object& root) { root.add_component<engine::Image>(); });
    }
    // Silence of the given length, named by its place in the page.
    static engine::AudioClipPtr clip(std::string name, double seconds)
    {
        // Mono at 8000 Hz, so 0.3 s becomes 2400 zero samples. Silence is enough because only the
        // clip's name and the play position are checked.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 8000), 0);
        return engine::AudioClip::from_samples(samples, 1, 8000, std::move(name)).value();
    }
    // Builds a page with one clip per length. Without a source the page has nothing to play on,
    // which the logging test relies on.
    BookPage& make(std::vector<double> lengths, bool with_source = true)
    {
        return place<BookPage>([&](BookPage& p, engine::Object& o) {
            if (with_source)
                o.add_component<engine::AudioSource>();
            p.img = eng().load_template("Tests/Picture");
            for (std::size_t i = 0; i < lengths.size(); ++i)
                p.clips.push_back(clip(std::to_string(i), lengths[i]));
        });
    }
    static engine::AudioSource& source(BookPage& p) { return *p.get_component<engine::AudioSource>(); }
    // The clip playing on each frame for `n` frames of `dt` ("-" for none).
    std::string listen(BookPage& p, int n, double dt)
    {
        std::string heard;
        for (int i = 0; i < n; ++i) {
            // The frame is stepped before the source is read, so the first letter shows the state
            // one frame after the call that came before.
            frames(1, dt);
            heard += source(p).is_playing() ? source(p).clip()->name() : "-";
        }
        return heard;
    }
};

TEST_F(BookPageTest, PicturesAreMadeTransparentAndAtZeroSizeWhereThePageSays)
{
    BookPage& p = make({});
    struct Picture {
        int width, height;
        Vec2 at;
    };
    // Each picture has its own size and place, so a mix-up between entries of sprites and pos
    // would show.
    const Picture pictures[] = {{120, 80, {-100, 50}}, {60, 60, {0, 0}}, {200, 140, {90, -200}}};
    for (const Picture& pic : pictures) {
        p.sprites.push_back(engine::Sprite::create(engine::Picture::create(pic.width, pic.height)));
        p.pos.push_back(pic.at);
    }
    frames(1);
    p.StartPage();
    ASSERT_EQ(p.pictures().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Object& o = *p.pictures()[i];
        EXPECT_EQ(o.parent(), &p.object());
        EXPECT_TRUE(near(o.transform().local_position(), {pictures[i].at.x, pictures[i].at.y, 0}));
        // Vec3{} is zero scale: together with the zero alpha below, a new picture is invisible
        // until something animates it.
        EXPECT_EQ(o.transform().local_scale(), Vec3{});
        EXPECT_EQ(o.transform().size_delta(), (Vec2{static_cast<float>(pictures[i].width), static_cast<float>(pictures[i].height)}));
        auto* image = o.get_component<engine::Image>();
        EXPECT_EQ(image->sprite(), p.sprites[i]);
        EXPECT_EQ(image->color(), engine::Color::white().with_alpha(0));
    }
}

TEST_F(BookPageTest, ClipsPlayInOrderEachAsSoonAsTheLastEnded)
{
    struct Case {
        std::vector<double> lengths;
        double dt;
        // One letter per frame after StartPage. Sources move on before routines run, so the next
        // clip starts in the frame the last one ended.
        std::string heard;
        int last_index;
    };
    // In the second case clip 0 is heard at 0.1 s and 0.2 s. At 0.3 s it ends and clip 1 starts in
    // that same frame, so the third letter is already "1". With 0.25 s frames a 0.5 s clip ends on
    // the second frame, which gives "011".
    const Case cases[] = {
        {{0.3}, 0.1, "00----", 0},
        {{0.3, 0.2, 0.2}, 0.1, "001122----", 2},
        {{0.5, 0.5}, 0.25, "011---", 1},
        {{}, 0.1, "---", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lengths.size() << " clips at " << c.dt << " s");
        BookPage& p = make(c.lengths);
        frames(1, c.dt);
        p.StartPage();
        EXPECT_EQ(listen(p, static_cast<int>(c.heard.size()), c.dt), c.heard);
        // The index stays on the last clip after the sequence ends, and is 0 for a page without
        // clips.
        EXPECT_EQ(p.clip_index(), c.last_index);
        // The page is destroyed, with a frame for it to go, so that its routines do not run on
        // into the next case.
        eng().destroy(p.object());
        frames(1);
    }
}

TEST_F(BookPageTest, PauseTogglesTheSoundAndEndsTheSequence)
{
    struct Case {
        int frames_before_pause; // of 0.1 s, with clips of 0.3 s
        std::string paused;      // heard while paused
        std::string resumed;     // heard after the second Pause
    };
    // Clip 1 starts on frame 3 and clip 2 on frame 6, so pausing after 1, 4 or 7 frames finds the
    // current clip at 0.1 s. After resuming, one more frame is heard at 0.2 s and the clip ends on
    // the next.
    const Case cases[] = {
        {1, "-----", "0-----"},  // during the first clip: the other two never play
        {4, "-----", "1-----"},  // during the second: the third never plays
        {7, "-----", "2-----"},  // during the last: it plays out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames_before_pause);
        BookPage& p = make({0.3, 0.3, 0.3});
        frames(1, 0.1);
        p.StartPage();
        frames(c.frames_before_pause, 0.1);
        double at = source(p).time();
        p.Pause();
        EXPECT_TRUE(p.is_paused());
        EXPECT_EQ(listen(p, 5, 0.1), c.paused);
        // Exact equality: the position must not move at all during the five paused frames.
        EXPECT_DOUBLE_EQ(source(p).time(), at);
        p.Pause();
        EXPECT_FALSE(p.is_paused());
        EXPECT_EQ(listen(p, 6, 0.1), c.resumed);
        eng().destroy(p.object());
        frames(1);
    }
}

TEST_F(BookPageTest, ASecondStartAddsPicturesAndStopsOncePastTheLastClip)
{
    BookPage& p = make({0.2, 0.2});
    p.sprites.push_back(engine::Sprite::create(engine::Picture::create(10, 10)));
    p.pos.push_back({5, 5});
    frames(1, 0.1);
    p.StartPage();
    EXPECT_EQ(listen(p, 6, 0.1), "011---");
    EXPECT_EQ(p.clip_index(), 1);
    // The index is still 1, so only the second clip is heard, and this time the index ends at 0.
    p.StartPage(); // carries on from the last clip, then runs past the end
    EXPECT_EQ(listen(p, 4, 0.1), "1---");
    EXPECT_EQ(p.clip_index(), 0);
    // The second start made its own picture for the one sprite and kept the first.
    EXPECT_EQ(p.pictures().size(), 2u);
}

TEST_F(BookPageTest, WithoutASourceOrATemplateItLogsAndGoesOn)
{
    // The sprite has no matching entry in pos, yet a picture is still expected. Pause is called as
    // well, because it too has to cope with the missing source.
    BookPage& silent = make({0.2}, /*with_source=*/false);
    silent.sprites.push_back(engine::Sprite::create(engine::Picture::create(10, 10)));
    frames(1);
    silent.StartPage();
    silent.Pause();
    EXPECT_EQ(silent.pictures().size(), 1u);
    EXPECT_TRUE(logged_containing("AudioSource"));

    BookPage& bare = make({0.2});
    bare.img = nullptr;
    bare.sprites.push_back(engine::Sprite::create(engine::Picture::create(10, 10)));
    frames(1);
    bare.StartPage();
    EXPECT_TRUE(bare.pictures().empty());
    EXPECT_TRUE(logged_containing("template"));
    // Losing the template costs only the pictures; the 0.2 s clip still plays and is heard for one
    // frame.
    EXPECT_EQ(listen(bare, 2, 0.1), "0-");
}

} // namespace
