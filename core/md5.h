#pragma once
// The digest text of the protected preferences: MD5 of a text's UTF-8 bytes. Request signing
// uses ZomiqCore::Md5Hex instead, which hashes ASCII bytes.

#include <string>
#include <string_view>

struct MD5 {
    // 32 lower-case hexadecimal digits, two per byte in byte order.
    static std::string Md5Sum(std::string_view text);
};
