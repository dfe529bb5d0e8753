#include "core/session.h"

#include "core/safe_var.h"
#include "core/zomiq_core.h"

namespace {

constexpr std::string_view kUsernameKey = "ZQUserUsername";
constexpr std::string_view kPasswordKey = "ZQUserPassword";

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

bool HasStoredOrPendingCredentials()
{
    const ZomiqCore& core = ZomiqCore::get();
    return !SafeVar::GetString(kUsernameKey, "").empty() || !SafeVar::GetString(kPasswordKey, "").empty()
        || !core.pendingUsername.empty() || !core.pendingPassword.empty();
}

void ForgetCredentials()
{
    SafeVar::SetString(kUsernameKey, "");
    SafeVar::SetString(kPasswordKey, "");
    clear_pending();
}

bool ClearLocalSession()
{
    ZomiqCore::DeleteAllPrefs();
    clear_pending();
    return true;
}
