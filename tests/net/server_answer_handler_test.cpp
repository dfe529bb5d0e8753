/*
 * Checks what each kind of server answer sets off: cached lists, stored or dropped credentials,
 * dialogs and follow-up syncs. The operations of ZomiqRequests go to a fake server that holds
 * replies for a fixture user, and a reply queued with once goes ahead of those. Syncs asked for by
 * the answer handling do not reach the server; a hook records them. The helper synced launches its
 * own request to /auth/Sync and so goes round that hook, which keeps the answer being tested apart
 * from the syncs it causes.
 */
#include "net/server_answer_handler.h"

#include "core/server_link.h"
#include "core/session.h"
#include "net/api_request.h"
#include "net/zomiq_requests.h"
#include "support/platform_server_fixture.h"

namespace {

using test_support::FakeReply;
using test_support::FixtureUser;

class ServerAnswerHandlerTest : public PlatformServerTest {
protected:
    ServerAnswerHandlerTest()
    {
        log_in();
        test_support::serve_fixture_user(server, BuiltInKeys::get().SecretKey);
        // Notes the two flags and reports success at once, so whatever waits for the sync's
        // callback goes on without a server.
        ServerLink::get().PostSync = [this](SyncCallback done, bool isFull, bool gifts) {
            syncs.push_back({isFull, gifts});
            ZomiqCore::InvokeSyncCallback(done, true);
        };
    }

    // Runs one operation and waits for its success callback.
    void answered(const std::function<void(SuccessCallback)>& call)
    {
        // The success callback runs for ERROR answers too, so tests read latest() to tell them
        // apart. An ASSERT in this helper ends only the helper; the calling test goes on.
        bool done = false;
        call([&done] { done = true; });
        ASSERT_TRUE(run_until([&] { return done; }));
    }
    // Sends a sync-tagged request to the fake server's sync endpoint and waits for its verdict.
    bool synced()
    {
        // Empty means that no verdict came yet, which a plain bool could not tell from a failed
        // sync. On a timeout the test is marked failed and false is returned.
        std::optional<bool> verdict;
        LaunchApiRequest(ApiRequest{server.url("/auth/Sync"), engine::FormFields{{"request", "Sync"}}, "Sync", {}, {},
            [&verdict](bool ok) { verdict = ok; }});
        EXPECT_TRUE(run_until([&] { return verdict.has_value(); }));
        return verdict.value_or(false);
    }
    const Result& latest() const { return *ZomiqCore::get().latestResult; }

    std::vector<std::pair<bool, bool>> syncs;
};

TEST_F(ServerAnswerHandlerTest, OkListAnswersAreCachedAndErrorsChangeNothing)
{
    using R = ZomiqRequests;
    struct Case {
        const char* name;
        std::string path;
        std::function<void(SuccessCallback)> call;
        std::string_view key;
    };
    // Each path serves only to queue the error reply; the second call of a row gets the fixture's
    // own answer.
    const std::vector<Case> cases = {
        {"friends", "/users/myFriends", [](SuccessCallback d) { R::PostMyFriends(d, {}); }, RequestNames::MyFriendsSaved},
        {"requests", "/users/friendRequests", [](SuccessCallback d) { R::PostFriendShipRequests(d, {}); },
            RequestNames::FriendsShipRequestsSaved},
        {"messages", "/users/myMessages", [](SuccessCallback d) { R::PostMyMessages(d, {}); }, RequestNames::MyMessagesSaved},
        {"my leagues", "/users/myLeagues", [](SuccessCallback d) { R::PostMyLeagues(d, {}); }, RequestNames::MyLeaguesSaved},
        {"all leagues", "/users/getLeagues", [](SuccessCallback d) { R::PostAllLeagues(d, {}); }, RequestNames::AllLeaguesSaved},
        {"top scores", "/general/TopScores/*", [](SuccessCallback d) { R::FetchTopScores("g", "k", 10, d, {}); },
            RequestNames::TopScoreSaved},
        {"friends' top scores", "/users/myFriendsTopScore", [](SuccessCallback d) { R::PostMyFriendsTopScore("k", d, {}); },
            RequestNames::MyFriendsTopScoreSaved},
        {"games", "/users/myGames", [](SuccessCallback d) { R::PostMyGames(d, {}); }, RequestNames::MyGamesSaved},
        {"rivals", "/users/myGeoRivals", [](SuccessCallback d) { R::PostGeoRivals(1, 0, d, {}); }, RequestNames::GeoRivalsSaved},
        {"richest", "/users/geoRichest", [](SuccessCallback d) { R::PostGeoRichest(1, 0, d, {}); }, RequestNames::GeoRichestSaved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.once(c.path, {200, test_support::error_envelope("5")});
        answered(c.call);
        // Getting the default back shows that the error stored nothing under the key, not even an
        // empty text.
        EXPECT_EQ(SafeVar::GetString(c.key, "none"), "none");
        answered(c.call);
        ASSERT_EQ(latest().result, "OK");
        // The cache holds the data member alone, without the result and type around it.
        EXPECT_EQ(SafeVar::GetString(c.key, ""), engine::write_json(*latest().data));
    }
}

TEST_F(ServerAnswerHandlerTest, TheFriendSearchLeavesTheTopScoresAlone)
{
    answered([](SuccessCallback d) { ZomiqRequests::FetchTopScores("g", "k", 10, d, {}); });
    // Taken before the search, so that the comparison at the end shows whether the search answer
    // wrote over it.
    const std::string scores = SafeVar::GetString(RequestNames::TopScoreSaved, "");
    answered([](SuccessCallback d) { ZomiqRequests::FetchSearchFriends("sara", d, {}); });
    EXPECT_EQ(latest().type, "SearchFriends");
    ASSERT_TRUE(latest().data->SearchFriends);
    EXPECT_EQ(latest().data->SearchFriends->at(0).NickName, "Sara");
    EXPECT_EQ(SafeVar::GetString(RequestNames::TopScoreSaved, ""), scores);
}

TEST_F(ServerAnswerHandlerTest, ALoginKeepsTheTokenAndTheStorePage)
{
    SafeVar::SetString(RequestNames::LoginToken, "old");
    answered([](SuccessCallback d) { ZomiqRequests::PostLogin("mina", "h", d, {}); });
    EXPECT_EQ(StoredLoginToken(), FixtureUser::token);
    EXPECT_EQ(ZomiqCore::get().downloadUrl, "https://store.example.com/app/storybook");
}

TEST_F(ServerAnswerHandlerTest, ARefusedLoginForgetsEveryCredential)
{
    ZomiqCore& core = ZomiqCore::get();
    // Filled by hand so that there is something to lose: the ERROR answer to a login has to drop
    // the credentials, the introducer code and the pending operation together.
    core.pendingUsername = "mina";
    core.pendingPassword = "h";
    core.introducerCode = "INV7";
    core.pendingOperation = "join_league";
    server.once("/auth/login", {200, test_support::error_envelope("wrong password")});
    answered([](SuccessCallback d) { ZomiqRequests::PostLogin("mina", "h", d, {}); });
    EXPECT_FALSE(ZomiqRequests::HasCredentials());
    EXPECT_EQ(core.introducerCode, "");
    EXPECT_FALSE(core.pendingOperation);
}

TEST_F(ServerAnswerHandlerTest, MovedMoneyAsksForAFullSync)
{
    answered([](SuccessCallback d) { ZomiqRequests::PostSendMoney("7", 1, 0, 0, d, {}); });
    answered([](SuccessCallback d) { ZomiqRequests::PostExchange("c1", "c0", "2", d, {}); });
    EXPECT_EQ(syncs, (std::vector<std::pair<bool, bool>>{{true, false}, {true, false}}));
    // An exchange answered with an error asks for no sync, so the count stays at 2.
    server.once("/users/exchange", {200, test_support::error_envelope("3")});
    answered([](SuccessCallback d) { ZomiqRequests::PostExchange("c1", "c0", "2", d, {}); });
    EXPECT_EQ(syncs.size(), 2u);
}

TEST_F(ServerAnswerHandlerTest, OnlyASyncAnswerClearsTheSyncFlag)
{
    ZomiqCore& core = ZomiqCore::get();
    core.isSyncing = true;
    // None of these three answers may end a sync that is under way; if one did, isSyncing would
    // turn false before the sync's own answer came.
    for (auto call : std::vector<std::function<void(SuccessCallback)>>{
             [](SuccessCallback d) { ZomiqRequests::PostMessagedPersons(d, {}); },
             [](SuccessCallback d) { ZomiqRequests::PostSendMessage("hi", "7", d, {}); },
             [](SuccessCallback d) { ZomiqRequests::PostSendFriendRequest("7", d, {}); }}) {
        answered(call);
        EXPECT_TRUE(core.isSyncing);
    }
    EXPECT_TRUE(synced());
    EXPECT_FALSE(core.isSyncing);
}

TEST_F(ServerAnswerHandlerTest, SyncErrorCodesActAsTheyMean)
{
    struct Case {
        std::string code;
        bool toast;
        bool dialog;
        bool forgets;
    };
    // The codes fall into three groups: 100 shows a toast and keeps the login; 107, 108 and 123
    // queue a dialog and forget the login; 124 and 999 do neither. In every row the sync itself
    // still fails.
    const std::vector<Case> cases = {
        {"100", true, false, false}, {"107", false, true, true}, {"108", false, true, true}, {"123", false, true, true},
        {"124", false, false, false}, {"999", false, false, false},
    };
    ZomiqCore& core = ZomiqCore::get();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A code that forgets the login wipes what the next row needs, so the login, the pending
        // values and the dialog queue are set up anew each time.
        log_in();
        core.pendingUsername = "mina";
        core.pendingPassword = "h";
        core.introducerCode = "INV7";
        core.pendingOperation = "join_league";
        core.pendingOperationData = "5";
        core.dialogQueue.clear();
        logged.clear();
        server.once("/auth/Sync", {200, test_support::error_envelope(c.code)});
        EXPECT_FALSE(synced());
        EXPECT_EQ(toasted(c.code), c.toast);
        ASSERT_EQ(core.dialogQueue.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            const QueuedDialog& d = core.dialogQueue.front();
            EXPECT_EQ(d.message, c.code);
            // Of the three labels only the one for no is filled, so onNo is the action behind the
            // dialog's button and has to be set.
            EXPECT_EQ(d.noLabel, "loginAgain");
            EXPECT_EQ(d.yesLabel, "");
            EXPECT_EQ(d.cancelLabel, "");
            ASSERT_TRUE(d.onNo);
        }
        EXPECT_EQ(SafeVar::GetString(RequestNames::UserUsername, "") == "", c.forgets);
        EXPECT_EQ(ZomiqRequests::HasCredentials(), !c.forgets);
        EXPECT_EQ(core.introducerCode.empty(), c.forgets);
        EXPECT_EQ(!core.pendingOperation && !core.pendingOperationData, c.forgets);
    }
}

TEST_F(ServerAnswerHandlerTest, TheReloginButtonOpensTheLoginScene)
{
    bool built = false;
    // Registers a scene under that name that only notes being built, so the test needs no real
    // login screen.
    engine_->register_scene("ZomiqLogin", [&built](engine::Scene&) { built = true; });
    server.once("/auth/Sync", {200, test_support::error_envelope("108")});
    synced();
    ZomiqCore::get().dialogQueue.front().onNo();
    ASSERT_TRUE(run_until([&] { return built; }, 5));
}

TEST_F(ServerAnswerHandlerTest, ASyncAskedForMeanwhileFollowsTheAnswer)
{
    ZomiqCore& core = ZomiqCore::get();
    core.resyncRequested = true;
    // The answer is an ERROR, which shows that the sync asked for meanwhile follows a failed one
    // as well. It goes out as neither full nor with gifts.
    server.once("/auth/Sync", {200, test_support::error_envelope("999")});
    synced();
    EXPECT_EQ(syncs, (std::vector<std::pair<bool, bool>>{{false, false}}));
}

TEST_F(ServerAnswerHandlerTest, AnOkSyncAnswerGoesToTheSyncApplier)
{
    std::vector<std::string> applied;
    bool keepGoing = true;
    ServerLink::get().ApplySyncAnswer = [&](const Result& answer) {
        applied.push_back(answer.data->token);
        // Both flags carry the same value, so the test does not tell which one allows the
        // follow-up and which one decides the verdict.
        return ServerLink::SyncApplied{keepGoing, keepGoing};
    };
    ZomiqCore::get().resyncRequested = true;
    EXPECT_TRUE(synced());
    EXPECT_EQ(applied, std::vector<std::string>{std::string(FixtureUser::token)});
    EXPECT_EQ(syncs.size(), 1u);

    // A stopped application (version gate, integrity test) sends no follow-up and is no success.
    keepGoing = false;
    EXPECT_FALSE(synced());
    EXPECT_EQ(syncs.size(), 1u);
}

TEST_F(ServerAnswerHandlerTest, AccountAnswersOnlyReportTheirResult)
{
    struct Case {
        std::string type;
        std::string result;
        bool ok;
    };
    // The answers go straight to HandleAnswer, with no request sent. The result has to be the
    // exact text OK: the row with lower-case ok gives false.
    for (const auto& c : std::vector<Case>{{"SignUp", "OK", true}, {"Activate", "ERROR", false}, {"Adverstent", "OK", true},
             {"geoRichest", "ok", false}, {"GeoRichest", "OK", true}}) {
        SCOPED_TRACE(c.type);
        Result r;
        r.result = c.result;
        r.type = c.type;
        EXPECT_EQ(ServerAnswerHandler::HandleAnswer(r), c.ok);
    }
    // A tag that differs in case caches nothing.
    EXPECT_EQ(SafeVar::GetString(RequestNames::GeoRichestSaved, "none"), "none");
}

} // namespace
