#pragma once
// Numbers as text the way the platform writes and reads them: the general form of a real number
// (up to 15 significant digits, "0.75", "1E+20") and integer parsing that reports failure. Always
// with a '.' for the decimal point, whatever the user's locale. Not a general formatting library.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Rounds to `significant_digits` (1 to 17) and drops trailing zeros. Plain notation while the
// decimal exponent lies in [-4, significant_digits), else "d.dddE+XX" with at least two exponent
// digits: 0.1 -> "0.1", 0.75 -> "0.75", 1e20 -> "1E+20", 1e-5 -> "1E-05", 1/3 ->
// "0.333333333333333". NaN and the infinities give "NaN", "Infinity" and "-Infinity"; -0 gives "0".
std::string format_general(double value, int significant_digits = 15);

// How much an integer text may hold beside its digits. The platform's own parser skips blanks
// around the number and takes a leading '+' or '-'; a field the server writes as bare digits is
// read exactly: an optional '-' and the digits, nothing else.
enum class IntegerText { Lenient, Exact };

// A decimal integer; nothing when the text holds anything else or the value does not fit.
std::optional<std::int32_t> parse_int32(std::string_view text, IntegerText form = IntegerText::Lenient);
std::optional<std::int64_t> parse_int64(std::string_view text, IntegerText form = IntegerText::Lenient);
// A decimal real number ("12.5", "-3", "1e-5", "1E+20") with optional surrounding blanks.
std::optional<double> parse_double(std::string_view text);

} // namespace engine
