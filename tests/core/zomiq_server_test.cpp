#include "core/zomiq.h"

#include "core/server_link.h"
#include "engine/services/links.h"
#include "support/platform_server_fixture.h"

namespace {

using test_support::FixtureUser;

class ZomiqServerTest : public PlatformServerTest {
protected:
    ZomiqServerTest()
    {
        test_support::serve_fixture_user(server, BuiltInKeys::get().SecretKey);
        ServerLink::get().PostSync = [this](SyncCallback done, bool isFull, bool gifts) {
            syncs.push_back({isFull, gifts});
            ZomiqCore::InvokeSyncCallback(done, true);
        };
    }
    // Runs frames until the success callback handed out by `done()` ran.
    SuccessCallback done()
    {
        finished = false;
        return [this] { finished = true; };
    }
    bool wait() { return run_until([this] { return finished; }); }

    bool finished = false;
    std::vector<std::pair<bool, bool>> syncs;
};

TEST_F(ZomiqServerTest, CachedGettersReturnThePreviousAnswerAtOnceAndTheNewOneNextTime)
{
    log_in();
    auto first = Zomiq::MyFriends(done());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->friends.empty());
    ASSERT_TRUE(wait());
    auto second = Zomiq::MyFriends(done());
    ASSERT_TRUE(second);
    ASSERT_EQ(second->friends.size(), 2u);
    EXPECT_EQ(second->friends[0].NickName, "Sara");
    ASSERT_TRUE(wait());

    struct Getter {
        const char* name;
        std::function<std::size_t()> first;
    };
    // Every cached getter starts from its empty default.
    ZomiqCore::DeleteAllPrefs();
    const std::vector<Getter> getters = {
        {"requests", [] { return Zomiq::FriendShipRequests()->friend_request.size(); }},
        {"messages", [] { return Zomiq::MyMessages()->My_messages.size(); }},
        {"all leagues", [] { return Zomiq::GetAllLeagues()->Leagues.size(); }},
        {"my leagues", [] { return Zomiq::MyLeagues()->my_leagues.size(); }},
        {"top scores", [] { return Zomiq::GetTopScores("book-1", 10)->TopScores.total.size(); }},
        {"friends' scores", [] { return Zomiq::MyFriendsTopScore("book-1")->friends.size(); }},
        {"rivals", [] { return Zomiq::GetGeoRivals(1, 0)->rivals.size(); }},
        {"richest", [] { return Zomiq::GetGeoRichest(1, 0)->richest.size(); }},
        {"actives", [] { return Zomiq::GetGeoActives(1, 0)->actives.size(); }},
        {"games", [] { return Zomiq::MyGames()->my_games.size(); }},
    };
    for (const auto& g : getters) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ(g.first(), 0u);
    }
}

TEST_F(ZomiqServerTest, TheFixtureUserAnswersEveryOperation)
{
    log_in();
    SafeVar::SetString(RequestNames::UserInfoSaved, R"({"user_data":{"id":"41"}})");
    struct Case {
        const char* name;
        std::function<void(SuccessCallback)> call;
        std::function<bool(const MainModel&)> carries;
    };
    const std::vector<Case> cases = {
        {"login", [](SuccessCallback d) { Zomiq::Login("mina", "sunflower7", d); }, [](const MainModel& m) { return !m.token.empty(); }},
        {"sign-up", [](SuccessCallback d) { Zomiq::SignUp("mina", "Mina", "pw", d); }, [](const MainModel&) { return true; }},
        {"activate", [](SuccessCallback d) { Zomiq::Activate("mina", "4821", d); }, [](const MainModel&) { return true; }},
        {"reset", [](SuccessCallback d) { Zomiq::resetPassword("mina", d); }, [](const MainModel&) { return true; }},
        {"new password", [](SuccessCallback d) { Zomiq::setNewPassword("4821", "mina", "a", "a", d); }, [](const MainModel&) { return true; }},
        {"friends", [](SuccessCallback d) { Zomiq::MyFriends(d); }, [](const MainModel& m) { return m.friends && !m.friends->empty(); }},
        {"requests", [](SuccessCallback d) { Zomiq::FriendShipRequests(d); }, [](const MainModel& m) { return m.friend_request.has_value(); }},
        {"send request", [](SuccessCallback d) { Zomiq::SendFriendRequest("7", d); }, [](const MainModel&) { return true; }},
        {"accept", [](SuccessCallback d) { Zomiq::AcceptFriendRequest("12", d); }, [](const MainModel&) { return true; }},
        {"reject", [](SuccessCallback d) { Zomiq::RejectFriendRequest("12", d); }, [](const MainModel&) { return true; }},
        {"search", [](SuccessCallback d) { Zomiq::SearchFriends("sa ra", d); }, [](const MainModel& m) { return m.SearchFriends.has_value(); }},
        {"messages", [](SuccessCallback d) { Zomiq::MyMessages(d); }, [](const MainModel& m) { return m.My_messages.has_value(); }},
        {"message", [](SuccessCallback d) { Zomiq::MessageText("31", d); }, [](const MainModel& m) { return m.full_message.has_value(); }},
        {"send message", [](SuccessCallback d) { Zomiq::SendMessage("hi", "7", d); }, [](const MainModel&) { return true; }},
        {"senders", [](SuccessCallback d) { Zomiq::LoadMessagedPersons(d); }, [](const MainModel& m) { return m.senders.has_value(); }},
        {"conversation", [](SuccessCallback d) { Zomiq::LoadConversation("7", d); }, [](const MainModel& m) { return m.senders.has_value(); }},
        {"all leagues", [](SuccessCallback d) { Zomiq::GetAllLeagues(d); }, [](const MainModel& m) { return m.Leagues.has_value(); }},
        {"my leagues", [](SuccessCallback d) { Zomiq::MyLeagues(d); }, [](const MainModel& m) { return m.my_leagues.has_value(); }},
        {"history", [](SuccessCallback d) { Zomiq::GetLeagueHistory("5", d); }, [](const MainModel& m) { return m.LeagueHistory.has_value(); }},
        {"league scores", [](SuccessCallback d) { Zomiq::LeagueTopScores("5", 10, d); }, [](const MainModel& m) { return m.LeagueTopScores.has_value(); }},
        {"top scores", [](SuccessCallback d) { Zomiq::GetTopScores("book-1", 10, d); }, [](const MainModel& m) { return m.TopScores.has_value(); }},
        {"friends' scores", [](SuccessCallback d) { Zomiq::MyFriendsTopScore("book-1", d); }, [](const MainModel& m) { return m.friends.has_value(); }},
        {"rivals", [](SuccessCallback d) { Zomiq::GetGeoRivals(5, 0, d); }, [](const MainModel& m) { return m.rivals.has_value(); }},
        {"richest", [](SuccessCallback d) { Zomiq::GetGeoRichest(5, 0, d); }, [](const MainModel& m) { return m.richest.has_value(); }},
        {"games", [](SuccessCallback d) { Zomiq::MyGames(d); }, [](const MainModel& m) { return m.my_games.has_value(); }},
        {"exchange", [](SuccessCallback d) { Zomiq::Exchange("c1", "c0", "1", d); }, [](const MainModel& m) { return m.exchange.has_value(); }},
        {"send money", [](SuccessCallback d) { Zomiq::SendMoney("7", 1, 0, 0, d); }, [](const MainModel&) { return true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log_in();
        c.call(done());
        ASSERT_TRUE(wait());
        const auto latest = Zomiq::LatestResponse();
        EXPECT_EQ(latest->result, "OK");
        ASSERT_TRUE(latest->data);
        EXPECT_TRUE(c.carries(*latest->data));
    }
}

TEST_F(ZomiqServerTest, ACachedTextThatDoesNotReadIsTheGettersError)
{
    SafeVar::SetString(RequestNames::MyFriendsSaved, "{broken");
    EXPECT_FALSE(Zomiq::MyFriends());
    EXPECT_TRUE(logged_containing("does not read"));
    SafeVar::SetString(RequestNames::SavedGameInfo, "{broken");
    EXPECT_FALSE(Zomiq::GetGameInfo());
}

TEST_F(ZomiqServerTest, GameInfoIsNoneUntilARecordWasCached)
{
    EXPECT_FALSE(Zomiq::GetGameInfo(done()));
    ASSERT_TRUE(wait());
    auto info = Zomiq::GetGameInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->min_version, "1");
    EXPECT_EQ(server.requests().at(0).target, "/general/getGameInfo/" + std::string(FixtureUser::gameId));
}

TEST_F(ZomiqServerTest, LoginSendsTheLowerCasedNameAndThePasswordHash)
{
    Zomiq::Login("MiNa", "sunflower7", done());
    ASSERT_TRUE(wait());
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.field("username"), "mina");
    EXPECT_EQ(request.field("password"), ZomiqCore::Md5Hex("sunflower7"));
    EXPECT_EQ(request.body.find("sunflower7"), std::string::npos);
}

TEST_F(ZomiqServerTest, JoinLeagueSyncsWithTheLeagueAsThePendingOperation)
{
    bool synced = false;
    Zomiq::JoinLeague("game-9", "5", [&synced](bool ok) { synced = ok; });
    EXPECT_TRUE(synced);
    EXPECT_EQ(syncs, (std::vector<std::pair<bool, bool>>{{false, false}}));
    EXPECT_EQ(ZomiqCore::get().pendingOperation, "join_league");
    EXPECT_EQ(ZomiqCore::get().pendingOperationData, "5");
}

TEST_F(ZomiqServerTest, GeoActivesAsksForTheRichest)
{
    log_in();
    Zomiq::GetGeoActives(3.5f, 1, done());
    ASSERT_TRUE(wait());
    const auto request = server.requests().at(0);
    EXPECT_EQ(request.path, "/users/geoRichest");
    EXPECT_EQ(request.field("request"), "geoRichest");
    EXPECT_EQ(request.field("distance"), "3.5");
}

TEST_F(ZomiqServerTest, LogOutForgetsTheSessionAndThePendingCredentials)
{
    log_in();
    ZomiqCore& core = ZomiqCore::get();
    core.pendingUsername = "mina";
    core.pendingPassword = "h";
    core.introducerCode = "INV7";
    core.pendingOperation = "join_league";
    ASSERT_TRUE(Zomiq::IsLoggedIn());
    EXPECT_TRUE(Zomiq::LogOut());
    EXPECT_FALSE(Zomiq::IsLoggedIn());
    EXPECT_EQ(core.introducerCode, "");
    EXPECT_FALSE(core.pendingOperation);
    EXPECT_EQ(SafeVar::GetString(RequestNames::LoginToken, "none"), "none");

    int callbacks = 0;
    Zomiq::MyFriends([&] { ++callbacks; }, [&] { ++callbacks; });
    Zomiq::SendMessage("hi", "7", [&] { ++callbacks; });
    Zomiq::SearchFriends("sara", done());
    ASSERT_TRUE(wait());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(server.request_count(), 1u);
}

TEST_F(ZomiqServerTest, MyInfoNeverSends)
{
    EXPECT_EQ(Zomiq::MyInfo()->user_data.nickname, "Guest");
    SafeVar::SetString(RequestNames::UserInfoSaved, R"({"user_data":{"id":"41","nickname":"Mina"}})");
    EXPECT_EQ(Zomiq::MyInfo()->user_data.nickname, "Mina");
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(ZomiqServerTest, SmallStateOperations)
{
    EXPECT_FALSE(Zomiq::isOffline());
    EXPECT_EQ(Zomiq::getVersion(), FromZomiq::get().Version);
    EXPECT_EQ(Zomiq::GetGameId(), FixtureUser::gameId);
    EXPECT_FALSE(Zomiq::getMonkey());
    Zomiq::setMonkey(true);
    EXPECT_TRUE(Zomiq::getMonkey());
    ZomiqCore::get().currentLeagueId = 5;
    Zomiq::EndLeague();
    EXPECT_EQ(ZomiqCore::get().currentLeagueId, 0);
    Zomiq::countEvent("opened", 2);
    EXPECT_EQ(counted("opened"), 2);
    EXPECT_EQ(Zomiq::LatestResponse()->msg, "ConnectionError");

    std::vector<std::string> opened;
    engine::set_link_opener([&](const std::string& url) {
        opened.push_back(url);
        return engine::Status(engine::Ok{});
    });
    ZomiqCore::get().downloadUrl = "https://store.example.com/app/storybook";
    Zomiq::UpdateVersion();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.com/app/storybook"});
}

TEST_F(ZomiqServerTest, GetRequestPostsTheSignedFormToTheAddressAsGiven)
{
    std::string text;
    Zomiq::GetRequest(server.url("/users/sendMoney"), {{"a", "1"}}, [&](const std::string& t) { text = t; });
    ASSERT_TRUE(run_until([&] { return !text.empty(); }));
    EXPECT_EQ(server.requests().at(0).field("hash"), ZomiqCore::Md5Hex("1"));
}

TEST_F(ZomiqServerTest, WithoutTheRequestLayerNothingIsSentAndItIsLogged)
{
    ServerLink::reset();
    log_in();
    bool synced = true;
    Zomiq::MyFriends();
    Zomiq::Sync([&synced](bool ok) { synced = ok; });
    EXPECT_FALSE(synced);
    EXPECT_TRUE(logged_containing("not installed; MyFriends is not sent"));
    EXPECT_EQ(server.request_count(), 0u);
}

} // namespace
