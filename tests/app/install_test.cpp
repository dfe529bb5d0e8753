// The installed program: what `cmake --install` puts under a prefix runs from there, with the
// content beside it, outside the build and source trees.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/app_process.h"
#include "support/temp_dir.h"

namespace {

// Reads the bytes unchanged. A file that can't be opened gives an empty string rather than an
// error, so callers notice a missing file by a failed search or an explicit check for emptiness.
std::string file_text(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Install, TheProgramRunsFromItsPrefixAndDrawsWhatTheBuiltOneDraws)
{
    test_support::TempDir dir;
    const std::filesystem::path prefix = dir / "prefix";
    const auto installed = test_support::run_app(STORYBOOK_CMAKE, {"--install", STORYBOOK_BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(installed.status, 0) << installed.output;

    const std::filesystem::path content = prefix / "share/storybook/content";
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix / "bin/storybook"));
    // A link could lead back to the source tree, and the run below would then not prove that the
    // prefix stands alone.
    EXPECT_FALSE(std::filesystem::is_symlink(content));
    EXPECT_TRUE(std::filesystem::is_regular_file(content / "books/catalogue.json"));
    EXPECT_FALSE(std::filesystem::exists(content / "pictures/ui/art/logo.svg")) << "generator sources are not installed";
    EXPECT_TRUE(std::filesystem::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/storybook.svg"));
    const std::string desktop = file_text(prefix / "share/applications/storybook.desktop");
    // The newline is part of the match, so a value with anything after the name, such as an added
    // argument, fails.
    EXPECT_NE(desktop.find("Exec=storybook\n"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Icon=storybook\n"), std::string::npos) << desktop;

    // Splash, then the menu; the same frames on the virtual clock from both copies.
    const auto draw = [&](const std::string& program, const std::string& name) {
        // Each copy gets its own data folder and screenshot under the temporary folder, so the
        // second run can't pick up what the first one saved.
        const std::string shot = (dir / (name + ".png")).string();
        auto run = test_support::run_app(program, {"--data-dir", (dir / name).string(), "--server", "http://127.0.0.1:1",
            "--frames", "300", "--screenshot", shot});
        EXPECT_EQ(run.status, 0) << run.output;
        return std::make_pair(run.output, file_text(shot));
    };
    const auto [installed_log, installed_menu] = draw((prefix / "bin/storybook").string(), "installed");
    const auto [built_log, built_menu] = draw(STORYBOOK_APP, "built");
    // Pins the content folder to the one under the prefix; the built copy's folder would draw the
    // same picture and go unnoticed.
    EXPECT_NE(installed_log.find("content: " + content.string() + "\n"), std::string::npos) << installed_log;
    EXPECT_EQ(installed_log.find("[error]"), std::string::npos) << installed_log;
    // Two missing screenshots would both read as empty and compare equal, so this has to come
    // before the comparison.
    ASSERT_FALSE(installed_menu.empty());
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print the raw PNG bytes.
    EXPECT_TRUE(installed_menu == built_menu) << "the installed program draws another menu";
}

} // namespace
