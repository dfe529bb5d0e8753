// The window backend end to end: a real window on a private X display, a click made of SDL
// events, and the window's own pixels read back.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/app_fonts.h"
#include "app/scenes.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/platform_reset.h"
#include "core/startup_preferences.h"
#include "core/zomiq.h"
#include "engine/render/font_library.h"
#include "engine/services/prefs.h"
#include "engine/ui/ui_system.h"
#include "net/server_protocol.h"
#include "text/text_shaper_hooks.h"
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
        EXPECT_TRUE(near(shot->pixel(150, 170), {0.25f, 0.35f, 0.75f, 1}));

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

// A child's road through the app in a real window, by clicks alone: a book from the menu, read
// page by page to its end, home again, then About and from there a platform screen.
TEST(Window, ABookIsReadToItsEndAndAPlatformScreenOpensFromTheMenuByClicks)
{
    test_support::PrivateDisplay display;
    if (!display.name())
        GTEST_SKIP() << "no private X display (is Xvfb installed?)";
    setenv("DISPLAY", display.name()->c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        ResetPlatformState();
        test_support::TempDir dir;
        engine::PrefsStore prefs(dir / "prefs.sqlite");
        CoreServices::get().prefs = &prefs;
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        CoreServices::get().quit = [] {};
        install_text_shapers();
        FromZomiq::get().URL = "http://127.0.0.1:9"; // refuses at once: the screens go offline
        engine::EngineConfig config;
        config.data_dir = dir.path();
        engine::Engine e(config);
        register_app_fonts(e.module<engine::FontLibrary>());
        register_scenes(e);
        WriteServerPreferences();
        InstallServerProtocol();
        engine::Renderer& renderer = e.module<engine::Renderer>();
        ASSERT_TRUE(renderer.open_window("Storybook"));
        SDL_Window* window = renderer.window()->sdl_window();
        Zomiq::init();
        Zomiq::SetLang(0);
        prefs.set_int("FirstTime", 1);
        e.load_scene("start");

        engine::EventPump events;
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                events.pump(e, engine::WhileHidden::Run);
                e.step(1.0 / 60.0);
            }
        };
        auto wait_for_scene = [&](const std::string& name) {
            for (int i = 0; i < 900 && e.active_scene_name() != name; ++i)
                frames(1);
            frames(90); // its entrances
            return e.active_scene_name() == name;
        };
        // A click in the middle of an object, in window pixels (y down).
        auto click = [&](const char* root, const char* path) {
            engine::Object* r = e.find_object(root);
            engine::Object* o = r && path ? r->find_child(path) : r;
            if (!o)
                return false;
            const engine::Vec2 c = engine::screen_bounds(o->transform()).center();
            const int x = static_cast<int>(c.x), y = 960 - static_cast<int>(c.y);
            push_button(window, SDL_MOUSEBUTTONDOWN, x, y);
            frames(1);
            push_button(window, SDL_MOUSEBUTTONUP, x, y);
            frames(1);
            return true;
        };

        ASSERT_TRUE(wait_for_scene("start"));
        ASSERT_TRUE(click("Menu", "little-cloud"));
        ASSERT_TRUE(wait_for_scene("LittleCloud"));
        // Page by page until the book hands over to its end.
        for (int page = 0; page < 40 && e.active_scene_name() == "LittleCloud"; ++page) {
            ASSERT_TRUE(click("Book", "Next"));
            frames(60);
        }
        ASSERT_TRUE(wait_for_scene("End"));
        ASSERT_TRUE(click("End", "home"));
        ASSERT_TRUE(wait_for_scene("start"));

        ASSERT_TRUE(click("Menu", "about"));
        ASSERT_TRUE(wait_for_scene("About"));
        ASSERT_TRUE(click("About", "Platform/go_friends"));
        EXPECT_TRUE(wait_for_scene("ZomiqFriends"));
        CoreServices::get().prefs = nullptr;
        ResetPlatformState();
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

} // namespace
