#include "engine/services/prefs.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sqlite3.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using engine::PrefsStore;

class PrefsTest : public testing::Test {
protected:
    test_support::TempDir dir;
    std::filesystem::path file = dir / "prefs.db";

    // A child process writes rounds 1, 2, ... to the store, reporting each one once `round`
    // returns, and is killed without warning after `reports` reports. Returns the last round
    // reported; the killed child's store is left as the kill found it.
    int kill_writer_after(int reports, const std::function<bool(PrefsStore&, int)>& round)
    {
        int report[2];
        if (pipe(report) != 0) {
            ADD_FAILURE() << "no pipe";
            return 0;
        }
        pid_t child = fork();
        if (child == 0) {
            close(report[0]);
            PrefsStore store(file);
            for (int n = 1;; ++n)
                if (!round(store, n) || write(report[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n))
                    _exit(1);
        }
        close(report[1]);
        int last = 0;
        while (child > 0 && last < reports)
            if (read(report[0], &last, sizeof last) != static_cast<ssize_t>(sizeof last)) {
                ADD_FAILURE() << "the writer stopped after round " << last;
                break;
            }
        int status = 0;
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFSIGNALED(status));
        } else {
            ADD_FAILURE() << "no child";
        }
        close(report[0]);
        return last;
    }
};

std::filesystem::path journal_of(const std::filesystem::path& file)
{
    std::filesystem::path wal = file;
    wal += "-wal";
    return wal;
}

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

    // Batches nest deeper than any before them, and each level still undoes only its own writes.
    store.batch([&] {
        store.batch([&] {
            store.set_int("two", 2);
            EXPECT_THROW(store.batch([&] {
                store.set_int("three", 3);
                store.batch([&] { store.set_int("four", 4); });
                throw std::runtime_error("three");
            }),
                std::runtime_error);
        });
    });
    EXPECT_TRUE(store.has_key("two"));
    EXPECT_FALSE(store.has_key("three"));
    EXPECT_FALSE(store.has_key("four"));
}

// Many rows at once land as the single setters would leave them: in order (a key written twice
// keeps its last value, also within one statement's rows), each of its kind, replacing kinds.
TEST_F(PrefsTest, ManyRowsLandAsTheirSettersWouldLeaveThem)
{
    PrefsStore store(file);
    store.set_string("was-text", "old");
    std::vector<PrefsStore::Row> rows;
    for (int i = 0; i < 150; ++i) {
        std::string key = "n";
        key += std::to_string(i);
        rows.push_back({std::move(key), i});
    }
    rows.push_back({"was-text", 5});
    rows.push_back({"f", 2.5f});
    rows.push_back({"s", std::string("first")});
    rows.push_back({"n3", std::string("later")});
    rows.push_back({"s", std::string("second")});
    ASSERT_TRUE(store.set_many(rows));
    EXPECT_EQ(store.get_int("n0", -1), 0);
    EXPECT_EQ(store.get_int("n149", -1), 149);
    EXPECT_EQ(store.get_string("n3", "?"), "later");
    EXPECT_EQ(store.get_int("n3", -1), -1) << "the later row's kind";
    EXPECT_EQ(store.get_int("was-text", -1), 5);
    EXPECT_EQ(store.get_float("f", 0), 2.5f);
    EXPECT_EQ(store.get_string("s", "?"), "second");
    EXPECT_TRUE(store.set_many({}));
    // A few rows go as one statement of their own.
    ASSERT_TRUE(store.set_many({{"s", 1}, {"few", 2}, {"s", std::string("third")}}));
    EXPECT_EQ(store.get_string("s", "?"), "third");
    EXPECT_EQ(store.get_int("few", -1), 2);
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndAFreshStoreIsUsed)
{
    const std::string garbage(8192, 'x');
    {
        std::ofstream out(file, std::ios::binary);
        out << garbage;
    }
    {
        test_support::LogCapture log;
        PrefsStore store(file);
        store.set_int("fresh", 1);
        EXPECT_EQ(store.get_int("fresh"), 1);
        EXPECT_EQ(log.lines.size(), 1u);
    }

    std::optional<std::filesystem::path> aside;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("prefs.db.broken-"))
            aside = entry.path();
    ASSERT_TRUE(aside.has_value());
    std::ifstream in(*aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
    EXPECT_EQ(PrefsStore(file).get_int("fresh"), 1);
}

// Every file set aside, however close together, keeps its own name.
TEST_F(PrefsTest, FilesSetAsideWithinOneSecondAreAllKept)
{
    engine::set_log_to_stderr(false);
    for (char c : {'a', 'b', 'c'}) {
        std::ofstream(file, std::ios::binary) << std::string(4096, c);
        PrefsStore store(file);
    }
    engine::set_log_to_stderr(true);
    std::string kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().starts_with("prefs.db.broken-")) {
            std::ifstream in(entry.path(), std::ios::binary);
            kept += static_cast<char>(in.get());
        }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, "abc");
}

// Runs raw SQL on a store file, as a damaged or foreign writer would leave it.
void run_sql(const std::filesystem::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A store that opens but cannot keep a write is as unusable as a corrupt one.
TEST_F(PrefsTest, StoreThatCannotKeepAWriteIsSetAside)
{
    const std::vector<const char*> damage = {
        // Every write aborts.
        "CREATE TRIGGER no_writes BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;",
        // A value just written is gone at once.
        "CREATE TRIGGER forget AFTER INSERT ON prefs BEGIN DELETE FROM prefs WHERE key = new.key; END;",
    };
    for (const char* sql : damage) {
        { PrefsStore(file).set_int("old", 1); }
        run_sql(file, sql);
        engine::set_log_to_stderr(false);
        {
            PrefsStore store(file);
            store.set_int("fresh", 2);
            EXPECT_EQ(store.get_int("fresh"), 2) << sql;
            EXPECT_FALSE(store.has_key("old")) << sql;
        }
        engine::set_log_to_stderr(true);
        std::filesystem::remove(file);
    }
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        aside += entry.path().filename().string().starts_with("prefs.db.broken-") && !entry.path().string().ends_with("-wal");
    EXPECT_EQ(aside, 2);
}

// Keys stored out of order pass SQLite's quick check but not its integrity check; such a store
// finds some keys and misses others, so it is set aside too.
TEST_F(PrefsTest, KeysOutOfOrderAreDamage)
{
    run_sql(file,
        "CREATE TABLE prefs (key TEXT PRIMARY KEY COLLATE NOCASE NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES ('a', 0, 1), ('B', 0, 2), ('c', 0, 3), ('D', 0, 4);"
        "PRAGMA writable_schema = ON;"
        "UPDATE sqlite_schema SET sql = replace(sql, ' COLLATE NOCASE', '') WHERE name = 'prefs';");
    {
        test_support::LogCapture log;
        PrefsStore store(file);
        EXPECT_FALSE(store.has_key("a"));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("integrity check failed"), std::string::npos) << log.lines[0];
    }
    bool aside = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        aside = aside || entry.path().filename().string().starts_with("prefs.db.broken-");
    EXPECT_TRUE(aside);
}

// Another writer holding the file is waited for, and the file is never taken for damage.
TEST_F(PrefsTest, BusyStoreIsNeverSetAside)
{
    { PrefsStore(file).set_int("kept", 5); }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('other', 0, 1);", nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<std::string> errors;
    {
        test_support::LogCapture log(engine::LogLevel::Error);
        PrefsStore store(file);
        store.set_int("meanwhile", 1); // kept in memory for this run
        EXPECT_EQ(store.get_int("meanwhile"), 1);
        errors = log.lines;
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("busy"), std::string::npos) << errors[0];
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.db.broken-")) << entry.path();
    EXPECT_EQ(PrefsStore(file).get_int("kept"), 5);
}

// A write that cannot land is reported to whoever asked for it, as well as logged.
TEST_F(PrefsTest, BatchReportsAWriteThatCouldNotLand)
{
    PrefsStore store(file);
    EXPECT_TRUE(store.batch([&] { store.set_int("a", 1); }));
    run_sql(file, "CREATE TRIGGER no_b BEFORE INSERT ON prefs WHEN new.key = 'b' BEGIN SELECT RAISE(ABORT, 'no'); END;");
    engine::set_log_to_stderr(false);
    auto failed = store.batch([&] {
        store.set_int("a", 2);
        store.set_int("b", 2);
    });
    auto nested = store.batch([&] { (void)store.batch([&] { store.set_int("b", 3); }); });
    // A few rows outside a batch, one of them refused: none of them land.
    auto rows = store.set_many({{"a", 4}, {"b", 4}, {"c", 4}});
    engine::set_log_to_stderr(true);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(nested);
    EXPECT_FALSE(rows);
    EXPECT_EQ(store.get_int("a"), 1);
    EXPECT_FALSE(store.has_key("b"));
    EXPECT_FALSE(store.has_key("c"));
}

TEST_F(PrefsTest, StoreFileIsPrivate)
{
    { PrefsStore(file).set_int("k", 1); }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const auto perms = std::filesystem::status(entry.path()).permissions();
        EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none) << entry.path();
    }
    // A store left readable by others by an older version is made private.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::others_read);
    { PrefsStore store(file); }
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::others_all, std::filesystem::perms::none);
}

// A folder that cannot hold the store gets one message that names the real fault, and moves
// nothing aside.
TEST_F(PrefsTest, UnusableFolderGivesOneAccurateMessage)
{
    std::ofstream(dir / "blocker") << "file";
    const std::filesystem::path read_only = dir / "read-only";
    std::filesystem::create_directory(read_only);
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    for (const auto& where : {dir / "blocker" / "prefs.db", read_only / "prefs.db"}) {
        if (where.parent_path() == read_only && ::access(read_only.c_str(), W_OK) == 0)
            continue; // running as a user that may write anywhere
        std::vector<std::string> lines;
        {
            test_support::LogCapture log;
            PrefsStore store(where);
            lines = log.lines;
        }
        ASSERT_EQ(lines.size(), 1u) << where;
        EXPECT_NE(lines[0].find("cannot be opened"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("moved aside"), std::string::npos) << lines[0];
    }
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_all);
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

// A child writes batches of seven keys, all holding the batch's number, and reports each commit
// through a pipe; it is killed without warning in the middle of its work. Whatever the file
// holds afterwards must be one whole batch, at least as recent as the last one reported: for a
// batch of single writes, and for a few rows written as one statement outside a batch.
TEST_F(PrefsTest, KilledWriterLeavesOnlyWholeBatches)
{
    constexpr int kKeys = 7;
    auto padding = [](int n) { return std::string(static_cast<std::size_t>(n % 500), 'p'); };
    struct Case {
        const char* name;
        std::function<bool(PrefsStore&, int)> round;
    };
    const Case cases[] = {
        {"single writes in a batch",
            [&](PrefsStore& store, int n) {
                return static_cast<bool>(store.batch([&] {
                    for (int k = 0; k < kKeys; ++k)
                        store.set_int("key" + std::to_string(k), n);
                    store.set_string("padding", padding(n));
                }));
            }},
        {"a few rows at once",
            [&](PrefsStore& store, int n) {
                std::vector<PrefsStore::Row> rows;
                for (int k = 0; k < kKeys; ++k)
                    rows.push_back({"key" + std::to_string(k), n});
                rows.push_back({"padding", padding(n)});
                return static_cast<bool>(store.set_many(rows));
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        std::filesystem::remove(journal_of(file));
        std::filesystem::remove(dir / "prefs.db-shm");
        const int last = kill_writer_after(200, c.round);

        PrefsStore store(file);
        const int first = store.get_int("key0", -1);
        EXPECT_GE(first, last);
        for (int k = 1; k < kKeys; ++k)
            EXPECT_EQ(store.get_int("key" + std::to_string(k), -1), first) << "key" << k;
        EXPECT_EQ(store.get_string("padding"), padding(first));
    }
}

} // namespace

namespace {

// Enough rows of enough text to fill the journal past the point where it is copied back.
std::vector<PrefsStore::Row> large_batch(int batch, int rows = 2000)
{
    std::vector<PrefsStore::Row> out;
    for (int i = 0; i < rows; ++i)
        out.push_back({"row" + std::to_string(i), std::to_string(batch) + std::string(1000, 'x')});
    return out;
}

constexpr std::chrono::seconds kCheckpointWait{10};


TEST_F(PrefsTest, JournalStartsAgainOnceALargeBatchIsCopiedBack)
{
    PrefsStore store(file);
    ASSERT_TRUE(store.set_many(large_batch(1)));
    EXPECT_GT(store.journal_pages(), 1000);
    ASSERT_TRUE(store.wait_for_checkpoint(kCheckpointWait));
    store.set_int("after", 1);
    EXPECT_LT(store.journal_pages(), 10);
    const auto size = std::filesystem::file_size(journal_of(file));
    // The journal is written again from its start: later batches do not make it grow.
    for (int batch = 2; batch < 6; ++batch) {
        ASSERT_TRUE(store.set_many(large_batch(batch)));
        ASSERT_TRUE(store.wait_for_checkpoint(kCheckpointWait));
    }
    EXPECT_LE(std::filesystem::file_size(journal_of(file)), size + 4096 * 8);
    EXPECT_EQ(store.get_string("row599").substr(0, 1), "5");
    EXPECT_EQ(store.get_int("after"), 1);
}

// Closing waits for the thread, so the main connection closes last: the journal is copied back
// and removed, even when a copy was still asked for.
TEST_F(PrefsTest, ClosingWithACopyAskedForLeavesEverythingInTheFile)
{
    {
        PrefsStore store(file);
        ASSERT_TRUE(store.set_many(large_batch(1)));
        store.set_int("last", 7);
    }
    EXPECT_FALSE(std::filesystem::exists(journal_of(file)));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(std::filesystem::status(entry.path()).permissions() & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none) << entry.path();
    PrefsStore reopened(file);
    EXPECT_EQ(reopened.get_int("last"), 7);
    EXPECT_EQ(reopened.get_string("row0").substr(0, 1), "1");
}

// A child writes large batches, each reported once committed, and is killed while copies run
// on its store's thread. Every batch it reported is found whole in the file afterwards.
TEST_F(PrefsTest, KilledWriterWithCopiesUnderWayKeepsEveryReportedBatch)
{
    const int last = kill_writer_after(40, [](PrefsStore& store, int n) {
        if (!store.set_many(large_batch(n % 10, 200)))
            return false;
        store.set_int("batch", n);
        return true;
    });

    PrefsStore store(file);
    const int batch = store.get_int("batch", -1);
    EXPECT_GE(batch, last);
    // The rows of the batch after the last one counted may have landed too.
    std::set<std::string> firsts;
    for (int i = 0; i < 200; ++i)
        firsts.insert(store.get_string("row" + std::to_string(i)).substr(0, 1));
    EXPECT_EQ(firsts.size(), 1u);
    const int rows_batch = std::stoi(*firsts.begin());
    EXPECT_TRUE(rows_batch == batch % 10 || rows_batch == (batch + 1) % 10) << rows_batch << " " << batch;
}

// A store in memory has no journal and no thread; waiting returns at once.
TEST_F(PrefsTest, StoreInMemoryNeedsNoCopies)
{
    std::ofstream(dir / "blocker") << "file";
    engine::set_log_to_stderr(false);
    PrefsStore store(dir / "blocker" / "prefs.db");
    engine::set_log_to_stderr(true);
    ASSERT_TRUE(store.set_many(large_batch(3)));
    EXPECT_TRUE(store.wait_for_checkpoint(std::chrono::milliseconds(0)));
    EXPECT_EQ(store.get_string("row5").substr(0, 1), "3");
}

} // namespace

namespace {

// A copy of a watched value in memory is trusted while the count stands: every way the value
// can change moves it, and writes of other keys leave it. Keys watched by their ending have a
// count of their own, which the watched keys' writes leave, and the other way round.
// Stages `rows` and writes them on the store's thread, with nothing else, to the end.
void stage_and_write(PrefsStore& store, const std::vector<PrefsStore::Row>& rows)
{
    PrefsStore::StagedRows staged;
    store.stage(staged, [&] { (void)store.set_many(rows); });
    const auto write = store.batch_in_background(std::move(staged), [] {});
    ASSERT_TRUE(store.wait_for_background(std::chrono::seconds(20)));
    const auto outcome = store.background_outcome(write);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(*outcome);
}

TEST_F(PrefsTest, TheWatchedCountMovesWithEveryChangeOfAWatchedKey)
{
    PrefsStore store(file);
    store.watch("list");
    store.watch_ending("Mark");
    struct Case {
        const char* name;
        std::function<void()> change;
        bool moves;
        bool ending_moves;
    };
    const Case cases[] = {
        {"another key written", [&] { store.set_int("other", 1); }, false, false},
        {"another key in a batch of rows", [&] { (void)store.set_many({{"other", 2}, {"more", 3}}); }, false, false},
        {"the key written", [&] { store.set_string("list", "/a"); }, true, false},
        {"the key among many rows", [&] { (void)store.set_many({{"other", 4}, {"list", std::string("/b")}}); }, true, false},
        {"a key with the ending written", [&] { store.set_string("aMark", "x"); }, false, true},
        {"a key with the ending among rows", [&] { (void)store.set_many({{"other", 5}, {"bMark", 1}}); }, false, true},
        {"a key with the ending in a long batch of rows",
            [&] {
                std::vector<PrefsStore::Row> rows(100, {"other", 6});
                rows.push_back({"cMark", 2});
                (void)store.set_many(rows);
            },
            false, true},
        {"a key with the ending deleted", [&] { store.delete_key("aMark"); }, false, true},
        {"a key with the ending among staged rows", [&] { stage_and_write(store, {{"other", 7}, {"dMark", 3}}); },
            false, true},
        {"the key among staged rows", [&] { stage_and_write(store, {{"other", 8}, {"list", std::string("/c")}}); },
            true, false},
        {"a key holding the ending elsewhere", [&] { store.set_int("Marked", 1); }, false, false},
        {"the key deleted", [&] { store.delete_key("list"); }, true, false},
        {"everything deleted", [&] { store.delete_all(); }, true, true},
        {"a batch rolled back",
            [&] {
                try {
                    store.batch([&] {
                        store.set_int("other", 5);
                        throw std::runtime_error("stop");
                    });
                } catch (const std::runtime_error&) {
                }
            },
            true, true},
        {"another connection's commit",
            [&] {
                sqlite3* db = nullptr;
                ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                sqlite3_exec(db, "INSERT INTO prefs (key, kind, value) VALUES ('x', 0, 1)", nullptr, nullptr, nullptr);
                sqlite3_close(db);
            },
            true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = store.watched_version();
        const auto ending_before = store.watched_ending_version();
        c.change();
        EXPECT_EQ(store.watched_version() != before, c.moves);
        EXPECT_EQ(store.watched_ending_version() != ending_before, c.ending_moves);
    }
}

} // namespace

namespace {

constexpr std::chrono::seconds kCommitWait{20};

// Another connection to the file, holding its write lock while it lives: a commit of the
// store's thread waits behind it.
class WriteLockHolder {
public:
    explicit WriteLockHolder(const std::filesystem::path& file)
    {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLockHolder() { release(); }
    // Lets go of the lock; `sql`, when given, is committed first, before anyone else can write.
    void release(const char* sql = nullptr)
    {
        if (!db_)
            return;
        if (sql) {
            EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    // What the file holds for `key`, as this connection reads it.
    std::string value_of(const std::string& key)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string out = "<none>";
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// The outcome of a background write, once the thread has committed everything queued.
std::optional<engine::Status> outcome_of(PrefsStore& store, PrefsStore::BackgroundWrite write)
{
    EXPECT_TRUE(store.wait_for_background(kCommitWait));
    return store.background_outcome(write);
}

// A long batch committed on the store's thread, held back by another connection's lock: the
// file keeps the old values until the commit, the store reads the new ones at once, and saves
// made meanwhile neither wait nor get lost: they land after it.
TEST_F(PrefsTest, ABatchCommittedOnTheStoresThreadIsReadAtOnceAndSavesMeanwhileLandAfterIt)
{
    PrefsStore store(file);
    store.set_string("row7", "old");
    store.set_int("gone", 1);
    store.watch("row7");
    WriteLockHolder other(file);
    const auto write = store.batch_in_background([&] {
        ASSERT_TRUE(store.set_many(large_batch(4)));
        store.delete_key("gone");
        store.set_int("shared", 1);
    });
    const auto version = store.watched_version();
    EXPECT_FALSE(store.background_outcome(write).has_value()) << "still waiting for the lock";
    EXPECT_EQ(store.get_string("row7").substr(0, 1), "4");
    EXPECT_FALSE(store.has_key("gone"));
    EXPECT_EQ(other.value_of("row7"), "old") << "the file holds what it held";

    // Saves while it is under way: a key it writes, a new key, one batch of two.
    store.set_int("shared", 2);
    store.set_float("saved", 2.5f);
    store.batch([&] {
        store.set_string("pair_a", "a");
        store.set_string("pair_b", "b");
    });
    EXPECT_EQ(store.get_int("shared"), 2);
    EXPECT_EQ(store.get_float("saved"), 2.5f);

    other.release();
    const auto outcome = outcome_of(store, write);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(*outcome);
    EXPECT_FALSE(store.background_outcome(write).has_value()) << "handed out once";
    EXPECT_EQ(store.watched_version(), version) << "the thread's commit is this store's own";

    PrefsStore reopened(dir / "prefs.db");
    EXPECT_EQ(reopened.get_string("row1999").substr(0, 1), "4");
    EXPECT_FALSE(reopened.has_key("gone"));
    EXPECT_EQ(reopened.get_int("shared"), 2);
    EXPECT_EQ(reopened.get_float("saved"), 2.5f);
    EXPECT_EQ(reopened.get_string("pair_b"), "b");
}

// Inside a batch for the store's thread the writes read and undo as in an ordinary batch: a
// nested batch that throws is cut off again, a delete of all hides what came before it, and a
// throwing batch leaves nothing behind, in the reads or in the file.
TEST_F(PrefsTest, ABatchForTheStoresThreadNestsAndUndoesAsAnOrdinaryOne)
{
    PrefsStore store(file);
    store.set_int("old", 1);
    WriteLockHolder other(file);
    const auto write = store.batch_in_background([&] {
        store.set_int("a", 1);
        try {
            store.batch([&] {
                store.set_int("a", 2);
                store.set_int("nested", 2);
                throw std::runtime_error("stop");
            });
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(store.get_int("a"), 1);
        EXPECT_FALSE(store.has_key("nested"));
        store.delete_all();
        EXPECT_FALSE(store.has_key("a"));
        store.set_int("b", 3);
        store.delete_all();
        store.set_int("c", 4);
    });
    EXPECT_THROW(store.batch_in_background([&] {
        store.set_int("thrown", 5);
        throw std::runtime_error("stop");
    }),
        std::runtime_error);
    EXPECT_FALSE(store.has_key("thrown"));
    EXPECT_FALSE(store.has_key("old"));
    EXPECT_FALSE(store.has_key("b"));
    EXPECT_EQ(store.get_int("c"), 4);

    other.release();
    const auto outcome = outcome_of(store, write);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(*outcome);
    PrefsStore reopened(dir / "prefs.db");
    for (const char* gone : {"old", "a", "nested", "b", "thrown"})
        EXPECT_FALSE(reopened.has_key(gone)) << gone;
    EXPECT_EQ(reopened.get_int("c"), 4);
}

// A batch the file refuses on the store's thread: none of it lands, the reads give the old
// values again, and a save made meanwhile, its own batch, still lands.
TEST_F(PrefsTest, ABatchRefusedOnTheStoresThreadIsGoneFromTheReadsToo)
{
    PrefsStore store(file);
    store.set_string("kept", "old");
    store.watch("kept");
    WriteLockHolder other(file);
    const auto write = store.batch_in_background([&] {
        store.set_string("kept", "new");
        store.set_string("refused", "x");
    });
    store.set_int("saved", 3);
    const auto version = store.watched_version();
    other.release("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN new.key = 'refused'"
                  " BEGIN SELECT RAISE(ABORT, 'no'); END;");

    engine::set_log_to_stderr(false);
    const auto outcome = outcome_of(store, write);
    engine::set_log_to_stderr(true);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_FALSE(*outcome);
    EXPECT_NE(store.watched_version(), version);
    EXPECT_EQ(store.get_string("kept"), "old");
    EXPECT_FALSE(store.has_key("refused"));
    EXPECT_EQ(store.get_int("saved"), 3);
}

// A child commits long batches on its store's thread, saving a value while each is under way,
// and is killed in the middle of that work. The file holds whole batches only: every row from
// one batch, the save no older than the batch it followed. The batch's rows are given in it, or
// staged ahead in groups with only the last of them given in it.
TEST_F(PrefsTest, KilledWriterDuringALongBatchOnTheStoresThreadKeepsAllOfItOrNone)
{
    for (const bool staged : {false, true}) {
        SCOPED_TRACE(staged ? "rows staged ahead" : "rows given in the batch");
        for (const char* end : {"", "-wal", "-shm"})
            std::filesystem::remove(file.string() + end);
        const int last = kill_writer_after(12, [staged](PrefsStore& store, int n) {
            std::vector<PrefsStore::Row> rows = large_batch(n % 10, 2000);
            PrefsStore::BackgroundWrite write;
            if (!staged) {
                write = store.batch_in_background([&] { (void)store.set_many(std::move(rows)); });
            } else {
                PrefsStore::StagedRows ahead;
                for (std::size_t from = 0; from + 100 < rows.size(); from += 100)
                    store.stage(ahead, [&] {
                        (void)store.set_many(std::vector<PrefsStore::Row>(rows.begin() + static_cast<long>(from),
                            rows.begin() + static_cast<long>(from + 100)));
                    });
                write = store.batch_in_background(std::move(ahead), [&] {
                    (void)store.set_many(std::vector<PrefsStore::Row>(rows.end() - 100, rows.end()));
                });
            }
            store.set_int("batch", n);
            if (!store.wait_for_background(kCommitWait))
                return false;
            const auto outcome = store.background_outcome(write);
            return outcome && *outcome && store.get_int("batch") == n;
        });

        PrefsStore store(file);
        const int batch = store.get_int("batch", -1);
        EXPECT_GE(batch, last);
        std::set<std::string> firsts;
        for (int i = 0; i < 2000; ++i)
            firsts.insert(store.get_string("row" + std::to_string(i)).substr(0, 1));
        ASSERT_EQ(firsts.size(), 1u);
        const int rows_batch = std::stoi(*firsts.begin());
        EXPECT_TRUE(rows_batch == batch % 10 || rows_batch == (batch + 1) % 10) << rows_batch << " " << batch;
    }
}

// Rows staged ahead of a batch for the store's thread are out of sight, of the reads and of the
// file, until that batch; it puts them in sight at once, before its own writes, and commits
// them with its own. A group left out again never lands, and the key it wrote reads as the
// group before it left it (or as the store held it).
TEST_F(PrefsTest, StagedRowsAreOutOfSightUntilTheirBatchAndAGroupLeftOutNeverLands)
{
    PrefsStore store(file);
    store.set_string("a", "old");
    store.set_string("b", "old");
    store.watch("b");

    PrefsStore::StagedRows staged;
    store.stage(staged, [&] {
        store.set_string("a", "staged");
        store.set_int("n", 1);
    });
    const std::size_t b = store.stage(staged, [&] { (void)store.set_many({{"b", std::string("staged")}}); });
    const std::size_t later = store.stage(staged, [&] {
        store.batch([&] { store.set_string("a", "later"); });
        store.delete_key("gone");
    });
    EXPECT_THROW(store.stage(staged, [&] {
        store.set_string("a", "thrown");
        throw std::runtime_error("stop");
    }),
        std::runtime_error);
    EXPECT_EQ(staged.rows(), 5u) << "the thrown group is left out";
    staged.drop(later);
    staged.drop(b);
    const auto version = store.watched_version();
    EXPECT_EQ(store.get_string("a"), "old") << "out of sight";
    EXPECT_FALSE(store.has_key("n"));
    // A save meanwhile lands at once, as ever.
    store.set_string("saved", "s");
    store.set_int("gone", 1);
    EXPECT_EQ(store.get_int("gone"), 1);

    WriteLockHolder other(file);
    const auto write = store.batch_in_background(std::move(staged), [&] {
        EXPECT_EQ(store.get_string("a"), "staged") << "the batch reads its staged rows";
        store.set_int("own", 5);
    });
    EXPECT_EQ(store.get_string("a"), "staged");
    EXPECT_EQ(store.get_string("b"), "old");
    EXPECT_EQ(store.get_int("n"), 1);
    EXPECT_EQ(store.get_int("gone"), 1) << "the group that deleted it was left out";
    EXPECT_EQ(store.watched_version(), version) << "the group that wrote the watched key was left out";
    EXPECT_EQ(other.value_of("a"), "old") << "the file holds what it held";

    other.release();
    const auto outcome = outcome_of(store, write);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(*outcome);
    // Read again once the file holds them: nothing read before the batch answers for them now.
    EXPECT_EQ(store.get_string("a"), "staged");
    EXPECT_EQ(store.get_int("n", -1), 1);
    PrefsStore reopened(dir / "prefs.db");
    EXPECT_EQ(reopened.get_string("a"), "staged");
    EXPECT_EQ(reopened.get_string("b"), "old");
    EXPECT_EQ(reopened.get_int("n"), 1);
    EXPECT_EQ(reopened.get_int("own"), 5);
    EXPECT_EQ(reopened.get_string("saved"), "s");
    EXPECT_EQ(reopened.get_int("gone"), 1);
}

// Where a batch cannot go to the store's thread (a store in memory, or inside an open batch),
// the staged rows are written with the batch's own, as one ordinary batch; a group left out
// is still left out, and a watched key they write moves the count.
TEST_F(PrefsTest, StagedRowsWithoutTheStoresThreadLandWithTheirBatch)
{
    for (const bool in_memory : {true, false}) {
        SCOPED_TRACE(in_memory ? "a store in memory" : "inside an open batch");
        // A folder that is a file: the store is kept in memory.
        std::ofstream(dir / "blocker") << "file";
        engine::set_log_to_stderr(false);
        PrefsStore store(in_memory ? dir / "blocker" / "prefs.db" : dir / "nested.db");
        engine::set_log_to_stderr(true);
        store.set_string("a", "old");
        store.watch("a");
        PrefsStore::StagedRows staged;
        store.stage(staged, [&] { store.set_string("a", "staged"); });
        const std::size_t left_out = store.stage(staged, [&] { store.set_float("f", 1.5f); });
        staged.drop(left_out);
        const auto version = store.watched_version();
        PrefsStore::BackgroundWrite write;
        auto run = [&] { write = store.batch_in_background(std::move(staged), [&] { store.set_int("own", 2); }); };
        if (in_memory)
            run();
        else
            ASSERT_TRUE(store.batch(run));
        const auto outcome = store.background_outcome(write);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_TRUE(*outcome);
        EXPECT_EQ(store.get_string("a"), "staged");
        EXPECT_FALSE(store.has_key("f"));
        EXPECT_EQ(store.get_int("own"), 2);
        EXPECT_NE(store.watched_version(), version);
    }
}

} // namespace

namespace {

// What the file itself holds for `key`, read by a connection of its own, as read_all gives it.
Reading file_holds(const std::filesystem::path& file, const std::string& key)
{
    Reading out{-7, -7.5f, "none", false};
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        out.present = true;
        switch (sqlite3_column_int(stmt, 0)) {
        case 0: out.as_int = sqlite3_column_int(stmt, 1); break;
        case 1: out.as_float = static_cast<float>(sqlite3_column_double(stmt, 1)); break;
        default:
            out.as_string.assign(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// More staged rows than the store takes in at once, none of them the keys read back.
std::vector<PrefsStore::Row> many_rows()
{
    std::vector<PrefsStore::Row> rows;
    for (int i = 0; i < 6000; ++i)
        rows.push_back({"many" + std::to_string(i), i});
    return rows;
}

// The store keeps small rows in memory once read or written. Whatever changes the file (its
// own writes, batches undone or refused, the store's thread, another connection), it reads
// what the file holds once the change is over. Every key is read first, so that each one is
// kept when the change comes.
TEST_F(PrefsTest, ReadsAgreeWithTheFileAfterEveryKindOfChange)
{
    PrefsStore store(file);
    const std::vector<std::string> keys = {"a", "b", "c", "big"};
    const std::string large(1000, 'x');
    auto raise = [] { throw std::runtime_error("stop"); };
    struct Case {
        const char* name;
        // The file refuses any write of key "b".
        bool refuse_b;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a write and a change of kind", false, [&] { store.set_int("a", 5); store.set_string("c", "x"); }},
        {"a key deleted", false, [&] { store.delete_key("b"); }},
        {"all deleted, then one written", false, [&] { store.delete_all(); store.set_int("c", 1); }},
        {"a large text made small and large again", false,
            [&] {
                store.set_string("big", "small");
                EXPECT_EQ(store.get_string("big"), "small");
                store.set_string("big", std::string(2000, 'y'));
            }},
        {"a batch broken by an exception", false,
            [&] {
                EXPECT_THROW(store.batch([&] {
                    store.set_int("a", 9);
                    store.delete_key("b");
                    EXPECT_EQ(store.get_int("a"), 9);
                    raise();
                }),
                    std::runtime_error);
            }},
        {"a nested batch broken inside one that lands", false,
            [&] {
                EXPECT_TRUE(store.batch([&] {
                    store.set_int("a", 7);
                    EXPECT_THROW(store.batch([&] {
                        store.set_string("b", "undone");
                        raise();
                    }),
                        std::runtime_error);
                }));
            }},
        {"a write the file refuses, in a batch", true,
            [&] { EXPECT_FALSE(store.batch([&] { store.set_int("a", 8); store.set_string("b", "refused"); })); }},
        {"a write the file refuses, alone", true, [&] { store.set_string("b", "refused"); }},
        {"rows of which the file refuses one", true,
            [&] { EXPECT_FALSE(store.set_many({{"a", 2}, {"b", std::string("refused")}})); }},
        {"another connection's writes", false,
            [&] {
                run_sql(file, "UPDATE prefs SET value = 40 WHERE key = 'a'; DELETE FROM prefs WHERE key = 'b';"
                              " UPDATE prefs SET value = 'short' WHERE key = 'big'");
            }},
        {"another connection's write, read in a batch", false,
            [&] {
                run_sql(file, "UPDATE prefs SET value = 41 WHERE key = 'a'");
                store.batch([&] { EXPECT_EQ(store.get_int("a"), 41); });
            }},
        {"a batch on the store's thread, and a save after it", false,
            [&] {
                const auto write = store.batch_in_background([&] {
                    store.set_int("a", 11);
                    store.set_string("b", "background");
                });
                store.set_float("c", 1.25f);
                const auto outcome = outcome_of(store, write);
                ASSERT_TRUE(outcome.has_value());
                EXPECT_TRUE(*outcome);
            }},
        {"a batch the file refuses on the store's thread", true,
            [&] {
                const auto write = store.batch_in_background([&] {
                    store.set_int("a", 12);
                    store.set_string("b", "refused");
                });
                const auto outcome = outcome_of(store, write);
                ASSERT_TRUE(outcome.has_value());
                EXPECT_FALSE(*outcome);
            }},
        {"staged rows on the store's thread, a few", false,
            [&] {
                PrefsStore::StagedRows staged;
                store.stage(staged, [&] {
                    store.set_int("a", 21);
                    store.delete_key("c");
                });
                const auto write = store.batch_in_background(std::move(staged), [&] { store.set_string("b", "own"); });
                const auto outcome = outcome_of(store, write);
                ASSERT_TRUE(outcome.has_value());
                EXPECT_TRUE(*outcome);
            }},
        {"many staged rows taken in over steps, with saves after their batch", false,
            [&] {
                PrefsStore::StagedRows staged;
                store.stage(staged, [&] { (void)store.set_many(many_rows()); });
                store.stage(staged, [&] {
                    store.set_int("a", 22);
                    store.set_string("b", "staged");
                    store.set_float("c", 2.5f);
                    store.set_float("c", 3.5f);
                });
                const auto write = store.batch_in_background(std::move(staged), [] {});
                store.set_int("a", 23);
                store.delete_key("b");
                ASSERT_FALSE(store.take_in_staged_rows(64));
                ASSERT_TRUE(store.wait_for_background(kCommitWait));
                ASSERT_FALSE(store.take_in_staged_rows(64));
                EXPECT_FALSE(store.background_outcome(write).has_value()) << "under way until they are taken in";
                while (!store.take_in_staged_rows(64)) {
                }
                const auto outcome = store.background_outcome(write);
                ASSERT_TRUE(outcome.has_value());
                EXPECT_TRUE(*outcome);
            }},
        {"many staged rows nobody takes in", false,
            [&] {
                PrefsStore::StagedRows staged;
                store.stage(staged, [&] {
                    (void)store.set_many(many_rows());
                    store.set_int("a", 24);
                    store.set_string("b", "staged");
                });
                const auto outcome = outcome_of(store, store.batch_in_background(std::move(staged), [] {}));
                ASSERT_TRUE(outcome.has_value());
                EXPECT_TRUE(*outcome);
            }},
        {"a batch for the store's thread broken by an exception", false,
            [&] {
                EXPECT_THROW(store.batch_in_background([&] {
                    store.set_int("a", 13);
                    raise();
                }),
                    std::runtime_error);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run_sql(file, "DROP TRIGGER IF EXISTS refuse_b");
        ASSERT_TRUE(store.set_many({{"a", 1}, {"b", std::string("two")}, {"c", 3.5f}, {"big", large}}));
        if (c.refuse_b)
            run_sql(file, "CREATE TRIGGER refuse_b BEFORE INSERT ON prefs WHEN new.key = 'b'"
                          " BEGIN SELECT RAISE(ABORT, 'no'); END;");
        for (const auto& key : keys)
            (void)read_all(store, key);
        engine::set_log_to_stderr(false);
        c.change();
        engine::set_log_to_stderr(true);
        EXPECT_TRUE(store.wait_for_background(kCommitWait));
        for (const auto& key : keys) {
            SCOPED_TRACE(key);
            const Reading read = read_all(store, key);
            const Reading held = file_holds(file, key);
            EXPECT_EQ(read.as_int, held.as_int);
            EXPECT_EQ(read.as_float, held.as_float);
            EXPECT_EQ(read.as_string, held.as_string);
            EXPECT_EQ(read.present, held.present);
        }
    }
}

} // namespace
