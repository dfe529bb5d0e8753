#pragma once
// Local dates and times as the device's clock shows them: now, today at midnight, the
// "MM/dd/yyyy" day texts kept in preferences and the server's date-time texts. Times are local
// wall-clock values, and the difference of two is their wall-clock distance. The clock can be
// replaced, so no test depends on the real date. Not for time zones beyond the device's own.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/expected.h"

namespace engine {

using LocalTime = std::chrono::local_time<std::chrono::microseconds>;
using TimeSpan = std::chrono::microseconds;
using LocalClock = std::function<LocalTime()>;

// The device's local time now, from the current clock.
LocalTime local_now();
// Today's date at 00:00.
LocalTime local_today();
// Replaces the clock for the whole process (tests); an empty function restores the device clock.
void set_local_clock(LocalClock clock);

// Builds a local time from calendar fields; fails on a date or time that does not exist.
Expected<LocalTime> make_local_time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// "MM/dd/yyyy": two-digit month and day, four-digit year, as in "03/05/2024".
std::string format_month_day_year(LocalTime time);
// Reads exactly that pattern; the time of day of the result is 00:00.
Expected<LocalTime> parse_month_day_year(std::string_view text);

// The server's date-time texts: "yyyy-MM-dd HH:mm:ss" (the usual form), the same with a 'T'
// between date and time, with or without seconds and fractions of a second, and a date alone
// (midnight). A time that ends in 'Z' or a "+hh:mm"/"-hh:mm" offset is converted to the device's
// local time; one without is already local.
Expected<LocalTime> parse_server_date_time(std::string_view text);

// Totals of a span as real numbers, like 0.75 days for 18 hours.
double total_days(TimeSpan span);
double total_hours(TimeSpan span);
double total_minutes(TimeSpan span);
double total_seconds(TimeSpan span);

} // namespace engine
