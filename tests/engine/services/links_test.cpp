/*
 * Checks which links may be opened, what is logged when opening fails, and how a link reaches
 * xdg-open. The fixture tests replace the opener with one that records the link, so no browser
 * starts. The last test runs the real opener against a small script and reads back through a named
 * pipe what the script was given.
 */
#include "engine/services/links.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

// Records what would be opened instead of starting a browser.
class LinksTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The opener is shared by the whole program and this one holds a pointer to the fixture,
        // so TearDown has to replace it before the fixture is gone.
        engine::set_link_opener([this](const std::string& url) -> engine::Status {
            opened.push_back(url);
            return engine::Ok{};
        });
        engine::set_log_to_stderr(false);
    }
    void TearDown() override
    {
        engine::set_log_to_stderr(true);
        engine::set_link_opener({});
    }
    std::vector<std::string> opened;
};

TEST_F(LinksTest, OnlyWebAndStoreLinksAreOpened)
{
    struct Case {
        // A std::string and not a C string, because one case contains a NUL: its 20 visible
        // characters and the NUL make up the length of 21.
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://example.org/player/%D8%B9%D9%84%DB%8C", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"market://details?id=org.example.book", true},
        {"bazaar://details?id=org.example.book", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"mailto:someone@example.org", false},
        {"https:example.org", false},
        {"https://", false},
        {"--help", false},
        {"example.org", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {std::string("https://example.org/\0x", 21), false},
        {"market:", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        EXPECT_EQ(engine::is_openable_link(c.url), c.opened) << c.url;
        // Opening must agree with the check above. The opener runs once for an accepted link and
        // not at all for a refused one.
        EXPECT_EQ(engine::open_link(c.url).has_value(), c.opened) << c.url;
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
        if (c.opened && !opened.empty()) {
            // The link is handed on unchanged, so the upper-case one keeps its capitals.
            EXPECT_EQ(opened[0], c.url);
        }
    }
}

TEST_F(LinksTest, RefusalsAndOpenerFailuresAreLogged)
{
    std::vector<std::string> lines;
    int listener = engine::add_log_listener([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::open_link("file:///etc/passwd");
    engine::set_link_opener([](const std::string&) -> engine::Status { return engine::make_error("no handler"); });
    EXPECT_FALSE(engine::open_link("https://example.org/").has_value());
    // The listener writes to a local vector, so it must be removed before the test ends.
    engine::remove_log_listener(listener);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("file:///etc/passwd"), std::string::npos);
    EXPECT_NE(lines[1].find("no handler"), std::string::npos);
}

// The real opener, with a stand-in xdg-open first on the PATH that writes its argument into a
// pipe: the link must arrive as one argument, untouched by any shell.
TEST(XdgOpen, PassesTheLinkAsOneArgumentWithoutAShell)
{
    test_support::TempDir dir;
    const auto fifo = dir / "seen";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    {
        // The inner block closes the file before it is run: Linux refuses to execute a file that
        // is still open for writing.
        std::ofstream script(dir / "xdg-open");
        // Writes the number of arguments, a bar and the first argument, so a link split in two
        // would show as a count other than 1.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << fifo.string() << "'\n";
    }
    ASSERT_EQ(chmod((dir / "xdg-open").c_str(), 0700), 0);
    const char* old_path = std::getenv("PATH");
    // A copy, because the pointer from getenv may no longer hold the old value after setenv.
    const std::string saved = old_path != nullptr ? old_path : "";
    setenv("PATH", (dir.path().string() + ":" + saved).c_str(), 1);

    // Opened before the writer exists, so the read below waits for it (bounded by poll).
    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    // A shell that expanded this would run touch and id, and the quotes at the end would upset its
    // parsing.
    const std::string url = "https://example.org/?q=$(touch${IFS}pwned);`id`&x='\"";
    auto started = engine::open_with_xdg_open(url);
    // Comes before the assertion, so that a failed start does not leave the changed PATH to later
    // tests.
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(started.has_value()) << started.error().message;

    std::string seen;
    pollfd waiting{fd, POLLIN, 0};
    // Each wait lasts at most ten seconds. The count of rounds ends the loop if poll keeps
    // returning at once with nothing to read.
    for (int round = 0; round < 100'000 && poll(&waiting, 1, 10'000) > 0; ++round) {
        char buffer[512];
        ssize_t got = read(fd, buffer, sizeof buffer);
        // A read without data means the end only once something has arrived; before that the loop
        // goes on waiting for the script.
        if (got <= 0 && !seen.empty())
            break;
        if (got > 0)
            seen.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    EXPECT_EQ(seen, "1|" + url);
    // The relative name is looked up in the working directory, where touch would have put the file
    // had it run there.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

} // namespace
