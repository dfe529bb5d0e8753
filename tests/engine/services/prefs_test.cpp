#include "engine/services/prefs.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

using engine::PrefsStore;

class PrefsTest : public testing::Test {
protected:
    test_support::TempDir dir;
    std::filesystem::path file = dir / "prefs.db";
};

// What one key holds, read back through all three getters with distinctive defaults.
struct Reading {
    int as_int;
    float as_float;
    std::string as_string;
    bool present;
};

Reading read_all(const PrefsStore& store, const std::string& key)
{
    return {store.get_int(key, -7), store.get_float(key, -7.5f), store.get_string(key, "none"), store.has_key(key)};
}

TEST_F(PrefsTest, EachKindReadsBackAndOtherKindsGiveTheDefault)
{
    struct Case {
        const char* name;
        std::function<void(PrefsStore&)> write;
        Reading expected;
    };
    const std::string persian = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xd8\xaf\xd9\x86\xdb\x8c\xd8\xa7"; // سلام دنیا
    const std::vector<Case> cases = {
        {"missing", [](PrefsStore&) {}, {-7, -7.5f, "none", false}},
        {"int", [](PrefsStore& s) { s.set_int("k", 42); }, {42, -7.5f, "none", true}},
        {"int min", [](PrefsStore& s) { s.set_int("k", std::numeric_limits<int>::min()); },
            {std::numeric_limits<int>::min(), -7.5f, "none", true}},
        {"zero int is a value", [](PrefsStore& s) { s.set_int("k", 0); }, {0, -7.5f, "none", true}},
        {"float", [](PrefsStore& s) { s.set_float("k", 0.1f); }, {-7, 0.1f, "none", true}},
        {"text", [](PrefsStore& s) { s.set_string("k", "12"); }, {-7, -7.5f, "12", true}},
        {"empty text", [](PrefsStore& s) { s.set_string("k", ""); }, {-7, -7.5f, "", true}},
        {"persian text", [&](PrefsStore& s) { s.set_string("k", persian); }, {-7, -7.5f, persian, true}},
        {"text with NUL", [](PrefsStore& s) { s.set_string("k", std::string("a\0b", 3)); },
            {-7, -7.5f, std::string("a\0b", 3), true}},
        {"rewrite changes the kind", [](PrefsStore& s) { s.set_int("k", 5); s.set_string("k", "x"); },
            {-7, -7.5f, "x", true}},
        {"deleted", [](PrefsStore& s) { s.set_int("k", 5); s.delete_key("k"); }, {-7, -7.5f, "none", false}},
        {"delete of a missing key", [](PrefsStore& s) { s.delete_key("k"); }, {-7, -7.5f, "none", false}},
        {"key with quote", [](PrefsStore& s) { s.set_int("k", 1); s.delete_key("k' OR '1'='1"); },
            {1, -7.5f, "none", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        {
            PrefsStore store(file);
            c.write(store);
        }
        // Read after reopening, so every case also proves the value reached the file.
        PrefsStore store(file);
        Reading r = read_all(store, "k");
        EXPECT_EQ(r.as_int, c.expected.as_int);
        EXPECT_EQ(r.as_float, c.expected.as_float);
        EXPECT_EQ(r.as_string, c.expected.as_string);
        EXPECT_EQ(r.present, c.expected.present);
    }
}

TEST_F(PrefsTest, DeleteAllEmptiesTheStoreAndItStaysUsable)
{
    PrefsStore store(file);
    store.set_int("a", 1);
    store.set_string("b", "two");
    store.delete_all();
    EXPECT_FALSE(store.has_key("a"));
    EXPECT_FALSE(store.has_key("b"));
    store.set_int("a", 3);
    EXPECT_EQ(store.get_int("a"), 3);
}

TEST_F(PrefsTest, BatchBrokenByAnExceptionLeavesNoneOfItsWrites)
{
    PrefsStore store(file);
    store.set_string("value", "old");
    EXPECT_THROW(store.batch([&] {
        store.set_string("value", "new");
        store.set_int("value--FC", 3);
        store.delete_key("other");
        throw std::runtime_error("interrupted");
    }),
        std::runtime_error);
    EXPECT_EQ(store.get_string("value"), "old");
    EXPECT_FALSE(store.has_key("value--FC"));

    // The store goes on working after the rollback.
    store.batch([&] { store.set_int("after", 1); });
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.get_int("after"), 1);
    EXPECT_EQ(reopened.get_string("value"), "old");
}

TEST_F(PrefsTest, NestedBatchesJoinTheOuterOne)
{
    PrefsStore store(file);
    // An inner batch that fails loses only its own writes when the outer one carries on.
    store.batch([&] {
        store.set_int("outer", 1);
        try {
            store.batch([&] {
                store.set_int("inner", 1);
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        store.batch([&] { store.set_int("inner2", 1); });
    });
    EXPECT_TRUE(store.has_key("outer"));
    EXPECT_FALSE(store.has_key("inner"));
    EXPECT_TRUE(store.has_key("inner2"));

    // A finished inner batch is undone with the outer one.
    EXPECT_THROW(store.batch([&] {
        store.batch([&] { store.set_int("joined", 1); });
        throw std::runtime_error("outer");
    }),
        std::runtime_error);
    EXPECT_FALSE(store.has_key("joined"));
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndAFreshStoreIsUsed)
{
    const std::string garbage(8192, 'x');
    {
        std::ofstream out(file, std::ios::binary);
        out << garbage;
    }
    engine::set_log_to_stderr(false);
    std::vector<std::string> warnings;
    int listener = engine::add_log_listener([&](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning)
            warnings.emplace_back(line);
    });
    {
        PrefsStore store(file);
        store.set_int("fresh", 1);
        EXPECT_EQ(store.get_int("fresh"), 1);
    }
    engine::remove_log_listener(listener);
    engine::set_log_to_stderr(true);
    EXPECT_EQ(warnings.size(), 1u);

    std::optional<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("prefs.db.broken-"))
            aside = entry.path();
    ASSERT_TRUE(aside.has_value());
    std::ifstream in(*aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    EXPECT_EQ(PrefsStore(file).get_int("fresh"), 1);
}

TEST_F(PrefsTest, UnwritableLocationStillGivesAWorkingStore)
{
    // A file where the folder should be: nothing can be created there.
    std::ofstream(dir / "blocker") << "file";
    engine::set_log_to_stderr(false);
    PrefsStore store(dir / "blocker" / "prefs.db");
    engine::set_log_to_stderr(true);
    store.set_string("k", "v");
    EXPECT_EQ(store.get_string("k"), "v");
}

// A child writes batches of ten keys, all holding the batch's number, and reports each commit
// through a pipe; it is killed without warning in the middle of its work. Whatever the file
// holds afterwards must be one whole batch, at least as recent as the last one reported.
TEST_F(PrefsTest, KilledWriterLeavesOnlyWholeBatches)
{
    constexpr int kKeys = 10;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        PrefsStore store(file);
        for (int n = 1;; ++n) {
            store.batch([&] {
                for (int k = 0; k < kKeys; ++k)
                    store.set_int("key" + std::to_string(k), n);
                store.set_string("padding", std::string(static_cast<std::size_t>(n % 500), 'p'));
            });
            if (write(report[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n))
                _exit(1);
        }
    }
    close(report[1]);
    int last = 0;
    while (last < 200) {
        ASSERT_EQ(read(report[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(report[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    PrefsStore store(file);
    const int first = store.get_int("key0", -1);
    EXPECT_GE(first, last);
    for (int k = 1; k < kKeys; ++k)
        EXPECT_EQ(store.get_int("key" + std::to_string(k), -1), first) << "key" << k;
    EXPECT_EQ(store.get_string("padding").size(), static_cast<std::size_t>(first % 500));
}

} // namespace
