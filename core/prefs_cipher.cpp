#include "core/prefs_cipher.h"

#include <stdexcept>

#include "core/built_in_keys.h"
#include "engine/services/crypto.h"

namespace {

constexpr int kIterations = 1000;

struct KeyAndVector {
    engine::Bytes key;
    engine::Bytes iv;
};

// The first 32 bytes of one derivation are the key, the next 16 the vector.
KeyAndVector derive(std::string_view passPhrase)
{
    const auto hashed = engine::sha256(passPhrase);
    auto material = engine::pbkdf2_hmac_sha1(
        hashed, BuiltInKeys::get().cipherSalt, kIterations, engine::kAes256KeySize + engine::kAesBlockSize);
    if (!material)
        throw std::logic_error("key derivation with fixed parameters failed: " + material.error().message);
    const auto split = material->begin() + static_cast<long>(engine::kAes256KeySize);
    return {engine::Bytes(material->begin(), split), engine::Bytes(split, material->end())};
}

} // namespace

std::string PrefsCipher::EncryptText(std::string_view plain, std::string_view passPhrase)
{
    const auto k = derive(passPhrase);
    auto cipher = engine::aes256_cbc_encrypt(k.key, k.iv, plain);
    if (!cipher)
        throw std::logic_error("encryption with a derived key failed: " + cipher.error().message);
    return engine::base64_encode(*cipher);
}

engine::Expected<std::string> PrefsCipher::DecryptText(std::string_view cipherText, std::string_view passPhrase)
{
    auto cipher = engine::base64_decode(cipherText);
    if (!cipher)
        return cipher.error();
    const auto k = derive(passPhrase);
    auto plain = engine::aes256_cbc_decrypt(k.key, k.iv, *cipher);
    if (!plain)
        return plain.error();
    return engine::to_string(*plain);
}
