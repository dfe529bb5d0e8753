#include "engine/core/log.h"

#include <sys/stat.h>

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/services/files.h"
#include "support/temp_dir.h"

namespace {

// Whether `text` is `shape` with a digit wherever the shape holds '#'.
bool has_shape(std::string_view text, std::string_view shape)
{
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == '#' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}

// Quiet on standard error, and the file closed again, whatever the test does.
class LogFileTest : public ::testing::Test {
protected:
    LogFileTest()
    {
        engine::set_log_to_stderr(false);
        engine::set_log_level(engine::LogLevel::Info);
    }
    ~LogFileTest() override
    {
        engine::set_log_file({});
        engine::set_log_to_stderr(true);
    }
    std::string read(const std::filesystem::path& file)
    {
        auto text = engine::read_text_file(file);
        return text ? *text : std::string();
    }
    unsigned mode(const std::filesystem::path& file)
    {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return st.st_mode & 0777u;
    }
    test_support::TempDir dir;
    std::filesystem::path file = dir / "storybook.log";
};

TEST_F(LogFileTest, EachLineCarriesItsTimeAndLevel)
{
    using namespace std::chrono;
    const auto when = sys_days{year{2027} / 1 / 4} + hours{18} + minutes{3} + seconds{51} + milliseconds{7};
    EXPECT_EQ(engine::format_log_line(when, engine::LogLevel::Warning, "the server is away"),
        "2027-01-04T18:03:51.007Z [warning] the server is away\n");

    engine::set_log_file(file);
    engine::log_info("one");
    engine::log_error("two");
    engine::log_debug("dropped below the level");
    engine::set_log_file({});
    EXPECT_TRUE(has_shape(read(file),
        "####-##-##T##:##:##.###Z [info] one\n"
        "####-##-##T##:##:##.###Z [error] two\n"))
        << read(file);
    EXPECT_EQ(mode(file), 0600u);
}

// A long run writes many times the limit: the log keeps the newest lines, whole, in at most the
// file and one older file, each within the limit.
TEST_F(LogFileTest, ALongRunsLogStaysBounded)
{
    const auto older = engine::older_log_file(file);
    ASSERT_EQ(older.filename(), "storybook.log.1");
    engine::set_log_file(file);
    engine::log_info(std::string(3 << 20, 'y')); // one line larger than the whole limit is cut
    const std::string filler(90, 'x');
    const int count = 40'000; // about 5 MiB of lines
    for (int i = 0; i < count; ++i)
        engine::log_info("line " + std::to_string(i) + " " + filler);
    engine::log_info("the last line");
    engine::set_log_file({});

    EXPECT_LE(std::filesystem::file_size(file), engine::kLogFileLimit);
    EXPECT_LE(std::filesystem::file_size(older), engine::kLogFileLimit);
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_EQ(mode(older), 0600u);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ++files;
    EXPECT_EQ(files, 2u);

    const std::string current = read(file);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), '\n');
    EXPECT_NE(current.find("[info] the last line\n"), std::string::npos);
    // At least the newest limit's worth of lines is kept, each whole.
    const std::string before = read(older);
    EXPECT_EQ(before.back(), '\n');
    const std::string kept = before + current;
    for (int i : {count - 1, count - 7000})
        EXPECT_NE(kept.find("[info] line " + std::to_string(i) + " " + filler + "\n"), std::string::npos) << i;
}

TEST_F(LogFileTest, AFileAlreadyAtItsLimitIsMovedAsideWhenOpened)
{
    engine::set_log_file(file, 100);
    engine::log_info(std::string(30, 'a'));
    engine::set_log_file({});
    // Under the limit: the next run goes on in the same file.
    engine::set_log_file(file, 100);
    engine::log_info("b");
    engine::set_log_file({});
    EXPECT_FALSE(std::filesystem::exists(engine::older_log_file(file)));
    // At the limit: the next run starts a new file.
    engine::set_log_file(file, 50);
    engine::log_info("c");
    engine::set_log_file({});
    EXPECT_NE(read(engine::older_log_file(file)).find("] b\n"), std::string::npos);
    EXPECT_NE(read(file).find("] c\n"), std::string::npos);
    EXPECT_EQ(read(file).find("] b\n"), std::string::npos);
}

} // namespace
