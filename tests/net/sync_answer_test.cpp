/*
 * Checks what a sync leaves behind in the store, the session and the dialog queue, against answers
 * scripted on the test server. A test sets up local state, scripts an answer through the fixture,
 * then either waits inside sync() or calls start_sync() and changes state before run_until() steps
 * to the verdict. The key and merge rules are also tested by direct calls to ServerAnswerHandler,
 * with no request. The store, ZomiqCore and the recorded requests outlast one case of a table, so
 * a case that needs a fresh start clears them and logs in again.
 */
#include "net/server_answer_handler.h"

#include "core/score_lists.h"
#include "core/secret_prefs.h"
#include "core/session.h"
#include "engine/services/json_binding.h"
#include "net/sync_test_fixture.h"

namespace {

using json = nlohmann::ordered_json;

// The 10 coins go up with the request, so the local counter falls back to 0, while the gem and
// money totals come from the answer ("c1" is the gem amount, 12).
TEST_F(SyncTest, ATaggedAnswerConfirmsTheWalletAndKeepsNoSecretInTheUserCache)
{
    log_in();
    ASSERT_TRUE(Zomiq::AddCoin(10));
    EXPECT_EQ(sync(), std::optional<bool>(true));
    EXPECT_EQ(stored("SAVEDZQDataGem"), "12");
    EXPECT_EQ(stored("SAVEDZQDataUMoney"), "3");
    EXPECT_EQ(stored("ZQCoin!"), "0") << "the uploaded coins are the server's now";
    EXPECT_EQ(Zomiq::GetGem(), 12);
    EXPECT_EQ(Zomiq::GetUMoney(), 3);
    EXPECT_EQ(StoredLoginToken(), test_support::FixtureUser::token);
    EXPECT_EQ(stored("ZQDataMaxCoin"), "500");
    EXPECT_EQ(ServerAnswerHandler::maxUMoney, "100000");
    // Stops the test here when no gifts were loaded, because the next line dereferences the
    // optional.
    ASSERT_TRUE(Zomiq::GetLoadedGifts().has_value());
    EXPECT_EQ(Zomiq::GetLoadedGifts()->size(), 1u);
    const std::string cached = stored("ZQUserInfoSaved");
    EXPECT_EQ(cached.find("never-shown"), std::string::npos);
    EXPECT_EQ(cached.find(test_support::FixtureUser::token), std::string::npos);
    // Shows that the record really was written: the two searches before this would also succeed on
    // an empty text.
    EXPECT_NE(cached.find("\"c1\":\"12\""), std::string::npos);
}

// The cached user record is the whole answer, saved values included, less its secrets.
TEST_F(SyncTest, TheUserCacheHoldsTheWholeAnswerButItsSecrets)
{
    log_in();
    json data = fixture_data();
    // The entries mix what could be lost in rewriting: escaped quotes, a two-byte UTF-8 letter,
    // and a date that one entry has and the others lack.
    data["game_data"] = json::array({json{{"key", "starsi"}, {"value", "6"}},
        json{{"key", "names"}, {"value", "say \"\xd8\xb3\""}, {"date", "2024"}}, json{{"key", "speedf"}, {"value", "1.5"}}});
    answer_with(data);
    ASSERT_EQ(sync(true), std::optional<bool>(true));
    // The expected text is made by parsing the same data and clearing the secrets, then compared
    // exactly, so a dropped field, a changed order or a secret left in would fail the test.
    auto expected = engine::parse_json<MainModel>(data.dump());
    ASSERT_TRUE(expected);
    expected->token.clear();
    ASSERT_TRUE(expected->user_data.has_value());
    expected->user_data->password.clear();
    expected->user_data->token.clear();
    EXPECT_EQ(stored("ZQUserInfoSaved"), engine::write_json(*expected));
}

// A failed tag is treated as tampering: the sync reports false, one quit is requested, and the
// user's name and cached record are gone from the store.
TEST_F(SyncTest, AnAnswerThatFailsItsTagErasesEverythingForAUser)
{
    const std::string envelope = test_support::ok_envelope(fixture_data());
    struct Case {
        const char* name;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"wrong secret", test_support::tagged_sync_answer(envelope, "other!")},
        {"no tag", envelope},
        {"changed on the way", [&] {
             std::string body = test_support::tagged_sync_answer(envelope, secret());
             // Nine characters are replaced by nine, so the amount goes from 12 to 99 while length
             // and tag stay those of the original envelope. If the searched text were absent,
             // replace() would throw std::out_of_range instead of passing quietly.
             return body.replace(body.find("\"c1\":\"12\""), 9, "\"c1\":\"99\"");
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.delete_all();
        log_in();
        // The flag, the quit count and the recorded requests carry over from the case before;
        // without these resets the exact counts below would mix two cases.
        ZomiqCore::get().resyncRequested = false;
        quit_requests = 0;
        server.once("/auth/Sync", {200, c.body});
        server.clear_requests();
        EXPECT_EQ(sync(), std::optional<bool>(false));
        EXPECT_EQ(quit_requests, 1);
        EXPECT_FALSE(store.has_key("ZQUserUsername"));
        EXPECT_FALSE(store.has_key("ZQUserInfoSaved"));
        EXPECT_EQ(sync_requests().size(), 1u) << "no follow-up sync";
    }
}

// The required version is compared as a number with Version 3: "3" and "2.9" let the answer
// through, "3.5" stops it before the user record is cached and queues one dialog.
TEST_F(SyncTest, TheVersionGateStopsTheAnswerAndReportsFailure)
{
    log_in();
    ZomiqCore::get().Version = 3;
    struct Case {
        const char* minVersion;
        bool passes;
    };
    for (const Case c : std::vector<Case>{{"3", true}, {"2.9", true}, {"3.5", false}}) {
        SCOPED_TRACE(c.minVersion);
        store.delete_all();
        log_in();
        ZomiqCore::get().dialogQueue.clear();
        json data = fixture_data();
        data["game_info"]["min_version"] = c.minVersion;
        answer_with(data);
        EXPECT_EQ(sync(), std::optional<bool>(c.passes));
        // Expected for passing and stopped answers alike, so the download address has to be taken
        // over before the gate drops the rest.
        EXPECT_EQ(ZomiqCore::get().downloadUrl, "https://store.example.com/app/storybook");
        EXPECT_EQ(store.has_key("ZQUserInfoSaved"), c.passes);
        // An ASSERT, since front() on an empty queue is undefined behaviour.
        ASSERT_EQ(ZomiqCore::get().dialogQueue.size(), c.passes ? 0u : 1u);
        if (!c.passes) {
            EXPECT_EQ(ZomiqCore::get().dialogQueue.front().message, "124");
            EXPECT_EQ(ZomiqCore::get().dialogQueue.front().noLabel, "ok");
        }
    }
}

TEST_F(SyncTest, AMissingRecordOrABadNumberSkipsOnlyItsStep)
{
    using Stored = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        Stored expected; // keys and their texts afterwards
    };
    // An unreadable "min_version" does not close the version gate; the gem amount of 12 is still
    // stored. A bad "c1" loses the gems but not the money, which still arrives as 3.
    const std::vector<Case> cases = {
        {"no user record", [](json& d) { d.erase("user_data"); }, {{"SAVEDZQDataGem", "<none>"}}},
        {"no game record", [](json& d) { d.erase("game_info"); },
            {{"SAVEDZQDataGem", "12"}, {"ZQSAVED_GAME_INFO", "<none>"}, {"ZQDataMaxGEM", "<none>"}}},
        {"bad min_version", [](json& d) { d["game_info"]["min_version"] = "one"; }, {{"SAVEDZQDataGem", "12"}}},
        {"bad gem amount", [](json& d) { d["user_data"]["c1"] = "lots"; },
            {{"SAVEDZQDataGem", "<none>"}, {"SAVEDZQDataUMoney", "3"}}},
        {"bad cap", [](json& d) { d["game_info"]["max_c1"] = "-"; },
            {{"SAVEDZQDataGem", "12"}, {"ZQDataMaxGEM", "<none>"}}},
        {"bad score", [](json& d) {
             // Two scores of one type, the first unreadable: the type must still be listed, and
             // once, giving "t/".
             d["Scores"] = json::array({json{{"type", json::array({json{{"type", "t"}, {"score", "many"}},
                                                         json{{"type", "t"}, {"score", "9"}}})}}});
         }, {{"SAVEDZQDataGem", "12"}, {"ZQUScoreSavedTYPES", "t/"}}},
        {"bad value", [](json& d) { d["game_data"] = json::array({json{{"key", "starsi"}, {"value", "x"}}}); },
            {{"SAVEDZQDataGem", "12"}, {"ZQData", "<none>"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.delete_all();
        log_in();
        json data = fixture_data();
        c.change(data);
        answer_with(data);
        EXPECT_EQ(sync(), std::optional<bool>(true));
        for (const auto& [key, text] : c.expected)
            EXPECT_EQ(stored(key), text) << key;
        EXPECT_EQ(StoredLoginToken(), test_support::FixtureUser::token);
    }
}

// The answer takes off what was sent, not what the counter holds when it arrives. Coins: 10 sent,
// 3 added in flight, 13 - 10 leaves 3. Tickets: 1 sent, 4 added, so 4 remain.
TEST_F(SyncTest, AmountsAddedWhileASyncFliesSurviveItsAnswer)
{
    log_in();
    ASSERT_TRUE(Zomiq::AddCoin(10));
    ASSERT_TRUE(Zomiq::AddTicket(1));
    std::optional<bool> verdict;
    start_sync(verdict);
    // These additions must stand between start_sync(), which has taken the amounts to send, and
    // the frames run by run_until(), in which the answer is applied.
    ASSERT_TRUE(Zomiq::AddCoin(3));
    ASSERT_TRUE(Zomiq::AddGem(5));
    ASSERT_TRUE(Zomiq::AddUMoney(2));
    ASSERT_TRUE(Zomiq::AddTicket(4));
    ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
    EXPECT_EQ(stored("ZQCoin!"), "3");
    EXPECT_EQ(stored("ZQGem_inc"), "5");
    EXPECT_EQ(stored("ZQUMoney_inc"), "2");
    EXPECT_EQ(stored("ZQTicket!"), "4");
    // The visible total is the server's 12 plus the 5 gems still waiting to be uploaded.
    EXPECT_EQ(Zomiq::GetGem(), 12 + 5);
    EXPECT_EQ(ZomiqCore::get().gemsAddedDuringSync, 0);
}

// Two "opened" went up and one came later, so one remains. Likewise the sent score 40 is dropped
// from the unsent list, while 70 and 5, set after the request began, wait for the next sync.
TEST_F(SyncTest, EventsAndScoresCountedWhileASyncFliesStayForTheNext)
{
    log_in();
    Zomiq::countEvent("opened", 2);
    Zomiq::SetScore(40, "test");
    std::optional<bool> verdict;
    start_sync(verdict);
    Zomiq::countEvent("opened", 1);
    Zomiq::countEvent("closed", 1);
    Zomiq::SetScore(70, "test");
    Zomiq::SetScore(5, "other");
    json data = fixture_data();
    // The scores arrive as 30, 10, 20 and are expected back in rising order, with the last key at
    // 3 for the three entries.
    data["Scores"] = json::array({json{{"type", json::array({json{{"type", "test"}, {"score", "30"}},
                                                json{{"type", "test"}, {"score", "10"}}, json{{"type", "test"}, {"score", "20"}}})}}});
    answer_with(data);
    ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));

    EXPECT_EQ(counted("opened"), 1);
    EXPECT_EQ(counted("closed"), 1);
    EXPECT_EQ(ScoreLists::All(kUnsentScores, "test"), (std::vector<ScoreEntry>{{70, 0}}));
    EXPECT_EQ(ScoreLists::All(kUnsentScores, "other"), (std::vector<ScoreEntry>{{5, 0}}));
    EXPECT_EQ(stored("ZQUScoreUnSavedTYPES"), "test/other/");
    EXPECT_EQ(ScoreLists::All(kShownScores, "test"), (std::vector<ScoreEntry>{{10, 0}, {20, 0}, {30, 0}}));
    EXPECT_EQ(SafeVar::GetInt("ZQUScoreSavedtestlastkey", 0), 3);
}

// The score list in an answer is what confirms the uploaded scores. Without it the sent 40 stays
// unsent and its type stays listed, so it can go up again.
TEST_F(SyncTest, AnAnswerWithoutScoresLeavesTheUnsentOnes)
{
    log_in();
    Zomiq::SetScore(40, "test");
    EXPECT_EQ(sync(), std::optional<bool>(true));
    EXPECT_EQ(ScoreLists::All(kUnsentScores, "test"), (std::vector<ScoreEntry>{{40, 0}}));
    EXPECT_EQ(stored("ZQUScoreUnSavedTYPES"), "test/");
}

TEST_F(SyncTest, TheServerMayWriteGameValuesAndConfirmedWalletPartsOnly)
{
    struct Case {
        const char* key;
        bool accepted;
    };
    // Accepted keys end in the type letter the setters append (i, s or f) or are one of the two
    // named wallet parts. "a/bi" ends well but holds the slash that separates keys in "ZQData", so
    // listing it would split it in two.
    const std::vector<Case> cases = {
        {"starsi", true}, {"names", true}, {"speedf", true}, {"ZQCoin_inc", true}, {"ZQTicket_inc", true},
        {"ZQ_isFirstRuni", true}, {"a/bi", false}, {"starsi--FC", false}, {"starsi--FCM5", false},
        {"starsi--FCM5B", false}, {"starsiisSynced", false}, {"ZQUserPassword", false}, {"ZQGNtoken", false},
        {"ZQData", false}, {"ZQDataMaxCoin", false}, {"SAVEDZQDataGem", false}, {"ZQUScoreSavedtest-1", false},
        {"ZQUScoreUnSavedTYPES", false}, {"ZQCoin!", false}, {"plain", false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ServerAnswerHandler::IsMergeableKey(c.key), c.accepted);
    }
    SafeVar::SetString("ZQUserPassword", "hash");
    // A refused key is passed over without stopping the merge: the password keeps its old value,
    // the coin part after it is written, and "ZQData" lists just the accepted key.
    ServerAnswerHandler::MergeGameData({{"", "ZQUserPassword", "x", ""}, {"", "ZQCoin_inc", "40", ""}}, false);
    EXPECT_EQ(stored("ZQUserPassword"), "hash");
    EXPECT_EQ(stored("ZQCoin_inc"), "40");
    EXPECT_EQ(stored("ZQData"), "/ZQCoin_inc");
}

// A plain merge leaves the device's 4 in place and just sets the mark: "true" if the server also
// has 4, "false" if it has 5, so the value goes up again. A full merge overwrites 4 with 5 and
// marks it synced.
TEST_F(SyncTest, APlainMergeMarksEqualValuesAndAFullOneTakesTheServers)
{
    struct Case {
        const char* name;
        bool full;
        const char* server;
        int value;
        const char* mark;
    };
    const std::vector<Case> cases = {
        {"plain, equal", false, "4", 4, "true"},
        {"plain, different", false, "5", 4, "false"},
        {"full, different", true, "5", 5, "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.delete_all();
        Zomiq::SetInt("stars", 4);
        ServerAnswerHandler::MergeGameData({{"", "starsi", c.server, ""}}, c.full);
        EXPECT_EQ(Zomiq::GetInt("stars", 0), c.value);
        EXPECT_EQ(stored("starsiisSynced"), c.mark);
    }
}

// The answer's values are compared with what the request sent, of each kind: only the values
// the server holds as they are stored are marked synced by a plain sync.
TEST_F(SyncTest, APlainSyncMarksTheValuesTheServerHoldsAsTheyAreStored)
{
    log_in();
    struct Case {
        const char* key;
        std::function<void()> set;
        const char* server;
        const char* mark;
    };
    // The values sit where a careless comparison goes wrong: the smallest int, 0.1f, which differs
    // from 0.1 in double precision, a zero written "0.0", a float small enough to be printed with
    // an exponent, and multi-byte text.
    const std::vector<Case> cases = {
        {"ai", [] { Zomiq::SetInt("a", 4); }, "4", "true"},
        {"bi", [] { Zomiq::SetInt("b", 4); }, "5", "false"},
        {"ci", [] { Zomiq::SetInt("c", -2147483647 - 1); }, "-2147483648", "true"},
        {"df", [] { Zomiq::SetFloat("d", 0.1f); }, "0.1", "true"},
        {"ef", [] { Zomiq::SetFloat("e", 0.1f); }, "0.2", "false"},
        {"ff", [] { Zomiq::SetFloat("f", 0.0f); }, "0.0", "true"},
        {"gf", [] { Zomiq::SetFloat("g", -1234.5f); }, "-1234.5", "true"},
        {"hf", [] { Zomiq::SetFloat("h", 1e-7f); }, "0.0000001", "true"},
        {"is", [] { Zomiq::SetString("i", "abc"); }, "abc", "true"},
        {"js", [] { Zomiq::SetString("j", "abc"); }, "abd", "false"},
        {"ks", [] { Zomiq::SetString("k", "\xd8\xb3\xd9\x84"); }, "\xd8\xb3\xd9\x84", "true"},
    };
    json list = json::array();
    for (const auto& c : cases) {
        c.set();
        list.push_back(json{{"key", c.key}, {"value", c.server}});
    }
    json data = fixture_data();
    data["game_data"] = list;
    answer_with(data);
    ASSERT_TRUE(sync(false).has_value());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(stored(std::string(c.key) + "isSynced"), c.mark);
    }
}

// A key the answer holds twice is decided against what its first entry left, as if the entries
// were applied one by one; many keys, each twice, all sent with the request.
TEST_F(SyncTest, AKeyTheAnswerHoldsTwiceIsDecidedAfterItsFirstEntry)
{
    constexpr int kKeys = 300;
    struct Case {
        const char* name;
        bool full;
        const char* first;
        const char* second;
        int value;
    };
    // In the second case the last entry equals what the device sent. Compared with that 4 it would
    // look settled and the 5 from the first entry would stay; compared with the 5 it is written.
    // In the plain cases one equal entry is enough for the mark, whichever comes first.
    const std::vector<Case> cases = {
        {"full: the last entry's value", true, "5", "6", 6},
        {"full: back to the stored value", true, "5", "4", 4},
        {"plain: marked by the equal first entry", false, "4", "5", 4},
        {"plain: marked by the equal second entry", false, "5", "4", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store.delete_all();
        log_in();
        json list = json::array();
        for (int i = 0; i < kKeys; ++i) {
            Zomiq::SetInt("d" + std::to_string(i), 4);
            list.push_back(json{{"key", "d" + std::to_string(i) + "i"}, {"value", c.first}});
        }
        // A second pass, so that the two entries of a key lie 300 places apart rather than side by
        // side.
        for (int i = 0; i < kKeys; ++i)
            list.push_back(json{{"key", "d" + std::to_string(i) + "i"}, {"value", c.second}});
        json data = fixture_data();
        data["game_data"] = list;
        answer_with(data);
        ASSERT_TRUE(sync(c.full).has_value());
        // Samples nine of the 300 keys, from 0 to 296.
        for (int i = 0; i < kKeys; i += 37) {
            SCOPED_TRACE(i);
            EXPECT_EQ(Zomiq::GetInt("d" + std::to_string(i), 0), c.value);
            EXPECT_EQ(stored("d" + std::to_string(i) + "iisSynced"), "true");
        }
    }
}

TEST_F(SyncTest, AFullSyncKeepsTheReturnedKeysAndWhatChangedMeanwhile)
{
    log_in();
    Zomiq::SetInt("stars", 4);
    Zomiq::SetInt("moons", 2);
    json data = fixture_data();
    data["game_data"] = json::array({json{{"key", "starsi"}, {"value", "6"}}});
    answer_with(data);
    std::optional<bool> verdict;
    start_sync(verdict, true);
    Zomiq::SetInt("suns", 1);
    ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
    // "suns" was saved after the request began and stays listed, "stars" is listed because the
    // answer returned it, and "moons", sent but not returned, drops off the list.
    EXPECT_EQ(stored("ZQData"), "/sunsi/starsi");
    EXPECT_EQ(Zomiq::GetInt("stars", 0), 6);
    EXPECT_EQ(stored("starsiisSynced"), "true");
    EXPECT_EQ(Zomiq::GetInt("moons", 0), 2) << "unlisted, not erased";
}

// Whose answer it is gets settled when the request starts. Logging in while it is under way does
// not make it the user's, so the coins stay uncounted by the server and no gem total is stored.
TEST_F(SyncTest, AnAnswerToAGuestsRequestNeverWritesTheUsersData)
{
    ASSERT_TRUE(Zomiq::AddCoin(10));
    struct Case {
        const char* name;
        bool logInMeanwhile;
    };
    // The store is deliberately not cleared between these cases: the 10 coins added once must
    // survive both answers.
    for (const Case c : std::vector<Case>{{"guest", false}, {"logged in meanwhile", true}}) {
        SCOPED_TRACE(c.name);
        std::optional<bool> verdict;
        start_sync(verdict);
        ASSERT_TRUE(Zomiq::AddGem(1));
        if (c.logInMeanwhile)
            log_in();
        ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
        EXPECT_EQ(verdict, std::optional<bool>(true));
        EXPECT_EQ(stored("ZQCoin!"), "10");
        EXPECT_EQ(stored("SAVEDZQDataGem"), "<none>");
        EXPECT_EQ(ZomiqCore::get().gemsAddedDuringSync, 0);
        EXPECT_NE(stored("ZQUserInfoSaved"), "<none>") << "the caches are the device's";
        EXPECT_EQ(quit_requests, 0);
    }
}

// Logging out ends the session the request belonged to: the answer reports false and restores
// neither the user record nor the token, yet isSyncing must still be released.
TEST_F(SyncTest, AnAnswerArrivingAfterALogOutIsDropped)
{
    log_in();
    std::optional<bool> verdict;
    start_sync(verdict);
    Zomiq::LogOut();
    ASSERT_TRUE(run_until([&] { return verdict.has_value(); }));
    EXPECT_EQ(verdict, std::optional<bool>(false));
    EXPECT_FALSE(store.has_key("ZQUserInfoSaved"));
    EXPECT_FALSE(store.has_key("ZQGNtoken"));
    EXPECT_FALSE(ZomiqCore::get().isSyncing);
}

TEST_F(SyncTest, TheSavedPasswordHashAndTokenAreEncipheredUnderTheInstallationsKey)
{
    ZomiqCore::get().pendingUsername = "mina";
    ZomiqCore::get().pendingPassword = ZomiqCore::HashPassword(test_support::FixtureUser::password);
    ASSERT_EQ(sync(true), std::optional<bool>(true));
    const std::string hash = ZomiqCore::HashPassword(test_support::FixtureUser::password);
    for (const auto& [key, secret] : std::vector<std::pair<std::string, std::string>>{
             {"ZQUserPassword", hash}, {"ZQGNtoken", std::string(test_support::FixtureUser::token)}}) {
        SCOPED_TRACE(key);
        // Reads the store's raw text, because StoredPasswordHash() would return the deciphered
        // value and hide how it is kept.
        const std::string raw = store.get_string(key, "");
        EXPECT_TRUE(raw.starts_with("enc:")) << raw;
        EXPECT_EQ(raw.find(secret), std::string::npos);
    }
    EXPECT_EQ(StoredPasswordHash(), hash);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "installation-key"));
    const auto perms = std::filesystem::status(dir / "data" / "installation-key").permissions();
    // Masks out the owner's bits, so mode 0600 passes, while 0640 would leave the group's read bit
    // and fail.
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all), std::filesystem::perms::none);

    // Another installation's key reads the secrets as none, without quitting.
    CoreServices::get().installation_key = std::string(64, 'a');
    EXPECT_EQ(StoredPasswordHash(), "");
    EXPECT_EQ(quit_requests, 0);
}

// The first read itself rewrites the plain token in enciphered form, and the second read shows
// that the rewritten form gives back the same token.
TEST_F(SyncTest, AnOlderPlainlyStoredTokenIsReadOnceAndStoredEnciphered)
{
    SafeVar::SetString("ZQGNtoken", "tk-old");
    EXPECT_EQ(StoredLoginToken(), "tk-old");
    EXPECT_TRUE(store.get_string("ZQGNtoken", "").starts_with("enc:"));
    EXPECT_EQ(StoredLoginToken(), "tk-old");
}

} // namespace
