#pragma once
// The keys the platform builds in: the key mixed into every protected preference's tag, the
// salt of the preference cipher, the secret the server signs sync answers with, and the
// developer token the requests carry. They are deployment settings: the app may replace the
// defaults before the platform first runs. They never go into a log line or onto the screen.
//
// Changing `SF` or `cipherSalt` after values were stored makes every stored value fail its check,
// so a deployment fixes them once.

#include <string>

struct BuiltInKeys {
    // 8 printable ASCII characters: letters, digits and one punctuation sign.
    std::string SF = "Qm7tRv2#";
    // 8 bytes.
    std::string cipherSalt = std::string("\x5b\xe1\x07\x9c\x3a\xd4\x62\xf8", 8);
    // The shared secret of the sync answer's integrity tag: six letters.
    std::string SecretKey = "pRdkWq";
    // The developer token; empty stands for none.
    std::string token;

    static BuiltInKeys& get();
    static void reset();
};
