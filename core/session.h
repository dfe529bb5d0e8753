#pragma once
// The user's session as the requests see it: whether any credentials are saved or pending, and
// forgetting them. Forgetting covers the pending copies too (the login screen's user name and
// password hash, the introducer code and the operation waiting for the next sync), so no later
// request resends credentials that were rejected or logged out.

// True when the saved user name or password hash, or the pending pair, holds a text.
bool HasStoredOrPendingCredentials();
// Stores the empty text as the saved user name and password hash and clears the pending copies.
void ForgetCredentials();
// Erases the whole preferences store and clears the pending copies. Returns true.
bool ClearLocalSession();
