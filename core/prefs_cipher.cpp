#include "core/prefs_cipher.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "core/built_in_keys.h"
#include "engine/services/crypto.h"

namespace {

constexpr int kIterations = 1000;

struct KeyAndVector {
    engine::Bytes key;
    engine::Bytes iv;
};

// The first 32 bytes of one derivation are the key, the next 16 the vector.
KeyAndVector derive_anew(std::string_view passPhrase, const std::string& salt)
{
    const auto hashed = engine::sha256(passPhrase);
    auto material
        = engine::pbkdf2_hmac_sha1(hashed, salt, kIterations, engine::kAes256KeySize + engine::kAesBlockSize);
    if (!material)
        throw std::logic_error("key derivation with fixed parameters failed: " + material.error().message);
    const auto split = material->begin() + static_cast<long>(engine::kAes256KeySize);
    return {engine::Bytes(material->begin(), split), engine::Bytes(split, material->end())};
}

// A derivation takes about a millisecond and the pass phrases are few (the installation key, the
// built-in key with its factors), so each is derived once per run. The memory holds nothing the
// pass phrase in memory does not give already.
const KeyAndVector& derive(std::string_view passPhrase)
{
    constexpr std::size_t kMostRemembered = 32;
    static std::map<std::string, KeyAndVector, std::less<>> remembered;
    const std::string& salt = BuiltInKeys::get().cipherSalt;
    std::string id(passPhrase);
    id += '\0';
    id += salt;
    if (auto at = remembered.find(id); at != remembered.end())
        return at->second;
    if (remembered.size() >= kMostRemembered)
        remembered.clear();
    return remembered.emplace(std::move(id), derive_anew(passPhrase, salt)).first->second;
}

} // namespace

std::string PrefsCipher::EncryptText(std::string_view plain, std::string_view passPhrase)
{
    const KeyAndVector& k = derive(passPhrase);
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
    const KeyAndVector& k = derive(passPhrase);
    auto plain = engine::aes256_cbc_decrypt(k.key, k.iv, *cipher);
    if (!plain)
        return plain.error();
    return engine::to_string(*plain);
}
