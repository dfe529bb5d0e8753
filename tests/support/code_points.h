#pragma once
// Helpers for tests of text in 16-bit units: build a text from code units, and show one as
// "U+XXXX" numbers so that a failure says which unit differs.

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

inline std::u16string units(std::initializer_list<char16_t> list)
{
    return std::u16string(list);
}

inline std::string code_points(std::u16string_view text)
{
    std::string out;
    char buffer[8];
    for (char16_t c : text) {
        std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(c));
        if (!out.empty())
            out += ' ';
        out += buffer;
    }
    return out;
}
