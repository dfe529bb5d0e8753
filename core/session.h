#pragma once

#include <string>
#include <string_view>
// The user's session as the requests see it: whether any credentials are saved or pending, and
// forgetting them. Forgetting covers the pending copies too (the login screen's user name and
// password hash, the introducer code and the operation waiting for the next sync), so no later
// request resends credentials that were rejected or logged out.

// The saved password hash and login token, enciphered at rest (secret_prefs.h).
std::string StoredPasswordHash();
void StorePasswordHash(std::string_view hash);
std::string StoredLoginToken();
void StoreLoginToken(std::string_view token);

// True when the saved user name or password hash, or the pending pair, holds a text.
bool HasStoredOrPendingCredentials();
// Stores the empty text as the saved user name and password hash and clears the pending copies.
void ForgetCredentials();
// Erases the whole preferences store and clears the pending copies. Returns true.
bool ClearLocalSession();
