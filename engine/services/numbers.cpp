/*
 * Writes doubles as text and reads integers and doubles back, with no state between calls.
 * format_general lets snprintf round to the wanted digits in exponent form, then lays out digits
 * and exponent itself. The parsers strip what from_chars does not take, blanks and a leading '+',
 * and give nothing unless it then consumes the whole text.
 */
#include "engine/services/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

namespace {

// The blanks the platform's number parser skips around a number.
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Returns a view into the same characters; a text of blanks alone becomes empty.
std::string_view trim_blanks(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

template <class Int>
std::optional<Int> parse_integer(std::string_view text, IntegerText form)
{
    if (form == IntegerText::Lenient)
        text = trim_blanks(text);
    // from_chars takes a '-' but not a '+'.
    if (form == IntegerText::Lenient && !text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this "+-5" would be read as -5, since from_chars takes the '-' left after the
        // '+'.
        if (!text.empty() && (text.front() == '-' || text.front() == '+'))
            return std::nullopt;
    }
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12a" stops before the end, and 2147483648 as an int32 is reported out of range: both give
    // nothing.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

std::string format_general(double value, int significant_digits)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0)
        return "0";
    const int digits = significant_digits < 1 ? 1 : (significant_digits > 17 ? 17 : significant_digits);

    // %e rounds correctly to the wanted digits and tells the decimal exponent after rounding.
    char buffer[64];
    // %e writes one digit before the point, so the precision is one less: 1234.5 to 3 digits gives
    // "1.23e+03".
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    if (std::isinf(std::strtod(buffer, nullptr))) {
        // Rounded up past the largest double (DBL_MAX to 15 digits): cut the digits instead, so
        // the text still reads back as a number.
        std::snprintf(buffer, sizeof buffer, "%.16e", value);
        char* e_at = std::strchr(buffer, 'e');
        // The end of the point and digits - 1 decimals: DBL_MAX to 3 digits becomes "1.79e+308",
        // where rounding would give 1.80. With one digit the point goes too.
        char* keep_end = std::strchr(buffer, '.') + digits;
        if (digits == 1)
            --keep_end;
        // The ranges may overlap, and the extra byte brings the terminating zero along.
        std::memmove(keep_end, e_at, std::strlen(e_at) + 1);
    }
    std::string_view text(buffer);
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string mantissa;
    for (char c : text.substr(0, e))
        if (c != '.')
            mantissa += c;
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();

    std::string out = negative ? "-" : "";
    // The exponent is the one after rounding: 999.9 to 3 digits is 1.00e+03, so 3 < 3 fails and
    // the result is "1E+03".
    if (exponent > -5 && exponent < digits) {
        if (exponent < 0) {
            out += "0.";
            // 0.05 has digits "5" and exponent -2: one zero goes in after "0.".
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += mantissa;
        } else if (static_cast<std::size_t>(exponent) + 1 >= mantissa.size()) {
            out += mantissa;
            // 1200 has digits "12" and exponent 3: 4 places less 2 digits leave two zeros to add.
            out.append(static_cast<std::size_t>(exponent) + 1 - mantissa.size(), '0');
        } else {
            // 12.5 has digits "125" and exponent 1: the point follows the second digit.
            out += mantissa.substr(0, static_cast<std::size_t>(exponent) + 1);
            out += '.';
            out += mantissa.substr(static_cast<std::size_t>(exponent) + 1);
        }
        return out;
    }
    out += mantissa.substr(0, 1);
    if (mantissa.size() > 1) {
        out += '.';
        out += mantissa.substr(1);
    }
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out + exp_text;
}

std::optional<std::int32_t> parse_int32(std::string_view text, IntegerText form)
{
    return parse_integer<std::int32_t>(text, form);
}

std::optional<std::int64_t> parse_int64(std::string_view text, IntegerText form)
{
    return parse_integer<std::int64_t>(text, form);
}

std::optional<double> parse_double(std::string_view text)
{
    text = trim_blanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which isfinite turns away; "1e999" already fails as
    // out of range.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace engine
