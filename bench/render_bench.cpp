// One offscreen 540 x 960 frame of a typical screen (a full-screen background, 10 sprites and 5
// text labels) through the whole engine frame, against a bare SDL program that draws the same
// textures at the same places with the same software renderer. Prints the ratio of the two.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_ratio.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSprites = 10;
constexpr int kLabels = 5;

PicturePtr background_picture()
{
    auto p = Picture::create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        p->fill_rect(0, y, kWidth, 1, {static_cast<std::uint8_t>(100 + y / 8), 170, 230, 255});
    return p;
}

PicturePtr sprite_picture(int i)
{
    auto p = Picture::create(96, 96, {0, 0, 0, 0});
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            if ((x - 48) * (x - 48) + (y - 48) * (y - 48) < 46 * 46)
                p->set_pixel(x, y, {static_cast<std::uint8_t>(40 * i), 200, static_cast<std::uint8_t>(255 - 20 * i), 255});
    return p;
}

Rect sprite_rect(int i) { return {static_cast<float>(20 + (i % 5) * 100), static_cast<float>(150 + (i / 5) * 300), 96, 96}; }
Rect label_rect(int i) { return {20, static_cast<float>(40 + i * 170), 500, 40}; }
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
    SurfacePtr surface;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
    std::vector<std::pair<std::unique_ptr<SDL_Texture, TextureDeleter>, SDL_FRect>> draws;

    explicit BareScreen(EngineScreen& source)
    {
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        auto add = [&](SDL_Surface* s, Rect r) {
            std::unique_ptr<SDL_Texture, TextureDeleter> t(SDL_CreateTextureFromSurface(renderer.get(), s));
            SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeLinear);
            draws.emplace_back(std::move(t), SDL_FRect{r.x, kHeight - r.y - r.height, r.width, r.height});
        };
        add(background_picture()->surface(), {0, 0, kWidth, kHeight});
        for (int i = 0; i < kSprites; ++i)
            add(sprite_picture(i)->surface(), sprite_rect(i));
        // The labels' glyphs, made once by the engine's own rasteriser.
        Object& root = *source.engine->active_scene().root(0);
        for (std::size_t i = 0; i < root.child_count(); ++i) {
            Text* t = root.child(i)->get_component<Text>();
            if (!t)
                continue;
            TextBlock b = t->block(1);
            SurfacePtr glyphs = rasterise_text(*b.chain, b.layout, b.pixel_width, b.pixel_height, b.align_x, b.top);
            Rect box = b.box;
            Vec3 at = t->transform().transform_point({box.x, box.y});
            add(glyphs.get(), {at.x, at.y, box.width, box.height});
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
        SDL_RenderFlush(renderer.get());
    }
};

std::unique_ptr<EngineScreen> g_engine;
std::unique_ptr<BareScreen> g_bare;

void BM_EngineFrame(benchmark::State& state)
{
    for (auto _ : state)
        g_engine->engine->step(1.0 / 60);
    state.counters["quads"] = static_cast<double>(g_engine->renderer->stats().quads) / static_cast<double>(g_engine->renderer->stats().frames);
}

void BM_BareSdlFrame(benchmark::State& state)
{
    for (auto _ : state)
        g_bare->draw();
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareSdlFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_engine = std::make_unique<EngineScreen>();
    g_bare = std::make_unique<BareScreen>(*g_engine);
    benchmark::Initialize(&argc, argv);
    bench::GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::print_goals(reporter.results, {bench::time_ratio_goal("engine frame / bare SDL frame", "BM_EngineFrame", "BM_BareSdlFrame", 1.3)});
    g_bare.reset();
    g_engine.reset();
    benchmark::Shutdown();
    return 0;
}
