#pragma once
// Zomiq: the static facade every screen calls to reach the platform, and the component on the
// persistent host object on which every platform routine runs (requests, picture loads, wallet
// fly-ins, screenshots). The state behind the facade lives in ZomiqCore.
//
// The operations are grouped by what they do, and each group is defined in its own source file,
// named in the group's heading.

#include <memory>
#include <string>

#include "core/callbacks.h"
#include "core/shared_records.h"
#include "engine/core/component.h"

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

    // ---- Wallet, game values and scores (zomiq_wallet.cpp) ----

    // ---- Ads, pictures, screenshots, logs and pools (zomiq_extras.cpp) ----
};
