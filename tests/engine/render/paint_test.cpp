#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/renderer.h"
#include "engine/tween/property_tweens.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class PaintTest : public UiTest {
protected:
    Renderer& renderer() { return eng().module<Renderer>(); }
    PicturePtr frame()
    {
        frames(1);
        return renderer().capture();
    }
    // The columns of a row that differ from the clear colour.
    int ink_width(const Picture& p, int y)
    {
        int n = 0;
        for (int x = 0; x < p.width(); ++x)
            n += !(p.pixel(x, y) == Color32{0, 0, 0, 255});
        return n;
    }
};

TEST_F(PaintTest, AdditiveGraphicsBrightenWhatIsUnderThem)
{
    renderer().set_clear_color(Color::black());
    image_at("Under", {0, 0, 100, 100}, {0.4f, 0.2f, 0.1f, 1});
    Image& alpha = image_at("Alpha", {0, 0, 50, 50}, {0.2f, 0.2f, 0.2f, 1});
    Image& glow = image_at("Glow", {50, 0, 50, 50}, {0.2f, 0.2f, 0.2f, 1});
    glow.blend_mode = BlendMode::Additive;
    // A textured glow adds too, scaled by its alpha.
    Image& soft = image_at("Soft", {0, 50, 50, 50}, {1, 1, 1, 0.5f});
    soft.set_sprite(Sprite::create(Picture::create(2, 2, {100, 100, 100, 255})));
    soft.blend_mode = BlendMode::Additive;
    auto shot = frame();
    EXPECT_EQ(shot->pixel(25, 25), (Color32{51, 51, 51, 255})) << "alpha covers";
    Color32 added = shot->pixel(75, 25);
    EXPECT_NEAR(added.r, 102 + 51, 2);
    EXPECT_NEAR(added.g, 51 + 51, 2);
    EXPECT_NEAR(added.b, 26 + 51, 2);
    Color32 half = shot->pixel(25, 75);
    EXPECT_NEAR(half.r, 102 + 50, 3);
    EXPECT_NEAR(half.b, 26 + 50, 3);
    (void)alpha;
}

TEST_F(PaintTest, ScaledAndTurnedPicturesAreFilteredWithSmoothEdges)
{
    // A red square with a clear margin, drawn larger than itself, upright and turned, on white:
    // filtered, its edges blend into the white; unfiltered, every pixel would be red or white.
    auto square = Picture::create(40, 40, {0, 0, 0, 0});
    square->fill_rect(4, 4, 32, 32, {220, 30, 30, 255});
    renderer().set_clear_color(Color::white());
    auto blended_pixels = [](const Picture& p) {
        int n = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const Color32 c = p.pixel(x, y);
                const bool white = c.r > 250 && c.g > 250 && c.b > 250;
                const bool red = c.r > 210 && c.g < 40 && c.b < 40;
                n += !white && !red;
            }
        return n;
    };
    struct Case {
        const char* name;
        float angle;
    };
    for (const Case& c : {Case{"upright", 0}, Case{"turned", 30}}) {
        SCOPED_TRACE(c.name);
        Image& image = image_at("Square", {50, 50, 100, 100});
        image.set_sprite(Sprite::create(square));
        image.transform().set_local_euler_angles({0, 0, c.angle});
        // Drawn the same way over several frames, as prepared copies are made from the second.
        frames(3);
        auto shot = frame();
        // The square's outline is some 320 pixels long; filtered, about all of it is blended.
        EXPECT_GT(blended_pixels(*shot), 290);
        eng().destroy(image.object());
        frames(1);
    }
}

TEST_F(PaintTest, GradientBlendsFromOneEdgeToTheOther)
{
    for (GradientAxis axis : {GradientAxis::Vertical, GradientAxis::Horizontal}) {
        Object& o = make_at("Gradient", {0, 0, 200, 100});
        Gradient& g = o.add_component<Gradient>();
        g.from = {1, 0, 0, 1};
        g.to = {0, 0, 1, 1};
        g.axis = axis;
        auto shot = frame();
        bool v = axis == GradientAxis::Vertical;
        Color32 start = shot->pixel(v ? 100 : 1, v ? 1 : 50), end = shot->pixel(v ? 100 : 198, v ? 98 : 50),
                middle = shot->pixel(100, 50);
        EXPECT_GT(start.r, 240);
        EXPECT_LT(start.b, 15);
        EXPECT_GT(end.b, 240);
        EXPECT_LT(end.r, 15);
        EXPECT_NEAR(middle.r, 128, 8);
        EXPECT_NEAR(middle.b, 128, 8);
        destroy(o);
        frames(1);
    }
}

TEST_F(PaintTest, TurnAboutTheVerticalAxisSquashesByTheCosine)
{
    renderer().set_clear_color(Color::black());
    Object& disc = make_at("Disc", {60, 30, 80, 40});
    disc.transform().set_pivot({0.5f, 0.5f});
    disc.transform().set_anchored_position({100, 50});
    disc.add_component<Image>().set_color({1, 1, 0, 1});
    struct Case {
        float degrees;
        int width;
    };
    for (Case c : {Case{0, 80}, Case{60, 40}, Case{120, 40}, Case{180, 80}, Case{90, 0}}) {
        disc.transform().set_local_euler_angles({0, c.degrees, 0});
        auto shot = frame();
        EXPECT_NEAR(ink_width(*shot, 50), c.width, 1) << c.degrees << " degrees";
        EXPECT_NEAR(screen_rect(disc).width, c.width, 0.5f);
    }
}

TEST_F(PaintTest, RotationTweensTurnPastAFullCircle)
{
    Object& disc = make_at("Disc", {60, 30, 80, 40});
    disc.transform().set_pivot({0.5f, 0.5f});
    // Two whole turns in 2 s; a quarter of the way is half a turn, a mirror image.
    tween_local_rotation(disc.transform(), {0, 720, 0}, 2, RotateMode::FastBeyond360).set_ease(Ease::Linear);
    std::vector<float> widths;
    for (int i = 0; i < 8; ++i) {
        eng().step(0.125);
        widths.push_back(screen_rect(disc).width);
    }
    // The tween starts in the first frame; then 45, 90, 135, ... degrees: the width follows
    // |cos|, passing zero each half turn.
    for (std::size_t i = 0; i < widths.size(); ++i)
        EXPECT_NEAR(widths[i], 80 * std::fabs(std::cos(static_cast<float>(i) * 45 * kDegToRad)), 0.5f) << i;

    // The short way to 720 degrees is no turn at all.
    kill_tweens(disc);
    disc.transform().set_local_euler_angles({});
    tween_local_rotation(disc.transform(), {0, 720, 0}, 2).set_ease(Ease::Linear);
    eng().step(0.5);
    EXPECT_NEAR(screen_rect(disc).width, 80, 0.5f);
}

TEST_F(PaintTest, PicturesDrawnAtAnotherSizeAreStretchedOnceNotEveryFrame)
{
    renderer().set_clear_color(Color::black());
    auto two_tone = Picture::create(4, 2, {255, 0, 0, 255});
    two_tone->fill_rect(2, 0, 2, 2, {0, 0, 255, 255});
    Image& img = image_at("Picture", {20, 10, 80, 40});
    img.set_sprite(Sprite::create(two_tone));
    frames(3);
    EXPECT_EQ(renderer().stats().scaled_copies, 1);
    auto shot = frame();
    EXPECT_EQ(shot->pixel(30, 30), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shot->pixel(90, 30), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(renderer().stats().scaled_copies, 1);

    // Turned, it still draws from the copy of its size.
    img.transform().set_local_euler_angles({0, 0, 10});
    frames(3);
    EXPECT_EQ(renderer().stats().scaled_copies, 1);

    // A size that changes every frame (a scale tween) makes no copies; a changed picture does.
    tween_scale(img.transform(), 2.0f, 1).set_ease(Ease::Linear);
    frames(30);
    EXPECT_EQ(renderer().stats().scaled_copies, 1);
    frames(40);
    two_tone->fill_rect(0, 0, 4, 2, {0, 255, 0, 255});
    frames(3);
    EXPECT_EQ(renderer().stats().scaled_copies, 3) << "one at the new scale, one of the new pixels";
    EXPECT_EQ(frame()->pixel(60, 50), (Color32{0, 255, 0, 255}));
}

TEST_F(PaintTest, PicturesMuchLargerThanDrawnAreShrunkOnTheirFirstDrawAndOnlyKeptWhileDrawnSo)
{
    renderer().set_clear_color(Color::black());
    renderer().drawing_enabled = false; // each capture is one drawing of the frame
    auto big = Picture::create(320, 160, {255, 0, 0, 255});
    big->fill_rect(160, 0, 160, 160, {0, 0, 255, 180});
    big->fill_rect(0, 78, 320, 3, {0, 255, 0, 255});
    Image& img = image_at("Picture", {20, 10, 80, 40});
    img.set_sprite(Sprite::create(big));
    const auto uploads = renderer().stats().texture_uploads;
    frames(1);
    auto first = renderer().capture();
    EXPECT_EQ(renderer().stats().scaled_copies, 1);
    EXPECT_EQ(renderer().stats().texture_uploads, uploads) << "the whole picture is never needed";
    frames(1);
    auto later = renderer().capture();
    EXPECT_EQ(renderer().stats().scaled_copies, 1);
    EXPECT_EQ(first->pixel(30, 20), (Color32{255, 0, 0, 255}));
    for (auto [x, y] : {std::pair{30, 20}, {90, 20}, {60, 30}, {60, 49}, {99, 49}})
        EXPECT_EQ(first->pixel(x, y), later->pixel(x, y)) << x << "," << y;

    // Shrinking (a scale tween), it is drawn from a new copy each frame, and the ones of the
    // sizes gone by are not kept.
    renderer().drawing_enabled = true;
    tween_scale(img.transform(), 0.5f, 0.5f).set_ease(Ease::Linear);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        EXPECT_LE(renderer().stats().copies_held, 2) << i;
    }
    EXPECT_GT(renderer().stats().scaled_copies, 20);
    frames(3);
    EXPECT_EQ(renderer().stats().copies_held, 2) << "the first size's and the last one's";
    auto shrunk = frame();
    EXPECT_EQ(shrunk->pixel(30, 15), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(shrunk->pixel(70, 15), (Color32{0, 0, 0, 255}));

    // A picture drawn only a little smaller still waits for its second frame.
    img.transform().set_local_scale({1, 1, 1});
    img.set_sprite(Sprite::create(Picture::create(100, 50, {0, 255, 0, 255})));
    const auto copies = renderer().stats().scaled_copies;
    frames(1);
    EXPECT_EQ(renderer().stats().scaled_copies, copies);
    frames(1);
    EXPECT_EQ(renderer().stats().scaled_copies, copies + 1);
}

TEST_F(PaintTest, TintedPicturesDrawTheSameFromTheirTintedCopy)
{
    renderer().set_clear_color({0.2f, 0.3f, 0.4f, 1});
    auto soft = Picture::create(30, 20, {200, 150, 100, 180});
    soft->fill_rect(10, 0, 10, 20, {255, 255, 255, 90});
    Image& img = image_at("Tinted", {40, 40, 30, 20}, {0.5f, 0.8f, 0.3f, 0.9f});
    img.set_sprite(Sprite::create(soft));
    auto first = frame(); // drawn tinted by SDL
    frames(2);
    EXPECT_EQ(renderer().stats().scaled_copies, 1);
    auto later = frame(); // drawn from the tinted copy
    for (auto [x, y] : {std::pair{45, 45}, {55, 50}, {65, 55}, {10, 10}})
        EXPECT_EQ(later->pixel(x, y), first->pixel(x, y)) << x << "," << y;
}

} // namespace
