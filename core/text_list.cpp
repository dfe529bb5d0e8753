/*
 * Cuts a text at each separator, so n separators give n + 1 elements and an empty text gives one
 * empty element.
 */
#include "core/text_list.h"

std::vector<std::string> split_list(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(kListSeparator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}
