/*
 * Gets a book's page list ready for the player. awake publishes the list through bookpages and
 * then tries to write the chosen language's clips into its pages; start later gives the book's
 * music to the GameManager's source. ApplyLangSounds reports bad narration by throwing, and awake
 * catches and logs it so that the opening is still counted.
 */
#include "book/one_book.h"

#include <exception>

#include "book/all_lang_sounds.h"
#include "book/bookpages.h"
#include "core/zomiq.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace {

// The narration language for a platform language index; empty keeps the authored clips.
std::string narration_for(int index)
{
    // Any index outside 0 to 3, such as -1, gives an empty string, and awake then leaves the pages
    // untouched.
    switch (index) {
    case 0: return "en";
    case 1: return "fa";
    case 3: return "ar";
    case 2: return "tr";
    default: return {};
    }
}

} // namespace

void OneBook::awake()
{
    // The slot is this book's from now on, whatever its narration turns out to be.
    bookpages::singleBook = singleBook;
    const std::string lang = narration_for(Zomiq::GetLang());
    if (!lang.empty()) {
        try {
            ApplyLangSounds(lang);
        } catch (const std::exception& e) {
            engine::log_error("book \"" + bookName + "\": " + e.what() + "; the authored narration stays");
        }
    }
    Zomiq::countEvent("BookOpened " + bookName, 1);
}

void OneBook::start()
{
    auto* sounds = get_component<AllLangSounds>();
    // Without music of its own, the book leaves the player's source as it is.
    if (!sounds || !sounds->backgroundMusic.is_set() || !GameManager::manager)
        return;
    engine::AudioSource* music = GameManager::manager->bacgroundMusicPlayer.get();
    if (!music)
        return;
    music->set_clip(sounds->backgroundMusic.load());
    music->play();
}

void OneBook::ApplyLangSounds(const std::string& lang)
{
    auto* sounds = get_component<AllLangSounds>();
    if (!sounds)
        throw std::logic_error("no narration beside the book");
    const std::vector<ClipAsset>& clips = sounds->ReturnLangSounds(lang);
    // The count is checked before any page is changed, so a short set never leaves the book in two
    // languages. For 10 pages, 9 clips throw, while 12 pass and the last two go unused.
    if (clips.size() < singleBook->size())
        throw std::out_of_range("narration \"" + lang + "\" has " + std::to_string(clips.size()) + " clips for " +
                                std::to_string(singleBook->size()) + " pages");
    for (std::size_t i = 0; i < singleBook->size(); ++i)
        (*singleBook)[i].Snd = clips[i];
}

// Publishes the list again without touching narration, music or the event count.
void OneBook::Send()
{
    bookpages::singleBook = singleBook;
    engine::log_info("book pages: " + std::to_string(singleBook->size()));
}
