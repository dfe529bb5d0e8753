#pragma once
// Digests, key derivation, the AES cipher, HMAC and signature checks over OpenSSL 3's EVP
// interface, with libcrypto loaded when first used (late_library.h); MD5 (md5_state.h), Base64,
// the comparison and random bytes are done here and need none of it.
// For signing forms, tagging stored values and enciphering small texts; not a general crypto
// toolkit and not for streams: every call takes its whole input at once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/expected.h"

namespace engine {

class LateLibrary;
struct LateLoad;

using Bytes = std::vector<std::uint8_t>;

// A read-only view of bytes that texts, byte vectors and byte arrays all convert to, so that
// callers hand over what they have without copying.
class ByteView {
public:
    constexpr ByteView() = default;
    ByteView(std::string_view text)
        : data_(reinterpret_cast<const std::uint8_t*>(text.data())), size_(text.size())
    {
    }
    ByteView(const std::string& text) : ByteView(std::string_view(text)) {}
    ByteView(const char* text) : ByteView(std::string_view(text)) {}
    constexpr ByteView(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}
    ByteView(const Bytes& bytes) : data_(bytes.data()), size_(bytes.size()) {}
    template <std::size_t N>
    constexpr ByteView(const std::array<std::uint8_t, N>& bytes) : data_(bytes.data()), size_(N)
    {
    }

    constexpr const std::uint8_t* data() const { return data_; }
    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }

private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Lower-case hexadecimal, two digits per byte in byte order.
std::string to_hex(ByteView bytes);

// Digests. OpenSSL failing to compute one means a broken installation, not bad input, so these
// throw std::runtime_error in that case rather than return an error value.
Bytes md5(ByteView data);
std::string md5_hex(ByteView data);
Bytes sha1(ByteView data);
Bytes sha256(ByteView data);
Bytes hmac_sha256(ByteView key, ByteView data);

// PBKDF2 with HMAC-SHA1 (RFC 8018), `length` bytes of output. Iterations below 1 or a length of
// 0 are errors.
Expected<Bytes> pbkdf2_hmac_sha1(ByteView password, ByteView salt, int iterations, std::size_t length);

// AES-256 in CBC mode with PKCS#7 padding. The key must be 32 bytes and the vector 16. Decrypting
// text that is damaged, cut short or enciphered under another key is an error (bad padding).
inline constexpr std::size_t kAes256KeySize = 32;
inline constexpr std::size_t kAesBlockSize = 16;
Expected<Bytes> aes256_cbc_encrypt(ByteView key, ByteView iv, ByteView plain);
Expected<Bytes> aes256_cbc_decrypt(ByteView key, ByteView iv, ByteView cipher);

// Standard Base64 (RFC 4648 alphabet) with padding. Decoding refuses anything that is not exactly
// that: wrong length, foreign characters, white space, padding in the middle.
std::string base64_encode(ByteView data);
Expected<Bytes> base64_decode(std::string_view text);

// Compares in time that depends only on the lengths, for tags and digests.
bool constant_time_equal(ByteView a, ByteView b);

// Bytes from the kernel's secure random source.
Expected<Bytes> random_bytes(std::size_t count);

// Whether `signature` is the RSA signature with SHA-1 of `data` under a public key in PEM form.
enum class SignatureCheck { Valid, Invalid, BadKey, CannotCheck };
SignatureCheck verify_rsa_sha1(std::string_view public_key_pem, ByteView data, ByteView signature);

// libcrypto, loaded on first use, and its load on a thread (LateLibrary::load_in_turn) with its
// functions looked up there.
LateLibrary& crypto_library();
LateLoad crypto_load();

inline std::string to_string(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

} // namespace engine
