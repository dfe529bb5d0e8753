#include "net/zomiq_requests.h"

#include "core/data_models.h"
#include "core/score_lists.h"
#include "engine/services/json_binding.h"
#include "net/sync_test_fixture.h"

namespace {

using Names = std::vector<std::string>;

std::string hash_of(const test_support::RecordedRequest& r)
{
    std::string text;
    for (const auto& [k, v] : r.form)
        if (k != "hash")
            text += v;
    return ZomiqCore::Md5Hex(text);
}

TEST_F(SyncTest, TheFormHoldsItsFieldsInOrderSignedByTheHash)
{
    struct Case {
        const char* name;
        bool loggedIn;
        bool gifts;
        bool events;
        Names fields;
    };
    const std::vector<Case> cases = {
        {"guest", false, false, false,
            {"request", "GameId", "version", "Monkey", "DeviceInfo", "IsFullSync", "Devtoken", "hash"}},
        {"guest with events", false, false, true,
            {"request", "GameId", "version", "Monkey", "Events", "DeviceInfo", "IsFullSync", "Devtoken", "hash"}},
        {"gifts", false, true, false,
            {"request", "getGifts", "show_ticket", "GameId", "version", "Monkey", "DeviceInfo", "IsFullSync", "Devtoken",
                "hash"}},
        {"user", true, false, false,
            {"request", "GameId", "version", "Monkey", "DeviceInfo", "IsFullSync", "Devtoken", "username", "password",
                "token", "Scores", "data", "hash"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.delete_all();
        SafeVar::SetString(RequestNames::DevToken, kDevToken);
        if (c.loggedIn) {
            log_in();
            Zomiq::SetScore(40, "test");
            Zomiq::SetInt("stars", 3);
        }
        if (c.events)
            Zomiq::countEvent("opened", 2);
        server.clear_requests();
        ASSERT_TRUE(sync(false, c.gifts).has_value());
        const auto r = last_sync();
        EXPECT_EQ(field_names(r), c.fields);
        EXPECT_EQ(r.field("hash"), hash_of(r));
        EXPECT_EQ(r.field("request"), "Sync");
        EXPECT_EQ(r.field("Devtoken"), kDevToken);
        if (c.gifts) {
            EXPECT_EQ(r.field("getGifts"), "1");
            EXPECT_EQ(r.field("show_ticket"), ZomiqCore::get().ShowTicket ? "1" : "0");
        }
        if (c.loggedIn) {
            EXPECT_EQ(r.field("username"), test_support::FixtureUser::username);
            EXPECT_EQ(r.field("Scores"), R"({"Scores":[{"type":"test","data":[{"key":"0","value":"40","league_id":"0"}]}]})");
            EXPECT_EQ(r.field("data"), R"({"game_data":[{"id":"","key":"starsi","value":"3","date":""}]})");
        }
    }
}

TEST_F(SyncTest, ASyncedValueGoesUpAgainOnlyInAFullSync)
{
    log_in();
    Zomiq::SetInt("stars", 7);
    SafeVar::SetString("starsiisSynced", "true");
    ASSERT_TRUE(sync(false).has_value());
    EXPECT_EQ(last_sync().field("data"), R"({"game_data":[]})");
    ASSERT_TRUE(sync(true).has_value());
    EXPECT_EQ(last_sync().field("data"), R"({"game_data":[{"id":"","key":"starsi","value":"7","date":""}]})");
    EXPECT_EQ(last_sync().field("IsFullSync"), "1");
}

// Saved values go up in the data field exactly as the JSON writer writes their model, whatever
// their texts hold, and the hash still signs the form.
TEST_F(SyncTest, SavedTextsOfEveryKindGoUpAsTheJsonWriterWritesThem)
{
    log_in();
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"plain", "hello world"},
        {"empty", ""},
        {"quote", "say \"hi\""},
        {"backslash", "a\\b"},
        {"control", "line\nnext\ttab\x01"},
        {"delete", "\x7f"},
        {"persian", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"},
        {"emoji", "\xf0\x9f\x98\x80"},
        {"broken", "a\xff" "b"},
    };
    GameSaveModel expected;
    for (const auto& [name, text] : texts) {
        Zomiq::SetString(name, text);
        expected.game_data.push_back({"", name + "s", text, ""});
    }
    ASSERT_TRUE(sync(true).has_value());
    const auto r = last_sync();
    EXPECT_EQ(r.field("data"), engine::write_json(expected));
    EXPECT_EQ(r.field("hash"), hash_of(r));
}

TEST_F(SyncTest, CallsMadeWhileOneFliesGoWithOneReSync)
{
    log_in();
    struct Case {
        const char* name;
        bool firstFull;
        bool droppedFull;
        const char* reSyncFull;
    };
    const std::vector<Case> cases = {
        {"plain then plain", false, false, "0"},
        {"plain then full", false, true, "1"},
        {"full then plain", true, false, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clear_requests();
        std::vector<std::string> order;
        Zomiq::Sync([&](bool ok) { order.push_back(std::string("first ") + (ok ? "ok" : "failed")); }, c.firstFull);
        Zomiq::Sync([&](bool ok) { order.push_back(std::string("dropped ") + (ok ? "ok" : "failed")); }, c.droppedFull);
        EXPECT_TRUE(ZomiqCore::get().resyncRequested);
        ASSERT_TRUE(run_until([&] { return order.size() == 2; }));
        const auto sent = sync_requests();
        ASSERT_EQ(sent.size(), 2u) << "one request, then one re-sync";
        EXPECT_EQ(sent[0].field("IsFullSync"), c.firstFull ? "1" : "0");
        EXPECT_EQ(sent[1].field("IsFullSync"), c.reSyncFull);
        // The dropped call hears the verdict of the re-sync that carried it.
        EXPECT_EQ(order, (std::vector<std::string>{"first ok", "dropped ok"}));
        EXPECT_FALSE(ZomiqCore::get().isSyncing);
    }
}

TEST_F(SyncTest, APlainAnswerIsNeverMergedAsAFullOne)
{
    log_in();
    Zomiq::SetInt("stars", 2);
    std::optional<bool> first;
    std::optional<bool> dropped;
    start_sync(first, false);
    start_sync(dropped, true);
    // The plain answer comes first; the full sync asked meanwhile must not empty the list.
    answer_once_with(fixture_data());
    ASSERT_TRUE(run_until([&] { return first.has_value(); }));
    EXPECT_EQ(stored("ZQData").find("/starsi") != std::string::npos, true) << stored("ZQData");
    ASSERT_TRUE(run_until([&] { return dropped.has_value(); }));
}

TEST_F(SyncTest, ALeagueJoinAskedWhileASyncFliesGoesWithTheReSync)
{
    log_in();
    std::optional<bool> first;
    start_sync(first);
    std::optional<bool> joined;
    Zomiq::JoinLeague("g", "5", [&](bool ok) { joined = ok; });
    ASSERT_TRUE(run_until([&] { return joined.has_value(); }));
    const auto sent = sync_requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].field("operation"), "");
    EXPECT_EQ(sent[1].field("operation"), "join_league");
    EXPECT_EQ(sent[1].field("operation_data"), "5");
    EXPECT_FALSE(ZomiqCore::get().pendingOperation.has_value());
}

TEST_F(SyncTest, ANetworkFailureEndsTheSyncAndZeroesTheCounters)
{
    log_in();
    server.once("/auth/Sync", {200, "", "text/plain", {}, test_support::ReplyEnd::CloseAbruptly});
    std::optional<bool> verdict;
    start_sync(verdict);
    ASSERT_TRUE(Zomiq::AddCoin(3));
    EXPECT_EQ(ZomiqCore::get().coinsAddedDuringSync, 3);
    ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
    EXPECT_FALSE(*verdict);
    EXPECT_FALSE(ZomiqCore::get().isSyncing);
    EXPECT_EQ(ZomiqCore::get().coinsAddedDuringSync, 0);
    EXPECT_EQ(stored("ZQCoin!"), "3") << "nothing added is lost";
    EXPECT_EQ(sync(), std::optional<bool>(true)) << "the next call is sent at once";
    EXPECT_EQ(last_sync().field("data"), R"({"game_data":[{"id":"","key":"ZQCoin!","value":"3","date":""}]})");
}

TEST_F(SyncTest, DroppedCallsAfterAFailedSyncAreSentAsTheReSync)
{
    log_in();
    server.once("/auth/Sync", {200, "", "text/plain", {}, test_support::ReplyEnd::CloseAbruptly});
    std::optional<bool> first;
    std::optional<bool> dropped;
    start_sync(first);
    start_sync(dropped, true);
    ASSERT_TRUE(run_until([&] { return dropped.has_value(); }));
    EXPECT_EQ(first, std::optional<bool>(false));
    EXPECT_EQ(dropped, std::optional<bool>(true));
    EXPECT_EQ(last_sync().field("IsFullSync"), "1");
}

} // namespace
