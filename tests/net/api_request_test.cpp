/*
 * Sends requests through LaunchApiRequest to a fake server, or to addresses that fail, and checks
 * which callback runs, what becomes the latest answer, what is cached and what the log shows. Most
 * tests queue a reply with server.once, then call send, which steps engine frames until a callback
 * has run, and then read the result. Answers land in shared state, ZomiqCore and the SafeVar
 * store, so a later request in a test sees what an earlier one left. A reply has to be queued
 * before the request that is meant to get it.
 */
#include "net/api_request.h"

#include <algorithm>

#include "core/server_link.h"
#include "net/answer_parse.h"
#include "net/server_answer_handler.h"
#include "net/signed_form_request.h"
#include "net/zomiq_requests.h"
#include "engine/services/files.h"
#include "support/platform_server_fixture.h"

namespace {

using test_support::FakeReply;

// What one request's callbacks did.
struct Outcome {
    int successes = 0;
    int failures = 0;
    int syncs = 0;
    bool syncOk = false;
};

class ApiRequestTest : public PlatformServerTest {
protected:
    // The hook set here sends nothing and never runs the callback it gets; a test sees a requested
    // sync only as a higher fullSyncs. Syncs that are not full leave the count alone.
    ApiRequestTest()
    {
        // Counts the full syncs the answer handling asks for.
        ServerLink::get().PostSync = [this](SyncCallback, bool isFull, bool) { fullSyncs += isFull ? 1 : 0; };
    }

    // Sends one request and runs frames until one of its callbacks ran.
    Outcome send(const std::string& path, const std::string& tag, bool withFail, std::optional<engine::FormFields> form = engine::FormFields{{"request", "x"}},
        std::string address = "")
    {
        // The callbacks share ownership of the outcome, so one that runs after send has given up
        // waiting still writes to live memory.
        auto outcome = std::make_shared<Outcome>();
        ApiRequest r{address.empty() ? server.url(path) : address, std::move(form), tag,
            [outcome] { ++outcome->successes; }, {}, {}};
        // Without onFail a failure is told through the success callback instead, as the rows
        // without a fail callback in the first test expect.
        if (withFail)
            r.onFail = [outcome] { ++outcome->failures; };
        // Requests tagged Sync report through this callback alone, so the other two counts stay 0
        // for them.
        if (tag == RequestNames::Sync)
            r.onSync = [outcome](bool ok) {
                ++outcome->syncs;
                outcome->syncOk = ok;
            };
        LaunchApiRequest(std::move(r));
        // The sum ends the wait whichever callback came. EXPECT is used because an ASSERT returns
        // without a value and cannot stand in a function that returns an Outcome.
        EXPECT_TRUE(run_until([&] { return outcome->successes + outcome->failures + outcome->syncs > 0; }));
        // A few more frames show that no second callback follows.
        frames(3);
        return *outcome;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine_->step(1.0 / 60.0);
    }
    const Result& latest() const { return *ZomiqCore::get().latestResult; }

    int fullSyncs = 0;
};

// An envelope counts as a success whatever its result or HTTP status says, so error 999 and status
// 500 both give one success. A failure means that no usable envelope came. A Sync request turns
// both kinds of trouble into onSync(false).
TEST_F(ApiRequestTest, ExactlyOneCallbackRunsForEveryOutcome)
{
    const std::string tagged = test_support::tagged_sync_answer(test_support::ok_envelope(), "pRdkWq");
    struct Case {
        const char* name;
        std::string tag;
        bool withFail;
        FakeReply reply;
        bool refused; // nothing listens at the address
        int successes, failures, syncs;
        bool syncOk;
    };
    // The numbers are successes, failures and syncs, then syncOk. In the last row ten digits fill
    // the place of the sync tag, so the text after them is what fails to parse.
    const std::vector<Case> cases = {
        {"OK answer", "MyFriends", true, {200, test_support::ok_envelope()}, false, 1, 0, 0, false},
        {"ERROR answer", "MyFriends", true, {200, test_support::error_envelope("999")}, false, 1, 0, 0, false},
        {"error status with an envelope", "MyFriends", true, {500, test_support::error_envelope("5")}, false, 1, 0, 0, false},
        {"refused with a fail callback", "MyFriends", true, {}, true, 0, 1, 0, false},
        {"refused without a fail callback", "MyFriends", false, {}, true, 1, 0, 0, false},
        {"closed mid-answer", "MyFriends", true, test_support::closed_abruptly(), false, 0, 1, 0, false},
        {"no envelope with a fail callback", "MyFriends", true, {200, "not json"}, false, 0, 1, 0, false},
        {"no envelope without a fail callback", "MyFriends", false, test_support::http_error(502), false, 1, 0, 0, false},
        {"sync OK, plain", "Sync", true, {200, test_support::ok_envelope()}, false, 0, 0, 1, true},
        {"sync OK, tagged", "Sync", true, {200, tagged}, false, 0, 0, 1, true},
        {"sync ERROR", "Sync", true, {200, test_support::error_envelope("999")}, false, 0, 0, 1, false},
        {"sync refused", "Sync", true, {}, true, 0, 0, 1, false},
        {"sync with no envelope", "Sync", true, {200, "0123456789not json"}, false, 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.refused)
            server.once("/x", c.reply);
        const Outcome o = send("/x", c.tag, c.withFail, engine::FormFields{{"request", c.tag}}, c.refused ? "http://127.0.0.1:1/x" : "");
        EXPECT_EQ(o.successes, c.successes);
        EXPECT_EQ(o.failures, c.failures);
        EXPECT_EQ(o.syncs, c.syncs);
        EXPECT_EQ(o.syncOk, c.syncOk);
    }
}

// A network failure brings no answer, so the earlier one stays the latest. This differs from a
// body that arrives but is no envelope, which puts ConnectionError there.
TEST_F(ApiRequestTest, ANetworkFailureKeepsTheLatestAnswer)
{
    server.once("/x", {200, test_support::error_envelope("42")});
    send("/x", "MyFriends", true);
    ASSERT_EQ(latest().msg, "42");
    send("", "MyFriends", true, engine::FormFields{}, "http://127.0.0.1:1/x");
    EXPECT_EQ(latest().msg, "42");
    EXPECT_TRUE(logged_containing("Error While Sending: "));
}

TEST_F(ApiRequestTest, AServerNameThatDoesNotResolveIsWarnedOfOnceUntilTheServerAnswers)
{
    std::vector<std::string> warnings;
    // The listener holds a reference to warnings, so it has to be removed before the test ends.
    // The checks in between are EXPECT, which carry on after a failure and so still reach the
    // removal.
    const int id = engine::add_log_listener([&](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning)
            warnings.emplace_back(line);
    });
    // Counts from the start of the test, so the expected totals run on: 1 after three unresolved
    // names, 2 after the refused connection, 3 after the name fails again following an answer.
    const auto sending_failures = [&] {
        return std::count_if(warnings.begin(), warnings.end(), [](const std::string& w) { return w.starts_with("Error While Sending: "); });
    };
    // The .invalid domain never resolves.
    const std::string nowhere = "http://storybook.invalid/x";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(send("", "MyFriends", true, engine::FormFields{}, nowhere).failures, 1);
    EXPECT_EQ(sending_failures(), 1);
    // Another kind of failure is still told each time.
    send("", "MyFriends", true, engine::FormFields{}, "http://127.0.0.1:1/x");
    EXPECT_EQ(sending_failures(), 2);
    // Once the server answers, a name that stops resolving is news again.
    server.once("/x", {200, test_support::ok_envelope()});
    send("/x", "MyFriends", true);
    send("", "MyFriends", true, engine::FormFields{}, nowhere);
    EXPECT_EQ(sending_failures(), 3);
    engine::remove_log_listener(id);
}

// The body calls itself Sync, yet the latest answer ends up as MyFriends: the type comes from the
// request's tag and not from what the server wrote.
TEST_F(ApiRequestTest, TheAnswerIsStampedWithTheTagOfTheRequestSent)
{
    server.once("/x", {200, R"({"result":"OK","type":"Sync","data":{"token":"t"}})"});
    send("/x", "MyFriends", true);
    EXPECT_EQ(latest().type, "MyFriends");
    EXPECT_EQ(latest().result, "OK");
}

// Exchange is used because an OK answer to it asks for a full sync. If a malformed body were
// handled with the answer left from before, fullSyncs would go from 1 to 2.
TEST_F(ApiRequestTest, AnAnswerThatIsNoEnvelopeIsNeverHandledAsThePreviousOne)
{
    server.once("/x", {200, test_support::ok_envelope()});
    send("/x", "Exchange", true);
    ASSERT_EQ(fullSyncs, 1);
    for (const auto& body : test_support::kMalformedBodies) {
        SCOPED_TRACE(body);
        server.once("/x", {200, body});
        const Outcome o = send("/x", "Exchange", true);
        EXPECT_EQ(o.failures, 1);
        EXPECT_EQ(fullSyncs, 1);
        EXPECT_EQ(latest().result, "ERROR");
        EXPECT_EQ(latest().msg, "ConnectionError");
    }
    EXPECT_TRUE(logged_containing("is not an envelope"));
}

TEST_F(ApiRequestTest, ASyncAnswerThatIsNoEnvelopeClearsTheSyncFlagAndSaysTheConnectionFailed)
{
    ZomiqCore& core = ZomiqCore::get();
    core.isSyncing = true;
    server.once("/auth/Sync", {200, "0123456789{broken"});
    const Outcome o = send("/auth/Sync", "Sync", true);
    EXPECT_FALSE(o.syncOk);
    EXPECT_FALSE(core.isSyncing);
    EXPECT_EQ(latest().msg, "ConnectionError");
    ASSERT_EQ(core.dialogQueue.size(), 1u);
    EXPECT_EQ(core.dialogQueue.front().message, "ConnectionFailed");
    EXPECT_EQ(core.dialogQueue.front().cancelLabel, "ok");
    EXPECT_EQ(core.dialogQueue.front().noLabel, "");
}

TEST_F(ApiRequestTest, ATaggedSyncAnswerIsStoredApartAndAPlainOneClearsTheTag)
{
    ZomiqCore& core = ZomiqCore::get();
    const std::string envelope = test_support::ok_envelope({{"token", "t2"}});
    server.once("/auth/Sync", {200, test_support::tagged_sync_answer(envelope, "pRdkWq")});
    send("/auth/Sync", "Sync", true);
    // The tag is the first ten hex digits of the MD5 of the envelope followed by the same text
    // that was given to tagged_sync_answer.
    EXPECT_EQ(core.syncAnswerTag, ZomiqCore::Md5Hex(envelope + "pRdkWq").substr(0, 10));
    EXPECT_EQ(core.syncAnswerBody, envelope);
    EXPECT_EQ(latest().type, "Sync");
    EXPECT_EQ(latest().data->token, "t2");

    // The same envelope without a tag has to empty both fields; otherwise the tag and body of the
    // earlier answer would sit beside a newer latest answer.
    server.once("/auth/Sync", {200, envelope});
    send("/auth/Sync", "Sync", true);
    EXPECT_EQ(core.syncAnswerTag, "");
    EXPECT_EQ(core.syncAnswerBody, "");
    EXPECT_EQ(latest().type, "Sync");
}

TEST_F(ApiRequestTest, AnOversizedAnswerIsRefused)
{
    // The text is well-formed JSON with result OK, so only its size can get it refused: 22
    // characters before the filler and 2 after it put it 24 bytes over kMaxAnswerBytes.
    std::string huge = R"({"result":"OK","msg":")" + std::string(kMaxAnswerBytes, 'a') + R"("})";
    server.once("/x", {200, huge});
    const Outcome o = send("/x", "MyFriends", true);
    EXPECT_EQ(o.failures, 1);
    EXPECT_EQ(latest().msg, "ConnectionError");
    EXPECT_TRUE(logged_containing("is too large"));
}

// A list of thousands of rows is read off the main thread; what the screen and the cache get is
// what a short answer gives, and a long text that is no envelope fails the same way.
TEST_F(ApiRequestTest, ALongListIsReadOffTheFrameAndHandledAsAShortOne)
{
    nlohmann::ordered_json friends = nlohmann::ordered_json::array();
    for (int i = 0; i < 2000; ++i)
        friends.push_back({{"id", std::to_string(i)}, {"NickName", "Reader " + std::to_string(i)}, {"score", "5"}});
    const std::string list = test_support::ok_envelope({{"friends", friends}});
    // Guards the test itself: below this size the list would not count as long, and its row would
    // test the short path.
    ASSERT_GE(list.size(), AnswerParse::kThreadBytes);
    // Dropping the last two characters leaves the outer object unclosed, so the text stays long
    // but no longer parses.
    const std::string cut = list.substr(0, list.size() - 2);

    struct Case {
        const char* name;
        std::string body;
        int successes, failures;
        std::size_t rows;
    };
    const Case cases[] = {
        {"a long list", list, 1, 0, 2000},
        {"a short list", test_support::ok_envelope({{"friends", {friends[0], friends[1]}}}), 1, 0, 2},
        {"a long text cut short", cut, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SafeVar::SetString(RequestNames::MyFriendsSaved, "");
        server.once("/x", {200, c.body});
        int successes = 0, failures = 0;
        // Takes the cached text at the moment the success callback runs. Comparing it below shows
        // that the cache is written before the callback, so a callback can read it.
        std::string cachedWhenHeard;
        LaunchApiRequest(ApiRequest{server.url("/x"), engine::FormFields{{"request", "x"}}, "MyFriends",
            [&] {
                ++successes;
                cachedWhenHeard = SafeVar::GetString(RequestNames::MyFriendsSaved, "");
            },
            [&] { ++failures; }, {}});
        // The reading counts in flight until the answer is handled.
        ASSERT_TRUE(run_until_answered(1));
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        if (c.failures > 0) {
            EXPECT_EQ(latest().msg, "ConnectionError");
            EXPECT_EQ(SafeVar::GetString(RequestNames::MyFriendsSaved, ""), "");
            continue;
        }
        ASSERT_TRUE(latest().data && latest().data->friends);
        EXPECT_EQ(latest().data->friends->size(), c.rows);
        EXPECT_EQ(latest().data->friends->back().NickName, "Reader " + std::to_string(c.rows - 1));
        EXPECT_EQ(latest().type, "MyFriends");
        auto same = engine::parse_json<Result>(c.body);
        ASSERT_TRUE(same);
        EXPECT_EQ(SafeVar::GetString(RequestNames::MyFriendsSaved, ""), ServerAnswerHandler::CacheTextOf(*same));
        EXPECT_EQ(cachedWhenHeard, ServerAnswerHandler::CacheTextOf(*same));
    }
}

// A long form (a sync of thousands of values) is encoded off the main thread: the server gets
// the bytes a short one would give, and a log-out while it is encoded sends nothing.
TEST_F(ApiRequestTest, ALongFormIsEncodedOffTheFrameAndSentAsAShortOne)
{
    std::string value = "{\"game_data\":[";
    while (value.size() < (2u << 20))
        value += R"({"key":"v1s","value":"مقدار & = + %"},)";
    value += "]}";
    struct Case {
        const char* name;
        std::string value;
        bool logOut;
    };
    const Case cases[] = {
        {"a long form", value, false},
        {"a short form", "short & = + % مقدار", false},
        {"a long form, a log-out while it is encoded", value, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clear_requests();
        server.once("/x", {200, test_support::ok_envelope({{"token", "t"}})});
        int successes = 0, failures = 0;
        LaunchApiRequest(ApiRequest{server.url("/x"), engine::FormFields{{"request", "x"}, {"data", c.value}, {"hash", "h"}},
            "MyGames", [&] { ++successes; }, [&] { ++failures; }, {}});
        // Runs before a frame is stepped, while the request is still in flight. The request then
        // ends in its fail callback and not in silence, so a caller can still finish.
        if (c.logOut)
            ZomiqRequests::ClearLocalSession();
        ASSERT_TRUE(run_until([&] { return successes + failures > 0; }));
        if (c.logOut) {
            EXPECT_EQ(failures, 1);
            EXPECT_EQ(server.request_count(), 0u) << "nothing is sent for the user who left";
            continue;
        }
        EXPECT_EQ(successes, 1);
        ASSERT_EQ(server.request_count(), 1u);
        const auto sent = server.requests().front();
        EXPECT_EQ(sent.form, (std::vector<std::pair<std::string, std::string>>{{"request", "x"}, {"data", c.value}, {"hash", "h"}}));
        EXPECT_EQ(sent.body, engine::encode_form({{"request", "x"}, {"data", c.value}, {"hash", "h"}}));
    }
}

// This tag works without an envelope: the record is cached word for word, and the latest answer
// keeps the message it had before the request.
TEST_F(ApiRequestTest, TheGameInformationAnswerIsCachedAndLeavesTheLatestAnswer)
{
    const std::string record = R"({"game_info":{"id":"3","min_version":"1"}})";
    server.once("/g", {200, record});
    const Outcome o = send("/g", "gameInfo", true, std::nullopt);
    EXPECT_EQ(o.successes, 1);
    EXPECT_EQ(SafeVar::GetString(RequestNames::SavedGameInfo, ""), record);
    EXPECT_EQ(latest().msg, "ConnectionError");

    // A body without a game record, or no JSON at all, leaves the cache alone.
    for (std::string body : {R"({"other":1})", "oops"}) {
        // A fail callback is given but does not run: even oops counts as a success, so a caller
        // cannot tell from the callback whether a record came.
        server.once("/g", {200, body});
        EXPECT_EQ(send("/g", "gameInfo", true, std::nullopt).successes, 1);
        EXPECT_EQ(SafeVar::GetString(RequestNames::SavedGameInfo, ""), record);
    }
}

// The list in memory and the stored one part ways on an empty answer: loadedAds goes from 2 to 0,
// while the store keeps the text with two ads.
TEST_F(ApiRequestTest, AnAdsAnswerReplacesTheLoadedAdsAndStoresOnlyAList)
{
    const std::string two = R"({"result":"OK","Ads":[{"id":"1"},{"id":"2"}]})";
    server.once("/a", {200, two});
    send("/a", "Adverstent", true, std::nullopt);
    EXPECT_EQ(ZomiqCore::get().loadedAds.Ads.size(), 2u);
    EXPECT_EQ(SafeVar::GetString(RequestNames::SavedAdverstent, ""), two);
    EXPECT_EQ(latest().type, "Adverstent");

    server.once("/a", {200, R"({"result":"OK","Ads":[]})"});
    send("/a", "Adverstent", true, std::nullopt);
    EXPECT_TRUE(ZomiqCore::get().loadedAds.Ads.empty());
    EXPECT_EQ(SafeVar::GetString(RequestNames::SavedAdverstent, ""), two);
}

TEST_F(ApiRequestTest, ConcurrentAnswersAreHandledInCompletionOrder)
{
    server.on("/slow", test_support::delayed(test_support::error_envelope("slow"), std::chrono::milliseconds(300)));
    server.on("/fast", {200, test_support::error_envelope("fast")});
    // Each callback copies the latest message as it runs, so the order fast, slow also means that
    // each one found its own answer there and not the other's.
    std::vector<std::string> order;
    for (std::string path : {"/slow", "/fast"})
        LaunchApiRequest(ApiRequest{server.url(path), std::nullopt, "MyFriends",
            [&order] { order.push_back(ZomiqCore::get().latestResult->msg); }, {}, {}});
    ASSERT_TRUE(run_until([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(ApiRequestTest, AFailedFullSyncOfALoggedInUserSaysSoAndMarksTheLogin)
{
    ZomiqCore& core = ZomiqCore::get();
    core.isFullSync = true;
    core.loginAttempted = true;
    log_in();
    send("", "MyFriends", true, std::nullopt, "http://127.0.0.1:1/x");
    EXPECT_TRUE(toasted("ConnectionFailed"));
    EXPECT_TRUE(core.loginConnectionFailed);
}

TEST_F(ApiRequestTest, ARefusedServerRootKeepsThePlatformOffline)
{
    for (std::string root : {"http://example.org", "http://127.0.0.1.example.org", "http://localhost@example.org", "ftp://127.0.0.1"}) {
        SCOPED_TRACE(root);
        logged.clear();
        FromZomiq::get().URL = root;
        ZomiqCore::get().copy_settings(FromZomiq::get());
        EXPECT_TRUE(Zomiq::isOffline());
        EXPECT_TRUE(logged_containing("server root refused"));
    }
    // The server is ready to answer, so a request count of 0 means that nothing was sent. No frame
    // is stepped before the check, so LaunchApiRequest has to run the fail callback before it
    // returns.
    server.on("*", {200, test_support::ok_envelope()});
    int failures = 0;
    LaunchApiRequest(ApiRequest{"/auth/create_user", engine::FormFields{{"password", "pw"}}, "SignUp", {}, [&] { ++failures; }, {}});
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(ApiRequestTest, BeforeThePlatformStartsNothingIsSent)
{
    // Takes away the host that routines are started on. The failure has to be told inside the
    // launching call, as the test steps no frame after it.
    ZomiqCore::get().routineHost = {};
    int failures = 0;
    LaunchApiRequest(ApiRequest{server.url("/x"), std::nullopt, "MyFriends", {}, [&] { ++failures; }, {}});
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(logged_containing("the platform has not started; the request MyFriends is not sent"));
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(ApiRequestTest, AnUntrustedCertificateIsANetworkFailure)
{
    // The server has an OK envelope ready, but the self-signed certificate stops the exchange
    // first. ConnectionError is the message from before the request, as a network failure leaves
    // the latest answer alone.
    test_support::FakeServer tls(test_support::FakeServer::Transport::TlsSelfSigned);
    tls.on("*", {200, test_support::ok_envelope()});
    const Outcome o = send("", "MyFriends", true, std::nullopt, tls.url("/users/myFriends"));
    EXPECT_EQ(o.failures, 1);
    EXPECT_EQ(latest().msg, "ConnectionError");
}

TEST_F(ApiRequestTest, TheLogHoldsNoSecret)
{
    const std::string password = "sunflower7";
    const std::string hash = ZomiqCore::HashPassword(password);
    const auto file = dir / "storybook.log";
    engine::set_log_file(file);
    server.once("/x", {200, test_support::ok_envelope({{"token", "tok-secret-1"},
                                {"user_data", {{"password", "pw-secret-2"}, {"token", "tok-secret-3"}}}})});
    send("/x", "MyFriends", true,
        engine::FormFields{{"hash", "hash-secret-4"}, {"username", "mina"}, {"password", hash}, {"passconf", password},
            {"token", "tok-secret-5"}, {"Devtoken", kDevToken}});
    // Sign-up carries the typed password itself.
    bool signedUp = false;
    ZomiqRequests::PostSignUp("mina", "Mina", password, [&] { signedUp = true; }, {});
    ASSERT_TRUE(run_until([&] { return signedUp; }));
    engine::set_log_file({});
    const auto written = engine::read_text_file(file);
    ASSERT_TRUE(written);
    // These checks show that the log was written and masked. Without them an empty log would pass
    // the search for secrets below.
    EXPECT_NE(written->find("username=mina"), std::string::npos);
    EXPECT_NE(written->find("***"), std::string::npos);
    ASSERT_TRUE(logged_containing("username=mina"));
    for (const std::string& secret : {password, hash, std::string("tok-secret-1"), std::string("pw-secret-2"),
             std::string("tok-secret-3"), std::string("hash-secret-4"), std::string("tok-secret-5"), std::string(kDevToken)}) {
        SCOPED_TRACE(secret);
        EXPECT_FALSE(logged_containing(secret));
        EXPECT_EQ(written->find(secret), std::string::npos);
    }
}

// The hash is the MD5 of the values joined in form order, here 1 and 2 giving 12, and goes last as
// its own field. Swapping the fields would sign 21.
TEST_F(ApiRequestTest, ASignedFormIsSignedOverItsValuesInOrder)
{
    // A 404 still delivers its body to the text callback; the refused connection further down goes
    // to the error callback.
    server.once("/form", {404, "not here"});
    std::string text;
    ZomiqCore::get().routineHost->start_routine(
        StartSignedFormRequest(server.url("/form"), {{"a", "1"}, {"b", "2"}}, [&](const std::string& t) { text = t; }, {}));
    ASSERT_TRUE(run_until([&] { return !text.empty(); }));
    EXPECT_EQ(text, "not here");
    const auto form = server.requests().at(0).form;
    EXPECT_EQ(form, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}, {"hash", ZomiqCore::Md5Hex("12")}}));

    std::string error;
    ZomiqCore::get().routineHost->start_routine(
        StartSignedFormRequest("http://127.0.0.1:1/form", {}, {}, [&](const std::string& e) { error = e; }));
    ASSERT_TRUE(run_until([&] { return !error.empty(); }));
}

} // namespace
