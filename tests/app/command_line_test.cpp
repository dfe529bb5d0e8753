/*
 * Tests the storybook program's command line in two ways: by calling the parser and the help text
 * directly, and by starting the built program and checking its exit status, output and files. The
 * tables of cases run through one loop each, while other tests follow a run from start through a
 * signal to its exit. A run without a frame count goes on until it is signalled, so those tests
 * wait for a line of output before they act. The lock that keeps a data folder to one app is
 * tested through two programs and also directly.
 */
#include "app/command_line.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/scenes.h"
#include "engine/services/data_folder.h"
#include "engine/services/device_id.h"
#include "engine/services/files.h"
#include "support/app_process.h"
#include "support/temp_dir.h"

namespace {

// The path of the program under test, a macro the build has to define as a string.
const std::string kApp = STORYBOOK_APP;

struct Case {
    std::vector<std::string> args;
    std::string error_part; // empty: the line is valid
    // Runs only for a valid line; null where being accepted is all that is tested.
    std::function<void(const CommandLine&)> check = nullptr;
};

TEST(CommandLine, EachOptionAndEachMistake)
{
    test_support::TempDir dir;
    const std::string shots = dir.path().string();
    // A folder in the way of the file, and a file the check must leave as it was.
    std::filesystem::create_directory(shots + "/folder.png");
    // The unnamed stream closes at the end of this statement, so the four bytes are on disk before
    // any case looks at the file.
    std::ofstream(shots + "/kept.png") << "keep";
    const std::vector<Case> cases = {
        {{}, "", [](const CommandLine& o) {
             EXPECT_FALSE(o.headless);
             EXPECT_FALSE(o.frames);
             EXPECT_TRUE(o.scene.empty());
         }},
        {{"--help"}, "", [](const CommandLine& o) { EXPECT_TRUE(o.help); }},
        {{"-h"}, "", [](const CommandLine& o) { EXPECT_TRUE(o.help); }},
        {{"--headless", "--frames", "30"}, "", [](const CommandLine& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 30);
         }},
        {{"--frames", "1"}, "", [](const CommandLine& o) { EXPECT_EQ(o.frames, 1); }},
        {{"--frames", "0"}, "at least 1 frame"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "whole number"},
        {{"--frames", "ten"}, "whole number"},
        {{"--frames", "3x"}, "whole number"},
        {{"--frames", "99999999999999999999999"}, "whole number"},
        {{"--scene", "placeholder"}, "", [](const CommandLine& o) { EXPECT_EQ(o.scene, "placeholder"); }},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", ""}, "not an empty text"},
        {{"--data-dir", "/some/where"}, "", [](const CommandLine& o) { EXPECT_EQ(o.data_dir, "/some/where"); }},
        {{"--data-dir", ""}, "not an empty text"},
        {{"--server", "https://books.example.org"}, "", [](const CommandLine& o) { EXPECT_EQ(o.server, "https://books.example.org"); }},
        {{"--server", "HTTP://127.0.0.1:8080/api"}, ""},
        {{"--server", "http://user@[::1]:80"}, ""},
        {{"--server", "ftp://books.example.org"}, "http:// or https://"},
        {{"--server", "books.example.org"}, "http:// or https://"},
        {{"--server", "file:///etc/passwd"}, "http:// or https://"},
        {{"--server", "https://"}, "no host"},
        {{"--server", "https:///path"}, "no host"},
        {{"--server", "http://:80"}, "no host"},
        {{"--server", "http://user@/x"}, "no host"},
        {{"--server", "https://a b.org"}, "blanks"},
        {{"--server", ""}, "not an empty text"},
        {{"--screenshot", shots + "/shot.png"}, "", [&](const CommandLine& o) {
             EXPECT_EQ(o.screenshot, shots + "/shot.png");
             EXPECT_FALSE(std::filesystem::exists(shots + "/shot.png")); // the check leaves nothing
         }},
        {{"--screenshot", shots + "/shot.JPG"}, ""},
        {{"--screenshot", shots + "/shot.jpeg"}, ""},
        {{"--screenshot", "shot.png"}, ""}, // the current folder
        {{"--screenshot", shots + "/shot.gif"}, ".png, .jpg or .jpeg"},
        {{"--screenshot", shots + "/shot"}, ".png, .jpg or .jpeg"},
        {{"--screenshot", shots + "/missing/shot.png"}, "no folder"},
        {{"--screenshot", shots + "/.png"}, ".png, .jpg or .jpeg"},
        {{"--screenshot", "/proc/x.png"}, "cannot write '/proc/x.png'"},
        {{"--screenshot", shots + "/folder.png"}, "cannot write"},
        {{"--screenshot", shots + "/kept.png"}, "", [&](const CommandLine&) {
             // Still the 4 bytes of "keep": testing whether the file can be written must neither
             // empty it nor add to it.
             EXPECT_EQ(std::filesystem::file_size(shots + "/kept.png"), 4u);
         }},
        {{"--screenshot", ""}, "not an empty text"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--window"}, "unknown option '--window'"},
        {{"placeholder"}, "unknown option 'placeholder'"},
    };
    for (const Case& c : cases) {
        // The arguments joined by blanks, used only to tell in a failure message which case went
        // wrong.
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        ParsedCommandLine parsed = parse_command_line(c.args);
        if (c.error_part.empty()) {
            // Compared with an empty text instead of tested for emptiness, so that a failure
            // prints the unexpected error itself.
            EXPECT_EQ(parsed.error, "") << line;
            if (c.check)
                c.check(parsed.options);
        } else {
            // Only a part of the message has to match, so the wording around it may change without
            // breaking the case.
            EXPECT_NE(parsed.error.find(c.error_part), std::string::npos) << line << "-> " << parsed.error;
        }
    }
}

TEST(CommandLine, HelpNamesTheDefaultsAndHowARunEnds)
{
    // The defaults are passed in, so the expected text does not depend on the home folder of
    // whoever runs the test.
    const std::string help = usage_text({"/home/ann/.local/share/storybook", "https://books.example.org"});
    // The sentence on how a run ends is looked up in two parts, so a line break between them in
    // the help does no harm.
    for (const char* part : {"--scene NAME", "/home/ann/.local/share/storybook", "https://books.example.org",
             "until its window is", "closed or the process is stopped"})
        EXPECT_NE(help.find(part), std::string::npos) << part;
    // With no default data folder to name, the help has to tell the user to give one.
    EXPECT_NE(usage_text({"", "https://x.org"}).find("give --data-dir"), std::string::npos);
}

// The program itself: what reaches the user and the exit status.
TEST(Program, MistakesExitWithTwoAndSayWhy)
{
    test_support::TempDir dir;
    const std::string data = (dir / "data").string();
    const struct {
        std::vector<std::string> args;
        // 0 for the help and for a run that reaches its frame count, 2 for a mistake in the
        // options, an unknown scene name included.
        int status;
        std::string part;
    } cases[] = {
        {{"--help"}, 0, "--scene NAME"},
        {{"--frames", "x"}, 2, "--frames needs a whole number"},
        {{"--server", "gopher://x"}, 2, "http:// or https://"},
        {{"--screenshot", data + "/none/x.png"}, 2, "no folder"},
        {{"--data-dir", data, "--frames", "1", "--screenshot", "/proc/x.png"}, 2, "cannot write '/proc/x.png'"},
        {{"--frames", "0"}, 2, "at least 1 frame"},
        {{"--data-dir", data, "--frames", "1", "--scene", "no-such-scene"}, 2,
            "no scene named 'no-such-scene'; the scenes are: Splash, start, main menu, Play, About, End, LittleCloud"},
        {{"--data-dir", data, "--frames", "2", "--scene", "placeholder"}, 0, "stopping after 2 frames"},
    };
    for (const auto& c : cases) {
        auto run = test_support::run_app(kApp, c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.part), std::string::npos) << run.output;
    }
    EXPECT_EQ(scene_names().front(), first_scene_name());
}

// A second app on a data folder in use leaves, and the first goes on untouched.
TEST(Program, OneAppPerDataFolder)
{
    test_support::TempDir dir;
    const std::string data = (dir / "data").string();
    // Without --frames this app keeps running, and keeps the folder, until the signal below.
    test_support::AppProcess first(kApp, {"--data-dir", data, "--headless"});
    // The second app may start only once the first is running; otherwise the two would race for
    // the folder and either could win.
    ASSERT_TRUE(first.wait_for("pacing:")) << first.output();
    auto second = test_support::run_app(kApp, {"--data-dir", data, "--frames", "1"});
    // A folder in use gives 1, which sets it apart from the 2 of a mistaken command line.
    EXPECT_EQ(second.status, 1);
    EXPECT_NE(second.output.find("another storybook is using " + data), std::string::npos) << second.output;
    // The second app must also not have set the first one's database aside under a "broken" name.
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.sqlite.broken-")) << entry.path();

    // A requested stop counts as a normal end, hence status 0. Waiting for the exit here matters,
    // because the next run needs the folder released.
    first.send(SIGTERM);
    EXPECT_EQ(first.finish(), 0) << first.output();
    // The folder is free again.
    EXPECT_EQ(test_support::run_app(kApp, {"--data-dir", data, "--frames", "1"}).status, 0);
    EXPECT_TRUE(engine::DataFolderLock::take(data));
}

// What start-up leaves for after the first frame still happens in a run of one frame: the
// device id of a first run is made, and the screenshot is written (by a library loaded late).
TEST(Program, AOneFrameFirstRunMakesItsDeviceIdAndWritesItsScreenshot)
{
    test_support::TempDir dir;
    const std::string data = (dir / "data").string();
    // Both rounds share the data folder, so only the png round is a first run; the jpg round finds
    // the folder already set up.
    for (const char* kind : {"png", "jpg"}) {
        const auto shot = dir / (std::string("first.") + kind);
        auto run = test_support::run_app(kApp, {"--data-dir", data, "--frames", "1", "--screenshot", shot.string()});
        EXPECT_EQ(run.status, 0) << run.output;
        ASSERT_TRUE(std::filesystem::exists(shot)) << run.output;
        std::ifstream in(shot, std::ios::binary);
        // Starts as four zero bytes, so a file that is too short cannot match either signature.
        std::string start(4, '\0');
        in.read(start.data(), 4);
        // The opening bytes show the real format: a PNG written under a .jpg name would fail here.
        EXPECT_EQ(start, std::string(kind) == "png" ? std::string("\x89PNG") : std::string("\xff\xd8\xff\xe0", 4)) << kind;
    }
    auto id = engine::read_text_file(std::filesystem::path(data) / engine::kDeviceIdFile);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 33u) << *id; // 32 hexadecimal digits and a line end
}

// Whatever stops a run that has no frame count, the last frame is still written.
TEST(Program, StopSignalsStillCaptureTheLastFrame)
{
    test_support::TempDir dir;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        // The signal's number is part of the name, so a picture left by an earlier round cannot
        // pass for this one's.
        const std::string shot = (dir / ("last-" + std::to_string(signal) + ".png")).string();
        test_support::AppProcess app(kApp, {"--data-dir", (dir / "data").string(), "--headless", "--screenshot", shot});
        // The signal is sent only after this line appears, so it reaches an app that is up and
        // running and not one still starting.
        ASSERT_TRUE(app.wait_for("pacing: a frame limiter at 60 frames a second")) << app.output();
        EXPECT_NE(app.output().find("running headless until stopped"), std::string::npos) << app.output();
        app.send(signal);
        EXPECT_EQ(app.finish(), 0) << app.output();
        // A missing file fails the test as well, because file_size throws when there is nothing to
        // measure.
        EXPECT_TRUE(std::filesystem::file_size(shot) > 0) << signal;
    }
}

// A display that is named but not there leaves SDL drawing offscreen: that is a headless run.
TEST(Program, StaleDisplayIsReportedAsHeadless)
{
    test_support::TempDir dir;
    // The last argument sets the child's environment: a display number that no server is expected
    // to answer.
    auto run = test_support::run_app(kApp, {"--data-dir", (dir / "data").string(), "--frames", "2"}, {"DISPLAY=:4711"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("cannot be reached; running headless"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("renderer: offscreen software"), std::string::npos) << run.output;
}

// Started without a display, as `make run` on a server: one line says that it runs headless,
// how to stop it and how to see a frame; the sound probe and a server name that does not
// resolve make no noise; the log file says which run this is.
TEST(Program, ARunWithoutADisplaySaysOnceWhatItDoesAndNothingElse)
{
    test_support::TempDir dir;
    const std::string data = (dir / "data").string();
    // The .invalid ending is reserved and never resolves, so the request fails without any real
    // server being involved.
    const std::string server = "http://storybook.invalid";
    test_support::AppProcess app(kApp, {"--data-dir", data, "--server", server}, {"SDL_AUDIODRIVER="});
    // Both lines must be out before the signal, or the app could stop before it has printed what
    // is counted below.
    ASSERT_TRUE(app.wait_for("Error While Sending")) << app.output();
    ASSERT_TRUE(app.wait_for("pacing:")) << app.output();
    app.send(SIGINT);
    EXPECT_EQ(app.finish(), 0) << app.output();
    const std::string& out = app.output();
    const auto count = [&](std::string_view part) {
        int n = 0;
        // The search resumes one character after each hit, so overlapping hits count too: "aa"
        // occurs twice in "aaa".
        for (auto at = out.find(part); at != std::string::npos; at = out.find(part, at + 1))
            ++n;
        return n;
    };
    // Exactly 1, not at least 1: a message that is repeated fails just as a missing one does.
    EXPECT_EQ(count("no display: running headless until stopped (Ctrl+C"), 1) << out;
    EXPECT_EQ(count("add --screenshot FILE.png"), 1) << out;
    EXPECT_EQ(count("ALSA lib"), 0) << out;
    EXPECT_EQ(count("Error While Sending"), 1) << out;

    auto log = engine::read_text_file(std::filesystem::path(data) / "storybook.log");
    ASSERT_TRUE(log);
    // Group 1 takes the data folder up to the semicolon, and group 2 the server up to the line
    // end.
    const std::regex first_line(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[info\] storybook \S+ \(version \d+\) starting; )"
                                R"(data folder: ([^;]+); server: (\S+)\n)");
    // The matches point into the log's text, so the log has to outlive them.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(*log, found, first_line)) << *log;
    // regex_search accepts a match anywhere, so position 0 is what proves that this is the first
    // line of the log.
    EXPECT_EQ(found.position(0), 0);
    EXPECT_EQ(found[1].str(), data);
    EXPECT_EQ(found[2].str(), server);
}

TEST(DataFolderLock, HeldOncePerFolder)
{
    test_support::TempDir dir;
    auto held = engine::DataFolderLock::take(dir.path());
    ASSERT_TRUE(held);
    // The second take comes from the same process and must still fail: the lock is held per
    // holder, not per process.
    auto again = engine::DataFolderLock::take(dir.path());
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message, "another storybook is using " + dir.path().string());
    // A folder that does not exist cannot be locked.
    EXPECT_FALSE(engine::DataFolderLock::take(dir / "missing"));
    { auto moved = std::move(*held); }
    // The lock was moved into a variable whose block has ended, and that freed the folder. The
    // moved-from original is still in scope here and must no longer hold anything.
    EXPECT_TRUE(engine::DataFolderLock::take(dir.path()));
}

} // namespace
