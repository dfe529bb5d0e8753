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

    // ---- Wallet, game values and scores (zomiq_wallet.cpp) ----

    // Balances: the confirmed part from the server plus the local delta not yet synced.
    static int GetCoin();
    static int GetGem();
    static int GetUMoney();
    static int GetTicket();
    // Shows the wallet bar (and the canvas) and refreshes it.
    static void ShowUserWallet();
    // Hides the wallet bar and releases the canvas; makes the overlay first when it is missing.
    static void HideUserWallet();
    // Refreshes the wallet bar while it is shown.
    static void UpdateUserWallet();

    // ---- Ads, pictures, screenshots, logs and pools (zomiq_extras.cpp) ----

protected:
    void awake() override;
    void start() override;
};
