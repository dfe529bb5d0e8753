#include "net/zomiq_requests.h"

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "core/server_link.h"
#include "support/platform_server_fixture.h"

namespace {

using test_support::FixtureUser;
using Fields = std::vector<std::pair<std::string, std::string>>;

class ZomiqRequestsTest : public PlatformServerTest {
protected:
    ZomiqRequestsTest()
    {
        log_in();
        server.on("*", test_support::FakeReply{200, test_support::ok_envelope()});
        device = ZomiqRequests::DeviceIdentifier();
        // The full sync that follows a money move is no part of the form under test.
        ServerLink::get().PostSync = [](SyncCallback, bool, bool) {};
    }

    // The request the server saw for one call.
    test_support::RecordedRequest sent(const std::function<void()>& call)
    {
        // An earlier answer may have replaced the token.
        SafeVar::SetString(RequestNames::LoginToken, FixtureUser::token);
        server.clear_requests();
        call();
        EXPECT_TRUE(run_until_answered(1));
        auto requests = server.requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? test_support::RecordedRequest{} : requests.front();
    }

public:
    std::string device;
    const std::string U{FixtureUser::username};
    const std::string P = ZomiqCore::HashPassword(FixtureUser::password);
    const std::string T{FixtureUser::token};
    const std::string D = kDevToken;
    const std::string G{FixtureUser::gameId};
};

struct FormCase {
    const char* name;
    std::function<void()> call;
    std::string path;
    // Every field after "hash", in order.
    std::function<Fields(const ZomiqRequestsTest&)> fields;
    // The values the hash covers, in order.
    std::function<std::vector<std::string>(const ZomiqRequestsTest&)> hashed;
};

// The common fields of a user request around its own ones.
Fields user_fields(const ZomiqRequestsTest& t, const std::string& tag, Fields own, Fields beforeCode = {})
{
    Fields f{{"username", t.U}, {"password", t.P}, {"token", t.T}, {"Devtoken", t.D}};
    f.insert(f.end(), beforeCode.begin(), beforeCode.end());
    f.emplace_back("code", t.device);
    f.insert(f.end(), own.begin(), own.end());
    f.emplace_back("request", tag);
    return f;
}

std::vector<std::string> user_hash(const ZomiqRequestsTest& t, std::vector<std::string> middle, const std::string& tag)
{
    std::vector<std::string> h{t.U, t.P, t.T, t.D, t.device};
    h.insert(h.end(), middle.begin(), middle.end());
    h.push_back(tag);
    return h;
}

const std::vector<FormCase>& form_cases()
{
    using R = ZomiqRequests;
    using T = const ZomiqRequestsTest&;
    static const std::vector<FormCase> cases = {
        {"Login", [] { R::PostLogin("mina", "0123abcd", {}, {}); }, "/auth/login",
            [](T t) { return Fields{{"username", "mina"}, {"password", "0123abcd"}, {"token", t.T}, {"Devtoken", t.D},
                          {"code", t.device}, {"GameId", t.G}, {"request", "Login"}}; },
            [](T t) { return std::vector<std::string>{"mina", "0123abcd", t.T, t.D, t.device, t.G, "Login"}; }},
        {"SignUp", [] { R::PostSignUp("mina", "Mina", "pw1", {}, {}); }, "/auth/create_user",
            [](T t) { return Fields{{"nickname", "Mina"}, {"username", "mina"}, {"password", "pw1"}, {"passconf", "pw1"},
                          {"GameId", t.G}, {"request", "SignUp"}}; },
            [](T t) { return std::vector<std::string>{"Mina", "mina", "pw1", "pw1", t.G, "SignUp"}; }},
        {"Activate", [] { R::PostActivate("mina", "4821", {}, {}); }, "/auth/activate",
            [](T t) { return Fields{{"username", "mina"}, {"code", "4821"}, {"Devtoken", t.D}, {"request", "Activate"},
                          {"GameId", t.G}}; },
            [](T t) { return std::vector<std::string>{"mina", "4821", t.D, "Activate", t.G}; }},
        {"ResetPassword", [] { R::PostResetPassword("mina", {}, {}); }, "/auth/change_password_api",
            [](T t) { return Fields{{"username", "mina"}, {"Devtoken", t.D}, {"request", "Activate"}, {"GameId", t.G}}; },
            [](T t) { return std::vector<std::string>{"mina", t.D, "Activate", t.G}; }},
        {"SetNewPassword", [] { R::PostSetNewPassword("4821", "mina", "new1", "new1", {}, {}); }, "/auth/reset_password_api",
            [](T t) { return Fields{{"code", "4821"}, {"username", "mina"}, {"password", "new1"}, {"passconf", "new1"},
                          {"Devtoken", t.D}, {"request", "Activate"}, {"GameId", t.G}}; },
            [](T t) { return std::vector<std::string>{"4821", "mina", "new1", "new1", t.D, "Activate", t.G}; }},
        {"MyFriends", [] { R::PostMyFriends({}, {}); }, "/users/myFriends",
            [](T t) { return user_fields(t, "MyFriends", {}); },
            [](T t) { return user_hash(t, {}, "MyFriends"); }},
        {"FriendShipRequests hashes the game id it does not send", [] { R::PostFriendShipRequests({}, {}); },
            "/users/friendRequests", [](T t) { return user_fields(t, "FriendShipRequests", {}); },
            [](T t) { return user_hash(t, {t.G}, "FriendShipRequests"); }},
        {"SendFriendRequest ends its tag in a blank", [] { R::PostSendFriendRequest("7", {}, {}); }, "/users/sendFriendRequest",
            [](T t) { return user_fields(t, "SendFriendShipRequests ", {{"friend_id", "7"}}); },
            [](T t) { return user_hash(t, {"7"}, "SendFriendShipRequests "); }},
        {"AcceptFriendRequest", [] { R::PostAcceptFriendRequest("12", {}, {}); }, "/users/acceptFriendRequest",
            [](T t) { return user_fields(t, "AcceptFriendShipRequests ", {{"friend_id", "12"}}); },
            [](T t) { return user_hash(t, {"12"}, "AcceptFriendShipRequests "); }},
        {"RejectFriendRequest", [] { R::PostRejectFriendRequest("12", {}, {}); }, "/users/rejectFriendRequest",
            [](T t) { return user_fields(t, "RejectFriendShipRequests ", {{"friend_id", "12"}}); },
            [](T t) { return user_hash(t, {"12"}, "RejectFriendShipRequests "); }},
        {"MyMessages", [] { R::PostMyMessages({}, {}); }, "/users/myMessages",
            [](T t) { return user_fields(t, "MyMessages", {}); }, [](T t) { return user_hash(t, {}, "MyMessages"); }},
        {"MessageText", [] { R::PostMessageText("31", {}, {}); }, "/users/myFullMessage",
            [](T t) { return user_fields(t, "MyMessage", {{"message_id", "31"}}); },
            [](T t) { return user_hash(t, {"31"}, "MyMessage"); }},
        {"SendMessage hashes a Persian text as question marks",
            [] { R::PostSendMessage("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 & hi", "7", {}, {}); }, "/users/sendMessage",
            [](T t) { return user_fields(t, "SendMessage", {{"message", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 & hi"}, {"friend_id", "7"}}); },
            [](T t) { return user_hash(t, {"???? & hi", "7"}, "SendMessage"); }},
        {"SendMessage hashes an emoji and a letter beyond 16 bits as two question marks each",
            [] { R::PostSendMessage("hi \xf0\x9f\x98\x80 \xf0\x90\x90\x80.", "7", {}, {}); }, "/users/sendMessage",
            [](T t) { return user_fields(t, "SendMessage", {{"message", "hi \xf0\x9f\x98\x80 \xf0\x90\x90\x80."}, {"friend_id", "7"}}); },
            [](T t) { return user_hash(t, {"hi ?? ??.", "7"}, "SendMessage"); }},
        {"MessagedPersons", [] { R::PostMessagedPersons({}, {}); }, "/users/GetSenders",
            [](T t) { return user_fields(t, "MessagedPersons", {}); },
            [](T t) { return user_hash(t, {}, "MessagedPersons"); }},
        {"Conversation puts the friend before the device", [] { R::PostConversation("7", {}, {}); },
            "/users/GetSendersMessage", [](T t) { return user_fields(t, "MessagedPersons", {}, {{"friend_id", "7"}}); },
            [](T t) {
                return std::vector<std::string>{t.U, t.P, t.T, t.D, "7", t.device, "MessagedPersons"};
            }},
        {"AllLeagues", [] { R::PostAllLeagues({}, {}); }, "/users/getLeagues",
            [](T t) { return user_fields(t, "AllLeagues", {{"lang", "en"}, {"game_id", t.G}}); },
            [](T t) { return user_hash(t, {"en", t.G}, "AllLeagues"); }},
        {"MyLeagues hashes the game id it does not send", [] { R::PostMyLeagues({}, {}); }, "/users/myLeagues",
            [](T t) { return user_fields(t, "MyLeagues", {}); }, [](T t) { return user_hash(t, {t.G}, "MyLeagues"); }},
        {"LeagueHistory", [] { R::PostLeagueHistory("5", {}, {}); }, "/users/GetLeagueHistory",
            [](T t) { return user_fields(t, "LeagueHistory", {{"League_id", "5"}}); },
            [](T t) { return user_hash(t, {"5"}, "LeagueHistory"); }},
        {"MyFriendsTopScore", [] { R::PostMyFriendsTopScore("book-1", {}, {}); }, "/users/myFriendsTopScore",
            [](T t) { return user_fields(t, "MyFriendsTopScore", {{"game_id", t.G}, {"data_key", "book-1"}}); },
            [](T t) { return user_hash(t, {t.G, "book-1"}, "MyFriendsTopScore"); }},
        {"GeoRivals", [] { R::PostGeoRivals(12.5f, 2, {}, {}); }, "/users/myGeoRivals",
            [](T t) { return user_fields(t, "GeoRivals", {{"game_id", t.G}, {"indx", "2"}, {"distance", "12.5"}}); },
            [](T t) { return user_hash(t, {t.G, "2", "12.5"}, "GeoRivals"); }},
        {"GeoRichest writes a whole distance with a point", [] { R::PostGeoRichest(10.0f, 0, {}, {}); }, "/users/geoRichest",
            [](T t) { return user_fields(t, "geoRichest", {{"game_id", t.G}, {"indx", "0"}, {"distance", "10.0"}}); },
            [](T t) { return user_hash(t, {t.G, "0", "10.0"}, "geoRichest"); }},
        {"MyGames", [] { R::PostMyGames({}, {}); }, "/users/myGames", [](T t) { return user_fields(t, "MyGames", {}); },
            [](T t) { return user_hash(t, {}, "MyGames"); }},
        {"Exchange", [] { R::PostExchange("c1", "c0", "3", {}, {}); }, "/users/exchange",
            [](T t) { return user_fields(t, "Exchange", {{"c_one", "c1"}, {"c_two", "c0"}, {"c_one_amount", "3"}}); },
            [](T t) { return user_hash(t, {"c1", "c0", "3"}, "Exchange"); }},
        {"SendMoney", [] { R::PostSendMoney("7", 10, 2, -1, {}, {}); }, "/users/sendMoney",
            [](T t) {
                return user_fields(t, "SendMoney", {{"game_id", t.G}, {"friend_id", "7"}, {"c0", "10"}, {"c1", "2"}, {"c2", "-1"}});
            },
            [](T t) { return user_hash(t, {t.G, "7", "10", "2", "-1"}, "SendMoney"); }},
    };
    return cases;
}

TEST_F(ZomiqRequestsTest, EveryFormCarriesItsFieldsInOrderSignedByTheHash)
{
    for (const auto& c : form_cases()) {
        SCOPED_TRACE(c.name);
        const auto request = sent(c.call);
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, c.path);
        ASSERT_FALSE(request.form.empty());
        EXPECT_EQ(request.form.front().first, "hash");
        std::string hashText;
        for (const auto& part : c.hashed(*this))
            hashText += part;
        EXPECT_EQ(request.form.front().second, ZomiqCore::Md5Hex(hashText));
        const Fields rest(request.form.begin() + 1, request.form.end());
        EXPECT_EQ(rest, c.fields(*this));
    }
}

TEST_F(ZomiqRequestsTest, GetRequestsCarryTheirValuesAsEncodedPathSegments)
{
    using R = ZomiqRequests;
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string target;
    };
    const std::vector<Case> cases = {
        {"game information", [] { R::FetchGameInfo("5d0c3e8a91f4b27c6", {}, {}); }, "/general/getGameInfo/5d0c3e8a91f4b27c6"},
        {"odd game id", [] { R::FetchGameInfo("a/b?c#", {}, {}); }, "/general/getGameInfo/a%2Fb%3Fc%23"},
        {"ads", [] { R::FetchAds("g1", 4, {}, {}, false); }, "/general/getAd/g1/4"},
        {"more ads", [] { R::FetchAds("g1", 4, {}, {}, true); }, "/general/getAd/g1/4/1"},
        {"top scores", [] { R::FetchTopScores("g1", "book-1", 20, {}, {}); }, "/general/TopScores/g1/book-1/en/20"},
        {"odd data key", [] { R::FetchTopScores("g1", "a/b?c#", 20, {}, {}); }, "/general/TopScores/g1/a%2Fb%3Fc%23/en/20"},
        {"search", [] { R::FetchSearchFriends("sara", {}, {}); }, "/general/searchFriend/sara"},
        {"odd search", [] { R::FetchSearchFriends("a/b?c# d", {}, {}); }, "/general/searchFriend/a%2Fb%3Fc%23%20d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto request = sent(c.call);
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, c.target);
        EXPECT_TRUE(request.body.empty());
    }
}

TEST_F(ZomiqRequestsTest, LeagueTopScoresSendsOnlyTheCachedUserId)
{
    SafeVar::SetString(RequestNames::UserInfoSaved, R"({"user_data":{"id":"41"}})");
    const auto request = sent([] { ZomiqRequests::PostLeagueTopScores("a/b?c#", 10, {}, {}); });
    EXPECT_EQ(request.target, "/general/LeagueTopScore/a%2Fb%3Fc%23/10");
    EXPECT_EQ(request.form, (Fields{{"user_id", "41"}}));
}

TEST_F(ZomiqRequestsTest, MissingTokensAreSentAsTheNoTokenText)
{
    const auto request = sent([this] {
        store.delete_key(RequestNames::LoginToken);
        SafeVar::SetString(RequestNames::DevToken, "");
        ZomiqRequests::PostMyFriends({}, {});
    });
    EXPECT_EQ(request.field("token"), "000000");
    EXPECT_EQ(request.field("Devtoken"), "000000");
}

TEST_F(ZomiqRequestsTest, WithOnlyThePendingPairUserRequestsGoOutWithEmptyCredentials)
{
    SafeVar::SetString(RequestNames::UserUsername, "");
    SafeVar::SetString(RequestNames::UserPassword, "");
    ZomiqCore::get().pendingUsername = "mina";
    const auto request = sent([] { ZomiqRequests::PostMyFriends({}, {}); });
    EXPECT_EQ(request.field("username"), "");
    EXPECT_EQ(request.field("password"), "");
    EXPECT_EQ(request.form.front().second, ZomiqCore::Md5Hex(T + D + device + "MyFriends"));
}

TEST_F(ZomiqRequestsTest, LoggedOutUserRequestsSendNothingAndCallNothing)
{
    ZomiqRequests::ClearLocalSession();
    ASSERT_FALSE(ZomiqRequests::HasCredentials());
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    ZomiqRequests::PostMyFriends(count, count);
    ZomiqRequests::PostSendMessage("hi", "7", count, count);
    ZomiqRequests::PostLeagueTopScores("5", 10, count, count);
    ZomiqRequests::FetchSearchFriends("sara", count, count);
    ZomiqRequests::PostSignUp("mina", "Mina", "pw", count, count);
    EXPECT_TRUE(run_until_answered(2));
    EXPECT_EQ(callbacks, 2);
    // Both fly at once, so the server may see them in either order.
    std::vector<std::string> paths;
    for (const auto& r : server.requests())
        paths.push_back(r.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/auth/create_user", "/general/searchFriend/sara"}));
}

TEST_F(ZomiqRequestsTest, NoRedirectTakesCredentialsOrTypedPasswordsElsewhere)
{
    using R = ZomiqRequests;
    test_support::FakeServer other;
    other.on("*", test_support::FakeReply{200, test_support::ok_envelope()});
    struct Case {
        const char* name;
        std::function<void(int& failed)> call;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"friends", [](int& failed) { R::PostMyFriends({}, [&failed] { ++failed; }); }, "/users/myFriends"},
        {"sync", [](int& failed) { R::PostSync([&failed](bool ok) { failed += ok ? 0 : 1; }, true, false); }, "/auth/Sync"},
        {"sign-up", [](int& failed) { R::PostSignUp("mina", "Mina", "typed-secret", {}, [&failed] { ++failed; }); },
            "/auth/create_user"},
        {"new password",
            [](int& failed) { R::PostSetNewPassword("1234", "mina", "typed-secret", "typed-secret", {}, [&failed] { ++failed; }); },
            "/auth/reset_password_api"},
    };
    for (int code : {301, 302, 303, 307, 308}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " answered " + std::to_string(code));
            SafeVar::SetString(RequestNames::LoginToken, FixtureUser::token);
            ZomiqCore::get().isSyncing = false;
            server.clear_requests();
            logged.clear();
            server.once(c.path, test_support::redirect_reply(code, other.url(c.path)));
            int failed = 0;
            c.call(failed);
            ASSERT_TRUE(run_until_answered(1));
            EXPECT_EQ(failed, 1);
            EXPECT_TRUE(logged_containing("redirect (" + std::to_string(code) + ") of a form refused"));
            EXPECT_EQ(other.request_count(), 0u);
        }
    }
}

TEST_F(ZomiqRequestsTest, DeviceInfoIsJsonWhateverTheValuesHold)
{
    ZomiqCore::get().currentPlatformLanguage = Language_model{Language{"", "f\"a\\", {}}};
    const auto info = nlohmann::json::parse(ZomiqRequests::BuildDeviceInfo());
    ASSERT_TRUE(info.is_array());
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0]["System_code"], device);
    EXPECT_EQ(info[1]["lang"], "f\"a\\");
    ZomiqCore::get().currentPlatformLanguage = Language_model{Language{"", "fa", {}}};
    EXPECT_EQ(ZomiqRequests::BuildDeviceInfo(), R"([{"System_code":")" + device + R"("},{"lang":"fa"}])");
}

} // namespace
