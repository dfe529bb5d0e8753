/*
 * Stores preferences with a random factor and an MD5 tag beside each, and checks the tag again on
 * every read. Setters draw a factor, compute the tag and gather the rows in a `SafeVarWrites`,
 * which stores them together; getters read the factor and value, compute the tag anew and call
 * `OnFail` when the stored one differs. The enciphered strings take their own path, with a pass
 * phrase made from the factor and two tags. Writer and reader must build the hashed text in
 * exactly the same order, or values already stored fail their check.
 */
#include "core/safe_var.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <system_error>

#include "core/built_in_keys.h"
#include "core/core_services.h"
#include "core/event_count_queue.h"
#include "core/md5.h"
#include "core/prefs_cipher.h"
#include "core/process_wide.h"
#include "engine/core/log.h"
#include "engine/services/crypto.h"
#include "engine/services/prefs.h"

namespace {

// SafeVar's own state, grouped: the factor source and the scratch factor.
struct SafeVarState {
    RandomSource RND;
    int lastFactor = 0;
};

SafeVarState& state()
{
    // Being a `ProcessWide`, the state goes back to its start copy in `reset_all`, the generator
    // included.
    static ProcessWide<SafeVarState> s;
    return s.value();
}

// A text put together on the stack: the keys and tag texts of nearly every value fit, so that
// reading a protected value makes no allocation for them.
class ShortText {
public:
    ShortText& operator+=(std::string_view piece)
    {
        // Once a piece does not fit, all text moves to `long_` and stays there. With 150
        // characters held, a piece of 20 would make 170, over the 160 available, so the 150 are
        // copied across and the 20 appended.
        if (!spilled_ && size_ + piece.size() <= buffer_.size()) {
            std::copy(piece.begin(), piece.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(size_));
            size_ += piece.size();
            return *this;
        }
        if (!spilled_)
            long_.assign(buffer_.data(), size_);
        spilled_ = true;
        long_ += piece;
        return *this;
    }
    // The decimal, as std::to_string writes it.
    ShortText& operator+=(std::int32_t number)
    {
        // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
        // room.
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        return *this += std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
    // The view points into this object, so it must not outlive it or be used after another append.
    // Calls such as `suffixed(key, suffix).view()` work as arguments because the temporary lives
    // until the full expression ends.
    std::string_view view() const { return spilled_ ? std::string_view(long_) : std::string_view(buffer_.data(), size_); }

private:
    std::array<char, 160> buffer_;
    std::size_t size_ = 0;
    bool spilled_ = false;
    std::string long_;
};

ShortText suffixed(std::string_view key, std::string_view suffix)
{
    ShortText out;
    out += key;
    out += suffix;
    return out;
}

std::string with(std::string_view key, std::string_view suffix)
{
    std::string out(key);
    out += suffix;
    return out;
}

// The product as a 32-bit register computes it: C++20 converts to signed by wrapping.
std::int32_t wrapping_product(std::int32_t a, int b)
{
    // Multiplying as unsigned avoids the undefined behaviour of signed overflow: 500000000 times 9
    // is 4500000000, which wraps to 205032704.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

const std::string& sf() { return BuiltInKeys::get().SF; }

// Read in place of a missing enciphered text; Base64 never holds this character.
constexpr std::string_view kNoCipherText = "\x01";

// Reads the stored tag (the expected one when missing) and fails the key when it differs.
void check_tag(const engine::PrefsStore& prefs, std::string_view key, std::string_view suffix,
    const std::string& expected)
{
    const std::string stored = prefs.get_string(suffixed(key, suffix).view(), expected);
    if (!engine::constant_time_equal(stored, expected))
        SafeVar::OnFail(key);
}

// Reads the factor first, then the value, and has `tag` compute what the stored tag should be. A
// key never stored reads as factor 1 and the default, and its missing tag counts as matching, so
// the default comes back without a failure. After a mismatch the value read is still returned.
template <class Read, class Tag>
auto checked_read(std::string_view key, Read read, Tag tag)
{
    const auto& prefs = active_prefs();
    const int f = prefs.get_int(suffixed(key, kFactorSuffix).view(), 1);
    auto v = read(prefs);
    check_tag(prefs, key, kTagSuffix, tag(v, f));
    return v;
}

std::string float_text(float value)
{
    // Without a precision, `to_chars` writes the shortest text that reads back as the same float,
    // whatever the locale.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    return std::string(buf, end);
}

template <class T>
engine::Expected<T> parse_number(std::string_view key, const std::string& text)
{
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12" parses, while "12a", " 12", "+12", an empty text
    // and a number out of the type's range give an error.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
        return engine::make_error("stored value of \"" + std::string(key) + "\" is not a number");
    return value;
}

} // namespace

RandomSource& SafeVar::RND() { return state().RND; }
int SafeVar::last_factor() { return state().lastFactor; }

int SafeVar::next_factor()
{
    // The upper bound is exclusive, so factors run from 1 to 9. Zero must stay out: it would turn
    // every product in `int_tag` into 0 and give all numbers under a key the same tag.
    state().lastFactor = RND().NextInt(1, 10);
    return state().lastFactor;
}

// Rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. NaN, infinities
// and results outside 32 bits all give the lowest int, so the tag is defined for every input.
std::int32_t SafeVar::round_half_even(float value)
{
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    if (!std::isfinite(value))
        return lowest;
    const double v = value;
    const double down = std::floor(v);
    const double rest = v - down;
    double r = down;
    // `fmod` keeps the sign of `down`, so an odd negative gives -1; comparing with 0 covers both
    // signs.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0))
        r = down + 1;
    // The comparison is done in double, which holds both int limits exactly. A float of 2147483648
    // is one over the maximum and is caught here before the cast, which would be undefined.
    if (r < static_cast<double>(lowest) || r > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return lowest;
    return static_cast<std::int32_t>(r);
}

// Hashes the product, then `SF`, then the key: value 120 with factor 7 starts the text with "840".
// Since the key is part of it, a tag does not fit the same value under another key.
std::string SafeVar::int_tag(std::string_view key, int value, int factor)
{
    ShortText text;
    text += wrapping_product(value, factor);
    text += sf();
    text += key;
    return MD5::Md5Sum(text.view());
}

// Works as `int_tag` does, on the rounded value: 2.5 with factor 3 rounds to 2 and starts the text
// with "6".
std::string SafeVar::float_tag(std::string_view key, float value, int factor)
{
    ShortText text;
    text += wrapping_product(round_half_even(value), factor);
    text += sf();
    text += key;
    return MD5::Md5Sum(text.view());
}

// A text cannot be multiplied, so the factor's decimal stands in front of it instead.
std::string SafeVar::string_tag(std::string_view key, std::string_view value, int factor)
{
    ShortText text;
    text += factor;
    text += value;
    text += sf();
    text += key;
    return MD5::Md5Sum(text.view());
}

SafeVarTextTag::SafeVarTextTag() : SafeVarTextTag(SafeVar::next_factor()) {}

// The factor goes into the digest first because `string_tag` begins with it; the value's text has
// to follow before `finish` is called.
SafeVarTextTag::SafeVarTextTag(int factor) : factor_(factor)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, factor_).ptr;
    digest_.append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

// Adds `SF` and the key behind the text digested so far, completing the order of `string_tag`, so
// that `GetString` accepts the result.
std::string SafeVarTextTag::finish(std::string_view key) const
{
    ShortText ending;
    ending += sf();
    ending += key;
    return digest_.digest_with(ending.view());
}

// Factor, value and tag go in one batch: three separate writes could be torn by a crash, and a
// torn value fails its check, and quits the app, at every start.
engine::Status SafeVar::SetInt(std::string_view key, int value)
{
    SafeVarWrites w;
    w.SetInt(key, value);
    return w.store();
}

engine::Status SafeVar::SetFloat(std::string_view key, float value)
{
    SafeVarWrites w;
    if (auto refused = w.SetFloat(key, value); !refused)
        return refused;
    return w.store();
}

engine::Status SafeVar::SetString(std::string_view key, std::string_view value)
{
    SafeVarWrites w;
    w.SetString(key, value);
    return w.store();
}

// Each value becomes three rows: factor, value and tag. The factor stored must be the one the tag
// was computed with, as a read takes it from its row. Room is reserved only for the first value;
// later ones rely on the vector's own growth.
void SafeVarWrites::add(std::string_view key, int factor, std::string tag, engine::PrefsStore::Row value)
{
    if (rows_.empty())
        rows_.reserve(3); // most sets hold one value
    rows_.push_back({with(key, kFactorSuffix), factor});
    rows_.push_back(std::move(value));
    rows_.push_back({with(key, kTagSuffix), std::move(tag)});
}

void SafeVarWrites::SetInt(std::string_view key, int value)
{
    const int f = SafeVar::next_factor();
    add(key, f, SafeVar::int_tag(key, value, f), {std::string(key), value});
}

engine::Status SafeVarWrites::SetFloat(std::string_view key, float value)
{
    // The store cannot keep NaN (it reads back as 0), so the tag would fail at every start.
    if (std::isnan(value)) {
        const std::string message = "Protected preference \"" + std::string(key) + "\" not stored: the value is not a number";
        engine::log_error(message);
        return engine::make_error(message);
    }
    // The factor is drawn after the NaN check, so a refused value adds no rows and leaves
    // `last_factor` as it was.
    const int f = SafeVar::next_factor();
    add(key, f, SafeVar::float_tag(key, value, f), {std::string(key), value});
    return engine::Ok{};
}

void SafeVarWrites::SetString(std::string_view key, std::string_view value)
{
    const int f = SafeVar::next_factor();
    add(key, f, SafeVar::string_tag(key, value, f), {std::string(key), std::string(value)});
}

// The tag must have been fed exactly the text passed as `value`; nothing compares them here, and a
// difference shows only when `GetString` fails the key.
void SafeVarWrites::SetStringTagged(std::string_view key, std::string value, const SafeVarTextTag& tag)
{
    add(key, tag.factor(), tag.finish(key), {std::string(key), std::move(value)});
}

// Adds no factor row, so `factor` must equal the one already stored for the key, or 1 when none is
// stored. Any other makes the next read compute a different tag and fail.
void SafeVarWrites::SetStringUnderFactor(std::string_view key, std::string_view value, int factor)
{
    rows_.push_back({std::string(key), std::string(value)});
    rows_.push_back({with(key, kTagSuffix), SafeVar::string_tag(key, value, factor)});
}

void SafeVarWrites::append(const SafeVarWrites& other) { rows_.insert(rows_.end(), other.rows_.begin(), other.rows_.end()); }

void SafeVarWrites::append(SafeVarWrites&& other)
{
    // An empty batch takes over the other's vector whole; otherwise the rows are moved one by one,
    // keeping their order. Either way `other` should not be stored afterwards.
    if (rows_.empty()) {
        rows_ = std::move(other.rows_);
        return;
    }
    rows_.insert(rows_.end(), std::make_move_iterator(other.rows_.begin()), std::make_move_iterator(other.rows_.end()));
}

// Leaves the rows in the batch, and is the overload chosen for a named batch, as in `SetInt`.
engine::Status SafeVarWrites::store() const& { return active_prefs().set_many(rows_); }

// Chosen for a temporary or moved batch; it gives the rows up, so the batch is spent afterwards.
engine::Status SafeVarWrites::store() && { return active_prefs().set_many(std::move(rows_)); }

int SafeVar::GetInt(std::string_view key, int defaultValue)
{
    return checked_read(key, [&](const engine::PrefsStore& p) { return p.get_int(key, defaultValue); },
        [&](int v, int f) { return int_tag(key, v, f); });
}

float SafeVar::GetFloat(std::string_view key, float defaultValue)
{
    return checked_read(key, [&](const engine::PrefsStore& p) { return p.get_float(key, defaultValue); },
        [&](float v, int f) { return float_tag(key, v, f); });
}

std::string SafeVar::GetString(std::string_view key, std::string_view defaultValue)
{
    return checked_read(key, [&](const engine::PrefsStore& p) { return p.get_string(key, defaultValue); },
        [&](const std::string& v, int f) { return string_tag(key, v, f); });
}

void SafeVar::OnFail(std::string_view key)
{
    // The key names the value, never holds it, so it may go into the log.
    engine::log_error("Protected preference \"" + std::string(key) + "\" failed its check");
    // The key becomes part of the event's name, so failures are counted for each key apart; an
    // empty key is logged but not counted.
    if (!key.empty())
        EventCountQueue::AddEventCount("SafeErrOn" + std::string(key), 1);
    request_app_quit();
}

// The number is kept as text under a string tag, so it has to be read with `GetIntUltraSafe`;
// `GetInt` would compute another tag.
engine::Status SafeVar::SetIntUltraSafe(std::string_view key, int value) { return SetString(key, std::to_string(value)); }

// The tag covers the float's full text here, where `float_tag` covers the rounded number.
engine::Status SafeVar::SetFloatUltraSafe(std::string_view key, float value) { return SetString(key, float_text(value)); }

engine::Expected<int> SafeVar::GetIntUltraSafe(std::string_view key, int defaultValue)
{
    // The default passes through as text too, so a missing key parses back to it. An error means
    // the text held no valid int, which is separate from a failed tag.
    return parse_number<int>(key, GetString(key, std::to_string(defaultValue)));
}

engine::Expected<float> SafeVar::GetFloatUltraSafe(std::string_view key, float defaultValue)
{
    return parse_number<float>(key, GetString(key, float_text(defaultValue)));
}

engine::Status SafeVar::SetStringUltraSafe(std::string_view key, std::string_view value)
{
    const int f = next_factor();
    // The factor ends the pass phrase, so one `SF` gives at most nine phrases, few enough for the
    // cipher's remembered derivations to serve them.
    const std::string pass = sf() + std::to_string(f);
    const std::string v(value);
    const auto cipher = PrefsCipher::EncryptText(v, pass);
    // Both tags cover the plain text, not the cipher text, and only the second includes the key.
    // Neither matches `string_tag`, so such a value must be read with `GetStringUltraSafe`.
    const auto tag = MD5::Md5Sum(v + sf());
    const auto second_tag = MD5::Md5Sum(std::string(key) + v + sf());
    auto& prefs = active_prefs();
    // The four rows must change together: a new cipher text beside an earlier, different factor
    // would be deciphered under the wrong pass phrase.
    return prefs.batch([&] {
        prefs.set_int(with(key, kFactorSuffix), f);
        prefs.set_string(key, cipher);
        prefs.set_string(with(key, kTagSuffix), tag);
        prefs.set_string(with(key, kSecondTagSuffix), second_tag);
    });
}

engine::Expected<std::string> SafeVar::GetStringUltraSafe(std::string_view key, std::string_view defaultValue)
{
    const auto& prefs = active_prefs();
    const int f = prefs.get_int(with(key, kFactorSuffix), 1);
    // Reading also sets the scratch factor, so `last_factor` then gives the one this value was
    // stored under.
    state().lastFactor = f;
    const std::string pass = sf() + std::to_string(f);

    // A missing value (or one of another kind) stands for the enciphered default, which deciphers back to the default;
    // taking the default directly skips a pointless key derivation.
    std::string v(defaultValue);
    const std::string stored = prefs.get_string(key, kNoCipherText);
    if (stored != kNoCipherText) {
        auto plain = PrefsCipher::DecryptText(stored, pass);
        // Text that does not decipher is returned as an error without `OnFail`, so the caller
        // decides what follows; only a tag mismatch below asks the app to quit.
        if (!plain) {
            engine::log_warning("Enciphered preference \"" + std::string(key) + "\" does not decipher");
            return plain.error();
        }
        v = std::move(*plain);
    }
    const std::string d(defaultValue);
    const std::string k(key);
    // Missing tags are taken as those of the default. With nothing stored, `v` is the default and
    // both match; a stored value without its tags fails unless it equals the default.
    const std::string t1 = prefs.get_string(with(key, kTagSuffix), MD5::Md5Sum(d + sf()));
    const std::string t2 = prefs.get_string(with(key, kSecondTagSuffix), MD5::Md5Sum(k + d + sf()));
    // One differing tag is enough, and `OnFail` runs once even when both differ.
    if (!engine::constant_time_equal(t1, MD5::Md5Sum(v + sf()))
        || !engine::constant_time_equal(t2, MD5::Md5Sum(k + v + sf())))
        OnFail(key);
    return v;
}
