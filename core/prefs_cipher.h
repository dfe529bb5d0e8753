#pragma once
// The text cipher of the enciphered protected preferences: AES-256-CBC with PKCS#7 padding, key
// and vector derived from the pass phrase by PBKDF2-HMAC-SHA1 (1000 iterations, the built-in
// salt) over the pass phrase's SHA-256; cipher text as standard Base64 with padding.
// Only for values stored on this device; not a transport cipher.

#include <string>
#include <string_view>

#include "engine/core/expected.h"

struct PrefsCipher {
    static std::string EncryptText(std::string_view plain, std::string_view passPhrase);
    // Fails on text that is not Base64 and on cipher text that is damaged or was enciphered under
    // another pass phrase (bad padding).
    static engine::Expected<std::string> DecryptText(std::string_view cipherText, std::string_view passPhrase);
};
