/*
 * Turns texts, calendar fields and clock readings into wall-clock values, and back into day texts.
 * Both parsers walk the text once with a Cursor that never steps back, then let make_local_time
 * judge whether the fields name a real date and time. Instants, from the system clock or from a
 * text with an offset, go through to_local, which applies the device's zone; other texts are taken
 * as local already. The replaceable clock is one process-wide function that local_now consults on
 * each call, and local_today follows it.
 */
#include "engine/services/dates.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <optional>

namespace engine {

namespace {

using namespace std::chrono;

LocalClock& clock_override()
{
    // Returned by reference, so that set_local_clock assigns to the same object local_now reads.
    static LocalClock clock;
    return clock;
}

// The local wall-clock time of an instant, as the C library's zone rules place it.
LocalTime to_local(sys_time<microseconds> instant)
{
    // Straight to whole seconds: the system clock's nanoseconds cannot hold years outside 1677-2262.
    const auto seconds = static_cast<std::time_t>(floor<std::chrono::seconds>(instant).time_since_epoch().count());
    // tm_gmtoff is the zone's distance east of UTC at this very instant, daylight saving included.
    // Adding it to the full instant keeps the microseconds that the whole seconds lost.
    std::tm local{};
    localtime_r(&seconds, &local);
    return LocalTime(instant.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff));
}

// Reads the server's texts left to right.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool at_end() const { return pos_ == text_.size(); }
    // The '\0' at the end lets callers test for a character without checking the end first.
    char peek() const { return at_end() ? '\0' : text_[pos_]; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++pos_;
        return true;
    }
    // Between `min` and `max` (at most 9) digits as a number; nothing when fewer than `min` are there.
    std::optional<int> number(int min, int max, int* digits_read = nullptr)
    {
        // Nine digits at most keep the value within int. Digits read stay consumed even when there
        // are too few, so a caller gives up after a failure. With `min` 0, no digits give 0.
        int value = 0;
        int count = 0;
        while (count < max && !at_end() && std::isdigit(static_cast<unsigned char>(peek()))) {
            value = value * 10 + (text_[pos_++] - '0');
            ++count;
        }
        if (digits_read != nullptr)
            *digits_read = count;
        if (count < min)
            return std::nullopt;
        return value;
    }

    void skip_digits()
    {
        // The cast matters: isdigit is undefined for negative char values, which bytes above 127
        // can be.
        while (!at_end() && std::isdigit(static_cast<unsigned char>(peek())))
            ++pos_;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::string quoted(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    out += text;
    out += '"';
    return out;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

LocalTime local_now()
{
    if (const LocalClock& clock = clock_override())
        return clock();
    return to_local(time_point_cast<microseconds>(system_clock::now()));
}

// Flooring happens on the local time line, so the result is the device's midnight, not UTC's.
LocalTime local_today() { return LocalTime(floor<days>(local_now())); }

void set_local_clock(LocalClock clock) { clock_override() = std::move(clock); }

Expected<LocalTime> make_local_time(int year, int month, int day, int hour, int minute, int second)
{
    // The plain ints are range-checked as well because chrono's month and day hold only small
    // values: a month of 257 could otherwise pass for another one. ok() then refuses days such as
    // 30 February.
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
        std::chrono::day(static_cast<unsigned>(day))};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || !date.ok())
        return make_error("no such date");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return make_error("no such time of day");
    return LocalTime(local_days(date)) + hours(hour) + minutes(minute) + seconds(second);
}

std::string format_month_day_year(LocalTime time)
{
    const year_month_day date{floor<days>(time)};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(date.month()),
        static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
    return text;
}

Expected<LocalTime> parse_month_day_year(std::string_view text)
{
    Cursor in(text);
    auto month = in.number(2, 2);
    // Each field is read only if everything before it matched, so `ok` with a year means all three
    // are set. "3/5/2024" fails for its single digits, "03/05/20245" for the digit left over.
    bool ok = month && in.take('/');
    auto day = ok ? in.number(2, 2) : std::nullopt;
    ok = ok && day && in.take('/');
    auto year = ok ? in.number(4, 4) : std::nullopt;
    if (!ok || !year || !in.at_end())
        return make_error(quoted(text) + " is not a date of the form MM/dd/yyyy");
    auto time = make_local_time(*year, *month, *day);
    if (!time)
        return make_error(quoted(text) + ": " + time.error().message);
    return time;
}

Expected<LocalTime> parse_server_date_time(std::string_view original)
{
    // Quotes the text as received, before trimming.
    auto fail = [&] { return make_error(quoted(original) + " is not a date-time the server sends"); };
    Cursor in(trim(original));
    auto year = in.number(4, 4);
    if (!year)
        return fail();
    const char separator = in.peek();
    if (separator != '-' && separator != '/')
        return fail();
    // The separator found here must come again after the month, so "2024-03/05" is refused.
    in.take(separator);
    auto month = in.number(1, 2);
    if (!month || !in.take(separator))
        return fail();
    auto day = in.number(1, 2);
    if (!day)
        return fail();
    int hour = 0, minute = 0, second = 0;
    microseconds fraction{0};
    std::optional<minutes> offset;
    if (!in.at_end()) {
        if (!in.take(' ') && !in.take('T'))
            return fail();
        auto h = in.number(1, 2);
        if (!h || !in.take(':'))
            return fail();
        auto m = in.number(2, 2);
        if (!m)
            return fail();
        hour = *h;
        minute = *m;
        if (in.take(':')) {
            auto s = in.number(2, 2);
            if (!s)
                return fail();
            second = *s;
            if (in.take('.') || in.take(',')) {
                int digits = 0;
                auto f = in.number(1, 6, &digits);
                if (!f)
                    return fail();
                // Scales by the digits read: ".5" gives 5 with one digit, and five multiplications
                // make 500000 microseconds. Leading zeros count too, so ".05" becomes 50000.
                long long micros = *f;
                for (int i = digits; i < 6; ++i)
                    micros *= 10;
                fraction = microseconds(micros);
                in.skip_digits(); // digits beyond microseconds are dropped
            }
        }
        if (in.take('Z') || in.take('z')) {
            offset = minutes(0);
        } else if (in.peek() == '+' || in.peek() == '-') {
            // When there is no minus, the comma expression consumes the plus and yields 1.
            const int sign = in.take('-') ? -1 : (in.take('+'), 1);
            auto oh = in.number(2, 2);
            in.take(':');
            // Colon and minutes are optional: "+05:30" and "+0530" both give 330 minutes, "+05"
            // gives 300.
            auto om = in.number(0, 2);
            if (!oh || !om || *oh > 14 || *om > 59)
                return fail();
            offset = minutes(sign * (*oh * 60 + *om));
        }
        if (!in.at_end())
            return fail();
    }
    // A date alone arrives here with zeros and so means midnight. Fields out of range, such as
    // hour 24, fail here.
    auto wall = make_local_time(*year, *month, *day, hour, minute, second);
    if (!wall)
        return fail();
    LocalTime time = *wall + fraction;
    if (!offset)
        return time;
    // The text names an instant: move it from its own zone to the device's.
    return to_local(sys_time<microseconds>(time.time_since_epoch() - *offset));
}

double total_days(TimeSpan span) { return duration<double, days::period>(span).count(); }
double total_hours(TimeSpan span) { return duration<double, hours::period>(span).count(); }
double total_minutes(TimeSpan span) { return duration<double, minutes::period>(span).count(); }
double total_seconds(TimeSpan span) { return duration<double>(span).count(); }

} // namespace engine
