/*
 * Copies start-up settings into SafeVar keys: root, game id and score limit from FromZomiq, the
 * developer token from BuiltInKeys.
 */
#include "core/startup_preferences.h"

#include "core/built_in_keys.h"
#include "core/from_zomiq.h"
#include "core/safe_var.h"

void WriteServerPreferences()
{
    const FromZomiq& settings = FromZomiq::get();
    SafeVar::SetString("ZQRootURL", settings.URL);
    SafeVar::SetString("ZQGameId", settings.GameId);
    SafeVar::SetInt("ZQScoresLimit", settings.ScoresLimit);
}

void WriteDeveloperToken() { SafeVar::SetString("ZQDevToken", BuiltInKeys::get().token); }
