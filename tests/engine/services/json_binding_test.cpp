/*
 * Checks the mapping between JSON text and C++ records in both directions. A record lists its
 * fields once, through ENGINE_JSON_FIELDS or a hand-written fields(), and both parse_json and
 * write_json work from that list. Inside the object reading is lenient, so a member of the wrong
 * type leaves the field at its default. The text as a whole is held to strict rules: it must be
 * one valid JSON object, or parse_json returns an error. The tests share the record types but no
 * state.
 */
#include "engine/services/json_binding.h"

#include <functional>
#include <limits>

#include <gtest/gtest.h>

namespace engine {
namespace {

enum class Kind { First = 0, Second = 1 };
enum class Checked { Low = 0, High = 1 };
// Decides which numbers are accepted when a Checked is read. Kind has no such function, so for
// {"checked":7,"kind":7} checked stays Low while kind takes the 7.
bool json_enum_valid(Checked c) { return c == Checked::Low || c == Checked::High; }

struct Inner {
    // The default is not empty, so the tests can tell a label left alone from one overwritten with
    // an empty text.
    std::string label = "x";
    int n = 0;
    ENGINE_JSON_FIELDS(Inner, label, n)
};

struct Sample {
    std::string text;
    // The member name is also the JSON name, capital letter included: "name" does not reach this
    // field.
    std::string Name = "Guest";
    int count = 0;
    float ratio = 0;
    bool flag = false;
    Kind kind = Kind::First;
    Checked checked = Checked::Low;
    Inner inner;
    std::vector<Inner> items;
    std::vector<std::string> tags;
    // Absent and null both leave this empty on reading. Writing makes no such difference: an empty
    // optional is written as a default Inner, which reads back as a set one.
    std::optional<Inner> maybe;
    std::optional<std::vector<int>> numbers;
    // The order of this list is the order of the members in the written text, which the exact
    // comparisons below depend on.
    ENGINE_JSON_FIELDS(Sample, text, Name, count, ratio, flag, kind, checked, inner, items, tags, maybe,
        numbers)
};

// A member whose JSON name is not a C++ name.
struct Renamed {
    int value = 0;
    // Pairs the JSON name with a pointer to the member. The macro takes C++ names, and a name with
    // a hyphen is not one.
    static constexpr auto fields() { return std::make_tuple(json_field("the-value", &Renamed::value)); }
};

TEST(JsonBinding, ReadsByTheMappingRules)
{
    struct Case {
        const char* rule;
        const char* json;
        std::function<void(const Sample&)> check;
    };
    const Case cases[] = {
        {"empty object keeps every default", "{}",
            [](const Sample& s) {
                EXPECT_EQ(s.Name, "Guest");
                EXPECT_EQ(s.inner.label, "x");
                EXPECT_TRUE(s.items.empty());
                EXPECT_FALSE(s.maybe);
                EXPECT_FALSE(s.numbers);
            }},
        {"names are case-sensitive", R"({"name":"x","TEXT":"y"})",
            [](const Sample& s) {
                EXPECT_EQ(s.Name, "Guest");
                EXPECT_EQ(s.text, "");
            }},
        {"unknown members are ignored", R"({"other":[1,2],"text":"t"})",
            [](const Sample& s) { EXPECT_EQ(s.text, "t"); }},
        {"every typed field reads", R"({"count":-7,"ratio":0.5,"flag":true,"kind":1,"checked":1})",
            [](const Sample& s) {
                EXPECT_EQ(s.count, -7);
                EXPECT_EQ(s.ratio, 0.5f);
                EXPECT_TRUE(s.flag);
                EXPECT_EQ(s.kind, Kind::Second);
                EXPECT_EQ(s.checked, Checked::High);
            }},
        {"wrong types keep defaults and the rest still reads",
            R"({"count":"5","text":5,"flag":1,"ratio":"x","inner":[],"items":{},"kind":"1",)"
            R"("tags":"a","maybe":null,"numbers":{},"Name":"Ann"})",
            [](const Sample& s) {
                // A number inside quotes is not converted, and neither is the 1 given for the
                // bool.
                EXPECT_EQ(s.count, 0);
                EXPECT_EQ(s.text, "");
                EXPECT_FALSE(s.flag);
                EXPECT_EQ(s.ratio, 0);
                EXPECT_EQ(s.inner.label, "x");
                EXPECT_TRUE(s.items.empty());
                EXPECT_EQ(s.kind, Kind::First);
                EXPECT_TRUE(s.tags.empty());
                EXPECT_FALSE(s.maybe);
                EXPECT_FALSE(s.numbers);
                // The one good member still arrives, although each of the others in this text was
                // refused.
                EXPECT_EQ(s.Name, "Ann");
            }},
        {"32-bit bounds hold", R"({"count":2147483648,"ratio":1e300})",
            [](const Sample& s) {
                // 2147483648 is one more than a 32-bit int holds, and 1e300 fits a double but not
                // a float. Both fields keep their defaults rather than a wrapped or infinite
                // value.
                EXPECT_EQ(s.count, 0);
                EXPECT_EQ(s.ratio, 0);
            }},
        {"largest integer fits", R"({"count":2147483647})",
            [](const Sample& s) { EXPECT_EQ(s.count, 2147483647); }},
        {"a whole number with a point is an integer", R"({"count":3.0})",
            [](const Sample& s) { EXPECT_EQ(s.count, 3); }},
        {"a fraction is not an integer", R"({"count":3.5})",
            [](const Sample& s) { EXPECT_EQ(s.count, 0); }},
        {"an enum value the type refuses keeps the default", R"({"checked":7,"kind":7})",
            [](const Sample& s) {
                EXPECT_EQ(s.checked, Checked::Low);
                // No enumerator has the value 7, so the comparison is made on the number itself.
                EXPECT_EQ(static_cast<int>(s.kind), 7);
            }},
        {"nested record keeps defaults of absent members", R"({"inner":{"n":4}})",
            [](const Sample& s) {
                EXPECT_EQ(s.inner.label, "x");
                EXPECT_EQ(s.inner.n, 4);
            }},
        {"list elements of the wrong type are skipped",
            R"({"items":[{"label":"p"},5,{"n":2}],"tags":["a",1,"b"]})",
            [](const Sample& s) {
                // The 5 leaves no gap: the third element of the text becomes items[1], and its
                // absent label takes the default.
                ASSERT_EQ(s.items.size(), 2u);
                EXPECT_EQ(s.items[0].label, "p");
                EXPECT_EQ(s.items[1].label, "x");
                EXPECT_EQ(s.items[1].n, 2);
                EXPECT_EQ(s.tags, (std::vector<std::string>{"a", "b"}));
            }},
        {"optionals are set when present", R"({"maybe":{"label":"m"},"numbers":[]})",
            [](const Sample& s) {
                ASSERT_TRUE(s.maybe);
                EXPECT_EQ(s.maybe->label, "m");
                // An empty list that is present sets the optional, unlike an absent member.
                ASSERT_TRUE(s.numbers);
                EXPECT_TRUE(s.numbers->empty());
            }},
        {"texts keep UTF-8 and escapes", R"({"text":"\u0633\u0644\u0627\u0645 \"q\"\n"})",
            [](const Sample& s) { EXPECT_EQ(s.text, "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \"q\"\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        auto s = parse_json<Sample>(c.json);
        // Has to come before the dereference below. A failure here leaves the whole test, so the
        // cases after it do not run.
        ASSERT_TRUE(s) << s.error().message;
        c.check(*s);
    }
}

TEST(JsonBinding, RefusesTextsThatAreNotOneObject)
{
    // Among these are a byte-order mark with nothing after it, one cut to two of its three bytes,
    // and one given twice. Content before or after the object is refused as well, even when the
    // object itself is valid.
    for (const char* bad : {"", " ", "\xEF\xBB\xBF", "[]", " []", "\"x\"", "5", "null", "abc{}", "1234567890{}", "{",
             "{}x", "{\"a\":}", "{\"a\":1,}", "x\n{}", "\xEF\xBB{}", "\xEF\xBB\xBF\xEF\xBB\xBF{}"}) {
        auto s = parse_json<Sample>(bad);
        EXPECT_FALSE(s) << '"' << bad << '"';
    }
    // Blanks and one byte-order mark around the object are no content.
    for (const char* good : {"{}\n", " {}", "\n{}", "\r\n\t {} \n", "\xEF\xBB\xBF{}", "\xEF\xBB\xBF \n{\"count\":3}"}) {
        auto s = parse_json<Sample>(good);
        EXPECT_TRUE(s) << '"' << good << '"';
    }
    // The values behind the mark and the newline are really read, not just accepted: a default
    // count would be 0.
    EXPECT_EQ(parse_json<Sample>("\xEF\xBB\xBF\n{\"count\":3}")->count, 3);
}

// A number beyond the range of a double is a fault in the text, never an exception.
TEST(JsonBinding, NumbersBeyondADoubleMakeTheTextInvalid)
{
    // The largest double is about 1.8e308. Sample has no "list" or "x", so the last two texts show
    // that such a number spoils the text even within a member that is otherwise ignored.
    for (const char* bad : {R"({"ratio":1e400})", R"({"count":-1e400})", R"({"list":[1,2,1e999]})", R"({"x":{"y":1E+309}})"}) {
        engine::Expected<Sample> s = engine::make_error("not run");
        EXPECT_NO_THROW(s = parse_json<Sample>(bad)) << bad;
        EXPECT_FALSE(s) << bad;
    }
    // 1e300 fits a double, so the text is valid, and only the float field turns the value down.
    EXPECT_TRUE(parse_json<Sample>(R"({"ratio":1e300})"));
}

// JSON has no text for these, and null would not read back as a number.
TEST(JsonBinding, NonFiniteFloatsAreWrittenAsZero)
{
    for (float v : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
             std::numeric_limits<float>::quiet_NaN()}) {
        Sample sample;
        sample.ratio = v;
        const std::string text = write_json(sample);
        // The whole text can be searched because the empty optionals are not written as null
        // either.
        EXPECT_EQ(text.find("null"), std::string::npos) << text;
        EXPECT_NE(text.find(R"("ratio":0.0)"), std::string::npos) << text;
    }
}

TEST(JsonBinding, ParseErrorDoesNotQuoteTheText)
{
    // The stray word after the closing quote makes the text invalid right behind the value that
    // must not show up in the message.
    auto s = parse_json<Sample>(R"({"text":"secret-token-123" oops})");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().message.find("secret"), std::string::npos) << s.error().message;
}

TEST(JsonBinding, WritesEveryFieldInOrderCompactly)
{
    EXPECT_EQ(write_json(Sample{}),
        R"({"text":"","Name":"Guest","count":0,"ratio":0.0,"flag":false,"kind":0,"checked":0,)"
        R"("inner":{"label":"x","n":0},"items":[],"tags":[],"maybe":{"label":"x","n":0},"numbers":[]})");

    Sample s;
    s.text = "a\"b";
    // Must come out as 0.1. Widened to a double first, the same float would print as
    // 0.10000000149011612.
    s.ratio = 0.1f;
    s.kind = Kind::Second;
    s.items = {Inner{"i", 1}};
    s.tags = {"t"};
    s.maybe = Inner{"m", 2};
    s.numbers = std::vector<int>{3};
    EXPECT_EQ(write_json(s),
        R"({"text":"a\"b","Name":"Guest","count":0,"ratio":0.1,"flag":false,"kind":1,"checked":0,)"
        R"("inner":{"label":"x","n":0},"items":[{"label":"i","n":1}],"tags":["t"],)"
        R"("maybe":{"label":"m","n":2},"numbers":[3]})");
}

TEST(JsonBinding, WrittenTextReadsBackTheSameRecord)
{
    Sample s;
    s.text = "\xd8\xb3 line\nnext";
    // The smallest int, written as a subtraction because 2147483648 alone does not fit an int.
    s.count = -2147483647 - 1;
    s.ratio = 3.14159f;
    s.flag = true;
    s.items = {Inner{"a", 1}, Inner{"b", 2}};
    // numbers stays unset and is not compared below: it is written as [] and would come back set
    // but empty.
    s.maybe = Inner{"m", 9};
    auto back = parse_json<Sample>(write_json(s));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text, s.text);
    EXPECT_EQ(back->count, s.count);
    // An exact comparison, so the written digits must be enough to give the very same float.
    EXPECT_EQ(back->ratio, s.ratio);
    EXPECT_TRUE(back->flag);
    ASSERT_EQ(back->items.size(), 2u);
    EXPECT_EQ(back->items[1].label, "b");
    EXPECT_EQ(back->maybe->n, 9);
}

TEST(JsonBinding, InvalidUtf8IsReplacedNotThrown)
{
    Sample s;
    // The byte 0xff never occurs in valid UTF-8.
    s.text = "bad \xff byte";
    std::string out;
    EXPECT_NO_THROW(out = write_json(s));
    // Not throwing is not enough: what was written must itself be valid JSON.
    EXPECT_TRUE(parse_json<Sample>(out));
}

TEST(JsonBinding, HandWrittenFieldListUsesItsOwnNames)
{
    // "value" is the C++ name and counts here as an unknown member. If it were used, the result
    // would be 6.
    auto r = parse_json<Renamed>(R"({"the-value":5,"value":6})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value, 5);
    EXPECT_EQ(write_json(*r), R"({"the-value":5})");
}

} // namespace
} // namespace engine
