#pragma once
// UTF-8 / UTF-16 / code point conversion for the UI's texts. Invalid input never throws: a bad
// byte or an unpaired surrogate becomes U+FFFD, so typed or downloaded text cannot break a label.

#include <string>
#include <string_view>
#include <vector>

namespace engine::text_encoding {

std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);
std::vector<char32_t> utf16_to_code_points(std::u16string_view utf16);
void append_utf8(std::string& out, char32_t cp);
// Removes the last character (both halves of a surrogate pair).
void pop_back_character(std::u16string& s);

} // namespace engine::text_encoding
