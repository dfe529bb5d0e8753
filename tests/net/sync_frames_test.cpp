// The sync spread over frames: its values read a slice per frame, its answer worked out a slice
// per frame and written in one transaction. The slices' clock counts its readings here, so a
// slice is two values and a handful of values spans several frames.

#include <sqlite3.h>

#include <chrono>

#include "core/session.h"
#include "core/platform_state.h"
#include "core/sync_upload.h"
#include "engine/services/json_binding.h"
#include "net/api_request.h"
#include "net/server_answer_handler.h"
#include "net/sync_test_fixture.h"
#include "net/zomiq_requests.h"

namespace {

using json = nlohmann::ordered_json;

class SyncFramesTest : public SyncTest {
protected:
    SyncFramesTest() { ZomiqRequests::syncBudget = counted_steps(2); }

    // A budget of `steps` steps a slice, on a clock that moves one unit at each reading. Its
    // readings are counted in `readings`.
    SliceBudget counted_steps(int steps)
    {
        SliceBudget budget;
        budget.per_frame = std::chrono::nanoseconds(steps + 1);
        budget.stride = 1;
        budget.clock = [this] { return std::chrono::nanoseconds(++readings); };
        return budget;
    }
    long readings = 0;

    void step() { engine_->step(1.0 / 60.0); }

    // Game values "a" to "e" (stored as "ai" to "ei") holding 1 to 5.
    static void set_values()
    {
        for (int i = 0; i < 5; ++i)
            Zomiq::SetInt(std::string(1, static_cast<char>('a' + i)), i + 1);
    }
    // The answer's data with these saved values.
    static json with_values(const std::vector<std::pair<std::string, std::string>>& values)
    {
        json data = fixture_data();
        data["game_data"] = json::array();
        for (const auto& [key, value] : values)
            data["game_data"].push_back(json{{"key", key}, {"value", value}});
        return data;
    }
    static json values_one_to_five()
    {
        return with_values({{"ai", "1"}, {"bi", "2"}, {"ci", "3"}, {"di", "4"}, {"ei", "5"}});
    }
    static std::string sent_value(const test_support::RecordedRequest& r, const std::string& key)
    {
        const json data = json::parse(r.field("data"));
        for (const auto& e : data["game_data"])
            if (e["key"] == key)
                return e["value"];
        return "<not sent>";
    }
};

TEST_F(SyncFramesTest, AValueChangedBetweenTheSlicesOfABuildGoesUpAgain)
{
    log_in();
    set_values();
    answer_with(values_one_to_five());
    std::optional<bool> verdict;
    start_sync(verdict);
    // The first slice ("ai", "bi") was read inside the call; "ei" is read three frames later.
    Zomiq::SetInt("a", 10);
    Zomiq::SetInt("e", 50);
    ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
    EXPECT_EQ(verdict, std::optional<bool>(true));
    const auto sent = last_sync();
    EXPECT_EQ(sent_value(sent, "ai"), "1") << "read before it changed";
    EXPECT_EQ(sent_value(sent, "ei"), "50") << "read after it changed";

    // The server holds 1 and 5: both changed values keep their new value and go up again.
    EXPECT_EQ(Zomiq::GetInt("a", 0), 10);
    EXPECT_EQ(Zomiq::GetInt("e", 0), 50);
    EXPECT_EQ(stored("aiisSynced"), "false");
    EXPECT_EQ(stored("eiisSynced"), "false");
    EXPECT_EQ(stored("ciisSynced"), "true");
    // The user record's text, written out apart from its saved values, is the record's own.
    const std::string cached = stored("ZQUserInfoSaved");
    // Its tag, made as the text was written out, is the tag of the whole text.
    EXPECT_EQ(store.get_string("ZQUserInfoSaved--FCM5"),
        SafeVar::string_tag("ZQUserInfoSaved", cached, store.get_int("ZQUserInfoSaved--FC", 0)));
    const auto record = engine::parse_json<MainModel>(cached);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(engine::write_json(*record), cached);
    ASSERT_TRUE(record->game_data.has_value());
    EXPECT_EQ(record->game_data->size(), 5u);
    EXPECT_EQ(record->game_data->back().value, "5");
    ASSERT_EQ(sync(), std::optional<bool>(true));
    EXPECT_EQ(last_sync().field("data"),
        R"({"game_data":[{"id":"","key":"ai","value":"10","date":""},{"id":"","key":"ei","value":"50","date":""}]})");
}

TEST_F(SyncFramesTest, ALogOutWhileTheSyncIsBuiltSendsNothing)
{
    log_in();
    set_values();
    server.clear_requests();
    std::optional<bool> verdict;
    start_sync(verdict);
    ASSERT_FALSE(verdict.has_value()) << "still reading its values";
    ZomiqRequests::ClearLocalSession();
    ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
    EXPECT_EQ(verdict, std::optional<bool>(false));
    EXPECT_TRUE(sync_requests().empty());
    EXPECT_FALSE(ZomiqCore::get().isSyncing);
    EXPECT_FALSE(store.has_key("ZQData"));
}

TEST_F(SyncFramesTest, ALogOutWhileTheAnswerIsWorkedOutLeavesItUnapplied)
{
    log_in();
    set_values();
    answer_with(values_one_to_five());
    std::optional<bool> verdict;
    start_sync(verdict);
    // The tag is kept in the frame the answer arrives; its working out takes the next frames.
    ASSERT_TRUE(run_until([&] { return !ZomiqCore::get().syncAnswerTag.empty(); }));
    ASSERT_FALSE(verdict.has_value());
    ZomiqRequests::ClearLocalSession();
    ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
    EXPECT_EQ(verdict, std::optional<bool>(false));
    EXPECT_FALSE(ZomiqCore::get().isSyncing);
    for (const char* key : {"ZQSAVED_GAME_INFO", "ZQUserInfoSaved", "SAVEDZQDataGem", "ZQGNtoken", "aiisSynced"})
        EXPECT_FALSE(store.has_key(key)) << key;
}

// The answer is worked out over frames while the game changes a value it has decided already:
// that value is decided again when the answer is written.
TEST_F(SyncFramesTest, AValueChangedWhileTheAnswerIsWorkedOutIsDecidedAgain)
{
    struct Case {
        const char* name;
        bool full;
        int value;       // "a" afterwards
        const char* mark; // its mark afterwards
    };
    for (const Case c : {Case{"plain: the device's newer value goes up again", false, 7, "false"},
             Case{"full: the server's value is taken", true, 1, "true"}}) {
        SCOPED_TRACE(c.name);
        store.delete_all();
        log_in();
        set_values();
        ZomiqCore& core = ZomiqCore::get();
        auto upload = std::make_shared<SyncUpload>();
        upload->isFull = c.full;
        upload->carriedCredentials = true;
        upload->generation = PlatformState::get().sessionGeneration;
        PlatformState::get().syncUpload = upload;
        core.isSyncing = true;
        const std::string envelope = test_support::ok_envelope(values_one_to_five());
        core.syncAnswerBody = envelope;
        core.syncAnswerTag = ZomiqCore::Md5Hex(envelope + secret()).substr(0, 10);
        auto answer = std::make_shared<Result>(*engine::parse_json<Result>(envelope));

        PlatformHost("the test")->start_routine(ServerAnswerHandler::PrepareSyncAnswer(answer));
        step(); // the caches' texts
        step(); // "ai" and "bi"
        Zomiq::SetInt("a", 7);
        for (int i = 0; i < 4; ++i)
            step();
        ASSERT_TRUE(upload->prepared) << "worked out";
        EXPECT_EQ(stored("ZQUserInfoSaved"), "<none>") << "nothing is written ahead";

        core.isSyncing = false;
        EXPECT_TRUE(ServerAnswerHandler::ApplySyncAnswer(*answer).ok);
        EXPECT_EQ(Zomiq::GetInt("a", 0), c.value);
        EXPECT_EQ(stored("aiisSynced"), c.mark);
        EXPECT_EQ(stored("biisSynced"), "true");
        EXPECT_EQ(stored("eiisSynced"), "true");
        PlatformState::get().syncUpload.reset();
    }
}

// Fifty thousand values on the virtual clock: the reading, the building and the answer's working
// out are cut into slices, and no frame runs more than one slice's budget of them.
TEST_F(SyncFramesTest, FiftyThousandValuesNeverTakeMoreThanTheBudgetInOneFrame)
{
    constexpr int kValues = 50000;
    constexpr int kSteps = 500;
    log_in();
    json data = fixture_data();
    data["game_data"] = json::array();
    store.batch([&] {
        for (int i = 0; i < kValues; ++i) {
            Zomiq::SetInt("v" + std::to_string(i), i);
            data["game_data"].push_back(json{{"key", "v" + std::to_string(i) + "i"}, {"value", std::to_string(i)}});
        }
    });
    answer_with(data);
    ZomiqRequests::syncBudget = counted_steps(kSteps);

    std::optional<bool> verdict;
    long before = readings;
    start_sync(verdict);
    long most = readings - before;
    int frames = 0;
    // The frame the working out was done, and the first that reads the answer's marks.
    int workedOut = -1;
    int marked = -1;
    engine::HttpClient& client = engine_->module<engine::HttpModule>().client();
    while (!verdict && frames < 20000) {
        before = readings;
        step();
        most = std::max(most, readings - before);
        ++frames;
        const auto& upload = PlatformState::get().syncUpload;
        if (workedOut < 0 && upload && upload->prepared)
            workedOut = frames;
        if (marked < 0 && stored("v" + std::to_string(kValues - 1) + "iisSynced") == "true")
            marked = frames;
        // Only the request's frames wait on the network, and only the write's on the store's thread.
        if (client.in_flight() > 0)
            client.wait(std::chrono::milliseconds(20));
        (void)store.wait_for_background(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(verdict, std::optional<bool>(true));
    // A slice reads the clock once at its start, once a step and once at its end.
    EXPECT_LE(most, kSteps + 3);
    // The answer's rows are made ready for the store's thread over frames, out of sight, and
    // all of them come in sight at once, with the write.
    ASSERT_GT(workedOut, 0);
    EXPECT_GT(marked - workedOut, 2) << "staged a slice a frame";
    EXPECT_EQ(stored("v0iisSynced"), "true");
    EXPECT_GE(frames, 2 * kValues / kSteps) << "read and worked out a slice a frame";
    EXPECT_EQ(json::parse(last_sync().field("data"))["game_data"].size(), static_cast<std::size_t>(kValues));
    for (int i : {0, kValues / 2, kValues - 1})
        EXPECT_EQ(stored("v" + std::to_string(i) + "iisSynced"), "true") << i;
    EXPECT_EQ(ZomiqCore::GetPendingSyncKeys().size(), static_cast<std::size_t>(kValues));
}

// The answer's write held up on the store's thread by another connection's lock: the game reads
// the answer's values at once and saves a value meanwhile; the file shows nothing of the answer
// until the commit, and the save lands after it and goes up with the next sync.
TEST_F(SyncFramesTest, AValueSavedWhileTheAnswerIsWrittenOnTheStoresThreadLandsAfterIt)
{
    ZomiqRequests::backgroundWriteValues = 0;
    log_in();
    set_values();
    answer_with(values_one_to_five());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(store.file().c_str(), &other), SQLITE_OK);
    auto in_file = [&](const char* key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        std::string value = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "<none>";
        sqlite3_finalize(stmt);
        return value;
    };

    std::optional<bool> verdict;
    start_sync(verdict);
    // Locked once the answer is worked out, in the frame before its write.
    ASSERT_TRUE(run_until([&] { return PlatformState::get().syncUpload && PlatformState::get().syncUpload->prepared; }));
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(run_until([&] { return !store.wait_for_background(std::chrono::milliseconds(0)); }, 3));
    EXPECT_FALSE(verdict.has_value()) << "the verdict waits for the commit";
    EXPECT_EQ(stored("biisSynced"), "true") << "read as the answer left it";
    EXPECT_EQ(in_file("biisSynced"), "false") << "the file holds what it held";
    EXPECT_EQ(in_file("ZQUserInfoSaved"), "<none>");
    Zomiq::SetInt("a", 9);
    EXPECT_EQ(Zomiq::GetInt("a", 0), 9);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
    EXPECT_EQ(verdict, std::optional<bool>(true));
    EXPECT_EQ(Zomiq::GetInt("a", 0), 9);
    EXPECT_EQ(stored("aiisSynced"), "false");
    EXPECT_EQ(stored("biisSynced"), "true");
    EXPECT_NE(stored("ZQUserInfoSaved"), "<none>");
    ASSERT_EQ(sync(), std::optional<bool>(true));
    EXPECT_EQ(last_sync().field("data"), R"({"game_data":[{"id":"","key":"ai","value":"9","date":""}]})");
}

// After an answer written in its frame, or on the store's thread with its rows taken into the
// store's memory over frames, what the game reads agrees with the file: the list of values
// waiting and the marks. A value saved next goes up alone with the next sync, and one whose mark
// another writer set meanwhile does not go up.
TEST_F(SyncFramesTest, AfterTheAnswersWriteTheListAndTheMarksAgreeWithTheFile)
{
    constexpr int kValues = 2000;
    for (const std::size_t threshold : {std::size_t{0}, std::size_t{100000}}) {
        SCOPED_TRACE(threshold == 0 ? "on the store's thread" : "in its frame");
        store.delete_all();
        ZomiqRequests::backgroundWriteValues = threshold;
        ZomiqRequests::syncBudget = counted_steps(200);
        log_in();
        std::vector<std::pair<std::string, std::string>> values;
        store.batch([&] {
            for (int i = 0; i < kValues; ++i) {
                Zomiq::SetInt("v" + std::to_string(i), i);
                values.push_back({"v" + std::to_string(i) + "i", std::to_string(i)});
            }
        });
        // A key only the answer holds is listed by it.
        values.push_back({"onlyTherei", "5"});
        answer_with(with_values(values));
        ASSERT_EQ(sync(), std::optional<bool>(true));
        ASSERT_TRUE(store.wait_for_background(std::chrono::seconds(20)));

        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(store.file().c_str(), &other), SQLITE_OK);
        auto in_file = [&](const std::string& key) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            std::string value = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "<none>";
            sqlite3_finalize(stmt);
            return value;
        };
        EXPECT_EQ(PlatformState::get().pendingSyncKeys.text(), in_file("ZQData"));
        EXPECT_TRUE(PlatformState::get().pendingSyncKeys.contains("onlyTherei"));
        for (int i : {0, kValues / 2, kValues - 1}) {
            const std::string mark = "v" + std::to_string(i) + "iisSynced";
            EXPECT_EQ(stored(mark), "true") << mark;
            EXPECT_EQ(in_file(mark), "true") << mark;
        }

        Zomiq::SetInt("v7", 70);
        Zomiq::SetInt("v9", 90);
        // Another writer marks "v9" synced, with the tag its factor gives.
        const std::string mark = "v9iisSynced";
        const int factor = std::stoi(in_file(mark + "--FC"));
        const std::string sql = "UPDATE prefs SET value = 'true' WHERE key = '" + mark + "'; UPDATE prefs SET value = '"
            + SafeVar::string_tag(mark, "true", factor) + "' WHERE key = '" + mark + "--FCM5'";
        ASSERT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        ASSERT_EQ(sync(), std::optional<bool>(true));
        // With the key the answer listed, which the game never saved.
        EXPECT_EQ(json::parse(last_sync().field("data"))["game_data"].size(), 2u);
        EXPECT_EQ(sent_value(last_sync(), "v7i"), "70");
        EXPECT_EQ(sent_value(last_sync(), "onlyTherei"), "0");
    }
}

// The answer's rows are staged for the store's thread over frames, then written. A value the
// game sets between the staging and the write, and a key listed without a value meanwhile (as
// a daily gift's total is), are taken as they would be had the answer been applied at once, and
// a key only the answer holds is listed; until the write, the game reads what it had.
TEST_F(SyncFramesTest, AValueChangedWhileTheAnswersRowsAreStagedIsDecidedAgain)
{
    struct Case {
        const char* name;
        bool full;
        bool sets;        // "a" is set to 7 meanwhile
        int value;        // "a" afterwards
        const char* mark; // its mark afterwards
    };
    for (const Case c : {Case{"plain: the device's newer value goes up again", false, true, 7, "false"},
             Case{"full: the server's value is taken", true, true, 1, "true"},
             Case{"full: only a key listed meanwhile", true, false, 1, "true"}}) {
        SCOPED_TRACE(c.name);
        store.delete_all();
        ZomiqRequests::backgroundWriteValues = 0;
        log_in();
        set_values();
        // "zi" is one the game never set: the answer lists it.
        answer_with(with_values({{"ai", "1"}, {"bi", "2"}, {"ci", "3"}, {"di", "4"}, {"ei", "5"}, {"zi", "9"}}));
        std::optional<bool> verdict;
        start_sync(verdict, c.full);
        ASSERT_TRUE(run_until([&] { return PlatformState::get().syncUpload && PlatformState::get().syncUpload->prepared; }));
        step(); // every row staged; the write is in the next frame
        ASSERT_FALSE(verdict.has_value());
        EXPECT_EQ(stored("biisSynced"), "false") << "staged rows are out of sight";
        if (c.sets)
            Zomiq::SetInt("a", 7);
        ZomiqCore::ListPendingSyncKey("giftTotal");

        ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
        EXPECT_EQ(verdict, std::optional<bool>(true));
        EXPECT_EQ(Zomiq::GetInt("a", 0), c.value);
        EXPECT_EQ(stored("aiisSynced"), c.mark);
        for (const char* mark : {"biisSynced", "eiisSynced"})
            EXPECT_EQ(stored(mark), "true") << mark;
        const auto listed = ZomiqCore::GetPendingSyncKeys();
        for (const char* key : {"ai", "giftTotal", "zi"})
            EXPECT_NE(std::find(listed.begin(), listed.end(), key), listed.end()) << key << " stays listed";
    }
}

// A log-out between the staging of the answer's rows and their write: none of it is stored.
TEST_F(SyncFramesTest, ALogOutWhileTheAnswersRowsAreStagedLeavesItUnapplied)
{
    ZomiqRequests::backgroundWriteValues = 0;
    log_in();
    set_values();
    answer_with(values_one_to_five());
    std::optional<bool> verdict;
    start_sync(verdict);
    ASSERT_TRUE(run_until([&] { return PlatformState::get().syncUpload && PlatformState::get().syncUpload->prepared; }));
    step();
    ASSERT_FALSE(verdict.has_value());
    ZomiqRequests::ClearLocalSession();
    ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
    EXPECT_EQ(verdict, std::optional<bool>(false));
    EXPECT_FALSE(ZomiqCore::get().isSyncing);
    ASSERT_TRUE(store.wait_for_background(std::chrono::seconds(10)));
    for (const char* key : {"ZQSAVED_GAME_INFO", "ZQUserInfoSaved", "SAVEDZQDataGem", "ZQGNtoken", "aiisSynced"})
        EXPECT_FALSE(store.has_key(key)) << key;
}

// A long answer is read off the main thread and its integrity digest made a piece per slice;
// the pieces, cut between the bytes of Persian texts, must give the digest of the whole: its
// own tag passes, another text's fails, and so does an answer with no tag at all.
TEST_F(SyncFramesTest, ALongAnswerIsTestedForIntegrityAsAWholeOverFrames)
{
    constexpr int kValues = 3000;
    enum Tag { kOwn, kOther, kNone };
    for (const Tag t : {kOwn, kOther, kNone})
        for (const std::string word : {"مقدار ", "value "}) {
            const bool own = t == kOwn;
            SCOPED_TRACE(t == kOwn ? "its own tag" : t == kOther ? "the tag of another text" : "no tag");
            SCOPED_TRACE(word);
            store.delete_all();
            log_in();
            json data = fixture_data();
            data["game_data"] = json::array();
            for (int i = 0; i < kValues; ++i)
                data["game_data"].push_back(json{{"key", "v" + std::to_string(i) + "s"}, {"value", word + std::to_string(i)}});
            const std::string envelope = test_support::ok_envelope(data);
            const std::string tag = t == kNone ? ""
                : test_support::tagged_sync_answer(own ? envelope : envelope + " ", secret()).substr(0, 10);
            server.on("/auth/Sync", {200, tag + envelope});
            // A full sync takes the server's values.
            EXPECT_EQ(sync(true), std::optional<bool>(own));
            EXPECT_EQ(stored("v2999s"), own ? word + "2999" : "<none>");
            EXPECT_EQ(store.has_key("ZQUserInfoSaved"), own);
        }
}

// Another writer's trigger refuses one row of the answer: the answer is refused whole, whichever
// part the row belongs to and whether it is written in its frame or on the store's thread, and
// the sync reports failure.
TEST_F(SyncFramesTest, AStoreThatRefusesOneRowOfTheAnswerKeepsNoneOfIt)
{
    for (const std::size_t threshold : {std::size_t{1500}, std::size_t{0}})
    for (const char* refused : {"diisSynced", "ZQUserInfoSaved", "ZQGNtoken", "SAVEDZQDataGem"}) {
        SCOPED_TRACE(std::string(refused) + (threshold == 0 ? " on the store's thread" : " in its frame"));
        ZomiqRequests::backgroundWriteValues = threshold;
        store.delete_all();
        log_in();
        set_values();
        answer_with(values_one_to_five());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.file().c_str(), &db), SQLITE_OK);
        for (const char* when : {"INSERT", "UPDATE"}) {
            const std::string sql = std::string("CREATE TRIGGER refuse_") + when + " BEFORE " + when
                + " ON prefs WHEN new.key = '" + refused + "' BEGIN SELECT RAISE(ABORT, 'no'); END;";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }

        EXPECT_EQ(sync(), std::optional<bool>(false));
        for (const char* key : {"ZQSAVED_GAME_INFO", "ZQUserInfoSaved", "SAVEDZQDataGem"})
            EXPECT_FALSE(store.has_key(key)) << key;
        for (const char* mark : {"aiisSynced", "diisSynced", "eiisSynced"})
            EXPECT_EQ(stored(mark), "false") << mark;
        EXPECT_FALSE(ZomiqCore::get().isSyncing);

        ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse_INSERT; DROP TRIGGER refuse_UPDATE;", nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
}

} // namespace
