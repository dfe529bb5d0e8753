#pragma once
// Secrets at rest: the saved password hash and the login token. Each is enciphered (PrefsCipher)
// under a key made once per installation from a secure random source and kept in the data
// folder ("installation-key", owner-only), so a copied preferences file alone gives neither.
// Stored as "enc:" + cipher text under the key, with two tags (MD5 of the value and of key plus
// value, each with the installation key) under key + "--FCM5" and key + "--FCM5B".
//
// A value stored in the older plain protected layout is read once that way and stored again
// enciphered. A value that does not decipher (the key file was lost) reads as none, logged: the
// user logs in again. A tag that fails after deciphering is tampering and goes to SafeVar::OnFail.

#include <string>
#include <string_view>

std::string GetSecretPref(std::string_view key);
void SetSecretPref(std::string_view key, std::string_view value);

// The installation's key: kept in CoreServices once read; made and stored in the engine's data
// folder when there is none. Without a data folder the built-in key serves (logged once).
const std::string& InstallationKey();
