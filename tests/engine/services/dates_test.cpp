/*
 * Pins down how the engine reads the clock, writes and parses dates, and measures spans, all in
 * local wall-clock time. A fixture replaces the engine's clock with its own `now` member and sets
 * the process time zone, so expected values can be written as plain numbers. Tests build those
 * values with one helper, run tables of texts through the two parsers and compare. A table entry
 * without a value means that the text must be refused.
 */
#include "engine/services/dates.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/numbers.h"

namespace {

using namespace std::chrono;
using engine::LocalTime;

// Goes through make_local_time, so an impossible date written in a test table is reported as a
// failure here; the fallback value then lets the test run on without reading an empty result.
LocalTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    auto t = engine::make_local_time(y, mo, d, h, mi, s);
    EXPECT_TRUE(t.has_value());
    return t.value_or(LocalTime{});
}

// A fixed clock and a fixed zone (UTC+3:30, no daylight saving), restored afterwards.
class DatesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The value is copied into a string because the pointer from getenv may stop being valid
        // once setenv changes the variable.
        if (const char* tz = std::getenv("TZ"))
            saved_tz_ = tz;
        // POSIX zone texts count hours west of Greenwich as positive, so "-3:30" puts local time
        // three and a half hours ahead: 11:00 UTC reads as 14:30.
        setenv("TZ", "XYZ-3:30", 1);
        tzset();
        // The lambda reads `now` at each call, so a test moves the clock just by assigning the
        // member. It captures the fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::set_local_clock([this] { return now; });
    }
    void TearDown() override
    {
        // An empty function puts the device clock back and drops the lambda that points into this
        // fixture.
        engine::set_local_clock({});
        if (saved_tz_)
            setenv("TZ", saved_tz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // The time lies well off midnight, so a mix-up between local_now and local_today shows.
    LocalTime now = at(2024, 3, 5, 10, 17, 42);

private:
    // Stays empty when TZ was not set, which TearDown must tell apart from a TZ set to an empty
    // text.
    std::optional<std::string> saved_tz_;
};

TEST_F(DatesTest, NowAndTodayFollowTheReplaceableClock)
{
    EXPECT_EQ(engine::local_now(), at(2024, 3, 5, 10, 17, 42));
    EXPECT_EQ(engine::local_today(), at(2024, 3, 5));
    // One millisecond before the new year: the day has to be cut down to its start, since rounding
    // to the nearest day would give 01/01/2025.
    now = at(2024, 12, 31, 23, 59, 59) + 999ms;
    EXPECT_EQ(engine::format_month_day_year(engine::local_today()), "12/31/2024");

    // Without a replacement the device clock answers: a real date, whatever it is.
    engine::set_local_clock({});
    EXPECT_GT(engine::local_now(), at(2020, 1, 1));
}

TEST_F(DatesTest, MonthDayYearTexts)
{
    EXPECT_EQ(engine::format_month_day_year(at(2024, 3, 5, 14, 30)), "03/05/2024");
    EXPECT_EQ(engine::format_month_day_year(at(2018, 1, 1)), "01/01/2018");

    struct Case {
        const char* text;
        std::optional<LocalTime> expected;
    };
    const std::vector<Case> cases = {
        {"01/01/2018", at(2018, 1, 1)},
        {"02/29/2024", at(2024, 2, 29)},
        {"12/31/2024", at(2024, 12, 31)},
        {"02/29/2023", std::nullopt}, // not a leap year
        {"13/01/2024", std::nullopt},
        {"3/5/2024", std::nullopt},   // the pattern wants two digits
        {"03/05/24", std::nullopt},
        {"03-05-2024", std::nullopt},
        {"03/05/2024 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        auto parsed = engine::parse_month_day_year(c.text);
        // Presence is asserted before anything is dereferenced; a mismatch ends the test and
        // prints the text that caused it.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (c.expected) {
            EXPECT_EQ(*parsed, *c.expected) << c.text;
        } else {
            EXPECT_FALSE(parsed.error().message.empty());
        }
    }
    // Today written and read back is today at midnight, so whole days compare.
    auto today = engine::parse_month_day_year(engine::format_month_day_year(engine::local_now()));
    ASSERT_TRUE(today.has_value());
    EXPECT_EQ(*today, engine::local_today());
}

TEST_F(DatesTest, ServerDateTimesAreLocal)
{
    struct Case {
        const char* text;
        std::optional<LocalTime> expected;
    };
    // A fraction finer than microseconds is cut, not rounded: .1234567 gives 123456 us. A zone
    // offset is taken off to reach UTC, then 3:30 is added: 12:00+01:00 is 11:00 UTC and so 14:30,
    // while 23:00-0200 is 01:00 UTC on the next day and so 04:30 on March 5.
    const std::vector<Case> cases = {
        {"2024-03-05 14:30:00", at(2024, 3, 5, 14, 30)},
        {"2024-03-05T14:30:00", at(2024, 3, 5, 14, 30)},
        {"2024-03-05 14:30", at(2024, 3, 5, 14, 30)},
        {"2024-3-5 4:05:09", at(2024, 3, 5, 4, 5, 9)},
        {"2024/03/05 14:30:00", at(2024, 3, 5, 14, 30)},
        {" 2024-03-05 14:30:00 ", at(2024, 3, 5, 14, 30)},
        {"2024-03-05", at(2024, 3, 5)},
        {"2024-03-05T14:30:00.250", at(2024, 3, 5, 14, 30) + 250ms},
        {"2024-03-05T14:30:00.1234567", at(2024, 3, 5, 14, 30) + 123456us},
        // Instants in other zones land on the device's wall clock (UTC+3:30 here).
        {"2024-03-05T11:00:00Z", at(2024, 3, 5, 14, 30)},
        {"2024-03-05T11:00:00.000000Z", at(2024, 3, 5, 14, 30)},
        {"2024-03-05T14:30:00+03:30", at(2024, 3, 5, 14, 30)},
        {"2024-03-05T12:00:00+01:00", at(2024, 3, 5, 14, 30)},
        {"2024-03-04T23:00:00-0200", at(2024, 3, 5, 4, 30)},
        {"2024-02-30 10:00:00", std::nullopt},
        {"2024-03-05 24:00:00", std::nullopt},
        {"2024-03-05 14:30:00 junk", std::nullopt},
        {"2024-03-05-14:30", std::nullopt},
        {"05/03/2024", std::nullopt},
        {"", std::nullopt},
        {"0000-00-00 00:00:00", std::nullopt},
    };
    for (const Case& c : cases) {
        auto parsed = engine::parse_server_date_time(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (c.expected) {
            EXPECT_EQ(*parsed, *c.expected) << c.text;
        }
    }
}

// Texts that once overflowed the parser's arithmetic: a fraction far longer than microseconds,
// and instants beyond the years the system clock's nanoseconds can hold.
TEST_F(DatesTest, LongFractionsAndFarInstantsAreSafe)
{
    struct Case {
        const char* text;
        std::optional<LocalTime> expected;
    };
    // Signed 64-bit nanoseconds counted from 1970 reach about 292 years either way, so the years
    // 1001, 1600, 2400 and 9999 all lie outside them. Digits past the sixth are dropped however
    // many follow: .0000003 becomes zero and .123456999 stays 123456 us. A point with no digits
    // after it is refused, as is an hour too large for the day.
    const std::vector<Case> cases = {
        {"2024-03-05 00:00:00.0000003000000000", at(2024, 3, 5)},
        {"2024-03-05 00:00:00.1234569999999999999999999999", at(2024, 3, 5) + 123456us},
        {"1600-01-01T00:00:00Z", at(1600, 1, 1, 3, 30)},
        {"1001-06-01T10:00:00+02:00", at(1001, 6, 1, 11, 30)},
        {"2400-02-29T12:00:00Z", at(2400, 2, 29, 15, 30)},
        {"9999-12-30T00:00:00.999999Z", at(9999, 12, 30, 3, 30) + 999999us},
        {"2024-03-05 00:00:00.", std::nullopt},
        {"2024-03-05 99999999999:00", std::nullopt},
    };
    for (const Case& c : cases) {
        auto parsed = engine::parse_server_date_time(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (c.expected) {
            EXPECT_EQ(*parsed, *c.expected) << c.text;
        }
    }
}

TEST_F(DatesTest, SpanTotalsAreRealNumbers)
{
    struct Case {
        LocalTime from;
        LocalTime to;
        double days, hours, minutes, seconds;
    };
    const LocalTime today = engine::local_today();
    // The last pair runs backwards, so its totals must keep the minus sign; 74 hours back is a
    // little over -3.08 days, not a whole -3 or -4.
    const std::vector<Case> cases = {
        {today, at(2024, 3, 6), 1, 24, 1440, 86400},
        {today, at(2024, 3, 5, 18), 0.75, 18, 1080, 64800},
        {now, now + 29h, 29.0 / 24, 29, 1740, 104400},
        {now, now + 30s, 30.0 / 86400, 30.0 / 3600, 0.5, 30},
        {now, now - 74h, -74.0 / 24, -74, -4440, -266400},
    };
    for (const Case& c : cases) {
        const auto span = c.to - c.from;
        // Totals such as 29/24 have no exact binary form, so the comparison allows the few
        // last-place units that EXPECT_DOUBLE_EQ grants.
        EXPECT_DOUBLE_EQ(engine::total_days(span), c.days);
        EXPECT_DOUBLE_EQ(engine::total_hours(span), c.hours);
        EXPECT_DOUBLE_EQ(engine::total_minutes(span), c.minutes);
        EXPECT_DOUBLE_EQ(engine::total_seconds(span), c.seconds);
    }
    // The day count of a league that starts today at 18:00, as its card writes it.
    EXPECT_EQ(engine::format_general(engine::total_days(at(2024, 3, 5, 18) - today)), "0.75");
    // A whole day is written without a decimal point or trailing zeros.
    EXPECT_EQ(engine::format_general(engine::total_days(at(2024, 3, 6) - today)), "1");
}

} // namespace
