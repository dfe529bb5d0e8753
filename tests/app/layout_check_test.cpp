// Every scene the app registers, in every shipped language, logged out on a first run and
// logged in with the fixture user against the fake server: once the scene has settled, the
// layout check finds nothing (support/layout_check.h says what it looks for). With
// LAYOUT_CHECK_SHOTS set to a folder, each case also leaves its screenshot there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/app_fonts.h"
#include "app/scenes.h"
#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/platform_reset.h"
#include "core/startup_preferences.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/render/font_library.h"
#include "engine/render/renderer.h"
#include "engine/services/files.h"
#include "engine/services/http.h"
#include "engine/services/prefs.h"
#include "engine/services/service_modules.h"
#include "net/server_protocol.h"
#include "support/fake_server.h"
#include "support/layout_check.h"
#include "support/platform_fixtures.h"
#include "support/temp_dir.h"
#include "text/text_shaper_hooks.h"

namespace {

enum class Session { LoggedOut, LoggedIn };

// One parameter of the LayoutCheck suite. An empty view comes with no taps and means the scene is
// checked as it settles.
struct Case {
    std::string scene;
    int language; // as on the menu: 0 English, 1 Persian, 2 Turkish, 3 Arabic
    Session session;
    // A view of the scene that taps open: the view's name and the objects tapped, in order, each
    // a root's name and a path under it.
    std::string view;
    std::vector<std::string> taps;
};

// Panels that only a tap shows.
struct View {
    const char* scene;
    const char* name;
    std::vector<std::string> taps;
};
// Order matters within an entry: Forgot sits in LoginGroup, which the first tap has to open,
// because tap() refuses an object that isn't active.
const std::vector<View> kViews = {
    {"ZomiqLogin", "LogIn", {"Canvas/MainGroup/LoginButton"}},
    {"ZomiqLogin", "SignUp", {"Canvas/MainGroup/SignUpButton"}},
    {"ZomiqLogin", "Forgot", {"Canvas/MainGroup/LoginButton", "Canvas/LoginGroup/Forgot"}},
    {"start", "LockGate", {"Menu/unlock1"}},
};

// Indexed by Case::language, so the order must match the numbers given there. A further language
// also needs the loop bound in all_cases() raised.
constexpr const char* kLanguageNames[] = {"en", "fa", "tr", "ar"};

// Makes the test's name and the screenshot's file name, so it must be unique for each case. For
// example, the Forgot view of ZomiqLogin in language 1, logged out, becomes
// ZomiqLogin_Forgot_fa_out.
std::string case_name(const Case& c)
{
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in parameter names. The cast keeps a
    // negative char out of isalnum, where it would be undefined behaviour.
    for (char ch : c.scene)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    // The view's name goes in unfiltered, so names in kViews must already be plain letters or
    // digits.
    if (!c.view.empty())
        name += "_" + c.view;
    return name + "_" + kLanguageNames[c.language] + (c.session == Session::LoggedIn ? "_in" : "_out");
}

// GoogleTest finds this by its name and the namespace of Case, and prints the readable name
// instead of the struct's bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << case_name(c); }

// GoogleTest calls this while it registers the tests, before any AppOnFakeServer exists, so the
// content folder has to be set here as well as in that constructor.
std::vector<Case> all_cases()
{
    // The shelf, and so the books' scenes, come from the content folder.
    CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
    std::vector<Case> cases;
    // Each scene gives eight cases, two sessions by four languages. The views add 20: all four of
    // them in each language when logged out, and only LockGate in each when logged in.
    for (Session session : {Session::LoggedOut, Session::LoggedIn})
        for (int language = 0; language < 4; ++language) {
            for (const std::string& scene : scene_names())
                cases.push_back({scene, language, session, "", {}});
            // The log-in screen of a logged-in user leads on to the menu at once.
            for (const View& v : kViews)
                if (session == Session::LoggedOut || std::string(v.scene) != "ZomiqLogin")
                    cases.push_back({v.scene, language, session, v.name, v.taps});
        }
    return cases;
}

// The app as main.cpp starts it, headless, with its own data folder and the fake server.
class AppOnFakeServer {
public:
    explicit AppOnFakeServer(const Case& c)
    {
        // The platform's state and CoreServices are shared by the whole process, so each case
        // first clears what an earlier one may have left.
        ResetPlatformState();
        engine::set_log_to_stderr(false);
        test_support::serve_fixture_user(server_, BuiltInKeys::get().SecretKey);
        test_support::serve_fixture_wallet(server_, BuiltInKeys::get().SecretKey, test_support::fixture_wheel_gifts(5));
        (void)engine::make_folders(dir_.path());
        prefs_ = std::make_unique<engine::PrefsStore>(dir_ / "prefs.sqlite");
        CoreServices& services = CoreServices::get();
        // CoreServices only borrows this pointer; prefs_ owns the store, and the destructor takes
        // the pointer back before the store goes.
        services.prefs = prefs_.get();
        services.content_dir = STORYBOOK_CONTENT_DIR;
        // Replaces quitting with nothing, so a scene that asks to quit can't end the test run.
        services.quit = [] {};
        install_text_shapers();
        FromZomiq::get().URL = server_.url();
        engine::EngineConfig config;
        config.screen_size = {540, 960};
        config.data_dir = dir_.path();
        // A fixed seed, so that whatever the engine draws from it repeats from run to run and a
        // fault can be reproduced.
        config.seed = 7;
        engine_ = std::make_unique<engine::Engine>(config);
        register_app_fonts(engine_->module<engine::FontLibrary>());
        register_scenes(*engine_);
        engine_->module<engine::Renderer>().set_clear_color({0.98f, 0.96f, 0.93f, 1});
        WriteServerPreferences();
        InstallServerProtocol();
        Zomiq::init();
        Zomiq::SetLang(c.language);
        if (c.session == Session::LoggedIn) {
            // A returning user: the language chosen and the log-in accepted, as the log-in
            // screen leaves them.
            prefs_->set_int("FirstTime", 1);
            ZomiqCore& core = ZomiqCore::get();
            core.pendingUsername = std::string(test_support::FixtureUser::username);
            core.pendingPassword = ZomiqCore::HashPassword(std::string(test_support::FixtureUser::password));
            bool done = false, ok = false;
            Zomiq::Sync([&](bool accepted) { done = true, ok = accepted; }, true, false);
            run_until([&] { return done; }, 600);
            // Stays false if the answer didn't come within 600 frames, was a refusal, or left
            // Zomiq not logged in. The constructor doesn't fail by itself; the test asserts on
            // this flag.
            logged_in = done && ok && Zomiq::IsLoggedIn();
        }
    }
    ~AppOnFakeServer()
    {
        // The engine goes first, while the preferences and the server that its scenes use are
        // still alive. The shared state is cleared after it, and logging comes back on for later
        // tests.
        engine_.reset();
        ResetPlatformState();
        CoreServices::get().prefs = nullptr;
        engine::set_log_to_stderr(true);
    }

    // Loads the scene and runs it until its entrances and first answers are over.
    void settle(const std::string& scene)
    {
        engine_->load_scene(scene);
        int frames = 0;
        // The condition becomes true on frame 300, the same as the limit, so the scene gets 300
        // steps of 1/60 second: five seconds of engine time.
        run_until([&] { return ++frames >= 300; }, 300);
    }

    // Taps the middle of an object ("Root/child/path") and lets what it opens settle.
    bool tap(const std::string& path)
    {
        // Splits at the first slash: "Canvas/MainGroup/LoginButton" looks up the root "Canvas" and
        // then its child "MainGroup/LoginButton". A path without a slash names the root itself.
        const auto slash = path.find('/');
        engine::Object* root = engine_->find_object(path.substr(0, slash));
        engine::Object* o = root && slash != std::string::npos ? root->find_child(path.substr(slash + 1)) : root;
        if (!o || !o->active_in_hierarchy())
            return false;
        // The tap goes in as input at a screen position rather than as a call on the object, so it
        // takes the same way as a player's touch.
        engine_->input().tap(engine::screen_bounds(o->transform()).center());
        int frames = 0;
        run_until([&] { return ++frames >= 120; }, 120);
        return true;
    }

    engine::Engine& engine() { return *engine_; }
    bool logged_in = false;

private:
    // Steps first and asks afterwards, so at least one frame runs. Reaching max_frames ends it
    // quietly; callers that care must check the result themselves.
    void run_until(const std::function<bool()>& done, int max_frames)
    {
        engine::HttpClient& client = engine_->module<engine::HttpModule>().client();
        for (int i = 0; i < max_frames; ++i) {
            engine_->step(1.0 / 60.0);
            if (done())
                return;
            // Engine time runs much faster than real time here, so without a pause the frames
            // could be used up before the server answers. With no request under way there is no
            // waiting.
            if (client.in_flight() > 0)
                client.wait(std::chrono::milliseconds(20));
        }
    }

    // Members are destroyed in reverse order, so the preferences database is closed before its
    // folder is removed, and the server outlives both.
    test_support::FakeServer server_;
    test_support::TempDir dir_;
    std::unique_ptr<engine::PrefsStore> prefs_;
    std::unique_ptr<engine::Engine> engine_;
};

class LayoutCheck : public testing::TestWithParam<Case> {};

TEST_P(LayoutCheck, SettledSceneHoldsTogether)
{
    const Case& c = GetParam();
    AppOnFakeServer app(c);
    if (c.session == Session::LoggedIn) {
        ASSERT_TRUE(app.logged_in) << "the fixture user's log-in was not accepted";
    }
    app.settle(c.scene);
    // Stops at the first tap that finds nothing, since later taps and the layout check would then
    // look at the wrong view.
    for (const std::string& path : c.taps)
        ASSERT_TRUE(app.tap(path)) << "nothing to tap at " << path;
    const auto faults = test_support::check_layout(app.engine());
    // The picture is taken whether or not faults were found. A failed capture or save is ignored
    // and doesn't change the test's result.
    if (const char* shots = std::getenv("LAYOUT_CHECK_SHOTS"))
        if (auto shot = app.engine().module<engine::Renderer>().capture())
            (void)shot->save_png(std::filesystem::path(shots) / (case_name(c) + ".png"));
    std::string report;
    for (const auto& f : faults)
        report += "\n  " + f.object + ": " + f.what;
    // Names the scene now active as well as the one asked for, since a scene may have led on to
    // another while it settled.
    EXPECT_TRUE(faults.empty()) << c.scene << (c.view.empty() ? "" : " " + c.view) << " (now " << app.engine().active_scene_name() << ") in "
                                << kLanguageNames[c.language] << (c.session == Session::LoggedIn ? ", logged in" : ", logged out")
                                << ":" << report;
}

INSTANTIATE_TEST_SUITE_P(EveryScene, LayoutCheck, testing::ValuesIn(all_cases()),
                         [](const testing::TestParamInfo<Case>& info) { return case_name(info.param); });

// The check itself on a made-up screen with one of each fault it knows, and their fixed twins.
TEST(LayoutCheckFinds, EachKindOfFaultAndNothingOnItsFixedTwin)
{
    engine::EngineConfig config;
    config.screen_size = {540, 960};
    engine::Engine e(config);
    e.register_scene("faults", [](engine::Scene&) {
        engine::Object& root = engine::create_object("Canvas");
        root.add_component<engine::Canvas>();
        engine::Object& back = engine::create_object("Background", &root);
        back.transform().stretch_to_parent();
        back.add_component<engine::Image>().set_color({0.98f, 0.96f, 0.92f, 1});
        // Anchors and pivot at the lower left make pos the object's lower left corner, with y
        // upwards: Wide covers x 20 to 140 and y 860 to 920.
        auto at = [&](const char* name, engine::Vec2 pos, engine::Vec2 size) -> engine::Object& {
            engine::Object& o = engine::create_object(name, &root);
            o.transform().set_anchors({0, 0}, {0, 0});
            o.transform().set_pivot({0, 0});
            o.transform().set_anchored_position(pos);
            o.transform().set_size_delta(size);
            return o;
        };
        // Puts a stretched label on a coloured ground and returns it, so that a caller can change
        // how it fits. The label takes no raycasts, which leaves touches to the object beneath.
        auto text = [&](engine::Object& o, const char16_t* t, engine::Color c, engine::Color ground) {
            o.add_component<engine::Image>().set_color(ground);
            engine::Object& l = engine::create_object("Label", &o);
            l.transform().stretch_to_parent();
            engine::Text& label = l.add_component<engine::Text>();
            label.set_text(t);
            label.set_font_size(30);
            label.set_color(c);
            label.set_raycast_target(false);
            return &label;
        };
        const engine::Color ink{0.15f, 0.15f, 0.2f, 1}, yellow{0.965f, 0.784f, 0.373f, 1};
        text(at("Wide", {20, 860}, {120, 60}), u"Far too wide a caption", ink, yellow)
            ->set_horizontal_overflow(engine::HorizontalOverflow::Overflow);
        text(at("WideFitted", {300, 860}, {120, 60}), u"Far too wide a caption", ink, yellow)->set_best_fit(8);
        // A single word in a box 70 wide, too narrow for it at size 30, while the height of 140
        // leaves room for the pieces on further lines.
        text(at("Broken", {20, 200}, {70, 140}), u"Puanlar\u0131m", ink, yellow);
        // By the WCAG formula white on this yellow has a contrast of about 1.6 to 1, and the ink
        // used for Dark about 9.5 to 1.
        text(at("Pale", {20, 760}, {200, 60}), u"Sign up", engine::Color::white(), yellow);
        text(at("Dark", {300, 760}, {200, 60}), u"Sign up", ink, yellow);
        auto button = [&](const char* name, engine::Vec2 pos, engine::Vec2 size) {
            engine::Object& o = at(name, pos, size);
            o.add_component<engine::Image>();
            o.add_component<engine::Button>();
        };
        // Covered spans x 20 to 220 and y 600 to 700, and Plus lies over x 150 to 210 and y 600 to
        // 660. The centre at (120, 650) stays free, so a check of the centre alone would miss
        // this.
        button("Covered", {20, 600}, {200, 100});
        button("Open", {300, 600}, {200, 100});
        at("Plus", {150, 600}, {60, 60}).add_component<engine::Image>(); // drawn over the first only
        // Edge runs from x 500 to 600 across the screen's side at 540 and must be reported. Parked
        // starts at 700, wholly off the screen, and must not be.
        button("Edge", {500, 400}, {100, 100});
        button("Parked", {700, 400}, {100, 100});
    });
    e.load_scene("faults");
    for (int i = 0; i < 3; ++i)
        e.step(1.0 / 60);
    std::vector<std::string> found;
    for (const auto& f : test_support::check_layout(e))
        found.push_back(f.object + ": " + f.what);
    // The colon and space after the name make it match whole, so a fault on a longer path that
    // begins the same way doesn't count.
    auto seen = [&](const std::string& object, const std::string& part) {
        return std::any_of(found.begin(), found.end(), [&](const std::string& f) {
            return f.starts_with(object + ": ") && f.find(part) != std::string::npos;
        });
    };
    auto named = [&](const std::string& object) {
        return std::any_of(found.begin(), found.end(), [&](const std::string& f) { return f.starts_with(object + ": "); });
    };
    std::string all;
    for (const auto& f : found)
        all += "\n  " + f;
    EXPECT_TRUE(seen("Canvas/Wide/Label", "wide in a rect")) << all;
    EXPECT_TRUE(seen("Canvas/Pale/Label", "contrast")) << all;
    EXPECT_TRUE(seen("Canvas/Broken/Label", "broken between its letters")) << all;
    EXPECT_TRUE(seen("Canvas/Covered", "covered at")) << all;
    EXPECT_TRUE(seen("Canvas/Edge", "outside the screen")) << all;
    // These must have no fault of any kind, so only the name is matched and not the wording.
    for (const char* fine : {"Canvas/WideFitted/Label", "Canvas/Dark/Label", "Canvas/Open", "Canvas/Parked"})
        EXPECT_FALSE(named(fine)) << fine << all;
}

} // namespace
