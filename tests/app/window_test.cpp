// The window backend end to end: a real window on a private X display, a click made of SDL
// events, and the window's own pixels read back.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/scenes.h"
#include "core/core_services.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "engine/render/sdl_events.h"
#include "engine/render/window.h"
#include "support/app_process.h"
#include "support/private_display.h"
#include "support/temp_dir.h"

namespace {

void push_button(SDL_Window* window, Uint32 type, int x, int y)
{
    SDL_Event ev{};
    ev.type = type;
    ev.button.windowID = SDL_GetWindowID(window);
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = x;
    ev.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

bool near(engine::Color32 got, engine::Color want, int tolerance = 6)
{
    const engine::Color32 w = engine::Color32::from(want);
    return std::abs(got.r - w.r) <= tolerance && std::abs(got.g - w.g) <= tolerance && std::abs(got.b - w.b) <= tolerance;
}

TEST(Window, PlaceholderDrawsInARealWindowAndItsButtonAnswersAClick)
{
    test_support::PrivateDisplay display;
    if (!display.name())
        GTEST_SKIP() << "no private X display (is Xvfb installed?)";
    setenv("DISPLAY", display.name()->c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        test_support::TempDir dir;
        engine::EngineConfig config;
        config.data_dir = dir.path();
        engine::Engine e(config);
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        register_scenes(e);
        engine::Renderer& renderer = e.module<engine::Renderer>();
        ASSERT_TRUE(renderer.open_window("Storybook"));
        ASSERT_TRUE(renderer.has_window());
        SDL_Window* window = renderer.window()->sdl_window();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        ASSERT_EQ(w, 540);
        ASSERT_EQ(h, 960);
        // Xvfb's OpenGL is always a software rasteriser, so SDL's software renderer draws, and
        // it has no vsync to trust.
        EXPECT_EQ(renderer.window()->description().rfind("software (", 0), 0u) << renderer.window()->description();
        EXPECT_FALSE(renderer.window()->vsync());
        e.load_scene("placeholder");
        engine::EventPump events;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                events.pump(e, engine::WhileHidden::Run);
                e.step(1.0 / 60.0);
            }
        };
        frames(90); // the entrances are over

        // The window's own pixels: the calm background and the blue button, left of its label.
        engine::PicturePtr shot = renderer.capture();
        ASSERT_TRUE(shot);
        ASSERT_EQ(shot->width(), 540);
        ASSERT_EQ(shot->height(), 960);
        EXPECT_TRUE(near(shot->pixel(20, 480), {0.98f, 0.96f, 0.92f, 1}));
        EXPECT_TRUE(near(shot->pixel(150, 170), {0.35f, 0.45f, 0.85f, 1}));

        // A click in the middle of the button (window pixels, y down) punches it.
        engine::Object* button = e.find_object("Button");
        ASSERT_NE(button, nullptr);
        const float rest = button->transform().local_scale().x;
        auto widest_change = [&](int n) {
            float widest = 0;
            for (int i = 0; i < n; ++i) {
                frames(1);
                widest = std::max(widest, std::abs(button->transform().local_scale().x - rest));
            }
            return widest;
        };
        EXPECT_EQ(widest_change(20), 0) << "the button changed size before any click";
        push_button(window, SDL_MOUSEBUTTONDOWN, 270, 960 - 170);
        frames(1);
        push_button(window, SDL_MOUSEBUTTONUP, 270, 960 - 170);
        EXPECT_GT(widest_change(20), 0.01f) << "the button did not punch";
        // A click beside the button does nothing to it.
        frames(120);
        push_button(window, SDL_MOUSEBUTTONDOWN, 40, 40);
        frames(1);
        push_button(window, SDL_MOUSEBUTTONUP, 40, 40);
        EXPECT_EQ(widest_change(20), 0);
    }
    // SDL's video stays up until the process ends: quitting it unloads the X libraries, and the
    // leak checker could then no longer tell whose leftovers it finds.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

// The app in a window says once, at the start, which renderer draws and that the limiter paces it.
TEST(Window, AppLogsItsSoftwareRendererAndLimiterOnce)
{
    test_support::PrivateDisplay display;
    if (!display.name())
        GTEST_SKIP() << "no private X display (is Xvfb installed?)";
    test_support::TempDir dir;
    auto run = test_support::run_app(STORYBOOK_APP, {"--data-dir", (dir / "data").string(), "--frames", "30"},
        {"DISPLAY=" + *display.name(), "SDL_VIDEODRIVER=x11"});
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string line = "renderer: software (";
    const auto at = run.output.find(line);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("pacing: a frame limiter at 60 frames a second (no vsync)"), std::string::npos) << run.output;
}

} // namespace
