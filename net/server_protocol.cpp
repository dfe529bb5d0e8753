/*
 * Fills the server link's hooks with the functions that build the platform's requests, so that
 * callers reach them through ServerLink without including the request code. Nothing is sent here;
 * a request starts when its hook is called.
 */
#include "net/server_protocol.h"

#include "core/server_link.h"
#include "net/api_request.h"
#include "net/signed_form_request.h"
#include "net/sync_request.h"
#include "net/zomiq_requests.h"

// Each hook set here is assigned, not added to, so a repeated call puts the same functions back,
// also over a hook that was replaced in between.
void InstallServerProtocol()
{
    using R = ZomiqRequests;
    ServerLink& link = ServerLink::get();
    link.PostLogin = R::PostLogin;
    link.PostSignUp = R::PostSignUp;
    link.PostActivate = R::PostActivate;
    link.PostResetPassword = R::PostResetPassword;
    link.PostSetNewPassword = R::PostSetNewPassword;
    link.PostMyFriends = R::PostMyFriends;
    link.PostFriendShipRequests = R::PostFriendShipRequests;
    link.PostSendFriendRequest = R::PostSendFriendRequest;
    link.PostAcceptFriendRequest = R::PostAcceptFriendRequest;
    link.PostRejectFriendRequest = R::PostRejectFriendRequest;
    link.FetchSearchFriends = R::FetchSearchFriends;
    link.PostMyMessages = R::PostMyMessages;
    link.PostMessageText = R::PostMessageText;
    link.PostSendMessage = R::PostSendMessage;
    link.PostMessagedPersons = R::PostMessagedPersons;
    link.PostConversation = R::PostConversation;
    link.PostAllLeagues = R::PostAllLeagues;
    link.PostMyLeagues = R::PostMyLeagues;
    link.PostLeagueHistory = R::PostLeagueHistory;
    link.PostLeagueTopScores = R::PostLeagueTopScores;
    link.FetchTopScores = R::FetchTopScores;
    link.PostMyFriendsTopScore = R::PostMyFriendsTopScore;
    link.PostGeoRivals = R::PostGeoRivals;
    link.PostGeoRichest = R::PostGeoRichest;
    link.PostMyGames = R::PostMyGames;
    link.FetchGameInfo = R::FetchGameInfo;
    link.FetchAds = R::FetchAds;
    link.PostSendMoney = R::PostSendMoney;
    link.PostExchange = R::PostExchange;
    // The builder only returns a routine, so this hook also starts it. The host is looked up at
    // each call; with none, nothing is posted and neither callback is called from here.
    link.StartSignedFormRequest = [](const std::string& address, const std::vector<FormField>& fields,
                                      TextCallback onText, TextCallback onError) {
        if (engine::Component* host = PlatformHost("the signed form request"))
            host->start_routine(StartSignedFormRequest(address, fields, std::move(onText), std::move(onError)));
    };
    // The sync has its own installer, called last.
    InstallSyncProtocol();
}
