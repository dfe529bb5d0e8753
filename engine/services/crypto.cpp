/*
 * Computes digests, HMACs, derived keys, AES-256-CBC, Base64 and random bytes, and checks RSA-SHA1
 * signatures. The OpenSSL work goes through ssl(), which yields a table of libcrypto function
 * pointers filled on first use; MD5, hex, Base64, the comparison and the random bytes do without
 * the library. Input that is refused comes back as an Expected error or a SignatureCheck, while a
 * library that cannot be loaded throws through broken(). OpenSSL handles are held in unique_ptrs,
 * so the early returns and throws release them.
 */
#include "engine/services/crypto.h"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <stdexcept>

#include <openssl/bio.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/pem.h>

#include "engine/services/late_library.h"
#include "engine/services/md5_state.h"

namespace engine {

// The local static is built once, on the first call, even when threads race for it, so the loading
// step from crypto_load() and the later users share one library object.
LateLibrary& crypto_library()
{
    static LateLibrary library("libcrypto.so.3");
    return library;
}

namespace {

// libcrypto's functions, looked up when first used: loaded with the program, the library's own
// set-up and relocations were a large part of the start before its first frame, which uses none
// of them (MD5, Base64 and the comparisons are done here).
struct CryptoApi {
// One list makes both the pointers and the visits, so a member cannot be declared and then missed
// by for_each. A new OpenSSL call needs its name added here and must then be made through the
// table.
#define STORYBOOK_CRYPTO_FUNCTIONS(X)                                                                           \
    X(BIO_free) X(BIO_new_mem_buf) X(EVP_CIPHER_CTX_free) X(EVP_CIPHER_CTX_new) X(EVP_CipherFinal_ex)        \
    X(EVP_CipherInit_ex2) X(EVP_CipherUpdate) X(EVP_DigestFinal_ex) X(EVP_DigestInit_ex2) X(EVP_DigestUpdate) \
    X(EVP_DigestVerify) X(EVP_DigestVerifyInit) X(EVP_KDF_CTX_free) X(EVP_KDF_CTX_new) X(EVP_KDF_derive)      \
    X(EVP_KDF_fetch) X(EVP_KDF_free) X(EVP_MAC_CTX_free) X(EVP_MAC_CTX_new) X(EVP_MAC_fetch) X(EVP_MAC_final) \
    X(EVP_MAC_free) X(EVP_MAC_init) X(EVP_MAC_update) X(EVP_MD_CTX_free) X(EVP_MD_CTX_new) X(EVP_MD_get_size) \
    X(EVP_PKEY_free) X(EVP_aes_256_cbc) X(EVP_sha1) X(EVP_sha256) X(OSSL_PARAM_construct_end)                \
    X(OSSL_PARAM_construct_int) X(OSSL_PARAM_construct_octet_string) X(OSSL_PARAM_construct_uint)            \
    X(OSSL_PARAM_construct_utf8_string) X(PEM_read_bio_PUBKEY)
// decltype only takes the function's type, so naming it creates no link-time need for libcrypto.
// EVP_sha1, for example, becomes a null pointer to a function returning const EVP_MD*. The leading
// :: picks the global function rather than the member being declared.
#define STORYBOOK_CRYPTO_MEMBER(name) decltype(&::name) name = nullptr;
    STORYBOOK_CRYPTO_FUNCTIONS(STORYBOOK_CRYPTO_MEMBER)
#undef STORYBOOK_CRYPTO_MEMBER

    template <class Visit>
    void for_each(Visit&& visit)
    {
// Passes the member itself along with its symbol name, so a visitor that takes the pointer by
// reference can fill it in.
#define STORYBOOK_CRYPTO_VISIT(name) visit(name, #name);
        STORYBOOK_CRYPTO_FUNCTIONS(STORYBOOK_CRYPTO_VISIT)
#undef STORYBOOK_CRYPTO_VISIT
    }
#undef STORYBOOK_CRYPTO_FUNCTIONS
};

// Throws, so callers need no return after it. It is for failures that the caller's data does not
// explain; refused data is reported through return values.
[[noreturn]] void broken(const char* what)
{
    throw std::runtime_error(std::string("OpenSSL failed: ") + what);
}

// The functions, loading the library (or waiting for its load) on the first call; null, logged
// once, when it cannot be loaded.
const CryptoApi* crypto_functions() { return crypto_library().functions<CryptoApi>("cannot compute digests or ciphers: "); }

// Without the functions the installation is broken, as when one of them fails.
const CryptoApi& ssl()
{
    const CryptoApi* api = crypto_functions();
    if (!api)
        broken("libcrypto cannot be loaded");
    return *api;
}

// Every OpenSSL handle lives in a unique_ptr that calls the handle's own free function.
template <auto Member>
struct Freer {
    // Picks the free function out of the table by member pointer. unique_ptr skips null handles,
    // and a non-null one came from the loaded library, so ssl() has already succeeded by the time
    // this runs in a destructor.
    template <class T>
    void operator()(T* p) const { (ssl().*Member)(p); }
};

using MdCtx = std::unique_ptr<EVP_MD_CTX, Freer<&CryptoApi::EVP_MD_CTX_free>>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, Freer<&CryptoApi::EVP_CIPHER_CTX_free>>;
using Mac = std::unique_ptr<EVP_MAC, Freer<&CryptoApi::EVP_MAC_free>>;
using MacCtx = std::unique_ptr<EVP_MAC_CTX, Freer<&CryptoApi::EVP_MAC_CTX_free>>;
using Kdf = std::unique_ptr<EVP_KDF, Freer<&CryptoApi::EVP_KDF_free>>;
using KdfCtx = std::unique_ptr<EVP_KDF_CTX, Freer<&CryptoApi::EVP_KDF_CTX_free>>;
using Bio = std::unique_ptr<BIO, Freer<&CryptoApi::BIO_free>>;
using PublicKey = std::unique_ptr<EVP_PKEY, Freer<&CryptoApi::EVP_PKEY_free>>;

// OpenSSL takes a null pointer with length 0 as "no value" in some calls (a null MAC key means
// "keep the previous key"), so empty inputs point at this byte instead.
constexpr std::uint8_t kEmpty = 0;
// The byte is not read, because a null view goes with length 0; the pointer only has to be
// non-null.
const std::uint8_t* non_null(ByteView v) { return v.data() ? v.data() : &kEmpty; }

Bytes digest(const EVP_MD* md, ByteView data, const char* name)
{
    MdCtx ctx(ssl().EVP_MD_CTX_new());
    Bytes out(static_cast<std::size_t>(ssl().EVP_MD_get_size(md)));
    unsigned int len = 0;
    // The order matters: the context is tested before it is used, and the || chain stops at the
    // first step that fails. `name` tells in the exception which digest it was.
    if (!ctx || ssl().EVP_DigestInit_ex2(ctx.get(), md, nullptr) != 1
        || ssl().EVP_DigestUpdate(ctx.get(), non_null(data), data.size()) != 1
        || ssl().EVP_DigestFinal_ex(ctx.get(), out.data(), &len) != 1)
        broken(name);
    out.resize(len);
    return out;
}

Expected<Bytes> aes256_cbc(ByteView key, ByteView iv, ByteView in, bool encrypt)
{
    // Key and vector are passed on as bare pointers, from which OpenSSL reads 32 and 16 bytes
    // whatever the views hold, so their sizes must be checked first.
    if (key.size() != kAes256KeySize)
        return make_error("AES-256 needs a 32-byte key");
    if (iv.size() != kAesBlockSize)
        return make_error("AES-CBC needs a 16-byte initialisation vector");
    // OpenSSL counts in int. Leaving one block of room keeps both the input size and len + tail,
    // padding included, within INT_MAX.
    if (in.size() > static_cast<std::size_t>(INT_MAX) - kAesBlockSize)
        return make_error("AES input too large");
    CipherCtx ctx(ssl().EVP_CIPHER_CTX_new());
    if (!ctx)
        broken("cipher context");
    const int enc = encrypt ? 1 : 0;
    if (ssl().EVP_CipherInit_ex2(ctx.get(), ssl().EVP_aes_256_cbc(), key.data(), iv.data(), enc, nullptr) != 1)
        broken("cipher init");
    // The extra block holds the padding, which is added even to input that already fills its last
    // block: 16 bytes encrypt to 32.
    Bytes out(in.size() + kAesBlockSize);
    int len = 0;
    int tail = 0;
    if (ssl().EVP_CipherUpdate(ctx.get(), out.data(), &len, non_null(in), static_cast<int>(in.size())) != 1)
        return make_error(encrypt ? "AES encryption failed" : "AES decryption failed");
    // Writes behind the bytes from the update. When decrypting, the last block is held back until
    // here and its padding checked, so an empty or cut-off cipher text fails at this step.
    if (ssl().EVP_CipherFinal_ex(ctx.get(), out.data() + len, &tail) != 1)
        return make_error(encrypt ? "AES encryption failed" : "AES decryption failed: bad padding");
    // Encrypting 20 bytes gives 16 from the update and 16 from the final step, so the 36-byte
    // buffer shrinks to 32. Decrypting those gives 16 + 4 = 20.
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}


} // namespace

// Two lower-case digits per byte, high half first: 0x3f becomes "3f". Empty input gives an empty
// string.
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

// Uses Md5State rather than ssl(), so it works, and does not throw, when libcrypto cannot be
// loaded.
Bytes md5(ByteView data)
{
    Md5State state;
    state.update(data.data(), data.size());
    const Md5State::Digest out = state.finish();
    return Bytes(out.begin(), out.end());
}
std::string md5_hex(ByteView data) { return to_hex(md5(data)); }
Bytes sha1(ByteView data) { return digest(ssl().EVP_sha1(), data, "SHA-1"); }
Bytes sha256(ByteView data) { return digest(ssl().EVP_sha256(), data, "SHA-256"); }

Bytes hmac_sha256(ByteView key, ByteView data)
{
    Mac mac(ssl().EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!mac)
        broken("HMAC fetch");
    MacCtx ctx(ssl().EVP_MAC_CTX_new(mac.get()));
    if (!ctx)
        broken("HMAC context");
    // A writable array, since the parameter constructor takes a char*. The parameter points at it
    // without copying, so it must live until EVP_MAC_init; length 0 means "measure the string".
    char digest_name[] = "SHA256";
    OSSL_PARAM params[] = {
        ssl().OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest_name, 0),
        ssl().OSSL_PARAM_construct_end(),
    };
    // Room for the largest digest OpenSSL has; HMAC-SHA256 fills 32 bytes and the resize below
    // drops the rest.
    Bytes out(EVP_MAX_MD_SIZE);
    std::size_t len = 0;
    if (ssl().EVP_MAC_init(ctx.get(), non_null(key), key.size(), params) != 1
        || ssl().EVP_MAC_update(ctx.get(), non_null(data), data.size()) != 1
        || ssl().EVP_MAC_final(ctx.get(), out.data(), &len, out.size()) != 1)
        broken("HMAC-SHA256");
    out.resize(len);
    return out;
}

Expected<Bytes> pbkdf2_hmac_sha1(ByteView password, ByteView salt, int iterations, std::size_t length)
{
    // Must come before the cast to unsigned below, where -1 would turn into 4294967295 iterations.
    if (iterations < 1)
        return make_error("PBKDF2 needs at least one iteration");
    if (length == 0)
        return make_error("PBKDF2 output length must not be 0");
    Kdf kdf(ssl().EVP_KDF_fetch(nullptr, "PBKDF2", nullptr));
    if (!kdf)
        broken("PBKDF2 fetch");
    KdfCtx ctx(ssl().EVP_KDF_CTX_new(kdf.get()));
    if (!ctx)
        broken("PBKDF2 context");
    auto iter = static_cast<unsigned int>(iterations);
    // Off: the SP 800-132 minimums (16-byte salt, 1000 iterations) would refuse stored formats
    // and the published test vectors alike.
    int pkcs5_checks_off = 1;
    char digest_name[] = "SHA1";
    // The entries point at the locals above and at the caller's bytes, so these must stay alive
    // until the derivation. The const_casts only satisfy the constructors' signatures; the
    // derivation reads those buffers. The end entry marks where the array stops.
    OSSL_PARAM params[] = {
        ssl().OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_PASSWORD, const_cast<std::uint8_t*>(non_null(password)), password.size()),
        ssl().OSSL_PARAM_construct_octet_string(
            OSSL_KDF_PARAM_SALT, const_cast<std::uint8_t*>(non_null(salt)), salt.size()),
        ssl().OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iter),
        ssl().OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest_name, 0),
        ssl().OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5_checks_off),
        ssl().OSSL_PARAM_construct_end(),
    };
    Bytes out(length);
    // PBKDF2 with SHA-1 works in 20-byte blocks, each costing the full iteration count: a 32-byte
    // result takes 2 blocks and so twice the work of a 20-byte one.
    if (ssl().EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1)
        return make_error("PBKDF2 derivation failed");
    return out;
}

// The result is a multiple of 16 bytes and 1 to 16 bytes longer than `plain`. It does not contain
// the vector, which the caller must keep for decrypting.
Expected<Bytes> aes256_cbc_encrypt(ByteView key, ByteView iv, ByteView plain)
{
    return aes256_cbc(key, iv, plain, true);
}

Expected<Bytes> aes256_cbc_decrypt(ByteView key, ByteView iv, ByteView cipher)
{
    return aes256_cbc(key, iv, cipher, false);
}

namespace {

// The position is the 6-bit value, so the order must agree with base64_value().
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kBase64: 'b' gives 27 and '7' gives 59. Anything else gives -1, '=' included,
// which lets the decoder refuse padding in the wrong place.
int base64_value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    return c == '+' ? 62 : c == '/' ? 63 : -1;
}

} // namespace

std::string base64_encode(ByteView data)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    const std::uint8_t* p = data.data();
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes make 24 bits, read out as four 6-bit values: "Man" is 0x4d616e and becomes
        // "TWFu". The top value needs no mask, as nothing lies above bit 23.
        const std::uint32_t v = std::uint32_t{p[i]} << 16 | std::uint32_t{p[i + 1]} << 8 | p[i + 2];
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // One byte left gives two characters and "==", two give three and "=". "M" is 0x4d0000 here,
    // with top values 19 and 16, so "TQ==".
    if (const std::size_t left = data.size() - i; left > 0) {
        const std::uint32_t v = std::uint32_t{p[i]} << 16 | (left == 2 ? std::uint32_t{p[i + 1]} << 8 : 0);
        out += kBase64[v >> 18];
        out += kBase64[(v >> 12) & 63];
        out += left == 2 ? kBase64[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Expected<Bytes> base64_decode(std::string_view text)
{
    if (text.size() % 4 != 0)
        return make_error("Base64 text length is not a multiple of 4");
    std::size_t padding = 0;
    // Text that is not empty has at least 4 characters by now, so looking at the last but one is
    // in range.
    if (!text.empty() && text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t at = 0; at < text.size(); at += 4) {
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t i = at + k;
            // Only the counted padding at the end reads as zero. "TQ==" gives 19, 16, 0, 0, so the
            // bytes 4d 00 00, and the final resize removes the two that came from padding.
            const int d = i >= text.size() - padding ? 0 : base64_value(text[i]);
            if (d < 0)
                return make_error("Base64 text holds a character outside the alphabet");
            v = v << 6 | static_cast<std::uint32_t>(d);
        }
        out.push_back(static_cast<std::uint8_t>(v >> 16));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
    }
    out.resize(out.size() - padding);
    return out;
}

bool constant_time_equal(ByteView a, ByteView b)
{
    // The loop indexes both views by a's size, so unequal lengths must leave here. Two empty views
    // are equal.
    if (a.size() != b.size())
        return false;
    // Every byte is compared, whatever the first difference; the compiler may not stop early on
    // a volatile sum.
    volatile std::uint8_t differ = 0;
    // Differing bits are gathered with |, so a later equal byte cannot clear them: 0x41 against
    // 0x43 leaves 2 set to the end.
    for (std::size_t i = 0; i < a.size(); ++i)
        differ = static_cast<std::uint8_t>(differ | (a.data()[i] ^ b.data()[i]));
    return differ == 0;
}

Expected<Bytes> random_bytes(std::size_t count)
{
    Bytes out(count);
    std::size_t got = 0;
    // getrandom may give fewer bytes than asked, so the loop goes on from `got`. A count of 0
    // makes no call and returns empty bytes.
    while (got < count) {
        const ssize_t n = ::getrandom(out.data() + got, count - got, 0);
        // A signal interrupted the call before it gave anything; that is a retry, not a failure.
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, since it would make no progress and the loop would not
        // end.
        if (n <= 0)
            return make_error("no random source");
        got += static_cast<std::size_t>(n);
    }
    return out;
}

SignatureCheck verify_rsa_sha1(std::string_view public_key_pem, ByteView data, ByteView signature)
{
    // A library that cannot be loaded throws here; it is not reported as CannotCheck.
    const CryptoApi& api = ssl();
    // The BIO reads the caller's text in place without copying it, so the text must outlive `bio`.
    Bio bio(api.BIO_new_mem_buf(public_key_pem.data(), static_cast<int>(public_key_pem.size())));
    // A BIO that could not be made and text that holds no readable public key both end as BadKey.
    PublicKey key(bio ? api.PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key)
        return SignatureCheck::BadKey;
    MdCtx ctx(api.EVP_MD_CTX_new());
    if (!ctx || api.EVP_DigestVerifyInit(ctx.get(), nullptr, api.EVP_sha1(), nullptr, key.get()) != 1)
        return SignatureCheck::CannotCheck;
    // Hashes the data and checks the signature in one call. Only 1 means a match; 0 and the
    // negative error results both become Invalid.
    const int ok = api.EVP_DigestVerify(ctx.get(), non_null(signature), signature.size(), non_null(data), data.size());
    return ok == 1 ? SignatureCheck::Valid : SignatureCheck::Invalid;
}

// Pairs the library with a step that fills the function table ahead of use. The step drops its
// result, so a failed load reaches callers later, when ssl() throws.
LateLoad crypto_load()
{
    // Not ssl(): a missing library is logged, not thrown on the loading thread.
    return {&crypto_library(), [] { (void)crypto_functions(); }};
}

} // namespace engine
