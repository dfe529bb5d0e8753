/*
 * Offers the game its account, friend, message, league, ranking and game calls by passing them to
 * request builders installed in ServerLink. The usual path is through forward, which calls the
 * builder with the caller's callbacks or logs an error if none is installed. Methods that also
 * return data then read the last saved answer from SafeVar, so their result is whatever is stored
 * at that moment and does not wait for the request. Sync and JoinLeague differ: a join is recorded
 * in ZomiqCore and left to the next sync.
 */
#include "core/zomiq.h"

#include <string_view>
#include <utility>

#include "core/event_count_queue.h"
#include "core/from_zomiq.h"
#include "core/request_names.h"
#include "core/safe_var.h"
#include "core/server_link.h"
#include "core/session.h"
#include "core/zomiq_core.h"
#include "engine/core/log.h"
#include "engine/services/json_binding.h"
#include "engine/services/links.h"

namespace {

namespace names = RequestNames;

// Hands the call to the installed builder; without one the request cannot be made at all.
template <class Slot, class... Args>
void forward(const Slot& slot, std::string_view operation, Args&&... args)
{
    // With an empty slot neither callback is called, and the log line is the only sign that
    // nothing was sent. The operation name serves only that message, so it has to be the name the
    // caller knows.
    if (slot)
        slot(std::forward<Args>(args)...);
    else
        engine::log_error("the server protocol is not installed; " + std::string(operation) + " is not sent");
}

// The cached answer of one kind, or the given default text's model when nothing is cached.
template <class Model>
engine::Expected<Model> cached(std::string_view key, std::string_view defaultText)
{
    // The default text runs through the same parser as a saved answer, so a first run gives an
    // empty model and not an error. A saved text that does not parse is logged and returned as an
    // error; the default does not replace it.
    auto model = engine::parse_json<Model>(SafeVar::GetString(key, defaultText));
    if (!model)
        engine::log_error("the cached " + std::string(key) + " does not read: " + model.error().message);
    return model;
}

// The link is fetched anew for each call, so a builder installed later is picked up without any
// change here.
ServerLink& link() { return ServerLink::get(); }

// Kept as one constant because GetTopScores needs it twice, and the logged text and the returned
// model must fall back to the same value.
constexpr std::string_view kEmptyTopScores = R"({"TopScores":{"week":[],"month":[],"total":[]}})";

} // namespace

// ---- Account ----

void Zomiq::Login(const std::string& username, const std::string& password, SuccessCallback onDone, FailCallback onFail)
{
    init();
    std::string lowered = username;
    // Only A to Z are changed, whatever the locale: "Ali_7" becomes "ali_7", and the bytes of
    // non-ASCII letters stay as they are. For 'B' the sum is 66 - 65 + 97 = 98, which is 'b'.
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // The builder receives the result of HashPassword, not the typed password, so it must not hash
    // it again.
    forward(link().PostLogin, "Login", lowered, ZomiqCore::HashPassword(password), std::move(onDone), std::move(onFail));
}

void Zomiq::SignUp(const std::string& username, const std::string& nickname, const std::string& password,
                   SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostSignUp, "SignUp", username, nickname, password, std::move(onDone), std::move(onFail));
}

void Zomiq::Activate(const std::string& username, const std::string& code, SuccessCallback onDone, FailCallback onFail)
{
    // The user name comes before the code here, while setNewPassword takes the code first. Both
    // are strings, so the compiler does not notice a swap.
    forward(link().PostActivate, "Activate", username, code, std::move(onDone), std::move(onFail));
}

void Zomiq::resetPassword(const std::string& username, SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostResetPassword, "resetPassword", username, std::move(onDone), std::move(onFail));
}

void Zomiq::setNewPassword(const std::string& code, const std::string& username, const std::string& password,
                           const std::string& repeatedPassword, SuccessCallback onDone, FailCallback onFail)
{
    // Four strings in a row are matched by position only, so their order has to follow the
    // builder's signature. The two passwords are not compared here; both are passed on.
    forward(link().PostSetNewPassword, "setNewPassword", code, username, password, repeatedPassword, std::move(onDone),
            std::move(onFail));
}

// Works through the local session and forwards no request from here; the result is that of
// ClearLocalSession.
bool Zomiq::LogOut() { return ClearLocalSession(); }

bool Zomiq::IsLoggedIn() { return HasStoredOrPendingCredentials(); }

bool Zomiq::getIsForceLogin() { return ZomiqCore::get().ForceLogin; }

bool Zomiq::isOffline() { return ZomiqCore::get().offlineFlag; }

int Zomiq::getVersion() { return ZomiqCore::get().Version; }

std::string Zomiq::GetGameId() { return ZomiqCore::get().GameId; }

void Zomiq::UpdateVersion() { (void)engine::open_link(ZomiqCore::get().downloadUrl); }

// The shared pointer keeps this result alive for the caller even after a newer response takes its
// place in ZomiqCore.
std::shared_ptr<const Result> Zomiq::LatestResponse() { return ZomiqCore::get().latestResult; }

void Zomiq::GetRequest(const std::string& address, const std::vector<FormField>& fields, TextCallback onText,
                       TextCallback onError, bool)
{
    // The caller supplies the address and form fields itself and gets plain text back, so no model
    // is parsed and nothing is read from the cache.
    forward(link().StartSignedFormRequest, "GetRequest", address, fields, std::move(onText), std::move(onError));
}

engine::Expected<UserInfoSaveModel> Zomiq::MyInfo(SuccessCallback)
{
    // Answers from the saved user data alone and starts no request. With nothing saved, the model
    // is read from an empty user_data object.
    return cached<UserInfoSaveModel>(names::UserInfoSaved, R"({"user_data":{}})");
}

void Zomiq::Sync(SyncCallback onSynced, bool isFullSync, bool getGifts)
{
    init();
    // Does not go through forward, because a caller waiting for a sync must hear that it failed.
    // With no builder installed the callback is invoked with false.
    if (auto& post = link().PostSync) {
        // The callback is moved into the builder, so the method has to return straight after; the
        // failure path below still needs an unmoved one.
        post(std::move(onSynced), isFullSync, getGifts);
        return;
    }
    engine::log_error("no sync request is installed; the sync is not sent");
    ZomiqCore::InvokeSyncCallback(onSynced, false);
}

void Zomiq::setMonkey(bool on) { ZomiqCore::get().monkeyFlag = on; }

bool Zomiq::getMonkey() { return ZomiqCore::get().monkeyFlag; }

void Zomiq::countEvent(const std::string& eventName, float amount)
{
    // The event is handed to the queue and no request is forwarded from here. A failure is only
    // logged, so the caller's game flow goes on without the count.
    if (auto counted = EventCountQueue::AddEventCount(eventName, amount); !counted)
        engine::log_error("the event " + eventName + " is not counted: " + counted.error().message);
}

// ---- Friends and messages ----

engine::Expected<Friends> Zomiq::MyFriends(SuccessCallback onDone, FailCallback onFail)
{
    // The request is started before the cache is read, and the caller gets both: the stored list
    // at once and the callbacks for the request. With nothing stored yet, the list is empty.
    forward(link().PostMyFriends, "MyFriends", std::move(onDone), std::move(onFail));
    return cached<Friends>(names::MyFriendsSaved, R"({"friends":[]})");
}

engine::Expected<FriendsShip> Zomiq::FriendShipRequests(SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostFriendShipRequests, "FriendShipRequests", std::move(onDone), std::move(onFail));
    // Each default uses the field name of its own model, here friend_request and not friends, so
    // that it has the same shape as a saved answer.
    return cached<FriendsShip>(names::FriendsShipRequestsSaved, R"({"friend_request":[]})");
}

void Zomiq::SendFriendRequest(const std::string& personId, SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostSendFriendRequest, "SendFriendRequest", personId, std::move(onDone), std::move(onFail));
}

void Zomiq::AcceptFriendRequest(const std::string& personId, SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostAcceptFriendRequest, "AcceptFriendRequest", personId, std::move(onDone), std::move(onFail));
}

void Zomiq::RejectFriendRequest(const std::string& personId, SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostRejectFriendRequest, "RejectFriendRequest", personId, std::move(onDone), std::move(onFail));
}

// Returns nothing and reads no saved copy, so the outcome of a search reaches the caller only
// through the callbacks.
void Zomiq::SearchFriends(const std::string& searchText, SuccessCallback onDone, FailCallback onFail)
{
    forward(link().FetchSearchFriends, "SearchFriends", searchText, std::move(onDone), std::move(onFail));
}

engine::Expected<SavedMessages> Zomiq::MyMessages(SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostMyMessages, "MyMessages", std::move(onDone), std::move(onFail));
    // JSON keys are case-sensitive, so the capital in My_messages matters, although keys such as
    // my_leagues are all lower case.
    return cached<SavedMessages>(names::MyMessagesSaved, R"({"My_messages":[]})");
}

void Zomiq::MessageText(const std::string& messageId, SuccessCallback onDone, FailCallback onFail)
{
    // Asks for one message by its id. Nothing is returned from the cache, unlike in MyMessages.
    forward(link().PostMessageText, "MessageText", messageId, std::move(onDone), std::move(onFail));
}

void Zomiq::SendMessage(const std::string& message, const std::string& friendId, SuccessCallback onDone,
                        FailCallback onFail)
{
    // The message text goes before the friend's id. Both are strings, so a swap would compile and
    // send the wrong one.
    forward(link().PostSendMessage, "SendMessage", message, friendId, std::move(onDone), std::move(onFail));
}

void Zomiq::LoadMessagedPersons(SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostMessagedPersons, "LoadMessagedPersons", std::move(onDone), std::move(onFail));
}

void Zomiq::LoadConversation(const std::string& personId, SuccessCallback onDone, FailCallback onFail)
{
    // Takes the id of the other person, not of a message, and like LoadMessagedPersons has no
    // saved copy to return.
    forward(link().PostConversation, "LoadConversation", personId, std::move(onDone), std::move(onFail));
}

// ---- Leagues, scores, rankings and games ----

engine::Expected<AllLeaguesSaved> Zomiq::GetAllLeagues(SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostAllLeagues, "GetAllLeagues", std::move(onDone), std::move(onFail));
    // Read from a different key than MyLeagues uses, so the full list and the player's own leagues
    // do not overwrite each other's saved answers.
    return cached<AllLeaguesSaved>(names::AllLeaguesSaved, R"({"Leagues":[]})");
}

engine::Expected<MyLeaguesSaved> Zomiq::MyLeagues(SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostMyLeagues, "MyLeagues", std::move(onDone), std::move(onFail));
    return cached<MyLeaguesSaved>(names::MyLeaguesSaved, R"({"my_leagues":[]})");
}

void Zomiq::JoinLeague(const std::string&, const std::string& leagueId, SyncCallback onSynced)
{
    ZomiqCore& core = ZomiqCore::get();
    // Both fields must be set before Sync, whose arguments carry no league id. Joining league "42"
    // leaves "join_league" and "42" here. There is one slot, so a second operation recorded before
    // this one is handled replaces it. If no sync builder is installed, the callback gets false
    // and the fields stay set.
    core.pendingOperation = "join_league";
    core.pendingOperationData = leagueId;
    Sync(std::move(onSynced), false, false);
}

void Zomiq::GetLeagueHistory(const std::string& leagueId, SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostLeagueHistory, "GetLeagueHistory", leagueId, std::move(onDone), std::move(onFail));
}

void Zomiq::LeagueTopScores(const std::string& leagueId, int count, SuccessCallback onDone, FailCallback onFail)
{
    // The count is handed to the builder as given, with no limit applied here.
    forward(link().PostLeagueTopScores, "LeagueTopScores", leagueId, count, std::move(onDone), std::move(onFail));
}

// Resets the id held locally to 0 and forwards no request.
void Zomiq::EndLeague() { ZomiqCore::get().currentLeagueId = 0; }

engine::Expected<TopScoreSaved> Zomiq::GetTopScores(const std::string& dataKey, int count, SuccessCallback onDone,
                                                    FailCallback onFail)
{
    forward(link().FetchTopScores, "GetTopScores", ZomiqCore::get().GameId, dataKey, count, std::move(onDone),
            std::move(onFail));
    engine::log_debug("==>" + SafeVar::GetString(names::TopScoreSaved, kEmptyTopScores));
    // The saved answer has one key whatever dataKey and count are, so the returned scores are not
    // filtered by this call's arguments.
    return cached<TopScoreSaved>(names::TopScoreSaved, kEmptyTopScores);
}

engine::Expected<Friends> Zomiq::MyFriendsTopScore(const std::string& dataKey, SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostMyFriendsTopScore, "MyFriendsTopScore", dataKey, std::move(onDone), std::move(onFail));
    // Uses the same model as MyFriends but its own key, so a ranking does not replace the plain
    // friend list.
    return cached<Friends>(names::MyFriendsTopScoreSaved, R"({"friends":[]})");
}

engine::Expected<GeoRivalsSaved> Zomiq::GetGeoRivals(float distance, int index, SuccessCallback onDone,
                                                     FailCallback onFail)
{
    forward(link().PostGeoRivals, "GetGeoRivals", distance, index, std::move(onDone), std::move(onFail));
    // Distance and index shape only the request. The saved rivals are read back whole, without
    // being checked against either value.
    return cached<GeoRivalsSaved>(names::GeoRivalsSaved, R"({"rivals":[]})");
}

engine::Expected<GeoRichestSaved> Zomiq::GetGeoRichest(float distance, int index, SuccessCallback onDone,
                                                       FailCallback onFail)
{
    forward(link().PostGeoRichest, "GetGeoRichest", distance, index, std::move(onDone), std::move(onFail));
    return cached<GeoRichestSaved>(names::GeoRichestSaved, R"({"richest":[]})");
}

engine::Expected<GeoActivesSaved> Zomiq::GetGeoActives(float distance, int index, SuccessCallback onDone,
                                                       FailCallback onFail)
{
    // No request of its own: the richest-players request, then the actives cache.
    forward(link().PostGeoRichest, "GetGeoActives", distance, index, std::move(onDone), std::move(onFail));
    return cached<GeoActivesSaved>(names::GeoActivesSaved, R"({"actives":[]})");
}

engine::Expected<SavedMyGames> Zomiq::MyGames(SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostMyGames, "MyGames", std::move(onDone), std::move(onFail));
    return cached<SavedMyGames>(names::MyGamesSaved, R"({"my_games":[]})");
}

std::optional<GameInfoModel> Zomiq::GetGameInfo(SuccessCallback onDone, FailCallback onFail)
{
    forward(link().FetchGameInfo, "GetGameInfo", FromZomiq::get().GameId, std::move(onDone), std::move(onFail));
    // Does not use cached, because having no game info is a normal answer here. An empty text
    // means nothing is saved and gives an empty result without a log line; a text that does not
    // parse gives the same result.
    const std::string text = SafeVar::GetString(names::SavedGameInfo, "");
    if (text.empty())
        return std::nullopt;
    auto saved = engine::parse_json<SavedGameInfoModel>(text);
    if (!saved)
        return std::nullopt;
    // The saved text wraps the info in an outer object, and only the inner part is returned.
    return saved->game_info;
}

void Zomiq::SendMoney(const std::string& friendId, int c0, int c1, int c2, SuccessCallback onDone, FailCallback onFail)
{
    forward(link().PostSendMoney, "SendMoney", friendId, c0, c1, c2, std::move(onDone), std::move(onFail));
}

void Zomiq::Exchange(const std::string& given, const std::string& wanted, const std::string& amount,
                     SuccessCallback onDone, FailCallback onFail)
{
    // The amount stays text and is not parsed or checked here. What is given comes before what is
    // wanted, and swapping those two strings would turn the exchange around.
    forward(link().PostExchange, "Exchange", given, wanted, amount, std::move(onDone), std::move(onFail));
}
