#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "support/temp_dir.h"
#include "support/ui_fixture.h"

using namespace engine;

namespace {

class RenderTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        renderer().set_clear_color(Color::black());
    }
    Renderer& renderer() { return eng().module<Renderer>(); }
    PicturePtr frame()
    {
        frames(1);
        return renderer().capture();
    }
    // A 4 x 2 picture: left half red, right half blue, top row lighter.
    static PicturePtr two_tone()
    {
        auto p = Picture::create(4, 2, {255, 0, 0, 255});
        p->fill_rect(2, 0, 2, 2, {0, 0, 255, 255});
        p->fill_rect(0, 1, 2, 1, {255, 128, 128, 255});
        return p;
    }
    // Pixels in a box that are brighter than the background.
    static int ink(const Picture& p, Rect box)
    {
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
                n += p.pixel(x, y).r + p.pixel(x, y).g + p.pixel(x, y).b > 200;
        return n;
    }
    Text& label(std::string name, Rect screen, const char* font, int size, std::u16string text)
    {
        Text& t = make_at(std::move(name), screen).add_component<Text>();
        t.set_font(font);
        t.set_font_size(size);
        t.set_text(std::move(text));
        return t;
    }
    // The first and last columns with ink in the lower `height` rows (-1 when none).
    static std::pair<int, int> ink_columns(const Picture& p, int width, int height)
    {
        int first = -1, last = -1;
        for (int x = 0; x < width; ++x)
            if (ink(p, {static_cast<float>(x), 0, 1, static_cast<float>(height)}) > 0) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return {first, last};
    }
};

bool close(Color32 a, Color32 b, int tol = 3)
{
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Scaled pictures are filtered, so a pixel near a texel edge is a little mixed: `tol` allows that.
::testing::AssertionResult pixel_is(const Picture& p, int x, int y, Color32 want, int tol = 3)
{
    Color32 got = p.pixel(x, y);
    if (close(got, want, tol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << ","
                                         << int(got.b) << " not " << int(want.r) << "," << int(want.g) << "," << int(want.b);
}

TEST_F(RenderTest, SpritesDrawWhereTheirRectsAreInOrder)
{
    Image& img = image_at("Picture", {20, 10, 80, 40});
    img.set_sprite(Sprite::create(two_tone()));
    image_at("Cover", {90, 20, 40, 20}, {0, 1, 0, 1}); // a later sibling, on top
    Canvas& below = make_canvas("Below", -1);
    image_at("Under", {0, 0, 200, 100}, {0.2f, 0.2f, 0.2f, 1}, &below.object());
    auto shot = frame();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 200);
    EXPECT_EQ(shot->height(), 100);
    EXPECT_TRUE(pixel_is(*shot, 30, 15, {255, 0, 0, 255}));   // bottom-left quarter of the picture
    EXPECT_TRUE(pixel_is(*shot, 30, 45, {255, 128, 128, 255})); // top row is the upper half
    EXPECT_TRUE(pixel_is(*shot, 75, 15, {0, 0, 255, 255}));
    EXPECT_TRUE(pixel_is(*shot, 95, 25, {0, 255, 0, 255}));   // covered by the later sibling
    EXPECT_TRUE(pixel_is(*shot, 150, 80, {51, 51, 51, 255})); // the lower canvas shows around

    // A picture changed in memory shows changed in the next frame.
    auto uploads = renderer().stats().texture_uploads;
    img.sprite()->picture()->fill_rect(0, 0, 4, 2, {255, 255, 0, 255});
    shot = frame();
    EXPECT_TRUE(pixel_is(*shot, 30, 15, {255, 255, 0, 255}));
    EXPECT_EQ(renderer().stats().texture_uploads, uploads + 1);
    frames(3);
    EXPECT_EQ(renderer().stats().texture_uploads, uploads + 1);
}

TEST_F(RenderTest, ColourRotationScaleAndMirroring)
{
    Image& tinted = image_at("Tinted", {0, 0, 40, 40}, {0.5f, 1, 1, 1});
    tinted.set_sprite(Sprite::create(Picture::create(2, 2, {200, 100, 50, 255})));
    image_at("Bright", {50, 0, 20, 20}, {2, 0.5f, 0, 1}); // above 1 draws clamped
    Image& half = image_at("Half", {0, 60, 20, 20}, {1, 1, 1, 0.5f});
    (void)half;

    // A 20 x 10 bar turned a quarter turn about its centre stands 10 wide and 20 tall.
    Object& bar = make_at("Bar", {120, 40, 20, 10});
    bar.transform().set_pivot({0.5f, 0.5f});
    bar.transform().set_anchored_position({130, 45});
    bar.transform().set_local_euler_angles({0, 0, 90});
    bar.add_component<Image>().set_sprite(Sprite::create(two_tone()));

    // Mirrored about the vertical axis, the picture's left half shows on the right.
    Object& mirror = make_at("Mirror", {160, 10, 20, 20});
    mirror.transform().set_pivot({0.5f, 0.5f});
    mirror.transform().set_anchored_position({170, 20});
    mirror.transform().set_local_euler_angles({0, 180, 0});
    mirror.add_component<Image>().set_sprite(Sprite::create(two_tone()));

    Object& big = make_at("Scaled", {80, 70, 10, 10});
    big.transform().set_local_scale({2, 2, 1});
    big.add_component<Image>().set_color({1, 1, 0, 1});

    auto shot = frame();
    EXPECT_TRUE(pixel_is(*shot, 20, 20, {100, 100, 50, 255}));
    EXPECT_TRUE(pixel_is(*shot, 60, 10, {255, 128, 0, 255}));
    EXPECT_TRUE(pixel_is(*shot, 10, 70, {128, 128, 128, 255}));
    EXPECT_FALSE(pixel_is(*shot, 130, 52, {0, 0, 0, 255})) << "the turned bar reaches above its old top";
    EXPECT_TRUE(pixel_is(*shot, 138, 45, {0, 0, 0, 255})) << "and no longer reaches its old right end";
    EXPECT_TRUE(pixel_is(*shot, 175, 15, {255, 0, 0, 255}, 12));
    EXPECT_TRUE(pixel_is(*shot, 165, 15, {0, 0, 255, 255}, 12));
    EXPECT_TRUE(pixel_is(*shot, 98, 88, {255, 255, 0, 255})) << "scaled from its bottom-left pivot";
}

TEST_F(RenderTest, SpriteFromARectangleAndFilledImages)
{
    // The sprite is the blue right half of the picture.
    auto right_half = Sprite::create(two_tone(), {2, 0, 2, 2}, {0, 0});
    EXPECT_EQ(right_half->size(), (Vec2{2, 2}));
    Image& cut = image_at("Cut", {0, 0, 40, 40});
    cut.set_sprite(right_half);

    Image& bar = image_at("Bar", {50, 0, 100, 20}, {0, 1, 0, 1});
    bar.type = ImageType::Filled;
    bar.fill_method = FillMethod::Horizontal;
    bar.set_fill_amount(0.5f);

    Image& pie = image_at("Pie", {50, 40, 60, 60}, {1, 1, 1, 1});
    pie.type = ImageType::Filled;
    pie.fill_method = FillMethod::Radial360;
    pie.fill_origin = FillOrigin::Top;
    pie.set_fill_amount(0.25f); // clockwise from the top: the upper-right quarter

    Image& native = image_at("Native", {170, 0, 5, 5});
    native.set_sprite(right_half);
    native.set_native_size();
    EXPECT_EQ(native.transform().size(), (Vec2{2, 2}));

    auto shot = frame();
    EXPECT_TRUE(pixel_is(*shot, 10, 10, {0, 0, 255, 255}));
    EXPECT_TRUE(pixel_is(*shot, 30, 30, {0, 0, 255, 255}));
    EXPECT_TRUE(pixel_is(*shot, 70, 10, {0, 255, 0, 255}));
    EXPECT_TRUE(pixel_is(*shot, 130, 10, {0, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(*shot, 95, 85, {255, 255, 255, 255}));
    EXPECT_TRUE(pixel_is(*shot, 65, 85, {0, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(*shot, 95, 55, {0, 0, 0, 255}));
}

TEST_F(RenderTest, MaskClipsChildren)
{
    Object& mask = make_at("Mask", {20, 20, 40, 40});
    mask.add_component<RectMask>();
    image_at("Inside", {-20, -20, 200, 200}, {1, 0, 0, 1}, &mask);
    image_at("Outside", {100, 0, 20, 20}, {0, 1, 0, 1});
    auto shot = frame();
    EXPECT_TRUE(pixel_is(*shot, 40, 40, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(*shot, 10, 10, {0, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(*shot, 70, 40, {0, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(*shot, 110, 10, {0, 255, 0, 255}));
}

TEST_F(RenderTest, TextInkForLatinArabicAndMixedLines)
{
    eng().set_screen_size({400, 200});
    struct Case {
        const char* what;
        const char* font;
        std::u16string text;
    };
    const Case cases[] = {
        {"Latin", "DejaVuSans", u"Hello"},
        {"Arabic presentation forms", "Fonts/NotoNaskhArabic", u"\uFEE3\uFEAE\uFEA3\uFE92\uFE8E"},
        {"Arabic in the Latin font", "DejaVuSans", u"\uFEE3\uFEAE\uFEA3\uFE92\uFE8E"},
        {"a font that does not exist", "NoSuchFont.ttf", u"Hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Object& o = label("Label", {10, 10, 380, 100}, c.font, 40, c.text).object();
        auto shot = frame();
        EXPECT_GT(ink(*shot, {10, 10, 380, 100}), 150);
        EXPECT_EQ(ink(*shot, {0, 120, 400, 80}), 0) << "upper-left text stays in its rect";
        eng().destroy(o);
        frames(1);
    }

    // One line, Latin on the left and Arabic (which only the fallback fonts have) on the right.
    label("Mixed", {0, 0, 400, 100}, "Fonts/NotoNaskhArabic", 40, u"Hello \uFEE3\uFEAE\uFEA3\uFE92\uFE8E");
    auto shot = frame();
    int line_right = ink_columns(*shot, 400, 100).second;
    EXPECT_GT(line_right, 150);
    EXPECT_GT(ink(*shot, {0, 0, 90, 100}), 100);
    EXPECT_GT(ink(*shot, {static_cast<float>(line_right - 60), 0, 60, 100}), 100);
}

TEST_F(RenderTest, TextIsDrawnInTheOrderGiven)
{
    // A tall thin alef, then a wide low seen: drawn left to right as given, the tall stroke is on
    // the left. A reordering renderer would put it on the right.
    label("Label", {0, 0, 200, 100}, "Fonts/NotoNaskhArabic", 60, u"\uFE8D\uFEB1");
    auto shot = frame();
    auto [first, last] = ink_columns(*shot, 200, 100);
    ASSERT_GT(last, first + 20);
    auto column_top = [&](int x) {
        for (int y = 99; y >= 0; --y)
            if (ink(*shot, {static_cast<float>(x), static_cast<float>(y), 1, 1}))
                return y;
        return -1;
    };
    int left_top = 0, right_top = 0;
    for (int x = first; x < first + 12; ++x)
        left_top = std::max(left_top, column_top(x));
    for (int x = last - 12; x <= last; ++x)
        right_top = std::max(right_top, column_top(x));
    EXPECT_GT(left_top, right_top + 10);
}

TEST_F(RenderTest, TextWrapsAlignsAndIsNotRasterisedAgainUnchanged)
{
    Text& t = label("Label", {0, 0, 120, 100}, "DejaVuSans", 20, u"one two three four five six");
    t.set_alignment(TextAnchor::UpperRight);
    frames(1);
    auto before = t.rasterisations();
    frames(5);
    EXPECT_EQ(t.rasterisations(), before);
    t.set_color({1, 0, 0, 1}); // colour is applied when drawn
    frames(2);
    EXPECT_EQ(t.rasterisations(), before);
    t.set_text(u"one two three four five six seven");
    frames(2);
    EXPECT_EQ(t.rasterisations(), before + 1);

    EXPECT_GT(t.preferred_size().x, 120) << "unwrapped, the text is wider than its rect";
    EXPECT_GT(t.preferred_size().y, 50) << "wrapped, it takes several lines";
    auto shot = renderer().capture();
    EXPECT_GT(ink(*shot, {0, 0, 120, 60}), 50) << "lines below the first";
    EXPECT_EQ(ink(*shot, {130, 0, 70, 100}), 0) << "wrapped inside its width";
}

// Start-up draws its first frame without decoding the pictures that frame does not show.
TEST_F(RenderTest, PictureFilesDecodeWhenFirstDrawnOrOneAFrameFromTheSecondFrame)
{
    test_support::TempDir dir;
    std::vector<PicturePtr> loaded;
    const Color32 colours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 3; ++i) {
        const auto file = dir / ("p" + std::to_string(i) + ".png");
        ASSERT_TRUE(Picture::create(8 + i, 4, colours[i])->save_png(file));
        auto p = Picture::load_file(file);
        ASSERT_TRUE(p);
        EXPECT_FALSE((*p)->decoded());
        EXPECT_EQ((*p)->size(), (Vec2{static_cast<float>(8 + i), 4})); // from the header
        loaded.push_back(*p);
    }
    // The first is shown, the second kept hidden, the third used nowhere.
    image_at("Shown", {0, 0, 10, 10}).set_sprite(Sprite::create(loaded[0]));
    Image& hidden = image_at("Hidden", {20, 0, 10, 10});
    hidden.set_sprite(Sprite::create(loaded[1]));
    hidden.object().set_active(false);

    auto first = frame();
    EXPECT_TRUE(pixel_is(*first, 5, 5, colours[0]));
    EXPECT_TRUE(loaded[0]->decoded());
    EXPECT_FALSE(loaded[1]->decoded());
    EXPECT_FALSE(loaded[2]->decoded());
    frames(1); // the oldest still waiting
    EXPECT_TRUE(loaded[1]->decoded());
    EXPECT_FALSE(loaded[2]->decoded());
    frames(1);
    EXPECT_TRUE(loaded[2]->decoded());
    EXPECT_EQ(loaded[2]->pixel(3, 2), colours[2]);
}

// A scene builder loads its pictures before its canvas brings the renderer in; they still
// decode over the frames rather than on their first draw.
using PictureFilesLoadedBeforeTheRenderer = EngineTest;
TEST_F(PictureFilesLoadedBeforeTheRenderer, DecodeOneAFrameFromTheSecondFrame)
{
    ASSERT_EQ(eng().find_module<Renderer>(), nullptr);
    test_support::TempDir dir;
    std::vector<PicturePtr> loaded;
    for (int i = 0; i < 2; ++i) {
        const auto file = dir / ("p" + std::to_string(i) + ".png");
        ASSERT_TRUE(Picture::create(6, 3 + i, {0, 128, 255, 255})->save_png(file));
        auto p = Picture::load_file(file);
        ASSERT_TRUE(p);
        loaded.push_back(*p);
    }
    frames(1);
    EXPECT_FALSE(loaded[0]->decoded());
    EXPECT_FALSE(loaded[1]->decoded());
    frames(1);
    EXPECT_TRUE(loaded[0]->decoded());
    EXPECT_FALSE(loaded[1]->decoded());
    frames(1);
    EXPECT_TRUE(loaded[1]->decoded());
    EXPECT_EQ(loaded[1]->pixel(5, 3), (Color32{0, 128, 255, 255}));
}

// A file read ahead (at start-up, before any engine) is the picture its next load gives, once:
// the file written anew after it is read, the first load still shows what was read. What no
// load took goes with drop_prefetched; a missing file is left to its load to report.
TEST_F(PictureFilesLoadedBeforeTheRenderer, APrefetchedFileIsWhatItsNextLoadGivesOnce)
{
    test_support::TempDir dir;
    const auto file = dir / "early.png";
    const Color32 before{10, 20, 30, 255}, after{200, 100, 0, 255};
    auto write = [&](Color32 c) { ASSERT_TRUE(Picture::create(6, 4, c)->save_png(file)); };
    write(before);
    Picture::prefetch_file(file);
    Picture::prefetch_file(dir / "missing.png");
    write(after);
    auto first = Picture::load_file(file);
    auto second = Picture::load_file(file);
    ASSERT_TRUE(first && second);
    EXPECT_EQ((*first)->pixel(5, 3), before);
    EXPECT_EQ((*second)->pixel(5, 3), after);
    EXPECT_FALSE(Picture::load_file(dir / "missing.png"));

    Picture::prefetch_file(file);
    write(before);
    Picture::drop_prefetched();
    auto third = Picture::load_file(file);
    ASSERT_TRUE(third);
    EXPECT_EQ((*third)->pixel(5, 3), before);
}

// A background prefetched with its copy at the screen's size draws the same pixels as one
// loaded plainly, the copy made on the decoding thread taken once, by that first draw.
TEST_F(RenderTest, APrefetchedCopyDrawsWhatTheRenderersOwnCopyDraws)
{
    test_support::TempDir dir;
    const auto file = dir / "background.png";
    auto painted = Picture::create(400, 200, {30, 90, 160, 255});
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 200; y += 3)
            painted->set_pixel(x, y, {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y), 200, 255});
    ASSERT_TRUE(painted->save_png(file));
    std::vector<PicturePtr> shots;
    for (const bool prefetched : {false, true}) {
        if (prefetched)
            Picture::prefetch_file(file, 200, 100);
        auto picture = Picture::load_file(file);
        ASSERT_TRUE(picture);
        Image& image = image_at(prefetched ? "Prefetched" : "Plain", {0, 0, 200, 100});
        image.set_sprite(Sprite::create(*picture));
        shots.push_back(frame());
        image.object().set_active(false);
        EXPECT_EQ((*picture)->take_premade_copy(200, 100), nullptr) << "taken by the draw, or never made";
    }
    ASSERT_TRUE(shots[0] && shots[1]);
    EXPECT_EQ(shots[0]->rgb_bytes(), shots[1]->rgb_bytes());
    EXPECT_EQ(renderer().stats().scaled_copies, 2);

    Picture::prefetch_file(file, 200, 100);
    auto undrawn = Picture::load_file(file);
    ASSERT_TRUE(undrawn);
    EXPECT_EQ((*undrawn)->take_premade_copy(100, 50), nullptr) << "another size";
    EXPECT_NE((*undrawn)->take_premade_copy(200, 100), nullptr);
    EXPECT_EQ((*undrawn)->take_premade_copy(200, 100), nullptr) << "once";
}

// Whether every pixel is opaque: known from the file's decode, and found again after a change.
TEST_F(RenderTest, PicturesKnowWhetherTheyAreOpaqueAcrossChanges)
{
    test_support::TempDir dir;
    const auto solid = dir / "solid.png";
    const auto see_through = dir / "see_through.png";
    ASSERT_TRUE(Picture::create(5, 5, {200, 10, 10, 255})->save_png(solid));
    auto half = Picture::create(5, 5, {200, 10, 10, 255});
    half->set_pixel(2, 2, {0, 0, 0, 0});
    ASSERT_TRUE(half->save_png(see_through));
    auto a = Picture::load_file(solid);
    auto b = Picture::load_file(see_through);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE((*a)->opaque());
    EXPECT_FALSE((*b)->opaque());
    (*a)->set_pixel(0, 0, {0, 0, 0, 128});
    EXPECT_FALSE((*a)->opaque());
    (*b)->set_pixel(2, 2, {1, 2, 3, 255});
    EXPECT_TRUE((*b)->opaque());
}

// The app's plain pictures (8-bit RGB and RGBA) decode on a path of their own, and opaque ones
// take a conversion of their own; both must give SDL_image's pixels. Every shipped picture, and
// one file of each kind that goes to SDL_image instead.
TEST_F(RenderTest, PictureFilesHaveTheSamePixelsAsSdlImageGives)
{
    const std::filesystem::path content = STORYBOOK_CONTENT_DIR;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content))
        if (entry.path().extension() == ".png")
            files.push_back(entry.path());
    for (const char* kind : {"palette_clear", "grey", "grey_alpha", "rgb16", "rgb_clear", "rgba"})
        files.push_back(std::filesystem::path(STORYBOOK_TEST_FIXTURES_DIR) / "png_kinds" / (std::string(kind) + ".png"));
    ASSERT_GT(files.size(), 100u);

    // An opaque one, converted by SDL itself.
    const auto icon = content / "books" / "little-cloud" / "icon.png";
    SurfacePtr raw(IMG_Load(icon.string().c_str()));
    ASSERT_TRUE(raw);
    ASSERT_EQ(raw->format->format, SDL_PIXELFORMAT_RGB24) << "the file is no longer an opaque one";
    SurfacePtr converted(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(converted);

    auto same = [](const SDL_Surface* got, const SDL_Surface* expected) {
        if (got->w != expected->w || got->h != expected->h)
            return false;
        for (int y = 0; y < got->h; ++y)
            if (std::memcmp(static_cast<const std::uint8_t*>(got->pixels) + y * got->pitch,
                            static_cast<const std::uint8_t*>(expected->pixels) + y * expected->pitch, static_cast<std::size_t>(got->w) * 4) != 0)
                return false;
        return true;
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        auto loaded = Picture::load_file(file);
        ASSERT_TRUE(loaded);
        EXPECT_FALSE((*loaded)->decoded()) << "decoded when first needed";
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Decoded at once, by SDL_image.
        auto expected = Picture::load_bytes(bytes);
        ASSERT_TRUE(expected);
        EXPECT_TRUE(same((*loaded)->surface(), (*expected)->surface()));
        if (file == icon) {
            EXPECT_TRUE(same((*loaded)->surface(), converted.get()));
        }
    }
}

TEST_F(RenderTest, APictureFileThatFailsLateStaysClearAtItsSize)
{
    test_support::TempDir dir;
    const auto file = dir / "cut.png";
    auto bytes = Picture::create(6, 3, {255, 255, 255, 255})->encode_png();
    ASSERT_TRUE(bytes);
    bytes->resize(40); // the header, then nothing
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), 40);
    std::vector<std::string> errors;
    const int listener = add_log_listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error)
            errors.emplace_back(line);
    });
    auto p = Picture::load_file(file);
    ASSERT_TRUE(p);
    EXPECT_EQ((*p)->pixel(1, 1), (Color32{0, 0, 0, 0}));
    EXPECT_EQ((*p)->size(), (Vec2{6, 3}));
    // A changed byte in the pixel data, which the chunk's checksum catches.
    auto changed = Picture::create(6, 3, {255, 255, 255, 255})->encode_png();
    ASSERT_TRUE(changed);
    const std::string text(changed->begin(), changed->end());
    const std::size_t data = text.find("IDAT");
    ASSERT_NE(data, std::string::npos);
    (*changed)[data + 6] ^= 0x10;
    std::ofstream(dir / "changed.png", std::ios::binary).write(reinterpret_cast<const char*>(changed->data()), static_cast<std::streamsize>(changed->size()));
    auto q = Picture::load_file(dir / "changed.png");
    ASSERT_TRUE(q);
    EXPECT_EQ((*q)->pixel(1, 1), (Color32{0, 0, 0, 0}));
    remove_log_listener(listener);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("cut.png"), std::string::npos);
    EXPECT_NE(errors[1].find("changed.png"), std::string::npos);

    // A file that does not even start as a picture still fails when it is loaded.
    std::ofstream(dir / "junk.png") << "not a picture";
    EXPECT_FALSE(Picture::load_file(dir / "junk.png"));
}

TEST_F(RenderTest, CapturesEncodeAndDecode)
{
    image_at("Red", {0, 0, 100, 100}, {1, 0, 0, 1});
    frames(1);
    auto part = renderer().capture({50, 0, 100, 50});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->width(), 100);
    EXPECT_EQ(part->height(), 50);
    EXPECT_TRUE(pixel_is(*part, 10, 10, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(*part, 90, 10, {0, 0, 0, 255}));
    EXPECT_EQ(part->rgb_bytes().size(), 100u * 50u * 3u);

    auto png = part->encode_png();
    ASSERT_TRUE(png);
    auto back = Picture::load_bytes(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)->pixel(10, 10), part->pixel(10, 10));
    auto jpeg = part->encode_jpeg();
    ASSERT_TRUE(jpeg);
    auto sprite = Sprite::load_bytes(*jpeg);
    ASSERT_TRUE(sprite);
    EXPECT_EQ((*sprite)->size(), (Vec2{100, 50}));
    EXPECT_TRUE(close((*sprite)->picture()->pixel(10, 10), {255, 0, 0, 255}, 12));

    std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_FALSE(Picture::load_bytes(junk));
    EXPECT_FALSE(Picture::load_bytes({}));
    EXPECT_FALSE(Picture::load_file("/no/such/picture.png"));

    // The target follows the screen size.
    eng().set_screen_size({64, 32});
    frames(1);
    auto small = renderer().capture();
    EXPECT_EQ(small->width(), 64);
    EXPECT_EQ(small->height(), 32);
}

} // namespace
