#pragma once
// AllLangSounds: a book's narration clips for every language (page i is clip i) and its
// background music, beside the book's OneBook.

#include <string>
#include <vector>

#include "book/assets.h"
#include "engine/core/component.h"

class AllLangSounds : public engine::Component {
public:
    struct LangSound {
        std::string name; // "en", "fa", "tr" or "ar"
        std::vector<ClipAsset> clips;
    };

    std::vector<LangSound> allSounds;
    ClipAsset backgroundMusic;

    // The clips of the one entry named `lang` (exact comparison). Throws std::logic_error when
    // there is no such entry or more than one.
    std::vector<ClipAsset>& ReturnLangSounds(const std::string& lang);
};
