// The app's list screens filled from the fake platform server with 10, 100, 1,000 and 5,000
// rows, headless, logged in as the fixture user, as the app runs them: the longest frame while
// the list arrives and is shown, the steady frame once it is shown, and the process's peak
// resident memory from the screen's load to the end of its run, each screen in a process of its
// own that talks to the fake server in the benchmark's process, as the app talks to a server of
// its own (the server's making and compressing of its answers is not the app's memory). A list that comes up only on a tap (a search, a league's history and its top
// scores, a dashboard panel) is measured from that tap on. Then the picture requests a chat of
// 1,000 bubbles between two people sends.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_fonts.h"
#include "app/scenes.h"
#include "bench/bench_ratio.h"
#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/from_zomiq.h"
#include "core/platform_reset.h"
#include "core/startup_preferences.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/core/log.h"
#include "engine/render/font_library.h"
#include "engine/services/prefs.h"
#include "engine/services/service_modules.h"
#include "extras/more_games_scene.h"
#include "extras/social_media_scene.h"
#include "net/server_protocol.h"
#include "shell/dash_board_ui.h"
#include "social/find_friends_scene.h"
#include "social/league_card.h"
#include "social/leagues_ui.h"
#include "support/fake_server.h"
#include "support/platform_fixtures.h"
#include "support/shown_rows.h"
#include "support/temp_dir.h"
#include "text/text_shaper_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kMaxLoadFrames = 1200;
constexpr int kSettleFrames = 60;
constexpr double kSteadyRatioGoal = 1.3;
constexpr double kLongestFrameGoalMs = 16;
constexpr double kPeakMemoryGoalMb = 100;
constexpr double kChatPictureRequestsGoal = 2;
const std::vector<int> kRowCounts{10, 100, 1000, 5000};

struct FilledScreen;

struct ListScreen {
    const char* name; // the benchmark's name: several lists share a scene
    const char* scene;
    const char* label;
    // The user's action that brings the list up once the scene is shown; none: the scene's own.
    void (*open)(FilledScreen&) = nullptr;
    // The frames the screen takes to show `rows` rows it has, where it brings them in over time.
    int (*reveal_frames)(int rows) = nullptr;
};

void search_friends(FilledScreen&);
void open_league_history(FilledScreen&);
void open_league_top_scores(FilledScreen&);
void open_dashboard_friends(FilledScreen&);
void open_dashboard_messages(FilledScreen&);
void open_dashboard_top_scores(FilledScreen&);
// A game tile every 0.4 s; a social link every 0.1 s.
int more_games_frames(int rows) { return std::min(rows, static_cast<int>(test_support::kAdsAskedFor)) * 24 + 60; }
int social_link_frames(int rows) { return rows * 6 + 60; }

const ListScreen kScreens[] = {
    {"ZomiqFriends", "ZomiqFriends", "friends"},
    {"ZomiqFriendsRequests", "ZomiqFriendsRequests", "friend requests"},
    {"ZomiqMessages", "ZomiqMessages", "inbox"},
    {"ZomiqMessagesList", "ZomiqMessagesList", "message partners"},
    {"ZomiqChat", "ZomiqChat", "chat"},
    {"ZomiqLeaderBoard", "ZomiqLeaderBoard", "top scores (3 tabs)"},
    {"ZomiqNewFriend", "ZomiqNewFriend", "find friends (search results)", search_friends},
    {"ZomiqLeagues", "ZomiqLeagues", "leagues"},
    {"LeagueHistory", "ZomiqLeagues", "league history", open_league_history},
    {"LeagueTopScores", "ZomiqLeagues", "league top scores (2 lists; the app asks for 30, served all)", open_league_top_scores},
    {"DashBoardFriends", kDashboardScene, "dashboard friends panel", open_dashboard_friends},
    {"DashBoardMessages", kDashboardScene, "dashboard messages panel", open_dashboard_messages},
    {"DashBoardTopScores", kDashboardScene, "dashboard top scores panel (the app asks for 10, served all)",
     open_dashboard_top_scores},
    {"ZomiqShop", "ZomiqShop", "shop"},
    {"ZomiqMoreGames", "ZomiqMoreGames", "more games (the app asks for 10 ads: at most 10)", nullptr, more_games_frames},
    {"ZomiqSocialMedia", "ZomiqSocialMedia", "social links", nullptr, social_link_frames},
};

const ListScreen* screen_named(const std::string& name)
{
    for (const ListScreen& s : kScreens)
        if (name == s.name)
            return &s;
    return nullptr;
}

double ms_since(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The process's resident peak since the last reset, in MB (Linux: VmHWM).
double peak_resident_mb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Hands the heap's free pages back first, so what earlier screens freed does not count.
void reset_peak_resident()
{
    malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// The fixture user, the list endpoints answering `rows` entries, and a page to check the net by.
void serve_screen_data(test_support::FakeServer& server, int rows)
{
    test_support::serve_fixture_user(server, BuiltInKeys::get().SecretKey);
    test_support::serve_many_rows(server, static_cast<std::size_t>(rows));
    server.on("/ping", {200, "<html>up</html>", "text/html"});
}

// The fixture user logged in, a list endpoint answering `rows` entries, and the scene loaded,
// its list brought up and shown. The answers come from the screen's own server, or from the one
// at `server_url`, already serving them.
struct FilledScreen {
    test_support::TempDir dir;
    test_support::FakeServer server;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::Engine> engine;
    double longest_ms = 0;
    // The longest frame while a league's overview is shown, the tap before its history.
    double overview_ms = 0;

    FilledScreen(const ListScreen& screen, int rows, const std::string& server_url = "")
    {
        ResetPlatformState();
        engine::set_log_to_stderr(false);
        if (server_url.empty())
            serve_screen_data(server, rows);
        const std::string base = server_url.empty() ? server.url() : server_url;
        MoreGamesUI::netCheckUrl = base + "/ping";
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.sqlite");
        // The leagues' hints seen already: only the screen's own boxes show.
        prefs->set_int("LeagueMsg1", 1);
        prefs->set_int("LeagueMsg2", 1);
        CoreServices::get().prefs = prefs.get();
        CoreServices::get().content_dir = STORYBOOK_CONTENT_DIR;
        install_text_shapers();
        FromZomiq::get().URL = base;
        engine::EngineConfig config;
        config.screen_size = {kWidth, kHeight};
        config.data_dir = dir / "data";
        engine = std::make_unique<engine::Engine>(config);
        register_app_fonts(engine->module<engine::FontLibrary>());
        register_scenes(*engine);
        WriteServerPreferences();
        InstallServerProtocol();
        Zomiq::init();
        Zomiq::SetLang(0);
        log_in();
        ZomiqCore::get().chatPartnerId = "7";
        ZomiqCore::get().chatPartnerName = "Sara";
        // The shop's packs and the social links come from the app's settings, not the server.
        const std::string scene = screen.scene;
        if (scene == "ZomiqShop")
            ZomiqCore::get().IAPPacks = test_support::many_shop_packs(static_cast<std::size_t>(rows));
        if (scene == "ZomiqSocialMedia")
            ZomiqCore::get().social_Urls = test_support::many_social_links(static_cast<std::size_t>(rows));
        server.clear_requests();
        // From here on: the screen's own peak, beside the answers the server holds in memory.
        reset_peak_resident();
        engine->load_scene(screen.scene);
        // The frames from the one after the screen is built until its list is in and shown and
        // nothing is in flight (the building frame itself is the screen's, whatever its rows).
        const int settle = screen.reveal_frames ? screen.reveal_frames(rows) : kSettleFrames;
        run_until_shown(scene, settle, true);
        if (screen.open) {
            // A list brought up by a tap: its own frames from the tap on.
            longest_ms = 0;
            screen.open(*this);
            run_until_shown(scene, kSettleFrames, false);
        }
    }
    ~FilledScreen()
    {
        engine.reset();
        ResetPlatformState();
    }

    void run_until_shown(const std::string& scene, int settle, bool skip_first)
    {
        engine::HttpClient& client = engine->module<engine::HttpModule>().client();
        int shown = 0;
        const int most = std::max(kMaxLoadFrames, 2 * settle);
        for (int i = 0; i < most; ++i) {
            client.wait(std::chrono::milliseconds(2));
            auto start = Clock::now();
            engine->step(1.0 / 60);
            const double frame = ms_since(start);
            if (engine->active_scene_name() != scene)
                continue;
            if (shown++ > 0 || !skip_first)
                longest_ms = std::max(longest_ms, frame);
            if (shown > settle && client.in_flight() == 0)
                break;
        }
    }

    // The first component of type T on the screen.
    template <class T>
    T* find() const
    {
        engine::Scene& scene = engine->active_scene();
        for (std::size_t i = 0; i < scene.root_count(); ++i)
            if (T* c = find_under<T>(*scene.root(i)))
                return c;
        return nullptr;
    }
    template <class T>
    static T* find_under(engine::Object& o)
    {
        if (T* c = o.get_component<T>())
            return c;
        for (std::size_t i = 0; i < o.child_count(); ++i)
            if (engine::Object* child = o.child(i))
                if (T* c = find_under<T>(*child))
                    return c;
        return nullptr;
    }

    // As the log-in screen does it: a full sync carries the credentials.
    void log_in()
    {
        ZomiqCore& core = ZomiqCore::get();
        core.pendingUsername = std::string(test_support::FixtureUser::username);
        core.pendingPassword = ZomiqCore::HashPassword(std::string(test_support::FixtureUser::password));
        bool done = false;
        Zomiq::Sync([&](bool) { done = true; }, true, false);
        engine::HttpClient& client = engine->module<engine::HttpModule>().client();
        for (int i = 0; i < 600 && !done; ++i) {
            engine->step(1.0 / 60);
            client.wait(std::chrono::milliseconds(5));
        }
        if (!done || !Zomiq::IsLoggedIn())
            std::fprintf(stderr, "list_bench: the log-in was not accepted\n");
    }

    std::size_t picture_requests() const
    {
        std::size_t n = 0;
        for (const auto& r : server.requests())
            n += r.path.starts_with("/general/pic/") ? 1 : 0;
        return n;
    }
};

// Types a name every reader's nickname holds and presses search.
void search_friends(FilledScreen& s)
{
    if (auto* ui = s.find<findFriendsUI>(); ui && ui->search_name) {
        ui->search_name->set_text(u"Reader");
        ui->Search();
    } else {
        std::fprintf(stderr, "list_bench: no search field\n");
    }
}

// Taps the first league and presses "continue" on its overview.
void open_league_history(FilledScreen& s)
{
    LeaguesUI* ui = s.find<LeaguesUI>();
    engine::Object* card = ui && ui->Container ? ui->Container->child(0) : nullptr;
    auto* view = card ? card->get_component<latest_league_layout>() : nullptr;
    if (!view) {
        std::fprintf(stderr, "list_bench: no league to open\n");
        return;
    }
    view->raise_clicked();
    // The overview is a panel of its own, shown before "continue" asks for the history.
    s.run_until_shown("ZomiqLeagues", kSettleFrames, false);
    s.overview_ms = s.longest_ms;
    s.longest_ms = 0;
    auto* overview = ui->LeagueOverview ? ui->LeagueOverview->get_component<LeagueOverview>() : nullptr;
    if (overview && overview->btn)
        overview->btn->click();
    else
        std::fprintf(stderr, "list_bench: no league overview\n");
}

// The history opened (its frames left out), then the first level's top scores.
void open_league_top_scores(FilledScreen& s)
{
    open_league_history(s);
    s.run_until_shown("ZomiqLeagues", kSettleFrames, false);
    s.longest_ms = 0;
    LeaguesUI* ui = s.find<LeaguesUI>();
    const std::vector<engine::Object*> levels = ui && ui->historyContent ? shown_rows(*ui->historyContent) : std::vector<engine::Object*>{};
    auto* button = levels.empty() ? nullptr : levels[0]->get_component<engine::Button>();
    if (button)
        button->click();
    else
        std::fprintf(stderr, "list_bench: no league history row\n");
}

template <void (DashBoardUI::*Open)()>
void open_dashboard_panel(FilledScreen& s)
{
    if (DashBoardUI* ui = s.find<DashBoardUI>())
        (ui->*Open)();
    else
        std::fprintf(stderr, "list_bench: no dashboard\n");
}
void open_dashboard_friends(FilledScreen& s) { open_dashboard_panel<&DashBoardUI::showFriends>(s); }
void open_dashboard_messages(FilledScreen& s) { open_dashboard_panel<&DashBoardUI::getMessagesList>(s); }
void open_dashboard_top_scores(FilledScreen& s) { open_dashboard_panel<&DashBoardUI::TopScores>(s); }

void BM_ListScreen(benchmark::State& state, const ListScreen* list)
{
    const int rows = static_cast<int>(state.range(0));
    FilledScreen screen(*list, rows);
    for (auto _ : state)
        screen.engine->step(1.0 / 60);
    state.counters["longest_ms"] = screen.longest_ms;
    state.counters["pictures"] = static_cast<double>(screen.picture_requests());
    state.counters["overview_ms"] = screen.overview_ms;
}

// The peak of one screen in a process of its own: engines run one after another in one process
// keep what the heap and the libraries held for the earlier ones.
std::optional<double> peak_in_own_process(const char* name, int rows)
{
    test_support::FakeServer server;
    serve_screen_data(server, rows);
    const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --peak-of " + name + " " + std::to_string(rows)
                              + " " + server.url();
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
    if (!out)
        return std::nullopt;
    double mb = 0;
    if (std::fscanf(out.get(), "peak_mb %lf", &mb) != 1)
        return std::nullopt;
    return mb;
}

// --peak-of NAME ROWS URL: the screen shown from the server at URL, 120 steady frames, then its
// peak on standard output.
int print_peak_of(const char* name, int rows, const std::string& server_url)
{
    const ListScreen* list = screen_named(name);
    if (!list) {
        std::fprintf(stderr, "list_bench: no list screen %s\n", name);
        return 1;
    }
    FilledScreen screen(*list, rows, server_url);
    for (int i = 0; i < 120; ++i)
        screen.engine->step(1.0 / 60);
    std::printf("peak_mb %.1f\n", peak_resident_mb());
    return 0;
}

std::string bench_name(const ListScreen& s, int rows) { return std::string("BM_ListScreen/") + s.name + "/" + std::to_string(rows); }

} // namespace

int main(int argc, char** argv)
{
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (argc == 5 && std::string(argv[1]) == "--peak-of")
        return print_peak_of(argv[2], std::atoi(argv[3]), argv[4]);
    std::vector<bench::Goal> goals;
    for (const ListScreen& s : kScreens) {
        for (int rows : kRowCounts)
            benchmark::RegisterBenchmark(bench_name(s, rows).c_str(), BM_ListScreen, &s)
                ->Arg(rows)
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.5);
        const std::string small = bench_name(s, 10), large = bench_name(s, 5000);
        goals.push_back(bench::time_ratio_goal(std::string(s.label) + ", steady frame at 5,000 rows / at 10 rows", large, small,
                                               kSteadyRatioGoal));
        goals.push_back({std::string(s.label) + ", longest frame while 5,000 rows arrive",
                         [large](const bench::Results& r) { return r.counter(large, "longest_ms"); }, kLongestFrameGoalMs,
                         true, "ms"});
        goals.push_back({std::string(s.label) + ", peak resident memory at 5,000 rows (a process of its own)",
                         [&s, large](const bench::Results& r) {
                             return r.seconds(large) ? peak_in_own_process(s.name, 5000) : std::nullopt;
                         },
                         kPeakMemoryGoalMb,
                         true, "MB"});
    }
    const std::string history = bench_name(*screen_named("LeagueHistory"), 5000);
    goals.push_back({"league overview (the tap before its history), longest frame while it is shown, 5,000 leagues",
                     [history](const bench::Results& r) { return r.counter(history, "overview_ms"); }, kLongestFrameGoalMs, true,
                     "ms"});
    const std::string chat = bench_name(kScreens[4], 1000);
    goals.push_back({"chat of 1,000 bubbles from two people, picture requests",
                     [chat](const bench::Results& r) { return r.counter(chat, "pictures"); }, kChatPictureRequestsGoal, true,
                     "requests"});
    return bench::run_benchmarks(argc, argv, goals);
}
