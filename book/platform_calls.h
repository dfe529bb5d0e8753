#pragma once
// The platform operations the storybook calls, in one place, under the facade's names. Those the
// facade already offers are passed straight through; the others do here only what the storybook
// needs of them until the facade offers them too, and are then pointed at it.

#include <string>

#include "core/callbacks.h"

struct ZomiqCalls {
    static void init();
    static void LoadScene(const std::string& sceneName);

    // The chosen language's position in the platform's language list, kept in the protected
    // preference "ZQDefaultLang"; -1 when none was ever chosen (or there is no store yet).
    static int GetLang();
    // Stores the choice and makes that language current; -1 does nothing.
    static void SetLang(int index);
    // The current language's code ("en", "fa", ...); "en" when none is chosen.
    static std::string GetLangCode();
    // The text of `key`, unshaped: the game's table first (or the platform's first with the
    // flag set), `key` itself when neither holds it.
    static std::string GetFromLangFile(const std::string& key, bool checkZomiqLangFirst = false);
    // `text` shaped for display when the current language is Persian (wrapped at `width`
    // characters unless it is 0); unchanged otherwise.
    static std::string FixFarsi(const std::string& text, int width = 0);

    // Adds to a counted usage event that the next sync uploads.
    static void countEvent(const std::string& name, float amount);

    static void HideUserWallet();
    static void Sync(SyncCallback callback, bool isFullSync, bool getGifts);
    static void LoadAds(int count, SuccessCallback callback, FailCallback failCallback, bool allFlag);
    // Whether the platform's logo is to be shown.
    static bool ShowLogo();
};
