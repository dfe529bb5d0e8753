#pragma once
// ZomiqRequests: one builder per server operation. A builder reads the stored credentials and
// tokens when it is called, fills the form (the "hash" field first, computed over the values
// that follow), appends the operation's path to the server root and starts the request on the
// platform's host. Builders never run a callback themselves; the transport does.
//
// User requests send nothing, and no callback ever runs, while no credentials are saved or
// pending. Every value placed into a path is percent-encoded as one segment.

#include <string>
#include <vector>

#include "core/callbacks.h"
#include "core/data_models.h"
#include "core/frame_budget.h"
#include "core/process_wide.h"
#include "core/shared_records.h"

class ZomiqRequests {
public:
    ZomiqRequests() = delete;

    static bool HasCredentials();
    static bool ClearLocalSession();

    // Account requests.
    static void PostLogin(const std::string& username, const std::string& passwordHash, SuccessCallback onDone, FailCallback onFail);
    static void PostSignUp(const std::string& username, const std::string& nickname, const std::string& password,
        SuccessCallback onDone, FailCallback onFail);
    static void PostActivate(const std::string& username, const std::string& code, SuccessCallback onDone, FailCallback onFail);
    static void PostResetPassword(const std::string& username, SuccessCallback onDone, FailCallback onFail);
    static void PostSetNewPassword(const std::string& code, const std::string& username, const std::string& password,
        const std::string& passconf, SuccessCallback onDone, FailCallback onFail);

    // User requests.
    static void PostMyFriends(SuccessCallback onDone, FailCallback onFail);
    static void PostFriendShipRequests(SuccessCallback onDone, FailCallback onFail);
    static void PostSendFriendRequest(const std::string& friendId, SuccessCallback onDone, FailCallback onFail);
    static void PostAcceptFriendRequest(const std::string& friendId, SuccessCallback onDone, FailCallback onFail);
    static void PostRejectFriendRequest(const std::string& friendId, SuccessCallback onDone, FailCallback onFail);
    static void PostMyMessages(SuccessCallback onDone, FailCallback onFail);
    static void PostMessageText(const std::string& messageId, SuccessCallback onDone, FailCallback onFail);
    static void PostSendMessage(const std::string& message, const std::string& friendId, SuccessCallback onDone, FailCallback onFail);
    static void PostMessagedPersons(SuccessCallback onDone, FailCallback onFail);
    static void PostConversation(const std::string& friendId, SuccessCallback onDone, FailCallback onFail);
    static void PostAllLeagues(SuccessCallback onDone, FailCallback onFail);
    static void PostMyLeagues(SuccessCallback onDone, FailCallback onFail);
    static void PostLeagueHistory(const std::string& leagueId, SuccessCallback onDone, FailCallback onFail);
    static void PostMyFriendsTopScore(const std::string& dataKey, SuccessCallback onDone, FailCallback onFail);
    static void PostGeoRivals(float distance, int index, SuccessCallback onDone, FailCallback onFail);
    static void PostGeoRichest(float distance, int index, SuccessCallback onDone, FailCallback onFail);
    static void PostMyGames(SuccessCallback onDone, FailCallback onFail);
    static void PostExchange(const std::string& given, const std::string& wanted, const std::string& amount,
        SuccessCallback onDone, FailCallback onFail);
    static void PostSendMoney(const std::string& friendId, int c0, int c1, int c2, SuccessCallback onDone, FailCallback onFail);
    // Tests the credentials but sends a form of its own: only the cached user record's id.
    static void PostLeagueTopScores(const std::string& leagueId, int count, SuccessCallback onDone, FailCallback onFail);

    // GET requests: no form, no hash.
    static void FetchGameInfo(const std::string& gameId, SuccessCallback onDone, FailCallback onFail);
    static void FetchAds(const std::string& gameId, int count, SuccessCallback onDone, FailCallback onFail, bool more);
    static void FetchTopScores(const std::string& gameId, const std::string& dataKey, int count, SuccessCallback onDone,
        FailCallback onFail);
    static void FetchSearchFriends(const std::string& searchText, SuccessCallback onDone, FailCallback onFail);

    // ---- The sync request and its upload queues (sync_request.cpp) ----
    // Builds and sends the sync: one in flight at a time. A call made while one flies is
    // dropped, and what it asked for (full, gifts, its callback) goes with the re-sync that
    // follows the answer. The pending operation leaves the queue only when its request is sent.
    // The form's fields before the saved values are made inside the call, and the values are
    // read in slices of `syncBudget` a frame, the first inside the call; the form is sent when
    // the last is read (in a frame of its own after a long slice). A sync counts as in flight
    // from the call on, so values changed between the slices are handled as changed in flight.
    // The answer is worked out in slices of the same budget (ServerAnswerHandler).
    static void PostSync(SyncCallback onSynced, bool isFull, bool getGifts);
    static inline ProcessWide<SliceBudget> syncBudget;
    // An answer of at least this many saved values is written on the store's own thread, and
    // the sync's verdict waits for its commit; a smaller one is written in the frame it is
    // applied in, which its few rows fit.
    static inline ProcessWide<std::size_t> backgroundWriteValues{200};
    static void PostSync(bool isFull);
    static void AddEventCount(const std::string& name, float amount);
    static EventsModel BuildEventsModel();
    static void ClearEventCounts();
    static ScoresModel BuildScoresModel(int limit, bool savedSet);
    // A listed key's value as the sync sends it, by the key's last letter: "i" integer, "f"
    // float, anything else text.
    static std::string SavedValueText(const std::string& key);

    // The device text of the sync form: [{"System_code":C},{"lang":code}], written as JSON so
    // that no value can change its shape.
    static std::string BuildDeviceInfo();

    // The text form of a floating-point field and of its part of the hash: shortest decimal
    // with a point ("12.5", "10.0").
    static std::string FloatText(float value);
    // The login or developer token as the forms send it: "000000" when none is stored.
    static std::string StoredToken(std::string_view key);
    // The device identifier sent as "code"; empty when the engine keeps no data folder.
    static std::string DeviceIdentifier();
    // The language code of the current platform language; "en" before one is chosen.
    static std::string LangCode();
};
