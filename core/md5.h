#pragma once
// The digest text of the protected preferences: MD5 of a text's UTF-8 bytes. Request signing
// uses ZomiqCore::Md5Hex instead, which hashes ASCII bytes.

#include <memory>
#include <string>
#include <string_view>

struct MD5 {
    // 32 lower-case hexadecimal digits, two per byte in byte order.
    static std::string Md5Sum(std::string_view text);
};

// The digest of a text that only ever grows at its end, kept open: the digest of the text so
// far followed by any ending costs only the bytes added and the ending, however long the text.
class Md5Prefix {
public:
    Md5Prefix();
    ~Md5Prefix();
    Md5Prefix(const Md5Prefix&) = delete;
    Md5Prefix& operator=(const Md5Prefix&) = delete;

    // Starts again from the empty text.
    void reset();
    void append(std::string_view bytes);
    // Md5Sum of the text so far followed by `ending`; the text itself stays as it is.
    std::string digest_with(std::string_view ending) const;

private:
    struct Context;
    std::unique_ptr<Context> context_;
};
