/*
 * Converts text between UTF-8 and UTF-16 by decoding one code point at a time and appending it in
 * the other encoding. The two append functions do the work, and the to_ functions wrap them with a
 * fresh, pre-sized string. Ill-formed input becomes U+FFFD and decoding goes on at the next unread
 * byte or unit, so each turn of a loop consumes at least one and the loops end on any input.
 */
#include "engine/core/utf.h"

#include <cstdint>

namespace engine {

namespace {

constexpr bool in_range(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

void append_code_point(char32_t cp, std::u16string& out)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // Splits the 20 bits left after the subtraction into two halves. U+1F600 leaves 0xF600, which
    // gives 0xD83D and 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void append_code_point(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC is split into 4, 6 and 6 bits and becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

void append_utf16(std::string_view utf8, std::u16string& out)
{
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The lead byte fixes how many continuation bytes follow and the range of the first one;
        // the narrower first ranges are what rule out overlong forms, surrogates and values past
        // U+10FFFF.
        std::size_t extra = 0;
        unsigned char first_low = 0x80;
        unsigned char first_high = 0xBF;
        char32_t cp = 0;
        if (in_range(lead, 0xC2, 0xDF)) {
            extra = 1;
            cp = lead & 0x1F;
        } else if (in_range(lead, 0xE0, 0xEF)) {
            extra = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0)
                first_low = 0xA0;
            else if (lead == 0xED)
                first_high = 0x9F;
        } else if (in_range(lead, 0xF0, 0xF4)) {
            extra = 3;
            cp = lead & 0x07;
            if (lead == 0xF0)
                first_low = 0x90;
            else if (lead == 0xF4)
                first_high = 0x8F;
        } else {
            // Reached by stray continuation bytes, by C0 and C1, which could only begin overlong
            // forms, and by F5 to FF, which would exceed U+10FFFF. One byte is consumed for each
            // replacement.
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (std::size_t k = 0; k < extra; ++k, ++j) {
            const unsigned char low = k == 0 ? first_low : 0x80;
            const unsigned char high = k == 0 ? first_high : 0xBF;
            // The breaking byte is not consumed: E2 82 41 gives one U+FFFD and then the letter A.
            // Input that ends within a sequence takes the same path.
            if (j >= n || !in_range(static_cast<unsigned char>(utf8[j]), low, high)) {
                complete = false;
                break;
            }
            // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x2 to 0x82 to
            // 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
        }
        if (complete)
            append_code_point(cp, out);
        else
            out.push_back(kReplacementCharacter);
        // An incomplete sequence resumes at the byte that broke it.
        i = j;
    }
}

void append_utf8(std::u16string_view utf16, std::string& out)
{
    const std::size_t n = utf16.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t unit = utf16[i];
        if (!is_surrogate(unit)) {
            append_code_point(unit, out);
        } else if (is_high_surrogate(unit) && i + 1 < n && is_low_surrogate(utf16[i + 1])) {
            // Reverses the split made when writing a pair: D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            const char32_t cp =
                0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            append_code_point(cp, out);
            ++i;
        } else {
            // Only the unpaired unit is replaced; the unit after it is examined on its own in the
            // next turn.
            append_code_point(kReplacementCharacter, out);
        }
    }
}

std::u16string to_utf16(std::string_view utf8)
{
    std::u16string out;
    // Enough for any input: one to three bytes give at most one unit, and four bytes give two.
    out.reserve(utf8.size());
    append_utf16(utf8, out);
    return out;
}

std::string to_utf8(std::u16string_view utf16)
{
    std::string out;
    // Three bytes per unit is the worst case, since a surrogate pair needs four bytes for its two
    // units.
    out.reserve(utf16.size() * 3);
    append_utf8(utf16, out);
    return out;
}

} // namespace engine
