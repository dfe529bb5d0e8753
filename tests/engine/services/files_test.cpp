/*
 * Covers the file services: finding the data and installed-content folders, joining untrusted
 * names to a folder, matching wildcards, and reading, writing and listing files. The folder
 * searches take the environment as a plain value, so tables can try many setups without touching
 * the process environment. Tests that need a disk work in a temporary folder. Failures are
 * expected to come back as values, often with a message, and not as exceptions.
 */
#include "engine/services/files.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/data_folder.h"
#include "support/temp_dir.h"

namespace {

using engine::DataFolderEnvironment;

TEST(DataFolder, ResolvesFromTheCommandLineThenXdgThenHome)
{
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> explicit_dir;
        DataFolderEnvironment env;
        std::optional<std::string> expected; // none: no folder can be found
    };
    // The environment values are given in the order XDG data folder, then home. The application
    // name is appended to a folder from the environment but not to an explicit one, which is used
    // as given apart from its trailing slash.
    const std::vector<Case> cases = {
        {"explicit wins", "/srv/data/", {"/xdg", "/home/u"}, "/srv/data"},
        {"xdg", std::nullopt, {"/xdg", "/home/u"}, "/xdg/storybook"},
        {"xdg with trailing slash", std::nullopt, {"/xdg/", "/home/u"}, "/xdg/storybook"},
        {"relative xdg is ignored", std::nullopt, {"rel/xdg", "/home/u"}, "/home/u/.local/share/storybook"},
        {"empty xdg is ignored", std::nullopt, {"", "/home/u"}, "/home/u/.local/share/storybook"},
        {"home", std::nullopt, {std::nullopt, "/home/u"}, "/home/u/.local/share/storybook"},
        {"nothing known", std::nullopt, {std::nullopt, std::nullopt}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = engine::resolve_data_folder(c.explicit_dir, c.env, "storybook");
        // Checked before the folder is read, because the "nothing known" case has none to
        // dereference.
        ASSERT_EQ(folder.has_value(), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(folder->string(), *c.expected);
        }
    }
    // A relative --data-dir is taken from the working folder.
    auto relative = engine::resolve_data_folder(std::filesystem::path("somewhere"), {}, "storybook");
    ASSERT_TRUE(relative.has_value());
    // Paths are compared as paths here, since the working folder differs from run to run.
    EXPECT_EQ(*relative, std::filesystem::current_path() / "somewhere");
}

TEST(InstalledFolder, FoundBesideTheProgramThenInTheXdgDataFolders)
{
    test_support::TempDir dir;
    // Creates the content folder below the given place and returns its full path, which then
    // serves as the expected result.
    const auto make = [&](const char* where) {
        std::filesystem::create_directories(dir / where / "storybook" / "content");
        return (dir / where / "storybook" / "content").string();
    };
    // This is the place that belongs to a program in prefix/bin: the search goes from the
    // program's folder up to its prefix and then into share.
    const std::string prefix = make("prefix/share");
    const std::string home = make("home/.local/share");
    const std::string xdg_home = make("xdg-home");
    const std::string second = make("dirs-2");
    // dirs-1 exists but holds no content, so finding dirs-2 proves that the search moves on from a
    // folder that lacks it.
    std::filesystem::create_directories(dir / "dirs-1");
    std::filesystem::create_directories(dir / "bare/bin");
    const std::string program = (dir / "prefix/bin/storybook").string();
    const std::string bare_program = (dir / "bare/bin/storybook").string();
    // A colon-separated list like XDG_DATA_DIRS, with a relative entry between the two absolute
    // ones that has to be passed over without ending the search.
    const std::string dirs = (dir / "dirs-1").string() + ":relative:" + (dir / "dirs-2").string();
    struct Case {
        const char* name;
        std::string program;
        DataFolderEnvironment env;
        std::optional<std::string> expected;
    };
    // Every place that could answer later is still filled in while an earlier one is tested, so
    // the result shows the order of preference and not just the only match.
    const std::vector<Case> cases = {
        {"the program's prefix first", program, {(dir / "xdg-home").string(), (dir / "home").string(), dirs}, prefix},
        {"then XDG_DATA_HOME", bare_program, {(dir / "xdg-home").string(), (dir / "home").string(), dirs}, xdg_home},
        {"or the home's data folder", bare_program, {std::nullopt, (dir / "home").string(), dirs}, home},
        {"then XDG_DATA_DIRS in order, relative ones skipped", bare_program, {std::nullopt, std::nullopt, dirs}, second},
        {"a program path that is not absolute is no prefix", "storybook", {std::nullopt, std::nullopt, dirs}, second},
        {"nowhere", bare_program, {std::nullopt, std::nullopt, (dir / "dirs-1").string()}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto found = engine::find_installed_folder(c.program, "storybook/content", c.env);
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        // The one case without a result uses the bare program, so its message must name bare/share
        // among the places searched.
        if (c.expected)
            EXPECT_EQ(found->string(), *c.expected);
        else
            EXPECT_NE(found.error().message.find("looked in " + (dir / "bare/share/storybook/content").string()), std::string::npos)
                << found.error().message;
    }
}

TEST(SafeJoin, RefusesNamesThatCouldLeaveTheFolder)
{
    struct Case {
        std::string name;
        bool accepted;
    };
    // A leading dot is accepted, but ".." at the end is refused even in "x..". Backslashes are
    // refused along with slashes, whatever the platform takes as a separator. The last name is
    // built with its length of 7, because a plain literal would end at the zero byte and test only
    // "ok".
    const std::vector<Case> cases = {
        {"12-512x512.jpg", true},
        {"screen_500x500_0.png", true},
        {".hidden", true},
        {"\xd9\x86\xd8\xa7\xd9\x85", true}, // a Persian name
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"..\\up", false},
        {"a\\b", false},
        {"x..", false},
        {std::string("ok\0.jpg", 7), false},
    };
    const std::filesystem::path base = "/data/storybook";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto joined = engine::safe_join(base, c.name);
        ASSERT_EQ(joined.has_value(), c.accepted);
        if (c.accepted) {
            // Parent and last part are compared separately: the result must lie directly in the
            // base folder and keep the name byte for byte.
            EXPECT_EQ(joined->parent_path(), base);
            EXPECT_EQ(joined->filename().string(), c.name);
        } else {
            EXPECT_FALSE(joined.error().message.empty());
        }
    }
}

TEST(GlobMatch, StarsAndQuestionMarks)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A star may stand for nothing, while a question mark takes exactly one character, so "a?c"
    // refuses "ac". In "a*b*c" against "aXXcYYb" no c is left after the b, so the match fails. For
    // "*a" against "*ba", pairing the two stars literally would leave a facing b; the wildcard has
    // to take "*b" instead.
    const std::vector<Case> cases = {
        {"screen_500x500*.jpg", "screen_500x500_0.jpg", true},
        {"screen_500x500*.jpg", "screen_500x500_12.jpg", true},
        {"screen_500x500*.jpg", "screen_500x5000_1.jpg", true}, // '*' takes any run, as the rule says
        {"screen_500x500*.jpg", "screen_500x500_0.png", false},
        {"screen_500x500*.jpg", "screen_500x500_0.jpg.tmp", false},
        {"*", "", true},
        {"a?c", "abc", true},
        {"a?c", "ac", false},
        {"*.*", "noext", false},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXcYYb", false},
        // A '*' in the name is matched by the pattern's wildcard like any other character.
        {"*", "*a", true},
        {"*a", "*ba", true},
        {"a*", "a*", true},
        {"*?", "*", true},
        {"**x", "*yx", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::glob_match(c.pattern, c.name), c.matches) << c.pattern << " ~ " << c.name;
}

// GoogleTest builds a new fixture for each test, so each one starts with a temporary folder of its
// own.
class FilesTest : public testing::Test {
protected:
    test_support::TempDir dir;
};

TEST_F(FilesTest, WritesAtomicallyAndReadsBackTextAndBytes)
{
    const auto file = dir / "picture.bin";
    // Contains a zero byte, 0xff and a newline, which text handling or C strings could cut short
    // or change.
    const engine::Bytes bytes = {0x89, 'P', 'N', 'G', 0x00, 0xff, 0x0a};
    ASSERT_TRUE(engine::write_file_atomic(file, bytes));
    EXPECT_TRUE(engine::file_exists(file));
    auto back = engine::read_bytes_file(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, bytes);

    // Replacing leaves exactly the new content and no temporary file beside it.
    ASSERT_TRUE(engine::write_file_atomic(file, std::string_view("text")));
    auto text = engine::read_text_file(file);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "text");
    // The earlier picture was overwritten under the same name, so a second entry could only be a
    // leftover of the writing.
    auto everything = engine::list_files(dir.path(), "*");
    ASSERT_TRUE(everything.has_value());
    EXPECT_EQ(everything->size(), 1u);
}

TEST_F(FilesTest, FailuresAreValuesAndLeaveTheOldContent)
{
    EXPECT_FALSE(engine::file_exists(dir / "missing"));
    auto missing = engine::read_text_file(dir / "missing");
    ASSERT_FALSE(missing.has_value());
    // The message has to contain the path, so that a log line tells which file was not found.
    EXPECT_NE(missing.error().message.find("missing"), std::string::npos);
    EXPECT_FALSE(engine::read_bytes_file(dir.path()).has_value()); // a folder is not a file

    // Writing does not create missing parent folders; callers have to run make_folders first.
    EXPECT_FALSE(engine::write_file_atomic(dir / "no-folder" / "f", std::string_view("x")));
    // A folder in the target's place cannot be replaced by a file; nothing is left behind.
    ASSERT_TRUE(engine::make_folders(dir / "taken"));
    EXPECT_FALSE(engine::write_file_atomic(dir / "taken", std::string_view("x")));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
    // The pattern picks names that begin with a dot, so a hidden temporary file left by the failed
    // replacement would be listed.
    auto left = engine::list_files(dir.path(), ".*");
    ASSERT_TRUE(left.has_value());
    EXPECT_TRUE(left->empty());
}

// The data folder will hold credentials and messages: nobody else may read it.
TEST_F(FilesTest, FoldersAndFilesMadeHereArePrivate)
{
    using std::filesystem::perms;
    // Three levels are missing, so the loop below can check the folders made on the way as well as
    // the last one.
    const auto folder = dir / "a" / "b" / "storybook";
    ASSERT_TRUE(engine::make_folders(folder));
    ASSERT_TRUE(engine::write_file_atomic(folder / "device-id", "x"));
    for (const auto& p : {dir / "a", dir / "a" / "b", folder, folder / "device-id"}) {
        // Masks out the owner's bits: what remains must be zero, meaning no read, write or search
        // right for group or others at any level.
        EXPECT_EQ(std::filesystem::status(p).permissions() & (perms::group_all | perms::others_all), perms::none) << p;
        EXPECT_NE(std::filesystem::status(p).permissions() & perms::owner_write, perms::none) << p;
    }
    // An existing folder is left as it is, and a file in the way is an error.
    EXPECT_TRUE(engine::make_folders(folder));
    // device-id is a plain file by now, so no folder can be made beneath it.
    EXPECT_FALSE(engine::make_folders(folder / "device-id" / "c"));
}

TEST_F(FilesTest, MakesFoldersAndListsMatchingFilesOnly)
{
    const auto shots = dir / "ScreenShot";
    ASSERT_TRUE(engine::make_folders(shots / "nested"));
    ASSERT_TRUE(engine::make_folders(shots)); // already there
    // Number 1 is written before number 0, so the order expected below comes from sorting by name
    // and not from creation.
    for (const char* name : {"screen_500x500_1.jpg", "screen_500x500_0.jpg", "screen_500x500_0.png", "other.jpg"})
        ASSERT_TRUE(engine::write_file_atomic(shots / name, std::string_view("x")));
    // A folder whose name fits the pattern; it must be left out because only files are listed.
    ASSERT_TRUE(engine::make_folders(shots / "screen_500x500_dir.jpg"));

    auto found = engine::list_files(shots, "screen_500x500*.jpg");
    ASSERT_TRUE(found.has_value());
    ASSERT_EQ(found->size(), 2u);
    EXPECT_EQ((*found)[0].filename(), "screen_500x500_0.jpg");
    EXPECT_EQ((*found)[1].filename(), "screen_500x500_1.jpg");

    // A folder that does not exist is an error, which differs from an existing folder with no
    // match, where the list is empty.
    EXPECT_FALSE(engine::list_files(dir / "absent", "*").has_value());
    ASSERT_TRUE(engine::write_file_atomic(dir / "plain", std::string_view("x")));
    EXPECT_FALSE(engine::make_folders(dir / "plain"));
}

} // namespace
