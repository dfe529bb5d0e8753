/*
 * Session state is held both in the preference store and in the pending fields of ZomiqCore, and
 * both ways of forgetting clear the two together. ForgetCredentials blanks just its two keys, so
 * the login token and the session generation stay as they were.
 */
#include "core/session.h"

#include "core/safe_var.h"
#include "core/secret_prefs.h"
#include "core/zomiq_core.h"

namespace {

constexpr std::string_view kUsernameKey = "ZQUserUsername";
constexpr std::string_view kPasswordKey = "ZQUserPassword";
constexpr std::string_view kTokenKey = "ZQGNtoken";

void clear_pending()
{
    ZomiqCore& core = ZomiqCore::get();
    core.pendingUsername.clear();
    core.pendingPassword.clear();
    core.introducerCode.clear();
    core.pendingOperation.reset();
    core.pendingOperationData.reset();
}

} // namespace

std::string StoredPasswordHash() { return GetSecretPref(kPasswordKey); }
void StorePasswordHash(std::string_view hash) { SetSecretPref(kPasswordKey, hash); }
std::string StoredLoginToken() { return GetSecretPref(kTokenKey); }
void StoreLoginToken(std::string_view token) { SetSecretPref(kTokenKey, token); }

bool HasStoredOrPendingCredentials()
{
    const ZomiqCore& core = ZomiqCore::get();
    // One non-empty text of the four is enough, so a lone user name already gives true.
    return !SafeVar::GetString(kUsernameKey, "").empty() || !StoredPasswordHash().empty()
        || !core.pendingUsername.empty() || !core.pendingPassword.empty();
}

void ForgetCredentials()
{
    SafeVar::SetString(kUsernameKey, "");
    StorePasswordHash("");
    clear_pending();
}

bool ClearLocalSession()
{
    ZomiqCore::DeleteAllPrefs();
    clear_pending();
    // A generation number noted before this clear no longer matches afterwards.
    ++PlatformState::get().sessionGeneration;
    return true;
}
