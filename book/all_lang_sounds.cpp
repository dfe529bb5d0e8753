/*
 * Finds a language's clips by exact name and returns a reference into allSounds, so adding or
 * removing entries can invalidate what a caller holds.
 */
#include "book/all_lang_sounds.h"

#include <algorithm>
#include <stdexcept>

std::vector<ClipAsset>& AllLangSounds::ReturnLangSounds(const std::string& lang)
{
    auto named = [&](const LangSound& s) { return s.name == lang; };
    auto matches = std::count_if(allSounds.begin(), allSounds.end(), named);
    if (matches != 1)
        throw std::logic_error("narration \"" + lang + "\" " + (matches ? "is listed more than once" : "is not listed"));
    return std::find_if(allSounds.begin(), allSounds.end(), named)->clips;
}
