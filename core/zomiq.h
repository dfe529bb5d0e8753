#pragma once
// Zomiq: the static facade every screen calls to reach the platform, and the component on the
// persistent host object on which every platform routine runs (requests, picture loads, wallet
// fly-ins, screenshots). The state behind the facade lives in ZomiqCore.
//
// The operations are grouped by what they do, and each group is defined in its own source file,
// named in the group's heading.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/callbacks.h"
#include "core/data_models.h"
#include "core/engine_refs.h"
#include "core/screen_shot_hooks.h"
#include "core/shared_records.h"
#include "engine/core/component.h"
#include "engine/core/expected.h"
#include "engine/core/math.h"

namespace engine {
class Text;
}

class Zomiq : public engine::Component {
public:
    // ---- Start-up and the overlay canvas (zomiq_startup.cpp) ----

    // Starts the platform once; every later call returns at once.
    static void init();
    static bool getIsInit();
    // init(), then makes the overlay canvas the first time it is asked for. It is made at most
    // once per process, even when that fails or the instance is destroyed later.
    static void EnsureMainCanvas();
    // Makes sure the overlay canvas exists (starting the platform if needed) and shows it.
    static void ActivateMainCanvas();
    // Hides the overlay canvas unless the wallet bar, a dialog, the log view or its button, a
    // door transition or a running toast still needs it.
    static void DeActivateMainCanvas();
    // The copy of the setting ShowLogo; true before start-up.
    static bool ShowLogo();

    // The screenshot component on the host object; empty when the host has none.
    engine::Ref<engine::Component> ScreenShotRefrence;
    // The host's screenshot component, once start-up has made the host.
    static engine::Component* screenShot();

    // ---- Scene navigation (zomiq_navigation.cpp) ----

    // Loads the named scene, behind the doors when the scene loader is in use. A name that is not
    // a scene of the app is logged and changes nothing.
    static void LoadScene(const std::string& sceneName);
    // Plays the scene-change sound when the door transition is in use.
    static void PlaySceneLoadSound();

    static void ShowLeagueScene();
    static void ShowFriendsScene();
    static void ShowFriendsRequestScene();
    static void ShowNewFriendScene();
    static void ShowChatScene();
    static void ShowMessagesListScene();
    static void ShowSendMessageScene();
    static void ShowSendMessageScene(const FriendModel& recipient);
    static void ShowLeaderBoardScene(const std::string& level);
    static void ShowProfileScene();
    static void ShowShopScene();
    static void ShowDailyGiftScene();
    static void ShowSocialMediaScene();
    static void ShowSocialMedia();
    static void ShowMoreGamesScene();

    // Where the platform screens' Back and Next buttons go; empty before start-up.
    static std::string getLoginNextScene();
    static void setLoginNextScene(const std::string& name);
    static std::string getLeaguePreviouseScene();
    static void setLeaguePreviouseScene(const std::string& name);
    static std::string getProfilePreviouseScene();
    static void setProfilePreviouseScene(const std::string& name);
    static std::string getFriendsPreviouseScene();
    static void setFriendsPreviouseScene(const std::string& name);
    static std::string getMessagesPreviouseScene();
    static void setMessagesPreviouseScene(const std::string& name);
    static std::string getSendMessagePreviouseScene();
    static void setSendMessagePreviouseScene(const std::string& name);
    static std::string getLeaderBoardPreviouseScene();
    static void setLeaderBoardPreviouseScene(const std::string& name);
    static std::string getLeaderBoardNextScene();
    static void setLeaderBoardNextScene(const std::string& name);
    static std::string getDashBoardPreviouseScene();
    static void setDashBoardPreviouseScene(const std::string& name);
    static std::string getSocialMediaPreviouseScene();
    static void setSocialMediaPreviouseScene(const std::string& name);

    // ---- Languages and translation (zomiq_languages.cpp) ----

    // Parses the loaded language files into the platform and game lists, once, at start-up. A
    // file that is not a language file is logged; a bad platform file drops its row, a missing or
    // bad game file leaves an empty game table at that row so the indices stay aligned.
    static void LoadLanguageFiles();
    // Stores the choice and makes that language current; -1 does nothing.
    static void SetLang(int index);
    // The stored choice, -1 when none was made.
    static int GetLang();
    // The current language's code, "" before one is chosen.
    static std::string GetLangCode();
    static const std::vector<Language_model>& GetLanguages();
    static const std::vector<Language_model>& GetGameLanguages();
    // The text of `key` in the current language, shaped for display when the language is written
    // in Arabic script (wrapped at `charsPerLine` when it is not 0); `key` itself, shaped the same
    // way, when no table holds it.
    static std::string translate(const std::string& key, int charsPerLine = 0);
    // The unshaped text of `key`, from the platform table first or the game table first; `key`
    // itself when neither holds it.
    static std::string GetFromLangFile(const std::string& key, bool platformFirst);
    static std::string GetFromLangFileZomiq(const std::string& key);
    // Sets a given label's font for the current language, then shapes `text` when the language is
    // written in Arabic script; other texts come back unchanged.
    static std::string FixFarsi(const std::string& text, int charsPerLine = 0, engine::Text* label = nullptr);
    // The Latin font for English, the Arabic-script font for Persian and Arabic, none otherwise.
    static std::optional<std::string> GetFont();

    // ---- Dialogs, toasts and sounds (zomiq_overlay.cpp) ----

    // Queues a message dialog; labels are already translated, an empty label hides its button.
    static void ShowMessageDialog(const std::string& message, const std::string& yesText = "",
                                  DialogButtonCallback onYes = {}, const std::string& noText = "",
                                  DialogButtonCallback onNo = {}, const std::string& cancelText = "",
                                  DialogButtonCallback onCancel = {},
                                  std::shared_ptr<engine::Sprite> icon = {});
    static bool IsDialogVisible();
    // Shows a language key's text, or an already translated text, for 2 seconds; the second
    // argument is not used.
    static void Toast(const std::string& text, float seconds);
    static void ShowLeagueMessageBox(const std::string& text, bool hideOnClose);
    static void HideLeagueMessageBox();
    // Plays `clip` (the default music when null) on the music source unless it already plays.
    static void PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume);
    static void StopMusic();
    static void PlayClick();
    static void PlayDialogSound();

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

    // Balances: the confirmed part from the server plus the local delta not yet synced.
    static int GetCoin();
    static int GetGem();
    static int GetUMoney();
    static int GetTicket();
    // Adds to the local delta (listed for the next sync) and refreshes the wallet bar. Refused,
    // with false and nothing stored, when the balance would fall below 0 or leave 32 bits.
    static bool AddCoin(int amount);
    static bool AddGem(int amount);
    static bool AddUMoney(int amount);
    static bool AddTicket(int amount);
    // The same, after icons fly from `start` (screen pixels) to the wallet bar.
    static bool AddCoin(int amount, engine::Vec2 start);
    static bool AddGem(int amount, engine::Vec2 start);
    static bool AddUMoney(int amount, engine::Vec2 start);
    static bool AddTicket(int amount, engine::Vec2 start);
    // Shows the wallet bar (and the canvas) and refreshes it.
    static void ShowUserWallet();
    // Hides the wallet bar and releases the canvas; makes the overlay first when it is missing.
    static void HideUserWallet();
    // Refreshes the wallet bar while it is shown.
    static void UpdateUserWallet();
    // The welcome and introducer gifts of the cached game record (zeros without one); both ask
    // for a fresh record in the background.
    static GiftAmounts GetGift();
    static GiftAmounts GetIntroducerGift();
    // True until the day of the last taken daily gift.
    static bool IsDailyGiftAvailable();
    // The gifts of the last sync answer; none before one.
    static std::optional<std::vector<GiftModel>> GetLoadedGifts();

    // Game values: stored under the key plus "i", "s" or "f" and listed for the next sync. A
    // key holding "/" is refused with false.
    static bool SetInt(const std::string& key, int value);
    static bool SetString(const std::string& key, const std::string& value);
    static bool SetFloat(const std::string& key, float value);
    static int GetInt(const std::string& key, int defaultValue);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);
    // Stores the score in the unsent and the displayed list of the type.
    static void SetScore(int score, const std::string& type);
    // Up to `count` best displayed scores of the current level.
    static ScoresModel GetScores(int count);
    static void SetLevel(const std::string& level);
    static std::string GetLevel();

    // ---- Ads, pictures, screenshots, logs and pools (zomiq_extras.cpp) ----

    // Asks the server for `count` ads (the flag appends "/1") and returns the cached list at
    // once. Every caller is told once, in call order: `onDone` runs when an ad answer is in and
    // the first ad's picture has then been fetched (the answer to this call or to a later one,
    // whichever comes first; never while no ad is stored), `onFail` instead when this call's
    // list request cannot reach the server before that.
    static AdsModel LoadAds(int count, SuccessCallback onDone = {}, FailCallback onFail = {}, bool flag = false);
    // The cached ad list; sends nothing.
    static AdsModel GetAds();
    // Fetches the first cached ad's picture at that size unless `adSprite` is already set.
    static void CacheAdImage(int width, int height, SuccessCallback onDone = {});
    // What the answer to LoadAds call `call` (or an unreachable server without a fail callback)
    // leads to.
    static void OnAdsLoaded(std::uint64_t call);
    // Places the ad overlay in the current scene when ads are cached.
    static void showAd();
    // Shows a server picture in `image` (may be empty), from the device's cache at once when it
    // holds a copy, and refreshes that copy from the server.
    static void LoadImgToMaterial(const std::string& id, int kind, int width, int height, const std::string& extension,
                                  engine::Ref<engine::Image> image = {}, SuccessCallback onDone = {});

    // Starts the platform, gives the camera to the screenshot component and starts its delayed
    // capture. The other three need the started platform and do nothing (logged) before it.
    static void TakeScreenShot(ScreenShotCamera camera);
    // Writes the latest capture to its file; the text is not used.
    static void SaveAndShareScreenShot(const std::string& text);
    static engine::Vec2 GetScreenShotResolution();
    static void SetScreenShotResolution(int width, int height);

    // Appends a line to the on-screen log and shows it, in developer mode only.
    static void OnScreenLog(const std::string& text);
    // Keep nothing themselves: the text goes to the engine's log; ReadLogs is always empty.
    static void Log(const std::string& text, bool flag = false);
    static void LogWarning(const std::string& text, bool flag = false);
    static void LogError(const std::string& text, bool flag = false);
    static std::string ReadLogs();

    // The host object's named pools (starting the platform first, since the pools live there).
    static std::optional<std::vector<engine::Object*>> GetFromPool(const std::string& poolName, int count);
    static engine::Object* GetFromPool(const std::string& poolName);
    static std::optional<std::vector<engine::Object*>> GetFromPool(int poolIndex, int count);
    static engine::Object* GetFromPool(int poolIndex);

protected:
    void awake() override;
    void start() override;
};
