#pragma once
// ServerLink: how the facade reaches the request side of the platform, which lives above core/
// (net/). The request layer fills these slots once at start-up; the facade calls through them.
// An empty slot means that part of the protocol is not installed: the facade logs it and treats
// the call as a request that could not reach the server.
//
// The sync request and the application of an "OK" sync answer have slots of their own, so the
// code that builds the sync can be installed apart from the rest.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/callbacks.h"
#include "core/data_models.h"
#include "core/shared_records.h"
#include "engine/core/routine.h"

struct ServerLink {
    template <class... Args>
    using Slot = std::function<void(Args...)>;
    using Done = SuccessCallback;
    using Fail = FailCallback;
    // Each slot takes the arguments of the ZomiqRequests builder of the same name, in its order.

    // Account requests.
    Slot<const std::string&, const std::string&, Done, Fail> PostLogin;
    Slot<const std::string&, const std::string&, const std::string&, Done, Fail> PostSignUp;
    Slot<const std::string&, const std::string&, Done, Fail> PostActivate;
    Slot<const std::string&, Done, Fail> PostResetPassword;
    Slot<const std::string&, const std::string&, const std::string&, const std::string&, Done, Fail>
        PostSetNewPassword;

    // Friends and messages.
    Slot<Done, Fail> PostMyFriends;
    Slot<Done, Fail> PostFriendShipRequests;
    Slot<const std::string&, Done, Fail> PostSendFriendRequest;
    Slot<const std::string&, Done, Fail> PostAcceptFriendRequest;
    Slot<const std::string&, Done, Fail> PostRejectFriendRequest;
    Slot<const std::string&, Done, Fail> FetchSearchFriends;
    Slot<Done, Fail> PostMyMessages;
    Slot<const std::string&, Done, Fail> PostMessageText;
    Slot<const std::string&, const std::string&, Done, Fail> PostSendMessage;
    Slot<Done, Fail> PostMessagedPersons;
    Slot<const std::string&, Done, Fail> PostConversation;

    // Leagues, scores, rankings and games.
    Slot<Done, Fail> PostAllLeagues;
    Slot<Done, Fail> PostMyLeagues;
    Slot<const std::string&, Done, Fail> PostLeagueHistory;
    Slot<const std::string&, int, Done, Fail> PostLeagueTopScores;
    Slot<const std::string&, const std::string&, int, Done, Fail> FetchTopScores;
    Slot<const std::string&, Done, Fail> PostMyFriendsTopScore;
    Slot<float, int, Done, Fail> PostGeoRivals;
    Slot<float, int, Done, Fail> PostGeoRichest;
    Slot<Done, Fail> PostMyGames;
    Slot<const std::string&, Done, Fail> FetchGameInfo;
    Slot<const std::string&, int, Done, Fail, bool> FetchAds;
    Slot<const std::string&, int, int, int, Done, Fail> PostSendMoney;
    Slot<const std::string&, const std::string&, const std::string&, Done, Fail> PostExchange;

    // The generic signed form post.
    Slot<const std::string&, const std::vector<FormField>&, TextCallback, TextCallback>
        StartSignedFormRequest;

    // The sync request (isFull, getGifts) and the application of its "OK" answer. The applier
    // says whether the answer was applied (the sync's verdict) and whether the handling goes on
    // to the follow-up sync (not after the version gate or the integrity test stopped it).
    struct SyncApplied {
        bool ok = false;
        bool followUp = true;
    };
    Slot<SyncCallback, bool, bool> PostSync;
    std::function<SyncApplied(const Result& answer)> ApplySyncAnswer;
    // Works an "OK" sync answer out over frames before the transport hands it to the handler
    // (the transport awaits the routine); empty, the application does it all in one frame.
    std::function<engine::Routine(std::shared_ptr<const Result> answer)> PrepareSyncAnswer;

    // The process's one link, held with the other upward calls (upward.h).
    static ServerLink& get();
    // Empties every slot (tests).
    static void reset();
};
