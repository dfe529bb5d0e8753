#pragma once
// Zomiq: the static facade every screen calls to reach the platform, and the component on the
// persistent host object on which every platform routine runs (requests, picture loads, wallet
// fly-ins, screenshots). The state behind the facade lives in ZomiqCore.
//
// The operations are grouped by what they do, and each group is defined in its own source file,
// named in the group's heading.

#include <string>

#include "core/callbacks.h"
#include "engine/core/component.h"

class Zomiq : public engine::Component {
public:
    // ---- Start-up and the overlay canvas (zomiq_startup.cpp) ----

    // Starts the platform once; every later call returns at once.
    static void init();
    static bool getIsInit();

    // ---- Scene navigation (zomiq_navigation.cpp) ----

    // ---- Languages and translation (zomiq_languages.cpp) ----

    // ---- Dialogs, toasts and sounds (zomiq_overlay.cpp) ----

    // ---- Account, social and league operations (zomiq_server.cpp) ----

    // ---- Wallet, game values and scores (zomiq_wallet.cpp) ----

    // ---- Ads, pictures, screenshots, logs and pools (zomiq_extras.cpp) ----
};
