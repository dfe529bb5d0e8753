// One offscreen 540 x 960 frame of a typical screen (a full-screen background, 10 sprites and 5
// text labels) through the whole engine frame, against a bare SDL program that draws the same
// textures at the same places with the same software renderer; prints the ratio of the two. Then
// a headless frame of each of the app's own screens, as `storybook --headless` runs it (tweens,
// effects and all), against its time budget.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fonts.h"
#include "app/scenes.h"
#include "bench/bench_ratio.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/platform_reset.h"
#include "core/startup_preferences.h"
#include "core/zomiq.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/services/prefs.h"
#include "net/server_protocol.h"
#include "text/text_shaper_hooks.h"

namespace {

using namespace engine;

// Three benchmark functions and a main that turns their timings into goals. EngineScreen builds a
// canvas through the engine; BareScreen reads that finished canvas once for its label glyphs and
// rebuilds the remaining pictures from the same helpers, so both sides draw equal pixels at equal
// places. AppScreen starts the platform, loads one registered scene and steps it past its
// entrances. Set-up stays outside the timed loops, and each engine is gone before another is made.
// Scene benchmarks are registered at run time, before the runner starts.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSprites = 10;
constexpr int kLabels = 5;

PicturePtr background_picture()
{
    auto p = Picture::create(kWidth, kHeight);
    // One row at a time, with red rising from 100 at y = 0 to 219 at y = 959 (100 + 959 / 8),
    // which still fits a byte.
    for (int y = 0; y < kHeight; ++y)
        p->fill_rect(0, y, kWidth, 1, {static_cast<std::uint8_t>(100 + y / 8), 170, 230, 255});
    return p;
}

PicturePtr sprite_picture(int i)
{
    auto p = Picture::create(96, 96, {0, 0, 0, 0});
    // An opaque disc of radius just under 46 around (48, 48); the corners keep the transparent
    // fill, so the sprites need alpha blending. Red wraps modulo 256 from i = 7 (280 becomes 24),
    // which still gives each sprite its own colour.
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            if ((x - 48) * (x - 48) + (y - 48) * (y - 48) < 46 * 46)
                p->set_pixel(x, y, {static_cast<std::uint8_t>(40 * i), 200, static_cast<std::uint8_t>(255 - 20 * i), 255});
    return p;
}

// Two rows of five, measured from the lower left corner: sprite 7 lands at x = 20 + 2 * 100 = 220,
// y = 150 + 300 = 450.
Rect sprite_rect(int i) { return {static_cast<float>(20 + (i % 5) * 100), static_cast<float>(150 + (i / 5) * 300), 96, 96}; }
Rect label_rect(int i) { return {20, static_cast<float>(40 + i * 170), 500, 40}; }
// Adding i to the character '1' gives a single digit, so this works for up to nine labels.
std::u16string label_text(int i) { return u"Page " + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u": once upon a time"; }

// The engine's screen: built once, then one frame per iteration.
struct EngineScreen {
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;

    EngineScreen()
    {
        EngineConfig config;
        config.screen_size = {kWidth, kHeight};
        engine = std::make_unique<Engine>(config);
        renderer = &engine->module<Renderer>();
        Object& root = engine->create_object("Canvas");
        root.add_component<Canvas>();
        auto place = [&](std::string name, Rect r) -> Object& {
            Object& o = engine->create_object(std::move(name), &root);
            // With anchors and pivot all at the parent's lower left corner, the anchored position
            // is the rectangle's own corner and the size delta its full size. BareScreen relies on
            // this when it reuses the same rectangles.
            o.transform().set_anchors({0, 0}, {0, 0});
            o.transform().set_pivot({0, 0});
            o.transform().set_anchored_position({r.x, r.y});
            o.transform().set_size_delta(r.size());
            return o;
        };
        place("Background", {0, 0, kWidth, kHeight}).add_component<Image>().set_sprite(Sprite::create(background_picture()));
        for (int i = 0; i < kSprites; ++i)
            place("Sprite", sprite_rect(i)).add_component<Image>().set_sprite(Sprite::create(sprite_picture(i)));
        for (int i = 0; i < kLabels; ++i) {
            Text& t = place("Label", label_rect(i)).add_component<Text>();
            t.set_font_size(28);
            t.set_color({0.1f, 0.1f, 0.2f, 1});
            t.set_text(label_text(i));
        }
        // One frame before any timing, so first-frame work stays out of the measured loop and the
        // labels have been through a frame before BareScreen reads them.
        engine->step(1.0 / 60);
    }
};

// The same textures, drawn straight with SDL: what a hand-written frame costs.
struct BareScreen {
    struct TextureDeleter {
        void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    // Declaration order matters: members are destroyed in reverse, so textures go before the
    // renderer they belong to, and the renderer before the surface it draws into.
    SurfacePtr surface;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::vector<std::pair<std::unique_ptr<SDL_Texture, TextureDeleter>, SDL_FRect>> draws;

    explicit BareScreen(EngineScreen& source)
    {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        auto add = [&](SDL_Surface* s, Rect r) {
            std::unique_ptr<SDL_Texture, TextureDeleter> t(SDL_CreateTextureFromSurface(renderer.get(), s));
            // Blending and linear filtering are set on every texture, the opaque background
            // included.
            SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
            // SDL measures y downwards from the top, the rectangles upwards from the bottom.
            // Sprite 7 at y = 450, 96 high, goes to 960 - 450 - 96 = 414.
            draws.emplace_back(std::move(t), SDL_FRect{r.x, kHeight - r.y - r.height, r.width, r.height});
        };
        add(background_picture()->surface(), {0, 0, kWidth, kHeight});
        for (int i = 0; i < kSprites; ++i)
            add(sprite_picture(i)->surface(), sprite_rect(i));
        // The labels' glyphs, made once by the engine's own rasteriser.
        Object& root = *source.engine->active_scene().root(0);
        // Children without a Text, here the background and the sprites, are skipped because they
        // were added above. The labels follow them, as in the engine's child order.
        for (std::size_t i = 0; i < root.child_count(); ++i) {
            Text* t = root.child(i)->get_component<Text>();
            if (!t)
                continue;
            TextBlock b = t->block(1);
            SurfacePtr glyphs = rasterise_text(*b.chain, b.layout, b.pixel_width, b.pixel_height, b.align_x, b.top, b.left);
            Rect box = b.box;
            // The text box is in the label's own coordinates; its corner is moved out of them
            // before add() flips y.
            Vec3 at = t->transform().transform_point({box.x, box.y});
            add(glyphs.get(), {at.x, at.y, box.width, box.height});
            // The engine label's colour in bytes: 0.1 * 255 rounds to 26 and 0.2 * 255 is 51.
            // Change it together with set_color in EngineScreen.
            SDL_SetTextureColorMod(draws.back().first.get(), 26, 26, 51);
        }
    }

    void draw()
    {
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        for (auto& [t, dst] : draws)
            SDL_RenderCopyF(renderer.get(), t.get(), nullptr, &dst);
        // SDL may queue draw commands; flushing makes each iteration pay for its own drawing.
        SDL_RenderFlush(renderer.get());
    }
};

// A fresh data folder of the app's, removed when the benchmark ends.
struct DataFolder {
    std::filesystem::path dir;
    DataFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "render-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, hence the writable string, and returns null on
        // failure, which leaves dir empty.
        if (char* made = mkdtemp(pattern.data()))
            dir = made;
    }
    ~DataFolder()
    {
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// One of the app's screens, loaded as the app loads it and run until its entrances are over:
// the platform started on its own preferences store, in English, with a server that refuses at
// once, so the account screens draw what they draw offline.
struct AppScreen {
    // Destroyed in reverse order: the store closes before its folder is removed.
    DataFolder data;
    std::unique_ptr<PrefsStore> prefs;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;

    explicit AppScreen(const char* scene)
    {
        ResetPlatformState();
        prefs = std::make_unique<PrefsStore>(data.dir / "prefs.sqlite");
        // A borrowed pointer: AppScreen keeps owning the store, which outlives the engine.
        CoreServices::get().prefs = prefs.get();
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        install_text_shapers();
        FromZomiq::get().URL = "http://127.0.0.1:9";
        EngineConfig config;
        config.screen_size = {kWidth, kHeight};
        config.data_dir = data.dir;
        engine = std::make_unique<Engine>(config);
        renderer = &engine->module<Renderer>();
        register_app_fonts(engine->module<FontLibrary>());
        register_scenes(*engine);
        WriteServerPreferences();
        InstallServerProtocol();
        Zomiq::init();
        Zomiq::SetLang(0);
        engine->load_scene(scene);
        // 240 steps of 1/60 s make four seconds of scene time.
        for (int i = 0; i < 240; ++i)
            engine->step(1.0 / 60);
    }
    ~AppScreen()
    {
        // The engine goes first, while the platform state and the preferences store still exist.
        engine.reset();
        ResetPlatformState();
    }
};

double per_frame(const Renderer& r, std::int64_t count)
{
    // At least one frame is assumed, so a renderer that has drawn nothing gives no division by
    // zero.
    return static_cast<double>(count) / static_cast<double>(std::max<std::int64_t>(1, r.stats().frames));
}

// Engines are made inside each benchmark: one engine runs at a time.
void BM_EngineFrame(benchmark::State& state)
{
    EngineScreen screen;
    for (auto _ : state)
        screen.engine->step(1.0 / 60);
    state.counters["quads"] = per_frame(*screen.renderer, screen.renderer->stats().quads);
}

void BM_BareSdlFrame(benchmark::State& state)
{
    std::unique_ptr<BareScreen> bare;
    {
        // The source engine ends with this block, before timing starts; BareScreen keeps textures
        // of its own and no reference to it.
        EngineScreen source;
        bare = std::make_unique<BareScreen>(source);
    }
    for (auto _ : state)
        bare->draw();
}

void BM_AppScreenFrame(benchmark::State& state, const char* scene)
{
    AppScreen screen(scene);
    // Snapshots taken after the warm-up, so the uploads counter covers the measured frames alone:
    // 12 uploads over 300 frames give 0.04.
    auto uploads = screen.renderer->stats().texture_uploads;
    auto frames = screen.renderer->stats().frames;
    for (auto _ : state)
        screen.engine->step(1.0 / 60);
    state.counters["quads"] = per_frame(*screen.renderer, screen.renderer->stats().quads);
    state.counters["uploads"] = static_cast<double>(screen.renderer->stats().texture_uploads - uploads)
        / static_cast<double>(std::max<std::int64_t>(1, screen.renderer->stats().frames - frames));
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

constexpr double kAppFrameGoalMs = 3.0;

} // namespace

int main(int argc, char** argv)
{
    // Set before any engine exists, replacing values from the environment, so no display or sound
    // device is needed.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Every screen the app registers, each against the same budget.
    std::vector<bench::Goal> goals{bench::time_ratio_goal("engine frame / bare SDL frame", "BM_EngineFrame", "BM_BareSdlFrame", 1.3)};
    // Each registered benchmark holds a raw pointer into these strings, so the vector must outlive
    // the run and stay unchanged after registration.
    static std::vector<std::string> scenes = scene_names();
    for (const std::string& scene : scenes) {
        // The same name registers the benchmark and finds its result below; the two must match.
        std::string name = "BM_AppScreenFrame/" + scene;
        benchmark::RegisterBenchmark(name.c_str(), BM_AppScreenFrame, scene.c_str())->Unit(benchmark::kMicrosecond);
        goals.push_back({scene + " screen, headless frame",
                         [name](const bench::Results& r) {
                             // Seconds become milliseconds, 0.0021 giving 2.1 against the 3.0
                             // goal. A missing result is passed on as no value.
                             auto s = r.seconds(name);
                             return s ? std::optional(*s * 1e3) : std::nullopt;
                         },
                         kAppFrameGoalMs, true, "ms"});
    }
    return bench::run_benchmarks(argc, argv, goals);
}
