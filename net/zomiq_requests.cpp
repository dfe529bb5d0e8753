#include "net/zomiq_requests.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/data_models.h"
#include "core/request_names.h"
#include "core/safe_var.h"
#include "core/server_paths.h"
#include "core/session.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/device_id.h"
#include "engine/services/http.h"
#include "engine/services/json_binding.h"
#include "net/api_request.h"

namespace {

namespace names = RequestNames;

// One value of a form: sent as a field and part of the hash text, or part of the hash only.
struct Value {
    std::string key;
    std::string value;
    bool sent = true;
};

// A form whose first field, "hash", signs the values added after it, in the order added.
class SignedForm {
public:
    SignedForm& add(std::string key, std::string value)
    {
        hash_text_ += value;
        fields_.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    SignedForm& add(const Value& v)
    {
        if (v.sent)
            return add(v.key, v.value);
        hash_text_ += v.value;
        return *this;
    }
    engine::FormFields fields() const
    {
        engine::FormFields all{{"hash", ZomiqCore::Md5Hex(hash_text_)}};
        all.insert(all.end(), fields_.begin(), fields_.end());
        return all;
    }

private:
    engine::FormFields fields_;
    std::string hash_text_;
};

std::string game_id() { return ZomiqCore::get().GameId; }

void send(std::string_view path, std::optional<engine::FormFields> form, std::string_view tag, SuccessCallback onDone,
    FailCallback onFail)
{
    LaunchApiRequest(ApiRequest{ZomiqCore::get().URL + std::string(path), std::move(form), std::string(tag),
        std::move(onDone), std::move(onFail), {}});
}

void send_form(std::string_view path, const SignedForm& form, std::string_view tag, SuccessCallback onDone, FailCallback onFail)
{
    send(path, form.fields(), tag, std::move(onDone), std::move(onFail));
}

// The common fields U, P, T, D, C around the operation's own, then "request". Nothing is sent
// without credentials.
void user_request(std::string_view path, std::string_view tag, const std::vector<Value>& own, SuccessCallback onDone,
    FailCallback onFail, const std::vector<Value>& beforeCode = {})
{
    const std::string device = ZomiqRequests::DeviceIdentifier();
    if (!ZomiqRequests::HasCredentials())
        return;
    SignedForm form;
    form.add("username", SafeVar::GetString(names::UserUsername, ""))
        .add("password", StoredPasswordHash())
        .add("token", ZomiqRequests::StoredToken(names::LoginToken))
        .add("Devtoken", ZomiqRequests::StoredToken(names::DevToken));
    for (const auto& v : beforeCode)
        form.add(v);
    form.add("code", device);
    for (const auto& v : own)
        form.add(v);
    form.add("request", std::string(tag));
    send_form(path, form, tag, std::move(onDone), std::move(onFail));
}

} // namespace

std::string ZomiqRequests::StoredToken(std::string_view key)
{
    std::string token = key == names::LoginToken ? StoredLoginToken() : SafeVar::GetString(key, names::NoToken);
    return token.empty() ? std::string(names::NoToken) : token;
}

bool ZomiqRequests::HasCredentials() { return HasStoredOrPendingCredentials(); }

bool ZomiqRequests::ClearLocalSession() { return ::ClearLocalSession(); }

std::string ZomiqRequests::DeviceIdentifier()
{
    engine::Engine* e = engine::Engine::current_or_null();
    if (!e || e->config().data_dir.empty())
        return {};
    auto id = engine::load_or_create_device_id(e->config().data_dir);
    if (!id) {
        engine::log_warning("no device identifier: " + id.error().message);
        return {};
    }
    return *id;
}

std::string ZomiqRequests::LangCode()
{
    const auto& language = ZomiqCore::get().currentPlatformLanguage;
    if (!language || language->language.lang_code.empty())
        return "en";
    return language->language.lang_code;
}

std::string ZomiqRequests::FloatText(float value)
{
    if (!std::isfinite(value))
        return "0.0";
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    std::string text(buf, end);
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

std::string ZomiqRequests::BuildDeviceInfo()
{
    auto info = nlohmann::ordered_json::array();
    info.push_back(nlohmann::ordered_json::object({{"System_code", DeviceIdentifier()}}));
    info.push_back(nlohmann::ordered_json::object({{"lang", LangCode()}}));
    return engine::dump_json(info);
}

// ---- Account requests ----

void ZomiqRequests::PostLogin(const std::string& username, const std::string& passwordHash, SuccessCallback onDone,
    FailCallback onFail)
{
    SignedForm form;
    form.add("username", username)
        .add("password", passwordHash)
        .add("token", ZomiqRequests::StoredToken(names::LoginToken))
        .add("Devtoken", ZomiqRequests::StoredToken(names::DevToken))
        .add("code", DeviceIdentifier())
        .add("GameId", game_id())
        .add("request", std::string(names::Login));
    send_form("/auth/login", form, names::Login, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostSignUp(const std::string& username, const std::string& nickname, const std::string& password,
    SuccessCallback onDone, FailCallback onFail)
{
    SignedForm form;
    form.add("nickname", nickname)
        .add("username", username)
        .add("password", password)
        .add("passconf", password)
        .add("GameId", game_id())
        .add("request", std::string(names::SignUp));
    send_form("/auth/create_user", form, names::SignUp, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostActivate(const std::string& username, const std::string& code, SuccessCallback onDone, FailCallback onFail)
{
    SignedForm form;
    form.add("username", username)
        .add("code", code)
        .add("Devtoken", ZomiqRequests::StoredToken(names::DevToken))
        .add("request", std::string(names::Activate))
        .add("GameId", game_id());
    send_form("/auth/activate", form, names::Activate, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostResetPassword(const std::string& username, SuccessCallback onDone, FailCallback onFail)
{
    SignedForm form;
    form.add("username", username)
        .add("Devtoken", ZomiqRequests::StoredToken(names::DevToken))
        .add("request", std::string(names::Activate))
        .add("GameId", game_id());
    send_form("/auth/change_password_api", form, names::Activate, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostSetNewPassword(const std::string& code, const std::string& username, const std::string& password,
    const std::string& passconf, SuccessCallback onDone, FailCallback onFail)
{
    SignedForm form;
    form.add("code", code)
        .add("username", username)
        .add("password", password)
        .add("passconf", passconf)
        .add("Devtoken", ZomiqRequests::StoredToken(names::DevToken))
        .add("request", std::string(names::Activate))
        .add("GameId", game_id());
    send_form("/auth/reset_password_api", form, names::Activate, std::move(onDone), std::move(onFail));
}

// ---- User requests ----

void ZomiqRequests::PostMyFriends(SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/myFriends", names::MyFriends, {}, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostFriendShipRequests(SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/friendRequests", names::FriendShipRequests, {{"game_id", game_id(), false}}, std::move(onDone),
        std::move(onFail));
}

void ZomiqRequests::PostSendFriendRequest(const std::string& friendId, SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/sendFriendRequest", names::SendFriendShipRequests, {{"friend_id", friendId}}, std::move(onDone),
        std::move(onFail));
}

void ZomiqRequests::PostAcceptFriendRequest(const std::string& friendId, SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/acceptFriendRequest", names::AcceptFriendShipRequests, {{"friend_id", friendId}},
        std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostRejectFriendRequest(const std::string& friendId, SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/rejectFriendRequest", names::RejectFriendShipRequests, {{"friend_id", friendId}},
        std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostMyMessages(SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/myMessages", names::MyMessages, {}, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostMessageText(const std::string& messageId, SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/myFullMessage", names::MyMessage, {{"message_id", messageId}}, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostSendMessage(const std::string& message, const std::string& friendId, SuccessCallback onDone,
    FailCallback onFail)
{
    user_request("/users/sendMessage", names::SendMessage, {{"message", message}, {"friend_id", friendId}},
        std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostMessagedPersons(SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/GetSenders", names::MessagedPersons, {}, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostConversation(const std::string& friendId, SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/GetSendersMessage", names::MessagedPersons, {}, std::move(onDone), std::move(onFail),
        {{"friend_id", friendId}});
}

void ZomiqRequests::PostAllLeagues(SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/getLeagues", names::AllLeagues, {{"lang", LangCode()}, {"game_id", game_id()}}, std::move(onDone),
        std::move(onFail));
}

void ZomiqRequests::PostMyLeagues(SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/myLeagues", names::MyLeagues, {{"game_id", game_id(), false}}, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostLeagueHistory(const std::string& leagueId, SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/GetLeagueHistory", names::LeagueHistory, {{"League_id", leagueId}}, std::move(onDone),
        std::move(onFail));
}

void ZomiqRequests::PostMyFriendsTopScore(const std::string& dataKey, SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/myFriendsTopScore", names::MyFriendsTopScore, {{"game_id", game_id()}, {"data_key", dataKey}},
        std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostGeoRivals(float distance, int index, SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/myGeoRivals", names::GeoRivals,
        {{"game_id", game_id()}, {"indx", std::to_string(index)}, {"distance", FloatText(distance)}}, std::move(onDone),
        std::move(onFail));
}

void ZomiqRequests::PostGeoRichest(float distance, int index, SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/geoRichest", names::geoRichest,
        {{"game_id", game_id()}, {"indx", std::to_string(index)}, {"distance", FloatText(distance)}}, std::move(onDone),
        std::move(onFail));
}

void ZomiqRequests::PostMyGames(SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/myGames", names::MyGames, {}, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostExchange(const std::string& given, const std::string& wanted, const std::string& amount,
    SuccessCallback onDone, FailCallback onFail)
{
    user_request("/users/exchange", names::Exchange, {{"c_one", given}, {"c_two", wanted}, {"c_one_amount", amount}},
        std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostSendMoney(const std::string& friendId, int c0, int c1, int c2, SuccessCallback onDone,
    FailCallback onFail)
{
    user_request("/users/sendMoney", names::SendMoney,
        {{"game_id", game_id()}, {"friend_id", friendId}, {"c0", std::to_string(c0)}, {"c1", std::to_string(c1)},
            {"c2", std::to_string(c2)}},
        std::move(onDone), std::move(onFail));
}

void ZomiqRequests::PostLeagueTopScores(const std::string& leagueId, int count, SuccessCallback onDone, FailCallback onFail)
{
    if (!HasCredentials())
        return;
    std::string userId;
    if (auto info = engine::parse_json<UserInfoSaveModel>(SafeVar::GetString(names::UserInfoSaved, R"({"user_data":{}})")))
        userId = info->user_data.id;
    else
        engine::log_error("the cached user record does not read: " + info.error().message);
    send("/general/LeagueTopScore" + EncodedPath({leagueId, std::to_string(count)}),
        engine::FormFields{{"user_id", userId}}, names::LeagueTopScore, std::move(onDone), std::move(onFail));
}

// ---- GET requests ----

void ZomiqRequests::FetchGameInfo(const std::string& gameId, SuccessCallback onDone, FailCallback onFail)
{
    send("/general/getGameInfo" + EncodedPath({gameId}), std::nullopt, names::gameInfo, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::FetchAds(const std::string& gameId, int count, SuccessCallback onDone, FailCallback onFail, bool more)
{
    send("/general/getAd" + EncodedPath({gameId, std::to_string(count)}) + (more ? "/1" : ""), std::nullopt,
        names::Adverstent, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::FetchTopScores(const std::string& gameId, const std::string& dataKey, int count, SuccessCallback onDone,
    FailCallback onFail)
{
    send("/general/TopScores" + EncodedPath({gameId, dataKey, LangCode(), std::to_string(count)}), std::nullopt, names::TopScores, std::move(onDone), std::move(onFail));
}

void ZomiqRequests::FetchSearchFriends(const std::string& searchText, SuccessCallback onDone, FailCallback onFail)
{
    send("/general/searchFriend" + EncodedPath({searchText}), std::nullopt, names::SearchFriends, std::move(onDone),
        std::move(onFail));
}
