#pragma once
// SafeVar: the protected preferences, through which the platform keeps every value it stores
// between runs. Each value is stored in plain under its key K, beside a random factor F under
// K + "--FC" and a tag under K + "--FCM5": the MD5 (Md5Sum) of a text built from the value, F,
// the built-in key SF and K. Reading recomputes the tag; a mismatch means the value was changed
// outside the app, and OnFail counts it and quits the app. A protection against casual editing
// of the stored file, not against someone who reads this code.
//
// Tag texts, all concatenated without separators:
//   integer V: decimal of V * F (32-bit, wrapping), SF, K
//   float V:   decimal of R * F where R is V rounded half to even as a 32-bit integer, SF, K
//   text V:    decimal of F, V, SF, K
//
// The UltraSafe text variants encipher the value (PrefsCipher, pass phrase SF + decimal of F)
// and keep two tags: Md5Sum(V + SF) under K + "--FCM5" and Md5Sum(K + V + SF) under K + "--FCM5B".
// The UltraSafe number variants store the number's decimal text as a protected text.
//
// Each write lands in one store batch, so a crash never leaves a value beside the tag of another.

#include <cstdint>
#include <string>
#include <string_view>

#include <vector>

#include "core/md5.h"
#include "core/random_source.h"
#include "engine/core/expected.h"
#include "engine/services/prefs.h"

inline constexpr std::string_view kFactorSuffix = "--FC";
inline constexpr std::string_view kTagSuffix = "--FCM5";
inline constexpr std::string_view kSecondTagSuffix = "--FCM5B";

class SafeVarWrites;

class SafeVar {
public:
    // Store with a fresh factor from 1 to 9 and its tag. A NaN float is refused (logged, the old
    // value kept): the store cannot hold it. Fails (logged) when the write could not land; the
    // old value, factor and tags are kept whole then.
    static engine::Status SetInt(std::string_view key, int value);
    static engine::Status SetFloat(std::string_view key, float value);
    static engine::Status SetString(std::string_view key, std::string_view value);

    // The stored value, or `defaultValue` when the key holds none (or a value of another kind).
    // A missing factor reads as 1 and a missing tag passes, so a key that was never written reads
    // as its default without failing. A failed check calls OnFail and still returns the value.
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    // The failure path of every read: counts the event "SafeErrOn" + key (not for an empty key)
    // and asks the app to quit. Shows nothing and deletes nothing.
    static void OnFail(std::string_view key);

    static engine::Status SetIntUltraSafe(std::string_view key, int value);
    static engine::Status SetFloatUltraSafe(std::string_view key, float value);
    // Fail when the stored text is not a number.
    static engine::Expected<int> GetIntUltraSafe(std::string_view key, int defaultValue);
    static engine::Expected<float> GetFloatUltraSafe(std::string_view key, float defaultValue);
    static engine::Status SetStringUltraSafe(std::string_view key, std::string_view value);
    // Fails when the stored cipher text does not decipher; a failed tag goes to OnFail as above.
    static engine::Expected<std::string> GetStringUltraSafe(std::string_view key, std::string_view defaultValue);

    // The tags of the three kinds, as stored under key + "--FCM5".
    static std::string int_tag(std::string_view key, int value, int factor);
    static std::string float_tag(std::string_view key, float value, int factor);
    static std::string string_tag(std::string_view key, std::string_view value, int factor);
    // Half to even (2.5 gives 2, 3.5 gives 4); NaN and values outside 32 bits give INT32_MIN.
    static std::int32_t round_half_even(float value);

    // The source of the factors, made on first use with a clock seed. Tests seed it.
    static RandomSource& RND();
    // The factor of the latest write or enciphered read.
    static int last_factor();

private:
    friend class SafeVarWrites;
    friend class SafeVarTextTag;
    static int next_factor();
};

// The tag of a protected text written out a piece at a time: its fresh factor is picked when
// the text starts, and each piece costs only its own bytes, so a text of megabytes is tagged
// over many frames instead of in the one that stores it. `finish` gives what
// SafeVar::string_tag gives for the whole text under that factor.
class SafeVarTextTag {
public:
    SafeVarTextTag();
    // Under a factor stored already, as a protected text rewritten under its factor is.
    explicit SafeVarTextTag(int factor);
    int factor() const { return factor_; }
    void append(std::string_view piece) { digest_.append(piece); }
    std::string finish(std::string_view key) const;

private:
    int factor_;
    Md5Prefix digest_;
};

// Protected writes made ready ahead of storing them: each gets its fresh factor and its tag when
// it is added, so that storing many values costs only their rows, all in one batch. Storing
// writes them in the order they were added, exactly as the SafeVar setters would.
class SafeVarWrites {
public:
    void SetInt(std::string_view key, int value);
    // A NaN is refused (logged) as by SafeVar::SetFloat, and nothing is added.
    engine::Status SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // A text whose tag was made as it was written out (taken whole, not copied): `tag` must have
    // been given exactly the bytes of `value`.
    void SetStringTagged(std::string_view key, std::string value, const SafeVarTextTag& tag);
    // Rewrites a stored text under the factor it is stored with (read beforehand): two rows, not
    // three, for the many small texts an answer rewrites (the sync marks).
    void SetStringUnderFactor(std::string_view key, std::string_view value, int factor);
    // Appends the rows of another set after these (taking them from a set given up).
    void append(const SafeVarWrites& other);
    void append(SafeVarWrites&& other);

    bool empty() const { return rows_.empty(); }
    // One batch of the current store (nested in the caller's batch when there is one); a set
    // given up hands its rows over rather than have them copied.
    engine::Status store() const&;
    engine::Status store() &&;

private:
    void add(std::string_view key, int factor, std::string tag, engine::PrefsStore::Row value);
    std::vector<engine::PrefsStore::Row> rows_;
};
