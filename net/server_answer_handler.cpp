/*
 * Routes each server answer by its `type` tag: list answers go to the preference cache, log-in
 * answers to the session, money answers ask for a full sync, and sync answers have a handler of
 * their own. HandleAnswer compares the tags in that order and runs at most one branch, so an
 * answer of another type changes nothing. The state lives elsewhere, in ZomiqCore, SafeVar and the
 * hooks of ServerLink.
 */
#include "net/server_answer_handler.h"

#include <array>
#include <string>
#include <utility>

#include "core/request_names.h"
#include "core/safe_var.h"
#include "core/server_link.h"
#include "core/session.h"
#include "core/zomiq.h"
#include "core/zomiq_core.h"
#include "engine/core/log.h"
#include "engine/services/json_binding.h"

namespace {

namespace names = RequestNames;

// Request tag first, preference key second. HandleAnswer looks here before its other branches, so
// a tag added here would no longer reach them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kListCaches = {{
    {names::MyFriends, names::MyFriendsSaved},
    {names::FriendShipRequests, names::FriendsShipRequestsSaved},
    {names::MyMessages, names::MyMessagesSaved},
    {names::MyLeagues, names::MyLeaguesSaved},
    {names::AllLeagues, names::AllLeaguesSaved},
    {names::TopScores, names::TopScoreSaved},
    {names::MyFriendsTopScore, names::MyFriendsTopScoreSaved},
    {names::MyGames, names::MyGamesSaved},
    {names::GeoRivals, names::GeoRivalsSaved},
    {names::geoRichest, names::GeoRichestSaved},
    {names::GeoActives, names::GeoActivesSaved},
}};

// The codes after which the saved credentials no longer serve: the user must log in again.
bool is_relogin_code(std::string_view code) { return code == "123" || code == "107" || code == "108"; }

void request_full_sync()
{
    if (auto& post = ServerLink::get().PostSync)
        post({}, true, false);
    else
        engine::log_error("no sync request is installed; the full sync after a money transfer is not sent");
}

// The sync's verdict: true only for an "OK" answer that was applied.
bool handle_sync_answer(const Result& answer)
{
    ZomiqCore& core = ZomiqCore::get();
    // Cleared before the result is looked at, so that an error or a refused answer frees the flag
    // too.
    core.isSyncing = false;
    bool ok = false;
    if (answer.result == "OK") {
        ok = true;
        if (auto& apply = ServerLink::get().ApplySyncAnswer) {
            // An applier's {false, true}, as for an answer without data, gives a false verdict but
            // still reaches the resync check below; {false, false} returns at once.
            const ServerLink::SyncApplied applied = apply(answer);
            ok = applied.ok;
            // The version gate and the integrity test stop the handling: no follow-up sync then.
            if (!applied.followUp)
                return ok;
        }
    } else if (answer.result == "ERROR") {
        if (answer.msg == "100") {
            Zomiq::Toast(Zomiq::translate("100", 20), 2);
        } else if (is_relogin_code(answer.msg)) {
            Zomiq::ShowMessageDialog(Zomiq::translate(answer.msg, 20), "", {}, Zomiq::translate("loginAgain", 0),
                ServerAnswerHandler::OpenLoginScene);
            // Forgotten as soon as the dialog is asked for, not when the user confirms it.
            ForgetCredentials();
        }
    }
    if (core.resyncRequested)
        Zomiq::Sync({}, false, false);
    return ok;
}

} // namespace

std::optional<std::string_view> ServerAnswerHandler::CacheKeyOf(std::string_view type)
{
    for (const auto& [tag, key] : kListCaches)
        if (tag == type)
            return key;
    return std::nullopt;
}

// Without data the text is that of an empty MainModel, so such an "OK" answer replaces the list
// cached before.
std::string ServerAnswerHandler::CacheTextOf(const Result& answer)
{
    return answer.data ? engine::write_json(*answer.data) : engine::write_json(MainModel{});
}

void ServerAnswerHandler::StoreListCache(const Result& answer, const std::optional<std::string>& cacheText)
{
    if (answer.result != "OK")
        return;
    if (auto key = CacheKeyOf(answer.type))
        SafeVar::SetString(*key, cacheText ? *cacheText : CacheTextOf(answer));
}

bool ServerAnswerHandler::HandleAnswer(const Result& answer, ListCache cache)
{
    const bool ok = answer.result == "OK";
    const std::string& type = answer.type;
    if (CacheKeyOf(type)) {
        if (cache == ListCache::Write)
            StoreListCache(answer);
    } else if (type == names::Login) {
        if (ok) {
            const MainModel data = answer.data.value_or(MainModel{});
            StoreLoginToken(data.token);
            // Without a game record the address is emptied, not kept from an earlier answer.
            ZomiqCore::get().downloadUrl = data.game_info ? data.game_info->download_url : "";
        } else {
            // A refused log-in leaves no credentials behind for later requests to resend.
            ForgetCredentials();
        }
    } else if (type == names::SendMoney || type == names::Exchange) {
        if (ok)
            request_full_sync();
    } else if (type == names::Sync) {
        // The sync's own verdict: an "OK" answer that could not be applied counts as false.
        return handle_sync_answer(answer);
    }
    return ok;
}

void ServerAnswerHandler::OpenLoginScene() { Zomiq::LoadScene("ZomiqLogin"); }
