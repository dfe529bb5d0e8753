#include "engine/services/crypto.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include "engine/services/md5_state.h"

namespace engine {
namespace {

// Every OpenSSL handle lives in a unique_ptr that calls the handle's own free function.
template <auto Free>
struct Freer {
    template <class T>
    void operator()(T* p) const { Free(p); }
};

using MdCtx = std::unique_ptr<EVP_MD_CTX, Freer<&EVP_MD_CTX_free>>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, Freer<&EVP_CIPHER_CTX_free>>;
using Mac = std::unique_ptr<EVP_MAC, Freer<&EVP_MAC_free>>;
using MacCtx = std::unique_ptr<EVP_MAC_CTX, Freer<&EVP_MAC_CTX_free>>;
using Kdf = std::unique_ptr<EVP_KDF, Freer<&EVP_KDF_free>>;
using KdfCtx = std::unique_ptr<EVP_KDF_CTX, Freer<&EVP_KDF_CTX_free>>;

// OpenSSL takes a null pointer with length 0 as "no value" in some calls (a null MAC key means
// "keep the previous key"), so empty inputs point at this byte instead.
constexpr std::uint8_t kEmpty = 0;
const std::uint8_t* non_null(ByteView v) { return v.data() ? v.data() : &kEmpty; }

[[noreturn]] void broken(const char* what)
{
    throw std::runtime_error(std::string("OpenSSL failed: ") + what);
}

Bytes digest(const EVP_MD* md, ByteView data, const char* name)
{
    MdCtx ctx(EVP_MD_CTX_new());
    Bytes out(static_cast<std::size_t>(EVP_MD_get_size(md)));
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex2(ctx.get(), md, nullptr) != 1
        || EVP_DigestUpdate(ctx.get(), non_null(data), data.size()) != 1
        || EVP_DigestFinal_ex(ctx.get(), out.data(), &len) != 1)
        broken(name);
    out.resize(len);
    return out;
}

Expected<Bytes> aes256_cbc(ByteView key, ByteView iv, ByteView in, bool encrypt)
{
    if (key.size() != kAes256KeySize)
        return make_error("AES-256 needs a 32-byte key");
    if (iv.size() != kAesBlockSize)
        return make_error("AES-CBC needs a 16-byte initialisation vector");
    if (in.size() > static_cast<std::size_t>(INT_MAX) - kAesBlockSize)
        return make_error("AES input too large");
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        broken("cipher context");
    const int enc = encrypt ? 1 : 0;
    if (EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), key.data(), iv.data(), enc, nullptr) != 1)
        broken("cipher init");
    Bytes out(in.size() + kAesBlockSize);
    int len = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &len, non_null(in), static_cast<int>(in.size())) != 1)
        return make_error(encrypt ? "AES encryption failed" : "AES decryption failed");
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
        return make_error(encrypt ? "AES encryption failed" : "AES decryption failed: bad padding");
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}

bool is_base64_char(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
        || c == '/';
}

// EVP_EncodeBlock and EVP_DecodeBlock take int lengths; large inputs go through in slices
// that keep whole 3-byte (encode) or 4-character (decode) groups.
constexpr std::size_t kSlice = 3 * 4 * 4096;

} // namespace

std::string to_hex(ByteView bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(digits[bytes.data()[i] >> 4]);
        out.push_back(digits[bytes.data()[i] & 0x0f]);
    }
    return out;
}

Bytes md5(ByteView data)
{
    Md5State state;
    state.update(data.data(), data.size());
    const Md5State::Digest out = state.finish();
    return Bytes(out.begin(), out.end());
}
std::string md5_hex(ByteView data) { return to_hex(md5(data)); }
Bytes sha1(ByteView data) { return digest(EVP_sha1(), data, "SHA-1"); }
Bytes sha256(ByteView data) { return digest(EVP_sha256(), data, "SHA-256"); }

Bytes hmac_sha256(ByteView key, ByteView data)
{
    Mac mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!mac)
        broken("HMAC fetch");
    MacCtx ctx(EVP_MAC_CTX_new(mac.get()));
    if (!ctx)
        broken("HMAC context");
    char digest_name[] = "SHA256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name, 0),
        OSSL_PARAM_construct_end(),
    };
    Bytes out(EVP_MAX_MD_SIZE);
    std::size_t len = 0;
    if (EVP_MAC_init(ctx.get(), non_null(key), key.size(), params) != 1
        || EVP_MAC_update(ctx.get(), non_null(data), data.size()) != 1
        || EVP_MAC_final(ctx.get(), out.data(), &len, out.size()) != 1)
        broken("HMAC-SHA256");
    out.resize(len);
    return out;
}

Expected<Bytes> pbkdf2_hmac_sha1(ByteView password, ByteView salt, int iterations, std::size_t length)
{
    if (iterations < 1)
        return make_error("PBKDF2 needs at least one iteration");
    if (length == 0)
        return make_error("PBKDF2 output length must not be 0");
    Kdf kdf(EVP_KDF_fetch(nullptr, "PBKDF2", nullptr));
    if (!kdf)
        broken("PBKDF2 fetch");
    KdfCtx ctx(EVP_KDF_CTX_new(kdf.get()));
    if (!ctx)
        broken("PBKDF2 context");
    auto iter = static_cast<unsigned int>(iterations);
    // Off: the SP 800-132 minimums (16-byte salt, 1000 iterations) would refuse stored formats
    // and the published test vectors alike.
    int pkcs5_checks_off = 1;
    char digest_name[] = "SHA1";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_PASSWORD, const_cast<std::uint8_t*>(non_null(password)), password.size()),
        OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(non_null(salt)), salt.size()),
        OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iter),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest_name, 0),
        OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5_checks_off),
        OSSL_PARAM_construct_end(),
    };
    Bytes out(length);
    if (EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1)
        return make_error("PBKDF2 derivation failed");
    return out;
}

Expected<Bytes> aes256_cbc_encrypt(ByteView key, ByteView iv, ByteView plain)
{
    return aes256_cbc(key, iv, plain, true);
}

Expected<Bytes> aes256_cbc_decrypt(ByteView key, ByteView iv, ByteView cipher)
{
    return aes256_cbc(key, iv, cipher, false);
}

std::string base64_encode(ByteView data)
{
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    std::string slice_out(kSlice / 3 * 4 + 1, '\0');
    for (std::size_t at = 0; at < data.size(); at += kSlice) {
        const std::size_t n = std::min(kSlice, data.size() - at);
        const int written = EVP_EncodeBlock(
            reinterpret_cast<unsigned char*>(slice_out.data()), data.data() + at, static_cast<int>(n));
        out.append(slice_out.data(), static_cast<std::size_t>(written));
    }
    return out;
}

Expected<Bytes> base64_decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return make_error("Base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!is_base64_char(text[i]))
            return make_error("Base64 text holds a character outside the alphabet");

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    Bytes slice_out(kSlice / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += kSlice) {
        const std::size_t n = std::min(kSlice, text.size() - at);
        const int written = EVP_DecodeBlock(slice_out.data(),
            reinterpret_cast<const unsigned char*>(text.data() + at), static_cast<int>(n));
        if (written < 0)
            return make_error("Base64 text does not decode");
        out.insert(out.end(), slice_out.begin(), slice_out.begin() + written);
    }
    // EVP_DecodeBlock turns each "=" into a zero byte; those are not part of the data.
    out.resize(out.size() - padding);
    return out;
}

bool constant_time_equal(ByteView a, ByteView b)
{
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(non_null(a), non_null(b), a.size()) == 0;
}

} // namespace engine
