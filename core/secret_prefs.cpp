/*
 * Keeps small texts enciphered in the preferences under a key that InstallationKey loads, makes or
 * replaces by the built-in one. SetSecretPref writes the marked cipher text and two tags in one
 * batch, and GetSecretPref deciphers the text and checks both tags, moving values without the mark
 * to the enciphered form as it meets them. Both share a cache of deciphered values, whose entries
 * count only while the stored text and the key are the ones they were made from.
 */
#include "core/secret_prefs.h"

#include <filesystem>
#include <optional>

#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/md5.h"
#include "core/prefs_cipher.h"
#include "core/safe_var.h"
#include "core/zomiq_core.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/crypto.h"
#include "engine/services/files.h"
#include "engine/services/prefs.h"

namespace {

constexpr std::string_view kMark = "enc:";
constexpr const char* kKeyFile = "installation-key";
constexpr std::size_t kKeyBytes = 32;

std::string with(std::string_view key, std::string_view suffix) { return std::string(key) + std::string(suffix); }

// Accepts exactly 64 lower-case hex digits, the form new_key produces; a shorter, longer or
// upper-case text is refused, and the caller then makes a new key.
bool is_key_text(std::string_view text)
{
    if (text.size() != 2 * kKeyBytes)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string new_key()
{
    const auto bytes = engine::random_bytes(kKeyBytes);
    // An empty text reports that the random source failed, and load_or_make_key then leaves the
    // file as it was.
    return bytes ? engine::to_hex(*bytes) : std::string();
}

std::string load_or_make_key(const std::filesystem::path& folder)
{
    const auto file = folder / kKeyFile;
    if (engine::file_exists(file)) {
        if (auto text = engine::read_text_file(file)) {
            std::string_view k = *text;
            // The key is written with a closing newline, which must go before the length test; a
            // "\r\n" ending is accepted too.
            while (!k.empty() && (k.back() == '\n' || k.back() == '\r'))
                k.remove_suffix(1);
            if (is_key_text(k))
                return std::string(k);
        }
        engine::log_warning("the installation key file is unreadable; a new key is made and saved secrets are lost");
    }
    std::string key = new_key();
    if (key.empty())
        return {};
    if (auto stored = engine::write_file_atomic(file, key + "\n"); !stored) {
        engine::log_warning("the installation key is not stored (" + stored.error().message + "); it serves this run only");
    } else {
        std::error_code ec;
        // The error_code form does not throw when the file system refuses the change, so the key
        // is returned either way.
        std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            std::filesystem::perm_options::replace, ec);
    }
    return key;
}

std::string tag_of(std::string_view value, const std::string& key) { return MD5::Md5Sum(std::string(value) + key); }

std::string second_tag_of(std::string_view name, std::string_view value, const std::string& key)
{
    return MD5::Md5Sum(std::string(name) + std::string(value) + key);
}

// What a cached plain value was deciphered from: the stored text under one installation key.
std::string cache_tag(std::string_view stored, const std::string& key) { return std::string(stored) + '|' + key; }

} // namespace

const std::string& InstallationKey()
{
    // This is a reference to the shared field, so whichever key is settled on below, the fallback
    // included, serves later calls without reading the file again.
    std::string& key = CoreServices::get().installation_key;
    if (!key.empty())
        return key;
    engine::Engine* e = engine::Engine::current_or_null();
    if (e && !e->config().data_dir.empty())
        key = load_or_make_key(e->config().data_dir);
    if (key.empty()) {
        engine::log_warning("no installation key (no data folder or no random source); secrets use the built-in key");
        key = BuiltInKeys::get().SF;
    }
    return key;
}

void SetSecretPref(std::string_view name, std::string_view value)
{
    const std::string& key = InstallationKey();
    const std::string cipher = with(kMark, PrefsCipher::EncryptText(value, key));
    auto& prefs = active_prefs();
    // The entry is tied to this cipher text, so if the batch did not land, the next read would
    // find another stored text, pass over the entry and decipher.
    PlatformState::get().secretCache[std::string(name)] = {cache_tag(cipher, key), std::string(value)};
    prefs.batch([&] {
        // The factor row belongs to the plain layout and has no part in the enciphered one.
        prefs.delete_key(with(name, kFactorSuffix));
        prefs.set_string(name, cipher);
        prefs.set_string(with(name, kTagSuffix), tag_of(value, key));
        prefs.set_string(with(name, kSecondTagSuffix), second_tag_of(name, value, key));
    });
}

std::string GetSecretPref(std::string_view name)
{
    auto& prefs = active_prefs();
    const std::string stored = prefs.get_string(name, "");
    if (!stored.starts_with(kMark)) {
        // The older plain layout (or nothing): read it as such once and store it enciphered.
        const std::string plain = SafeVar::GetString(name, "");
        // Without this test, reading a name that was never stored would create an enciphered empty
        // text under it.
        if (prefs.has_key(name))
            SetSecretPref(name, plain);
        return plain;
    }
    const std::string& key = InstallationKey();
    auto& cache = PlatformState::get().secretCache;
    std::optional<std::string> plain;
    // A cached value is used only if the store still holds the same text and the key is unchanged;
    // otherwise the text is deciphered again and the entry replaced.
    if (auto at = cache.find(name); at != cache.end() && at->second.first == cache_tag(stored, key)) {
        plain = at->second.second;
    } else {
        auto deciphered = PrefsCipher::DecryptText(std::string_view(stored).substr(kMark.size()), key);
        if (!deciphered) {
            engine::log_warning("the saved \"" + std::string(name) + "\" does not decipher with this installation's "
                                "key; it reads as none");
            return {};
        }
        plain = std::move(*deciphered);
        cache[std::string(name)] = {cache_tag(stored, key), *plain};
    }
    // The tags are checked on cached values too, so a change to a tag row alone is noticed. A
    // missing tag reads as empty and fails here, whereas SafeVar lets it pass. The second tag
    // includes the name: a value copied with its rows to another name passes the first comparison
    // but not the second.
    if (!engine::constant_time_equal(prefs.get_string(with(name, kTagSuffix), ""), tag_of(*plain, key))
        || !engine::constant_time_equal(prefs.get_string(with(name, kSecondTagSuffix), ""),
            second_tag_of(name, *plain, key)))
        SafeVar::OnFail(name);
    // OnFail does not stop the read, so the value is returned even after a failed tag.
    return *plain;
}
