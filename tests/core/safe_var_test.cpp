/*
 * Checks stored values that carry their own tamper check: beside a value lie a random factor under
 * "--FC" and an MD5 tag under "--FCM5", computed from value, factor, a secret text and the key.
 * Setters write the three together; getters work the tag out again, and on a mismatch they count
 * an event named after the key and request a quit, yet still return what is stored. The ultra-safe
 * text form also enciphers the value and adds a second tag. Tests change raw entries through the
 * store and then watch quit_requests and the event counts.
 */
#include "core/safe_var.h"

#include <climits>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "core/core_fixture.h"
#include "core/md5.h"
#include "core/prefs_cipher.h"
#include "support/log_capture.h"

namespace {

class SafeVarTest : public CoreTest {};

TEST_F(SafeVarTest, TagsFollowTheRecipes)
{
    const std::string sf = kTestSF;
    struct Case {
        const char* what;
        std::string tag;
        std::string text;
    };
    // Each row pairs a tag with the plain text it should be the digest of. Products wrap as 32-bit
    // integers: 3000000000 - 4294967296 = -1294967296. Floats are rounded before they are
    // multiplied: 2.5 becomes 2 and then 6, whereas multiplying first would give 7.5 and another
    // text.
    const Case cases[] = {
        {"integer: value times factor, key", SafeVar::int_tag("k", 7, 3), "21" + sf + "k"},
        {"integer product wraps past 32 bits", SafeVar::int_tag("big", 1000000000, 3),
            "-1294967296" + sf + "big"},
        {"negative integer", SafeVar::int_tag("n", -4, 2), "-8" + sf + "n"},
        {"float rounds 2.5 down to even", SafeVar::float_tag("f", 2.5f, 3), "6" + sf + "f"},
        {"float rounds 3.5 up to even", SafeVar::float_tag("f", 3.5f, 3), "12" + sf + "f"},
        {"float rounds -2.5 to -2", SafeVar::float_tag("f", -2.5f, 3), "-6" + sf + "f"},
        {"float 2.4 rounds to 2", SafeVar::float_tag("f", 2.4f, 1), "2" + sf + "f"},
        {"text: factor first, then value", SafeVar::string_tag("s", "hi", 4), "4hi" + sf + "s"},
        {"empty text", SafeVar::string_tag("e", "", 1), "1" + sf + "e"},
        {"long text", SafeVar::string_tag("s", std::string(500, 'x'), 9), "9" + std::string(500, 'x') + sf + "s"},
        {"text that outgrows a short text on its secret", SafeVar::string_tag("s", std::string(150, 'y'), 9),
            "9" + std::string(150, 'y') + sf + "s"},
        {"long key", SafeVar::int_tag(std::string(300, 'k'), 1, 1), "1" + sf + std::string(300, 'k')},
        {"smallest product", SafeVar::int_tag("m", INT_MIN, 1), "-2147483648" + sf + "m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.tag, MD5::Md5Sum(c.text)) << c.what;
    // Digests worked out independently.
    EXPECT_EQ(SafeVar::int_tag("k", 7, 3), "a28f3cdf2253e8798229a0d45a869dac");
    // The loop above uses MD5::Md5Sum on both sides and could not notice an error in it, so these
    // literal digests check the hashing itself.
    EXPECT_EQ(SafeVar::int_tag("big", 1000000000, 3), "d647099896e78456d08de8337d5f351f");
    EXPECT_EQ(SafeVar::string_tag("s", "hi", 4), "8b5e52053d72c6410ad6b693837e6c87");
    EXPECT_EQ(MD5::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(SafeVarTest, RoundHalfEvenKeepsToItsRule)
{
    // Ties go to the even neighbour, so 0.5 gives 0, 1.5 gives 2 and -3.5 gives -4. NaN and values
    // beyond the int range have no valid conversion in C++, so they need the fixed result INT_MIN
    // to keep tags repeatable.
    EXPECT_EQ(SafeVar::round_half_even(0.5f), 0);
    EXPECT_EQ(SafeVar::round_half_even(1.5f), 2);
    EXPECT_EQ(SafeVar::round_half_even(-3.5f), -4);
    EXPECT_EQ(SafeVar::round_half_even(2.6f), 3);
    EXPECT_EQ(SafeVar::round_half_even(1e10f), INT_MIN);
    EXPECT_EQ(SafeVar::round_half_even(std::numeric_limits<float>::quiet_NaN()), INT_MIN);
}

TEST_F(SafeVarTest, SetIntWritesValueFactorAndTag)
{
    SafeVar::SetInt("k", 7);
    // The factor is drawn at random from 1 to 9, so the test reads it back and builds the expected
    // tag from it.
    const int f = store.get_int("k--FC", 0);
    EXPECT_GE(f, 1);
    EXPECT_LE(f, 9);
    EXPECT_EQ(f, SafeVar::last_factor());
    EXPECT_EQ(store.get_int("k", 0), 7);
    EXPECT_EQ(store.get_string("k--FCM5"), SafeVar::int_tag("k", 7, f));
    EXPECT_EQ(SafeVar::GetInt("k", 0), 7);
    EXPECT_EQ(quit_requests, 0);
}

TEST_F(SafeVarTest, HandWrittenEntriesWithFactorThreePass)
{
    // These entries are written past the setter with a known factor: 7 times 3 gives the text
    // "21", the secret and "k", whose digest is the one pinned earlier. Entries already on a
    // device must keep passing like this, so a change of recipe would break them.
    store.set_int("k", 7);
    store.set_int("k--FC", 3);
    store.set_string("k--FCM5", "a28f3cdf2253e8798229a0d45a869dac");
    EXPECT_EQ(SafeVar::GetInt("k", 0), 7);
    EXPECT_EQ(quit_requests, 0);
}

TEST_F(SafeVarTest, EveryKindRoundTripsIncludingWrappingProducts)
{
    // The default 5 is none of these values, so a read that fell back to it would show. INT_MAX
    // and INT_MIN overflow with factors above 1, and reader and writer must wrap alike.
    for (int v : {0, -1, INT_MAX, INT_MIN, 1000000000}) {
        SafeVar::SetInt("i", v);
        EXPECT_EQ(SafeVar::GetInt("i", 5), v);
    }
    SafeVar::SetFloat("f", 2.4f);
    EXPECT_EQ(SafeVar::GetFloat("f", 0), 2.4f);
    SafeVar::SetString("s", "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 text");
    EXPECT_EQ(SafeVar::GetString("s", ""), "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 text");
    EXPECT_EQ(quit_requests, 0);
    // A result of -1 means that no such event was counted.
    EXPECT_EQ(counted("SafeErrOni"), -1);
}

// Writes made ready ahead land only when stored, all together, and read back as the setters'
// would leave them; a text rewritten under its stored factor keeps that factor.
TEST_F(SafeVarTest, WritesMadeReadyAheadLandTogetherAndReadBack)
{
    SafeVar::SetString("mark", "false");
    // Reading the factor back lets the later batch write a new text under the same one; the tag
    // must still be worked out anew, because it covers the text.
    const int factor = store.get_int("mark--FC", 0);
    SafeVarWrites w;
    w.SetInt("i", -3);
    w.SetString("s", "text");
    EXPECT_TRUE(w.SetFloat("f", 0.5f));
    // A refused NaN adds nothing to the batch and does not spoil it: the other writes are still
    // stored, and the key "nan" stays absent.
    EXPECT_FALSE(w.SetFloat("nan", std::numeric_limits<float>::quiet_NaN()));
    w.SetStringUnderFactor("mark", "true", factor);
    EXPECT_FALSE(store.has_key("i")) << "nothing before it is stored";
    ASSERT_TRUE(w.store());
    EXPECT_EQ(SafeVar::GetInt("i", 0), -3);
    EXPECT_EQ(SafeVar::GetString("s", ""), "text");
    EXPECT_EQ(SafeVar::GetFloat("f", 0), 0.5f);
    EXPECT_FALSE(store.has_key("nan"));
    EXPECT_EQ(SafeVar::GetString("mark", ""), "true");
    EXPECT_EQ(store.get_int("mark--FC", 0), factor);
    EXPECT_EQ(quit_requests, 0);
}

// A text tagged as it is written out, a piece at a time, is stored exactly as SetString would
// store it under the same factor, and passes the checked read.
TEST_F(SafeVarTest, TextTaggedPieceByPieceStoresAsSetStringWould)
{
    // The rows cover no pieces at all, a single piece, and a mix with an empty piece, a very long
    // one and a non-ASCII character, so piece boundaries must leave no trace in the digest.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"one piece"},
        {"{\"a\":", "", "[1,2]", std::string(70000, 'x'), ",\u00e9}"},
    };
    for (const auto& pieces : cases) {
        std::string whole;
        for (const auto& p : pieces)
            whole += p;
        // Seeding the shared generator alike before both ways makes them draw the same factor,
        // which the comparison of the two "--FC" entries relies on. The tags cannot be compared
        // directly, since the keys "plain" and "tagged" are part of them.
        SafeVar::RND().seed(7);
        SafeVar::SetString("plain", whole);
        SafeVar::RND().seed(7);
        SafeVarTextTag tag;
        for (const auto& p : pieces)
            tag.append(p);
        EXPECT_EQ(tag.finish("tagged"), SafeVar::string_tag("tagged", whole, tag.factor())) << whole.size();
        SafeVarWrites w;
        w.SetStringTagged("tagged", whole, tag);
        ASSERT_TRUE(w.store());
        EXPECT_EQ(store.get_int("tagged--FC", 0), store.get_int("plain--FC", 0));
        EXPECT_EQ(store.get_string("tagged--FCM5", ""), SafeVar::string_tag("tagged", whole, tag.factor()));
        EXPECT_EQ(SafeVar::GetString("tagged", "<none>"), whole);
    }
    EXPECT_EQ(quit_requests, 0);
}

TEST_F(SafeVarTest, ReadsPassOrFailAsTheStoredEntriesSay)
{
    // A row prepares the raw entries, reads once, and states the value returned and whether the
    // check fails; key names the event under which a failure is counted.
    struct Case {
        const char* what;
        std::function<void(engine::PrefsStore&)> setup;
        std::function<std::string()> read; // the value read, as text
        std::string expected_value;
        bool fails;
        const char* key;
    };
    // A tag that is absent is not checked, so such a read passes. The altered factor, f % 9 + 1,
    // stays within 1 to 9 but always differs: 3 becomes 4 and 9 becomes 1. Text stored under an
    // integer key reads as the default 0, whose product cannot match the tag made for 7.
    const Case cases[] = {
        {"never-written key gives its default", [](auto&) {},
            [] { return std::to_string(SafeVar::GetInt("k", 42)); }, "42", false, "k"},
        {"untouched value passes", [](auto&) { SafeVar::SetInt("k", 7); },
            [] { return std::to_string(SafeVar::GetInt("k", 0)); }, "7", false, "k"},
        {"changed value fails and is still returned",
            [](auto& s) { SafeVar::SetInt("k", 7); s.set_int("k", 8); },
            [] { return std::to_string(SafeVar::GetInt("k", 0)); }, "8", true, "k"},
        {"missing tag passes whatever the value",
            [](auto& s) { SafeVar::SetInt("k", 7); s.delete_key("k--FCM5"); s.set_int("k", 8); },
            [] { return std::to_string(SafeVar::GetInt("k", 0)); }, "8", false, "k"},
        {"changed factor fails",
            [](auto& s) { SafeVar::SetInt("k", 7); s.set_int("k--FC", s.get_int("k--FC") % 9 + 1); },
            [] { return std::to_string(SafeVar::GetInt("k", 0)); }, "7", true, "k"},
        {"entries copied to another key fail there",
            [](auto& s) {
                // The copied tag was made with "a" in its text, while reading b works the tag out
                // with "b", so the same value and factor do not match.
                SafeVar::SetInt("a", 7);
                s.set_int("b", 7);
                s.set_int("b--FC", s.get_int("a--FC"));
                s.set_string("b--FCM5", s.get_string("a--FCM5"));
            },
            [] { return std::to_string(SafeVar::GetInt("b", 0)); }, "7", true, "b"},
        {"value stored as another kind fails",
            [](auto& s) { SafeVar::SetInt("k", 7); s.set_string("k", "7"); },
            [] { return std::to_string(SafeVar::GetInt("k", 0)); }, "0", true, "k"},
        {"float 2.4 changed to 1.6 passes (both round to 2)",
            [](auto& s) { SafeVar::SetFloat("f", 2.4f); s.set_float("f", 1.6f); },
            [] { return std::to_string(SafeVar::GetFloat("f", 0) == 1.6f); }, "1", false, "f"},
        {"float 2.4 changed to 2.6 fails",
            [](auto& s) { SafeVar::SetFloat("f", 2.4f); s.set_float("f", 2.6f); },
            [] { return std::to_string(SafeVar::GetFloat("f", 0) == 2.6f); }, "1", true, "f"},
        {"changed text fails", [](auto& s) { SafeVar::SetString("s", "abc"); s.set_string("s", "abd"); },
            [] { return SafeVar::GetString("s", ""); }, "abd", true, "s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This wipes the event counts as well, since they live in the same store; otherwise a
        // failure in one row would still be counted in the next.
        store.delete_all();
        quit_requests = 0;
        c.setup(store);
        EXPECT_EQ(c.read(), c.expected_value);
        EXPECT_EQ(quit_requests, c.fails ? 1 : 0);
        EXPECT_EQ(counted(std::string("SafeErrOn") + c.key), c.fails ? 1.0f : -1.0f);
    }
}

TEST_F(SafeVarTest, NanFloatIsRefusedAndTheOldValueKept)
{
    SafeVar::SetFloat("f", 1.5f);
    // The refused write must leave value, factor and tag of 1.5 together, or the next read would
    // fail its check. Infinity, by contrast, is accepted and reads back.
    SafeVar::SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(SafeVar::GetFloat("f", 0), 1.5f);
    SafeVar::SetFloat("inf", std::numeric_limits<float>::infinity());
    EXPECT_EQ(SafeVar::GetFloat("inf", 0), std::numeric_limits<float>::infinity());
    EXPECT_EQ(quit_requests, 0);
}

// A protected write that cannot land is reported, and the old value, factor and tag stay whole.
TEST_F(SafeVarTest, WriteThatCannotLandIsReportedAndLeavesTheOldEntries)
{
    ASSERT_TRUE(SafeVar::SetInt("coins", 5));
    ASSERT_TRUE(SafeVar::SetStringUltraSafe("secret", "old"));
    // Another writer's trigger refuses every tag from now on.
    sqlite3* db = nullptr;
    // A second connection adds the trigger to the database file, where it outlasts that
    // connection. It fires on updates, so both keys are written beforehand, and it rejects only
    // the tag row. Value and factor alone would pass, so finding the old ones afterwards shows
    // that the rows are written as one unit.
    ASSERT_EQ(sqlite3_open(store.file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TRIGGER no_tags BEFORE UPDATE ON prefs WHEN new.key LIKE '%--FCM5' BEGIN SELECT RAISE(ABORT, 'no'); END;",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    {
        test_support::LogCapture log(engine::LogLevel::Error);
        EXPECT_FALSE(SafeVar::SetInt("coins", 9));
        EXPECT_FALSE(SafeVar::SetStringUltraSafe("secret", "new"));
        // This refusal has nothing to do with the trigger: NaN is turned down whatever the state
        // of the database.
        EXPECT_FALSE(SafeVar::SetFloat("f", std::numeric_limits<float>::quiet_NaN()));
        EXPECT_FALSE(log.lines.empty());
    }
    EXPECT_EQ(SafeVar::GetInt("coins", 0), 5);
    EXPECT_EQ(SafeVar::GetStringUltraSafe("secret", "").value_or("?"), "old");
    EXPECT_EQ(quit_requests, 0);
}

TEST_F(SafeVarTest, FailureDeletesNothingAndFailsAgainNextTime)
{
    SafeVar::SetInt("k", 7);
    store.set_int("k", 8);
    SafeVar::GetInt("k", 0);
    EXPECT_TRUE(store.has_key("k--FC"));
    EXPECT_TRUE(store.has_key("k--FCM5"));
    EXPECT_EQ(store.get_int("k"), 8);
    // The first failed read repaired nothing, so the second fails in the same way; the quit
    // requests and the stored count both reach 2.
    SafeVar::GetInt("k", 0);
    EXPECT_EQ(quit_requests, 2);
    EXPECT_EQ(counted("SafeErrOnk"), 2);
}

TEST_F(SafeVarTest, OnFailWithEmptyKeyCountsNothingButQuits)
{
    // Without a key there is nothing to name the event after, so the list stays empty while the
    // quit is still requested.
    SafeVar::OnFail("");
    EXPECT_EQ(quit_requests, 1);
    EXPECT_TRUE(EventCountQueue::BuildEventsModel().Events.empty());
}

TEST_F(SafeVarTest, UltraSafeNumbersRoundTripAndGiveTheirDefaults)
{
    SafeVar::SetIntUltraSafe("ui", -12);
    SafeVar::SetFloatUltraSafe("uf", 0.1f);
    EXPECT_EQ(store.get_string("ui"), "-12");
    // The float is written as a short decimal text that parses back to the same float, so "0.1" is
    // enough and the comparison below can be exact.
    EXPECT_EQ(store.get_string("uf"), "0.1");
    EXPECT_EQ(SafeVar::GetIntUltraSafe("ui", 0).value(), -12);
    EXPECT_EQ(SafeVar::GetFloatUltraSafe("uf", 0).value(), 0.1f);
    EXPECT_EQ(SafeVar::GetIntUltraSafe("none", 9).value(), 9);
    EXPECT_EQ(SafeVar::GetFloatUltraSafe("none", 2.5f).value(), 2.5f);

    // "abc" carries a valid tag but is no number, so the numeric getters return an empty result
    // without requesting a quit: a parse failure is kept apart from a failed check.
    SafeVar::SetString("text", "abc");
    EXPECT_FALSE(SafeVar::GetIntUltraSafe("text", 0));
    EXPECT_FALSE(SafeVar::GetFloatUltraSafe("text", 0));
    EXPECT_EQ(quit_requests, 0);
}

TEST_F(SafeVarTest, UltraSafeTextIsStoredEncipheredAndReadsBack)
{
    const std::string secret = "p\xc3\xa4sswort 123";
    SafeVar::SetStringUltraSafe("u", secret);
    const int f = store.get_int("u--FC");
    const std::string stored = store.get_string("u");
    // The search uses the plain ASCII tail of the word, so a readable copy would be found whatever
    // became of the accented letter.
    EXPECT_EQ(stored.find("sswort"), std::string::npos);
    // The pass phrase is the secret followed by the factor's digits, so the "--FC" entry is needed
    // to decipher the text and not just to check it.
    EXPECT_EQ(PrefsCipher::DecryptText(stored, std::string(kTestSF) + std::to_string(f)).value(), secret);
    // This tag leaves out the key and would be equal for the same text under another key; the
    // second tag below puts the key in front and so ties the entry to its place.
    EXPECT_EQ(store.get_string("u--FCM5"), MD5::Md5Sum(secret + kTestSF));
    EXPECT_EQ(store.get_string("u--FCM5B"), MD5::Md5Sum("u" + secret + kTestSF));

    auto back = SafeVar::GetStringUltraSafe("u", "");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, secret);
    auto missing = SafeVar::GetStringUltraSafe("never", "fallback");
    ASSERT_TRUE(missing);
    EXPECT_EQ(*missing, "fallback");
    EXPECT_EQ(quit_requests, 0);
}

TEST_F(SafeVarTest, UltraSafeTextFailures)
{
    SafeVar::SetStringUltraSafe("u", "value");
    // The replacement has the form of a digest but the wrong value. The text still deciphers, so
    // it is returned, and the mismatch in the second tag alone requests the quit.
    store.set_string("u--FCM5B", "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(SafeVar::GetStringUltraSafe("u", "").value(), "value");
    EXPECT_EQ(quit_requests, 1);

    store.set_string("u", "not base64!");
    EXPECT_FALSE(SafeVar::GetStringUltraSafe("u", ""));
    // This text is properly enciphered, but under another pass phrase, so it gets past the
    // decoding that stops the previous one and fails at deciphering.
    store.set_string("u", PrefsCipher::EncryptText("value", "another pass phrase"));
    EXPECT_FALSE(SafeVar::GetStringUltraSafe("u", ""));
    // A text that does not decipher is an error for the caller, not a failed check.
    EXPECT_EQ(quit_requests, 1);
}

TEST_F(SafeVarTest, CipherRoundTripsAndRefusesTheWrongPassPhrase)
{
    const auto cipher = PrefsCipher::EncryptText("hello", "pass");
    EXPECT_EQ(PrefsCipher::DecryptText(cipher, "pass").value(), "hello");
    EXPECT_EQ(PrefsCipher::DecryptText(PrefsCipher::EncryptText("", ""), "").value(), "");
    EXPECT_FALSE(PrefsCipher::DecryptText(cipher, "pas"));
    // The salt is part of the key: the same pass phrase under another salt does not decipher.
    BuiltInKeys::get().cipherSalt = "12345678";
    EXPECT_FALSE(PrefsCipher::DecryptText(cipher, "pass"));
}

TEST(RandomSource, NextIntStaysInRangeAndCoversIt)
{
    RandomSource r(7);
    // Indexed by the drawn value itself; the two assertions before the increment keep the index
    // between 1 and 9, inside the array.
    std::array<int, 11> seen{};
    for (int i = 0; i < 2000; ++i) {
        const int v = r.NextInt(1, 10);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 9);
        ++seen[static_cast<std::size_t>(v)];
    }
    // The upper bound 10 is excluded, so nine values remain. With 2000 draws they average about
    // 222 each, and a value that never appears would point to a range error; the fixed seed makes
    // the run repeatable.
    for (int v = 1; v <= 9; ++v)
        EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << v;
    for (int i = 0; i < 2000; ++i) {
        const float f = r.NextFloat(2, 3);
        ASSERT_GE(f, 2);
        ASSERT_LT(f, 3);
    }
    // With the bounds reversed the lower bound argument comes back unchanged.
    EXPECT_EQ(r.NextFloat(5, 1), 5);
}

} // namespace
