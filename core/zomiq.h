#pragma once
// Zomiq: the static facade every screen calls to reach the platform, and the component on the
// persistent host object on which every platform routine runs (requests, picture loads, wallet
// fly-ins, screenshots). The state behind the facade lives in ZomiqCore.
//
// The operations are grouped by what they do, and each group is defined in its own source file,
// named in the group's heading.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/callbacks.h"
#include "core/data_models.h"
#include "core/shared_records.h"
#include "engine/core/component.h"
#include "engine/core/expected.h"

class Zomiq : public engine::Component {
public:
    // ---- Start-up and the overlay canvas (zomiq_startup.cpp) ----

    // Starts the platform once; every later call returns at once.
    static void init();
    static bool getIsInit();

    // ---- Scene navigation (zomiq_navigation.cpp) ----

    // Loads the named scene, behind the doors when the scene loader is in use.
    static void LoadScene(const std::string& sceneName);

    // ---- Languages and translation (zomiq_languages.cpp) ----

    // The text of `key` in the current language, shaped for display; `key` itself when no table
    // holds it.
    static std::string translate(const std::string& key, int width = 0);

    // ---- Dialogs, toasts and sounds (zomiq_overlay.cpp) ----

    // Queues a message dialog; labels are already translated, an empty label hides its button.
    static void ShowMessageDialog(const std::string& message, const std::string& yesText = "",
                                  DialogButtonCallback onYes = {}, const std::string& noText = "",
                                  DialogButtonCallback onNo = {}, const std::string& cancelText = "",
                                  DialogButtonCallback onCancel = {},
                                  engine::Ref<engine::Sprite> icon = {});
    // Shows an already translated text for a few seconds.
    static void Toast(const std::string& text, float seconds);

    // ---- Account, social and league operations (zomiq_server.cpp) ----
    // Each hands its arguments to one request builder. The success callback runs once the
    // answer has been received and applied, whatever it says (read LatestResponse()); the fail
    // callback when the server could not be reached, or the success callback when none was
    // given. Operations marked "user" send nothing, and run no callback, without credentials.
    // The cached getters ask for a refresh and return at once what the previous answer of
    // their kind left stored; a stored text that does not read is the getter's error.

    static void Login(const std::string& username, const std::string& password, SuccessCallback onDone = {},
                      FailCallback onFail = {});
    static void SignUp(const std::string& username, const std::string& nickname, const std::string& password,
                       SuccessCallback onDone = {}, FailCallback onFail = {});
    static void Activate(const std::string& username, const std::string& code, SuccessCallback onDone = {},
                         FailCallback onFail = {});
    static void resetPassword(const std::string& username, SuccessCallback onDone = {}, FailCallback onFail = {});
    static void setNewPassword(const std::string& code, const std::string& username, const std::string& password,
                               const std::string& repeatedPassword, SuccessCallback onDone = {},
                               FailCallback onFail = {});
    // Erases every stored preference and the pending credentials; returns true.
    static bool LogOut();
    static bool IsLoggedIn();
    static bool getIsForceLogin();
    static bool isOffline();
    static int getVersion();
    static std::string GetGameId();
    // Opens the app's store page from the last log-in or version test.
    static void UpdateVersion();
    // The latest answer envelope; none before start-up.
    static std::shared_ptr<const Result> LatestResponse();
    // A signed form post to `address` as given (no server root added); the flag has no effect.
    static void GetRequest(const std::string& address, const std::vector<FormField>& fields, TextCallback onText = {},
                           TextCallback onError = {}, bool flag = false);
    // The cached user record; sends nothing (the sync answer refreshes it).
    static engine::Expected<UserInfoSaveModel> MyInfo(SuccessCallback onDone = {});
    static void Sync(SyncCallback onSynced = {}, bool isFullSync = false, bool getGifts = false);
    static void setMonkey(bool on);
    static bool getMonkey();
    static void countEvent(const std::string& eventName, float amount);

    // Friends and messages (user, except the search).
    static engine::Expected<Friends> MyFriends(SuccessCallback onDone = {}, FailCallback onFail = {});
    static engine::Expected<FriendsShip> FriendShipRequests(SuccessCallback onDone = {}, FailCallback onFail = {});
    static void SendFriendRequest(const std::string& personId, SuccessCallback onDone = {}, FailCallback onFail = {});
    static void AcceptFriendRequest(const std::string& personId, SuccessCallback onDone = {}, FailCallback onFail = {});
    static void RejectFriendRequest(const std::string& personId, SuccessCallback onDone = {}, FailCallback onFail = {});
    static void SearchFriends(const std::string& searchText, SuccessCallback onDone = {}, FailCallback onFail = {});
    static engine::Expected<SavedMessages> MyMessages(SuccessCallback onDone = {}, FailCallback onFail = {});
    static void MessageText(const std::string& messageId, SuccessCallback onDone = {}, FailCallback onFail = {});
    static void SendMessage(const std::string& message, const std::string& friendId, SuccessCallback onDone = {},
                            FailCallback onFail = {});
    static void LoadMessagedPersons(SuccessCallback onDone = {}, FailCallback onFail = {});
    static void LoadConversation(const std::string& personId, SuccessCallback onDone = {}, FailCallback onFail = {});

    // Leagues, scores, rankings and games.
    static engine::Expected<AllLeaguesSaved> GetAllLeagues(SuccessCallback onDone = {}, FailCallback onFail = {});
    static engine::Expected<MyLeaguesSaved> MyLeagues(SuccessCallback onDone = {}, FailCallback onFail = {});
    // Joins through the next sync; the game id is not used.
    static void JoinLeague(const std::string& gameId, const std::string& leagueId, SyncCallback onSynced = {});
    static void GetLeagueHistory(const std::string& leagueId, SuccessCallback onDone = {}, FailCallback onFail = {});
    static void LeagueTopScores(const std::string& leagueId, int count, SuccessCallback onDone = {},
                                FailCallback onFail = {});
    static void EndLeague();
    static engine::Expected<TopScoreSaved> GetTopScores(const std::string& dataKey, int count,
                                                        SuccessCallback onDone = {}, FailCallback onFail = {});
    static engine::Expected<Friends> MyFriendsTopScore(const std::string& dataKey, SuccessCallback onDone = {},
                                                       FailCallback onFail = {});
    static engine::Expected<GeoRivalsSaved> GetGeoRivals(float distance, int index, SuccessCallback onDone = {},
                                                         FailCallback onFail = {});
    static engine::Expected<GeoRichestSaved> GetGeoRichest(float distance, int index, SuccessCallback onDone = {},
                                                           FailCallback onFail = {});
    static engine::Expected<GeoActivesSaved> GetGeoActives(float distance, int index, SuccessCallback onDone = {},
                                                           FailCallback onFail = {});
    static engine::Expected<SavedMyGames> MyGames(SuccessCallback onDone = {}, FailCallback onFail = {});
    // The cached game record, or none when nothing readable is cached.
    static std::optional<GameInfoModel> GetGameInfo(SuccessCallback onDone = {}, FailCallback onFail = {});
    static void SendMoney(const std::string& friendId, int c0, int c1, int c2, SuccessCallback onDone = {},
                          FailCallback onFail = {});
    static void Exchange(const std::string& given, const std::string& wanted, const std::string& amount,
                         SuccessCallback onDone = {}, FailCallback onFail = {});

    // ---- Wallet, game values and scores (zomiq_wallet.cpp) ----

    // ---- Ads, pictures, screenshots, logs and pools (zomiq_extras.cpp) ----
};
