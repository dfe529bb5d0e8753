// The offscreen renderer's shortcuts: each draws the pixels SDL's own software drawing would,
// or leaves out only what could not show.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_mask.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

// The ramp and the reference surface both have this size and are compared with captures pixel by
// pixel, so the fixture's screen has to be 200 by 100 as well.
constexpr int kW = 200;
constexpr int kH = 100;

// Opaque, and different in every channel from pixel to pixel, so rounding differences show.
PicturePtr ramp()
{
    auto p = Picture::create(kW, kH);
    // At this size x and y * 2 stay below 256 (199 and 198 at most) and only the third channel
    // wraps: pixel (199, 99) is {199, 198, 42}.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            p->set_pixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y * 2), static_cast<std::uint8_t>((x + y) % 256), 255});
    return p;
}

// The largest difference of one channel over two pictures of the same size.
int largest_difference(const Picture& a, const Picture& b)
{
    // The size is taken from a, so b must be at least as large. Alpha is not compared.
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color32 p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return most;
}

::testing::AssertionResult pixel_is(const Picture& p, int x, int y, Color32 want, int tol = 0)
{
    Color32 got = p.pixel(x, y);
    // Alpha is left out here too, and the tolerance holds for each colour channel on its own.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b);
}

class SoftwarePathsTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        renderer().set_clear_color(Color::black());
    }
    Renderer& renderer() { return eng().module<Renderer>(); }
    // Captures only, so that each capture is one drawing of the frame.
    void capture_only() { renderer().drawing_enabled = false; }
    Image& picture_at(std::string name, Rect screen, PicturePtr p, Object* parent = nullptr)
    {
        // White is the neutral tint: the picture's own colours come through until a test sets
        // another colour on the returned image.
        Image& img = image_at(std::move(name), screen, Color::white(), parent);
        img.set_sprite(Sprite::create(std::move(p)));
        return img;
    }
};

// One fill, drawn both by the engine and by SDL. Both rectangles are in screen coordinates; the
// test makes rect relative to the mask for the engine, and flips both for SDL, whose y runs down.
struct FillCase {
    const char* what;
    Rect rect;            // screen pixels, y up
    Color32 color;
    std::optional<Rect> mask; // screen pixels, y up
};

TEST_F(SoftwarePathsTest, TranslucentFillsMatchSdlsOwnBlendedFill)
{
    const FillCase cases[] = {
        {"a shade over the whole screen", {0, 0, kW, kH}, {20, 30, 60, 115}, std::nullopt},
        {"a faint tint at fractional edges", {10.4f, 20.7f, 50.3f, 30.2f}, {255, 255, 255, 3}, std::nullopt},
        {"a nearly opaque fill hanging off the corner", {150, -20, 80, 60}, {200, 10, 90, 254}, std::nullopt},
        {"a fill cut by a mask", {0, 0, 120, 80}, {0, 200, 100, 128}, Rect{30, 10, 50, 40}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already run SetUp and will run TearDown after the body, so tearing down first
        // keeps the pairs matched. The restart keeps the objects of the previous case out of this
        // frame.
        TearDown();
        SetUp();
        PicturePtr background = ramp();
        picture_at("Background", {0, 0, kW, kH}, background);
        Object* parent = nullptr;
        if (c.mask) {
            parent = &make_at("Mask", *c.mask);
            parent->add_component<RectMask>();
        }
        Rect r = c.rect;
        // A child is placed relative to its parent: under the mask at (30, 10) the fill at (0, 0)
        // becomes {-30, -10, 120, 80}, which is the same place on the screen.
        if (c.mask)
            r = {r.x - c.mask->x, r.y - c.mask->y, r.width, r.height};
        // The renderer has to get from these fractions back to the same bytes, 115 / 255 to 115
        // for instance, or the blend would differ from SDL's.
        image_at("Fill", r, {c.color.r / 255.0f, c.color.g / 255.0f, c.color.b / 255.0f, c.color.a / 255.0f}, parent);
        frames(1);
        PicturePtr ours = renderer().capture();
        ASSERT_TRUE(ours);

        // The same frame drawn straight with SDL's software renderer.
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32));
        // This renderer draws straight into the surface's memory, so the surface has to outlive
        // the drawing.
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface.get());
        ASSERT_NE(sdl, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, background->surface());
        // Copied without blending, the ramp's colours arrive unchanged as the ground for the fill.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl, t, nullptr, nullptr);
        if (c.mask) {
            // With y counted from the top, the mask {30, 10, 50, 40} starts at 100 - 10 - 40 = 50,
            // so the clip is {30, 50, 50, 40}.
            SDL_Rect clip{static_cast<int>(c.mask->x), static_cast<int>(kH - c.mask->y - c.mask->height), static_cast<int>(c.mask->width),
                          static_cast<int>(c.mask->height)};
            SDL_RenderSetClipRect(sdl, &clip);
        }
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, c.color.r, c.color.g, c.color.b, c.color.a);
        // The fractions are kept so that SDL does the rounding itself: y 20.7 with height 30.2
        // gives a top edge of about 49.1.
        SDL_FRect dst{c.rect.x, kH - c.rect.y - c.rect.height, c.rect.width, c.rect.height};
        SDL_RenderFillRectF(sdl, &dst);
        // SDL may hold draw commands back in a batch; without the flush the surface could be read
        // before the fill has reached it.
        SDL_RenderFlush(sdl);
        auto theirs = Picture::from_surface(std::move(surface));
        ASSERT_TRUE(theirs);
        EXPECT_EQ(largest_difference(*ours, **theirs), 0);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(sdl);
    }
}

TEST_F(SoftwarePathsTest, QuadsThatCannotShowAreNotDrawn)
{
    capture_only();
    auto door = Picture::create(8, 8, {90, 60, 30, 255});
    // Resting just off the left edge, mirrored as a door turned round is.
    Object& off = make_at("Off", {-kW, 0, kW, kH});
    off.transform().set_pivot({0.5f, 0.5f});
    // With the pivot in the middle, the right edge lies at -100 + 0.00004 + 100, a hair inside the
    // screen but far too little to colour a pixel. A plain test for overlap would still count it
    // as visible.
    off.transform().set_anchored_position({-kW / 2.0f + 0.00004f, kH / 2.0f});
    // Turning about the centre mirrors the quad in place; about a pivot at its side it would swing
    // to another spot.
    off.transform().set_local_euler_angles({0, 180, 0});
    off.add_component<Image>().set_sprite(Sprite::create(door));
    Object& mask = make_at("Mask", {100, 0, 50, 50});
    mask.add_component<RectMask>();
    // Relative to the mask, this spans x 160 to 180 on the screen, while the mask ends at 150.
    image_at("Hidden", {60, 10, 20, 20}, {1, 0, 0, 1}, &mask); // entirely outside its mask
    frames(1);
    auto before = renderer().stats().quads;
    renderer().capture();
    EXPECT_EQ(renderer().stats().quads, before);

    // Partly on the screen, or partly inside the mask, they draw.
    off.transform().set_anchored_position({50, kH / 2.0f});
    // This one spans x 140 to 160, so the strip from 140 to 150 shows through the mask.
    image_at("Peeking", {40, 10, 20, 20}, {0, 1, 0, 1}, &mask);
    frames(1);
    before = renderer().stats().quads;
    auto shot = renderer().capture();
    // The two are the door and the peeking image; the hidden one still adds nothing.
    EXPECT_EQ(renderer().stats().quads, before + 2);
    EXPECT_TRUE(pixel_is(*shot, 50, 50, {90, 60, 30, 255}));
    // The moved door covers this pixel as well, from x -50 to 150, so green here proves that the
    // peeking image was drawn over it.
    EXPECT_TRUE(pixel_is(*shot, 145, 20, {0, 255, 0, 255}));
}

TEST_F(SoftwarePathsTest, PicturesDrawnTheSameWayAgainKeepTheirPixels)
{
    struct Case {
        const char* what;
        float angle;
        bool mirrored;
        Color color;
        int tolerance; // a faded or mirrored copy may round its blend differently by a unit or two
    };
    const Case cases[] = {
        {"a label turned on a resting wheel", 40, false, Color::white(), 0},
        {"a mirrored label turned the other way", -75, true, Color::white(), 2},
        {"a faded picture", 0, false, {1, 1, 1, 0.6f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        capture_only();
        picture_at("Background", {0, 0, kW, kH}, ramp());
        // Clear ground, one opaque bar and one translucent bar: a kept copy has to carry all three
        // kinds of alpha to match the first drawing.
        auto label = Picture::create(40, 16, {0, 0, 0, 0});
        label->fill_rect(2, 2, 36, 6, {250, 240, 30, 255});
        label->fill_rect(6, 9, 20, 5, {30, 200, 250, 160});
        Object& o = make_at("Label", {80, 40, 40, 16});
        o.transform().set_pivot({0.5f, 0.5f});
        // The centre lies off the pixel grid on purpose, so the copy must land on the same
        // fractional position as the direct drawing.
        o.transform().set_anchored_position({100.3f, 50.6f});
        o.transform().set_local_euler_angles({0, c.mirrored ? 180.0f : 0.0f, c.angle});
        Image& img = o.add_component<Image>();
        img.set_sprite(Sprite::create(label));
        img.set_color(c.color);
        frames(1);
        auto copies = renderer().stats().scaled_copies;
        PicturePtr first = renderer().capture(); // drawn by SDL itself
        renderer().capture();
        PicturePtr later = renderer().capture(); // from the kept copy
        // One copy over all three captures: the third capture uses the one already made, and the
        // background adds none.
        EXPECT_EQ(renderer().stats().scaled_copies, copies + 1);
        EXPECT_LE(largest_difference(*first, *later), c.tolerance);
        // Without this check the test would also pass if the label were never drawn, since all
        // captures would then show the same bare ramp.
        EXPECT_GT(largest_difference(*first, *ramp()), 50) << "the label shows";
    }
}

TEST_F(SoftwarePathsTest, TheClearIsLeftOutOnlyUnderAnOpaqueCover)
{
    capture_only();
    // Red replaces the fixture's black, so a clear that was left out or kept shows in the numbers
    // below.
    renderer().set_clear_color({1, 0, 0, 1});
    Image& cover = picture_at("Cover", {0, 0, kW, kH}, Picture::create(4, 4, {0, 0, 255, 255}));
    frames(1);
    EXPECT_TRUE(pixel_is(*renderer().capture(), 10, 10, {0, 0, 255, 255}));

    // Once the cover is faded or gone, the clear colour shows through again.
    cover.set_color({1, 1, 1, 0.5f});
    frames(1);
    // Half of the blue over half of the red gives about 127.5 each. Without the clear, the red
    // share would be missing.
    EXPECT_TRUE(pixel_is(*renderer().capture(), 10, 10, {128, 0, 127, 255}, 2));
    cover.object().set_active(false);
    frames(1);
    EXPECT_TRUE(pixel_is(*renderer().capture(), 10, 10, {255, 0, 0, 255}));
    // A translucent picture covering the screen blends over the clear colour too.
    Image& half = picture_at("Half", {0, 0, kW, kH}, Picture::create(4, 4, {0, 255, 0, 128}));
    (void)half;
    frames(1);
    // Here the image's colour is white and the translucency sits in the picture's own pixels, so
    // looking at the tint alone is not enough to call a cover opaque. Alpha 128 leaves 255 - 128 =
    // 127 of the red.
    EXPECT_TRUE(pixel_is(*renderer().capture(), 10, 10, {127, 128, 0, 255}, 2));
}

} // namespace
