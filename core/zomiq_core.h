#pragma once
// ZomiqCore: the whole run-time state of the platform for the life of the process, as one
// instance reached through ZomiqCore::get(): copies of the game's settings, navigation names,
// the latest server answer, cached ads and gifts, wallet and sync bookkeeping, the language
// tables and fonts, the overlay objects, the audio sources and the login-screen flags. Beside
// the state: the callback dispatchers, the request-signing digest Md5Hex, HashPassword,
// GetPendingSyncKeys and DeleteAllPrefs.
//
// The state is made, and its static initialisation run, at the first touch of get(): it parses
// the cached ads from the preferences store (when one is set), loads the twelve language
// resources as texts and picks the font names from the game's settings as they are then.
// Main thread only. Scene objects, components, pictures and audio are held as weak references.
// The platform's other bookkeeping lives beside it, in PlatformState (platform_state.h).

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/callbacks.h"
#include "core/data_models.h"
#include "core/engine_refs.h"
#include "core/picture_shelf.h"
#include "core/pending_sync_keys.h"
#include "core/platform_state.h"
#include "core/shared_records.h"
#include "engine/core/math.h"

struct FromZomiq;
class ZomiqPoolManager;
struct SyncUpload;

// The platform and game language files of one language, as loaded (empty when missing).
struct LanguageFileTexts {
    std::optional<std::string> platform;
    std::optional<std::string> game;
};

// The languages in load order; their resources are "ZomiqLangs/lang_" and
// "ZomiqGameLangs/lang_" followed by the code.
inline constexpr std::array<const char*, 6> kLanguageCodes = {"en", "fa", "tr", "ar", "ch", "jp"};
inline constexpr std::string_view kPlatformLanguagePrefix = "ZomiqLangs/lang_";
inline constexpr std::string_view kGameLanguagePrefix = "ZomiqGameLangs/lang_";

class ZomiqCore {
    struct Token {
        explicit Token() = default;
    };

public:
    explicit ZomiqCore(Token) {}
    ZomiqCore(const ZomiqCore&) = delete;
    ZomiqCore& operator=(const ZomiqCore&) = delete;

    // The one instance; the first call makes it and runs the static initialisation.
    static ZomiqCore& get();
    // Drops the instance, so the next get() starts afresh (tests).
    static void reset();

    // ---- Copies of the game's settings (FromZomiq), overwritten by start-up ----
    std::vector<IAPModel> IAPPacks;
    std::string GameId;
    std::string URL;
    bool ForceLogin = false;
    bool ShowLogo = true;
    int Version = 1;
    bool ReferToZomiq = false;
    int adWidth = 0;
    int adHeigth = 0;
    bool DeveloperMode = true;
    bool SaveLogs = true;
    std::string LoginNextScene;
    std::string LeaguePreviouseScene;
    std::string ProfilePreviouseScene;
    std::string FriendsPreviouseScene;
    std::string MessagesPreviouseScene;
    std::string LeaderBoardNextScene;
    std::string LeaderBoardPreviouseScene;
    std::string SendMessagePreviouseScene;
    std::string DashBoardPreviouseScene;
    std::string SocialMediaPreviouseScene;
    std::string ShopPreviouseScene;
    std::string MoreGamesPreviouseScene;
    int CoinSpeed = 0;
    int GemSpeed = 0;
    int UmoneySpeed = 0;
    int TicketSpeed = 0;
    int MaxShownCoins = 5;
    int MaxShownGems = 5;
    int MaxShownUmoney = 5;
    float startSceneTranslateDuration = 0;
    float finishSceneTranslateDuration = 0;
    bool FlipSceneLoaderImage = false;
    engine::Color SceneLoaderBackGroundColor = engine::Color::clear();
    StatusAlignmentKind StatusAlignment = StatusAlignmentKind::TopRight;
    int StatusPadding = 0;
    int StatusLeftPadding = 0;
    int StatusTopPadding = 0;
    int StatusBottomPadding = 0;
    int StatusRightPadding = 0;
    float StatusScale = 0;
    bool ShowCoins = false;
    bool ShowGems = false;
    bool ShowUmoney = false;
    bool ShowTicket = false;
    bool isWalletShown = false; // the copy of ShowUserWallet; the wallet bar is shown
    std::vector<std::string> social_Urls;
    std::vector<std::string> rate_Urls;
    int socialFollowRewardCoin = 0;
    int socialFollowRewardGem = 0;
    int gameRateRewardGem = 0;
    int gameRateRewardCoin = 0;
    int moreGameIconHeight = 0;
    int moreGameIconWidth = 0;

    // ---- Navigation ----
    std::string chatPreviousScene = "ZomiqMessagesList"; // where the chat screen's Back goes
    std::string shopReturnScene = "";                    // where the shop's Back goes, once
    bool isSceneSwitching = false;                       // a door transition runs
    std::string currentLevel = "";                       // also the score data key
    std::optional<FriendModel> messageRecipient;         // whom the send-message screen writes to
    std::string chatPartnerId;
    std::string chatPartnerName;

    // ---- Server answers ----
    // The latest parsed envelope; null until start-up seeds its connection-error envelope.
    // Shared, so a caller can keep the answer it read while the next one replaces it here.
    std::shared_ptr<Result> latestResult;
    std::string syncAnswerTag = "";  // the first 10 characters of the last Sync answer
    std::string syncAnswerBody = ""; // the rest of it, the JSON envelope
    AdsModel loadedAds;              // parsed from "ZQSavedAdverstent" at initialisation
    std::shared_ptr<engine::Sprite> adSprite;
    std::optional<std::vector<GiftModel>> loadedGifts; // gifts of the last Sync answer
    std::string downloadUrl;                           // the app's store page
    bool offlineFlag = false;

    // ---- Requests and the sync ----
    engine::Ref<engine::Component> routineHost; // runs every routine of the platform
    bool isSyncing = false;
    bool resyncRequested = false;
    bool isFullSync = false;
    std::optional<std::string> pendingOperation; // sent with the next Sync ("join_league")
    std::optional<std::string> pendingOperationData;
    std::string introducerCode = "";
    std::string pendingUsername = "";
    std::string pendingPassword = ""; // Md5Hex of the typed password, never the password
    bool loginAttempted = false;
    bool loginConnectionFailed = false;
    int scoreCount = 10; // most scores per type one Sync uploads
    int currentLeagueId = 0;
    bool monkeyFlag = false;

    // ---- Wallet display ----
    engine::Vec3 coinWalletPosition;
    engine::Vec3 gemWalletPosition;
    engine::Vec3 umoneyWalletPosition;
    engine::Vec3 ticketWalletPosition;
    engine::Vec2 walletIconSize;
    int coinsInFlight = 0;
    int gemsInFlight = 0;
    int umoneyInFlight = 0;
    int ticketsInFlight = 0;
    int MaxShownTickets = 5;
    int coinsAddedDuringSync = 0;
    int gemsAddedDuringSync = 0;
    int umoneyAddedDuringSync = 0;
    int ticketsAddedDuringSync = 0;
    engine::Ref<engine::Object> poolHost;
    engine::Ref<engine::Object> walletBar;
    engine::Ref<engine::Object> walletItemsRow;
    engine::Ref<engine::Object> mainCanvas;
    bool mainCanvasCreated = false;

    // ---- Languages ----
    std::array<LanguageFileTexts, kLanguageCodes.size()> languageFiles;
    std::vector<Language_model> platformLanguages;
    std::vector<Language_model> gameLanguages;
    std::map<std::string, std::string> platformTexts;
    std::map<std::string, std::string> gameTexts;
    std::optional<Language_model> currentPlatformLanguage;
    std::optional<Language_model> currentGameLanguage;
    // Font resource names: "Fonts/" + a name, or the engine's built-in "Arial.ttf".
    std::string arabicScriptFont;
    std::string latinFont;

    // ---- Overlay, dialogs and log ----
    std::deque<QueuedDialog> dialogQueue; // head first
    bool isDialogShown = false;
    engine::Ref<engine::Object> messageAlert;
    std::string leagueBoxText = "";
    bool isLeagueBoxShown = false;
    bool leagueBoxHideOnClose = true;
    std::string logText = "";
    bool isLogShown = false;
    bool isLogButtonShown = false;
    engine::Ref<engine::Object> logPanel;
    engine::Ref<engine::Object> logButton;

    // ---- Object pools ----
    std::vector<std::string> poolNames; // the pools' names in index order

    // ---- Audio, registered by the platform's audio component ----
    engine::Ref<engine::AudioSource> musicSource;
    std::shared_ptr<engine::AudioClip> defaultMusicClip;
    engine::Ref<engine::AudioSource> clickSource;
    engine::Ref<engine::AudioSource> sceneLoadSource;
    engine::Ref<engine::AudioSource> dialogSource;

    // ---- Login screen countdown ----
    bool codeTimerRunning = false;
    float codeTimerSeconds = 5.0f;
    int codeTimerMinutes = 0;

    bool isInit = false;

    // Start-up's copy of the game's settings; each copy bears its setting's name.
    void copy_settings(const FromZomiq& settings);

    // ---- Operations ----
    // Each runs a set callback on the calling thread and does nothing for an empty one; none
    // catches what the callback throws.
    static void InvokeSuccessCallback(const SuccessCallback& callback);
    static void InvokeFailCallback(const FailCallback& callback);
    static void InvokeSyncCallback(const SyncCallback& callback, bool ok);
    static void InvokeTextCallback(const TextCallback& callback, const std::string& text);
    static void InvokeDialogCallback(const DialogButtonCallback& callback);

    // MD5 of the text's ASCII bytes as 32 lower-case hex digits: each 16-bit unit outside ASCII
    // is hashed as "?" (two for a character beyond 16 bits, one for a byte that is not valid
    // UTF-8). Signs every request form; Md5Sum is the UTF-8 digest of the protected preferences.
    static std::string Md5Hex(std::string_view text);
    // The bytes Md5Hex digests: the text's ASCII, "?" for each other character. A text cut
    // between whole characters gives the same bytes piece by piece.
    static std::string Md5HexBytes(std::string_view text);
    // What the login sends instead of the password: Md5Hex of it.
    static std::string HashPassword(std::string_view password);
    // The keys of game values waiting for the Sync: the protected text "ZQData" split at every
    // "/", without the first element (the empty text before the leading "/"). Empty elements
    // between adjacent separators stay.
    static std::vector<std::string> GetPendingSyncKeys();
    // Lists a stored key in "ZQData" for the next sync unless an element equals it already.
    static void ListPendingSyncKey(std::string_view key);
    // Erases the whole preferences store, the game's own keys included.
    static void DeleteAllPrefs();

private:
    void run_static_initialisation();
};
