/*
 * Checks number formatting and parsing as a pair: tables fix the exact text or value expected for
 * single inputs, and round trips feed what format_general writes back through parse_double. The
 * parsers report bad or out-of-range text as an empty optional, so failures are compared like
 * ordinary results.
 */
#include "engine/services/numbers.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(FormatGeneral, FifteenSignificantDigits)
{
    struct Case {
        double value;
        const char* text;
    };
    // Plain notation gives way to an exponent by the size after rounding: 123456789012345 keeps
    // its 15 digits while 1e15 becomes 1E+15, and 0.0001 stays plain while 0.00001 becomes 1E-05.
    // Exponents carry a sign and at least two digits, and negative zero loses its sign.
    const std::vector<Case> cases = {
        {0.1, "0.1"},
        {0.75, "0.75"},
        {1, "1"},
        {100, "100"},
        {12.5, "12.5"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {999999999999999.9, "1E+15"}, // rounding carries into a new digit
        {1e20, "1E+20"},
        {1.5e300, "1.5E+300"},
        {0.0001, "0.0001"},
        {0.000123, "0.000123"},
        {0.00001, "1E-05"},
        {-1.25e-7, "-1.25E-07"},
        {0.0, "0"},
        {-0.0, "0"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::format_general(c.value), c.text) << c.text;
    // A float's own precision.
    EXPECT_EQ(engine::format_general(0.1f, 7), "0.1");
    // Eight digits do not fit in seven, so 1.6777217 rounds to 1.677722 and the exponent form is
    // used.
    EXPECT_EQ(engine::format_general(16777217.0, 7), "1.677722E+07");
}

// What is written reads back, up to the extremes: rounding to 15 digits must not carry the
// largest double past the range.
TEST(FormatGeneral, ExtremesReadBack)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    for (double v : {kMax, -kMax, std::nextafter(kMax, 0.0), std::numeric_limits<double>::min(),
             std::numeric_limits<double>::denorm_min(), 9.999999999999999e307}) {
        const std::string text = engine::format_general(v);
        auto back = engine::parse_double(text);
        // Stops here on an empty result, since the next check dereferences it.
        ASSERT_TRUE(back.has_value()) << text;
        // The ratio makes the tolerance relative, so one bound serves values near 1e308 and the
        // smallest subnormal alike.
        EXPECT_NEAR(*back / v, 1.0, 1e-14) << text;
    }
    // Rounding 1.7976931348623157E+308 to nearest would end in 232, which is above the largest
    // double, so the last digit stays at 231.
    EXPECT_EQ(engine::format_general(std::numeric_limits<double>::max()), "1.79769313486231E+308");
    // With one digit, rounding up would give 2E+308, out of range; the result is cut down to
    // 1E+308 instead.
    EXPECT_EQ(engine::format_general(std::numeric_limits<double>::max(), 1), "1E+308");
}

TEST(ParseNumbers, FailureIsAValue)
{
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
        bool exact_too = true; // read the same way with IntegerText::Exact
    };
    const std::vector<Case> cases = {
        {"0", 0},
        {"42", 42},
        {"-17", -17},
        {"+5", 5, false},
        {" 12\t", 12, false},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
        {"12a", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"\xdb\xb1\xdb\xb2", std::nullopt}, // Persian digits are not decimal digits here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::parse_int32(c.text), c.expected) << '"' << c.text << '"';
        // Rows marked false, a leading plus or surrounding whitespace, are accepted by default but
        // must yield nothing under Exact. Leading zeros pass both.
        const auto exact = c.exact_too ? c.expected : std::nullopt;
        EXPECT_EQ(engine::parse_int32(c.text, engine::IntegerText::Exact), exact) << '"' << c.text << '"';
    }

    EXPECT_EQ(engine::parse_int64("1700000000123"), 1700000000123);
    // One past the largest 64-bit value fails instead of wrapping.
    EXPECT_EQ(engine::parse_int64("9223372036854775808"), std::nullopt);

    EXPECT_EQ(engine::parse_double("12.5"), 12.5);
    EXPECT_EQ(engine::parse_double(" -3 "), -3.0);
    EXPECT_EQ(engine::parse_double("1E+20"), 1e20);
    EXPECT_EQ(engine::parse_double("1e-05"), 1e-5);
    EXPECT_EQ(engine::parse_double("12,5"), std::nullopt);
    EXPECT_EQ(engine::parse_double("nan"), std::nullopt);
    // Overflow gives no value, not infinity.
    EXPECT_EQ(engine::parse_double("1e999"), std::nullopt);
    EXPECT_EQ(engine::parse_double(""), std::nullopt);
    // What format_general writes reads back to the same value when it keeps every digit.
    for (double v : {0.1, 1.0 / 3, 1e20, -2.5e-7, 123456.789})
        EXPECT_EQ(engine::parse_double(engine::format_general(v, 17)), v);
}

} // namespace
