#pragma once
// Conversion between UTF-8 (how texts are stored, sent and read from files) and UTF-16 (how
// on-screen texts and the shapers see them), and the code-unit tests that go with it.
// Not a Unicode library: no normalisation, no character properties, no bidi.

#include <string>
#include <string_view>

namespace engine {

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

constexpr bool is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool is_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Every ill-formed part of the input (a stray or missing continuation byte, an overlong form, an
// encoded surrogate, a value past U+10FFFF) becomes one U+FFFD per maximal ill-formed subpart, so
// a broken byte never swallows the valid text after it. These never throw on bad input.
std::u16string to_utf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string to_utf8(std::u16string_view utf16);

// The same conversions appending to a buffer the caller keeps, for hot paths that reuse storage.
void append_utf16(std::string_view utf8, std::u16string& out);
void append_utf8(std::u16string_view utf16, std::string& out);

} // namespace engine
