#pragma once
// The rule for the platform's server root: https anywhere, plain http only to this machine's
// loopback addresses (local test servers). The sign-up and new-password forms carry the typed
// password itself, so a root that could be read on the way is refused rather than used.

#include <string_view>

// True for "https://host..." with a host, and for "http://" to 127.x.x.x, localhost or [::1].
// A root with user information ("user@host") is refused: it hides the real host.
bool IsAcceptedServerRoot(std::string_view root);
